#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veltrane {

// The links of one page as the crawl will hand them, kept one after another in one
// text so that a page read ahead costs one block, not one per link: a link resolved
// ahead (its scheme, host and path, whether it is offsite or a stylesheet, its line
// and, when offsite, its whole address), or a reference kept as the page wrote it,
// for the crawl to resolve against the address it reads the page at. Read back in
// the order added.
class ResolvedLinks {
 public:
  // One link as read back; the texts point into the ResolvedLinks and live as long.
  struct Link {
    // True for a reference kept as written (in Path), left for the crawl to resolve.
    bool Written = false;
    bool Offsite = false;
    bool Stylesheet = false;
    std::uint32_t Line = 0;
    std::string_view Scheme;
    std::string_view Host;
    std::string_view Path;
    std::string_view WholeAddress;
  };

  // Adds a link resolved ahead.
  void AddResolved(std::string_view scheme, std::string_view host, std::string_view path,
                   std::uint32_t line, bool offsite, bool stylesheet,
                   std::string_view whole_address);
  // Adds a reference as the page wrote it.
  void AddWritten(std::string_view reference, std::uint32_t line, bool stylesheet);

  // Reads the link at `offset` (0 for the first) into `link` and moves `offset` past
  // it; false once every link has been read. A link read back keeps the scheme and
  // host of the one before it where they were the same, so read them in order.
  bool Next(std::size_t& offset, Link& link) const;

  // The bytes held.
  std::size_t Size() const { return bytes_.size(); }

 private:
  void AddText(std::string_view text);

  std::string bytes_;
  // The scheme and host of the last link resolved ahead, which the next may share.
  std::string last_scheme_;
  std::string last_host_;
  bool has_last_ = false;
};

}  // namespace veltrane
