/*
 * Reads the links out of one page held in memory and counts the progress pumps on the way. ScanAll
 * calls FindNextLink until it fails; at a "<" TagCheck looks for a tag that counts, and Target
 * hands on to Scheme, Host and Path, which fill in one link. They share pos_ and cur_, and a step
 * begins at the character the one before it stopped on, so their order matters.
 */
#pragma once

// A second, deliberately plain reading of the link scanner's rules, written from
// their wording and not from the product's code: one string, one position, one
// current character. The differential tests run it side by side with LinkScanner.

#include <cstddef>
#include <string>
#include <vector>

namespace veltrane::testing {

struct ReferenceLink {
  std::string scheme, host, path;
  bool operator==(const ReferenceLink& o) const {
    return scheme == o.scheme && host == o.host && path == o.path;
  }
};

struct ReferenceScan {
  std::vector<ReferenceLink> links;
  long pumps = 0;
};

class ReferenceScanner {
 public:
  // `page_*` are the fields of the page being read; `cancel_at_pump` (1 = the first
  // pump, 0 = never) sets the cancel flag during that pump.
  ReferenceScanner(std::string bytes, std::string site_host, std::string page_host,
                   std::string page_scheme, std::string page_path, long cancel_at_pump = 0)
      : bytes_(std::move(bytes)),
        site_host_(std::move(site_host)),
        page_host_(std::move(page_host)),
        page_scheme_(std::move(page_scheme)),
        page_path_(std::move(page_path)),
        cancel_at_pump_(cancel_at_pump) {}

  // Calls FindNextLink until it returns false.
  ReferenceScan ScanAll() {
    ReferenceScan scan;
    for (;;) {
      ReferenceLink link;
      if (!FindNextLink(link)) break;
      scan.links.push_back(link);
    }
    scan.pumps = pumps_;
    return scan;
  }

 private:
  static constexpr std::size_t kMax = 255;

  bool Eof() const { return pos_ >= bytes_.size(); }
  void Read() { cur_ = bytes_[pos_++]; }
  static void Add(std::string& s, char c) {
    if (s.size() < kMax) s += c;
  }
  static std::string Cut(const std::string& s) { return s.substr(0, kMax); }
  static std::string NoBlanks(const std::string& s) {
    std::string r;
    for (char c : s)
      if (c != ' ') r += c;
    return r;
  }
  static bool Has(const std::string& s, char c) { return s.find(c) != std::string::npos; }
  static bool In(char c, const char* stops) {
    for (const char* p = stops; *p; ++p)
      if (*p == c) return true;
    return false;
  }

  // "read X until C": (1) end: stop; (2) a stop character: stop; (3) append; (4) read.
  void ReadUntil(std::string& x, const char* stops) {
    // The end is tested first, so the page's last byte is never added: of an unclosed target "ab"
    // that ends the page, only "a" is kept.
    for (;;) {
      if (Eof()) return;
      if (In(cur_, stops)) return;
      Add(x, cur_);
      Read();
    }
  }
  void SkipUntil(const char* stops) {
    for (;;) {
      if (Eof()) return;
      if (In(cur_, stops)) return;
      Read();
    }
  }
  void SkipWhile(const char* skipped) {
    for (;;) {
      if (Eof()) return;
      if (!In(cur_, skipped)) return;
      Read();
    }
  }

  bool FindNextLink(ReferenceLink& a) {
    bool found = false;
    for (;;) {
      if (Eof() || found || cancel_) break;
      Read();
      ++pumps_;
      // Cancelling in the pump of a "<" still lets that tag be read; the loop stops before the
      // next byte.
      if (pumps_ == cancel_at_pump_) cancel_ = true;
      if (cur_ == '<') found = TagCheck(a);
    }
    return found;
  }

  // Nothing after the A or IMG is tested, so "<ADDRESS>" counts as a link. A character that fails
  // the test is used up: in "<<A " the second "<" is read as the first tag's letter, and the A
  // after it starts no tag.
  bool TagCheck(ReferenceLink& a) {
    if (Eof()) return false;
    Read();
    while (cur_ == ' ' && !Eof()) Read();
    if (cur_ == 'A') {
      Target(a);
      return true;
    }
    if (cur_ != 'I') return false;
    if (!Eof()) Read();
    if (cur_ != 'M') return false;
    if (!Eof()) Read();
    if (cur_ != 'G') return false;
    Target(a);
    return true;
  }

  void Target(ReferenceLink& a) {
    SkipUntil("\"");
    if (!Eof()) Read();
    if (cur_ == '/')
      Path(a);
    else
      Scheme(a);
  }

  // Stops at a colon or the closing quote without telling them apart, so the whole target "news"
  // is a scheme too. Text that is no known scheme becomes the path: "x:y" gives the path "x".
  void Scheme(ReferenceLink& a) {
    ReadUntil(a.scheme, ":\"");
    a.scheme = NoBlanks(a.scheme);
    static const char* const kSchemes[15] = {"HTTP", "Http",   "http",   "FILE",   "File",
                                             "file", "GOPHER", "Gopher", "gopher", "NEWS",
                                             "News", "news",   "TELNET", "Telnet", "telnet"};
    bool known = false;
    for (const char* s : kSchemes)
      if (a.scheme == s) known = true;
    if (known) {
      Host(a);
      return;
    }
    a.path = a.scheme;
    Resolve(a.path);
    a.scheme = page_scheme_;
    a.host = page_host_;
  }

  void Host(ReferenceLink& a) {
    SkipWhile("/:");
    ReadUntil(a.host, ":/\"");
    a.host = NoBlanks(a.host);
    if (cur_ == ':') SkipUntil("/\"");
    Path(a);
  }

  void Path(ReferenceLink& a) {
    SkipWhile("/");
    ReadUntil(a.path, "\"");
    a.path = NoBlanks(a.path);
    if (a.host.empty()) a.host = page_host_;
    if (a.host == site_host_) {
      for (char& c : a.path)
        if (c == '/') c = '\\';
      Resolve(a.path);
    }
    if (a.scheme.empty()) a.scheme = page_scheme_;
  }

  // On the page "docs\index.htm" the path "a.gif" becomes "docs\a.gif". A path with a backslash of
  // its own stays as it is, and so does any path when the page's own path has none.
  void Resolve(std::string& path) const {
    if (Has(path, '\\')) return;
    if (!Has(page_path_, '\\')) return;
    path = Cut(page_path_.substr(0, page_path_.rfind('\\') + 1) + path);
  }

  std::string bytes_;
  std::string site_host_, page_host_, page_scheme_, page_path_;
  long cancel_at_pump_;
  std::size_t pos_ = 0;
  char cur_ = 0;
  long pumps_ = 0;
  bool cancel_ = false;
};

}  // namespace veltrane::testing
