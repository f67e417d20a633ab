#pragma once

#include <string>
#include <string_view>

namespace veltrane::fuzz {

// A second, plain reading of the link scanner's rules over a page held in memory,
// written without the scanner's buffers and compact texts, so that a fuzzer can
// hold the two side by side: any difference in a link or in the bytes taken at the
// top level is a fault in one of them.
struct ReferenceLink {
  std::string Scheme;
  std::string Host;
  std::string Path;
};

// The page being read and the site it belongs to.
struct ReferencePage {
  std::string PageHost;
  std::string PageScheme;
  std::string PagePath;
  std::string SiteHost;
};

// True when the text behind the first "." of `path` (all of it without a ".")
// reads "htm" exactly or begins with "html", letters a to z in any case.
bool ReferenceIsHtmlName(std::string_view path);

class ReferenceScanner {
 public:
  // `cancel_at_pump`: the top-level byte (1 = the first) while which Cancel is
  // pressed; 0 for never.
  ReferenceScanner(std::string_view bytes, ReferencePage page, long cancel_at_pump);

  // The next link, as the scanner's FindNextLink finds it; false at the end or on cancel.
  bool FindNextLink(ReferenceLink& link);
  // Bytes taken at the top level so far (one pump each).
  long Pumps() const { return pumps_; }

 private:
  bool AtEnd() const { return next_ >= bytes_.size(); }
  void Read() { current_ = bytes_[next_++]; }
  void ReadUnlessAtEnd() {
    if (!AtEnd()) Read();
  }
  template <typename IsStop>
  void ReadUntil(std::string& text, IsStop is_stop);
  template <typename IsStop>
  void SkipUntil(IsStop is_stop);
  template <typename IsSkipped>
  void SkipWhile(IsSkipped is_skipped);

  bool CheckTag(ReferenceLink& link);
  void SeekTarget(ReferenceLink& link);
  void ReadSchemeWord(ReferenceLink& link);
  void ReadHost(ReferenceLink& link);
  void ReadPath(ReferenceLink& link);
  void ResolvePath(std::string& path) const;

  std::string_view bytes_;
  std::size_t next_ = 0;
  char current_ = '\0';
  ReferencePage page_;
  long cancel_at_pump_;
  long pumps_ = 0;
  bool cancelled_ = false;
};

}  // namespace veltrane::fuzz
