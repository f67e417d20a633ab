#include "crawl/link_scanner.h"

#include <array>

#include "crawl/crawl_progress.h"
#include "model/cancel_requested.h"

namespace veltrane {
namespace {

constexpr char kBlank = ' ';
constexpr char kQuote = '"';
constexpr char kSlash = '/';
constexpr char kColon = ':';
constexpr char kLess = '<';
constexpr char kBackslash = '\\';

constexpr std::array<std::string_view, 15> kKnownSchemes = {
    "HTTP", "Http",   "http",   "FILE", "File", "file",   "GOPHER", "Gopher",
    "gopher", "NEWS", "News", "news", "TELNET", "Telnet", "telnet"};

bool IsQuote(char c) { return c == kQuote; }
bool IsBlank(char c) { return c == kBlank; }
bool IsSlash(char c) { return c == kSlash; }
bool IsSlashOrColon(char c) { return c == kSlash || c == kColon; }
bool IsSlashOrQuote(char c) { return c == kSlash || c == kQuote; }
bool EndsSchemeWord(char c) { return c == kColon || c == kQuote; }
bool EndsHost(char c) { return c == kColon || c == kSlash || c == kQuote; }

const Str255& EmptyText() {
  static const Str255 empty;
  return empty;
}

// Every blank (code 32 only) is removed, wherever it stands.
void StripBlanks(Str255& text) {
  std::string_view view = text.View();
  if (view.find(kBlank) == std::string_view::npos) return;
  char kept[Str255::kMaxLength];
  std::size_t n = 0;
  for (char c : view) {
    if (c != kBlank) kept[n++] = c;
  }
  text.Assign(std::string_view(kept, n));
}

// Every slash becomes a backslash.
void ToBackslashes(Str255& text) {
  std::string_view view = text.View();
  if (view.find(kSlash) == std::string_view::npos) return;
  char turned[Str255::kMaxLength];
  std::size_t n = 0;
  for (char c : view) turned[n++] = c == kSlash ? kBackslash : c;
  text.Assign(std::string_view(turned, n));
}

// The working state of one FindNextLink call: the current character (the byte read
// last, never reset, kept at end of file) and whether a link tag was found.
class ScanCall {
 public:
  ScanCall(PageReader& file, LinkAddress& address, const SiteMap& map)
      : file_(file),
        address_(address),
        map_(map),
        page_host_(map.Cursor ? map.Cursor->Host : EmptyText()),
        page_scheme_(map.Cursor ? map.Cursor->Scheme : EmptyText()),
        page_path_(map.Cursor ? map.Cursor->Path : EmptyText()) {}

  // Top level: before each byte stop at end of file, once a link was found, or on
  // cancel; pump once per byte; a "<" starts the tag check.
  bool ReadTopLevel() {
    while (!file_.AtEnd() && !found_ && !CancelRequested) {
      ReadByte();
      if (ActiveProgressWindow != nullptr) ActiveProgressWindow->PumpMessages();
      if (current_ == kLess) CheckTag();
    }
    return found_;
  }

 private:
  // Takes one byte into the current character; only called when not at end of file.
  void ReadByte() { current_ = file_.Read(); }

  // Reads one byte unless at end of file, where the current character stays.
  void ReadUnlessAtEnd() {
    if (!file_.AtEnd()) ReadByte();
  }

  // Appends the current character to `text` and reads on until a stop character is
  // current (consumed, not collected) or the file ends (the current byte is then not
  // collected either).
  template <typename IsStop>
  void ReadUntil(Str255& text, IsStop is_stop) {
    while (!file_.AtEnd() && !is_stop(current_)) {
      text.Append(current_);
      ReadByte();
    }
  }

  // Reads on until a stop character is current or the file ends; collects nothing.
  template <typename IsStop>
  void SkipUntil(IsStop is_stop) {
    while (!file_.AtEnd() && !is_stop(current_)) ReadByte();
  }

  // Reads on while the current character is one of the skipped ones, until the file ends.
  template <typename IsSkipped>
  void SkipWhile(IsSkipped is_skipped) {
    while (!file_.AtEnd() && is_skipped(current_)) ReadByte();
  }

  // After "<": blanks are skipped, then "A" or "I" "M" "G" makes a link tag; any
  // other character is consumed and ends the check.
  void CheckTag() {
    if (file_.AtEnd()) return;
    ReadByte();
    SkipWhile(IsBlank);
    if (current_ == 'A') {
      SeekTarget();
      return;
    }
    if (current_ != 'I') return;
    ReadUnlessAtEnd();
    if (current_ != 'M') return;
    ReadUnlessAtEnd();
    if (current_ != 'G') return;
    SeekTarget();
  }

  // The target is the text after the next quotation mark anywhere in the file; it
  // starts with a slash (an on-site path) or with a scheme word.
  void SeekTarget() {
    SkipUntil(IsQuote);
    ReadUnlessAtEnd();
    if (current_ == kSlash) {
      ReadPath();
    } else {
      ReadSchemeWord();
    }
    found_ = true;
  }

  // The word up to a colon or quotation mark, blanks removed: a known scheme is
  // followed by a host, any other word is a relative path.
  void ReadSchemeWord() {
    ReadUntil(address_.Scheme, EndsSchemeWord);
    StripBlanks(address_.Scheme);
    if (LinkScanner::IsKnownScheme(address_.Scheme.View())) {
      ReadHost();
    } else {
      TakeWordAsRelativePath();
    }
  }

  // A word that is no scheme becomes the path, resolved against the page, with the
  // page's scheme and host; its slashes are kept and the text after a colon stays
  // in the file.
  void TakeWordAsRelativePath() {
    address_.Path = address_.Scheme;
    LinkScanner::ResolvePath(address_.Path, page_path_);
    address_.Scheme = page_scheme_;
    address_.Host = page_host_;
  }

  // Slashes and colons are skipped, the host runs to a colon, slash or quotation
  // mark, blanks removed; a port after a colon is read and dropped.
  void ReadHost() {
    SkipWhile(IsSlashOrColon);
    ReadUntil(address_.Host, EndsHost);
    StripBlanks(address_.Host);
    if (current_ == kColon) SkipPort();
    ReadPath();
  }

  // A port runs to a slash or a quotation mark and is thrown away.
  void SkipPort() { SkipUntil(IsSlashOrQuote); }

  // Leading slashes are skipped, the path runs to the quotation mark, blanks
  // removed; the host is defaulted first, an on-site path turned and resolved, the
  // scheme defaulted last.
  void ReadPath() {
    SkipWhile(IsSlash);
    ReadUntil(address_.Path, IsQuote);
    StripBlanks(address_.Path);
    if (address_.Host.Empty()) address_.Host = page_host_;
    if (address_.Host == map_.SiteHost) {
      ToBackslashes(address_.Path);
      LinkScanner::ResolvePath(address_.Path, page_path_);
    }
    if (address_.Scheme.Empty()) address_.Scheme = page_scheme_;
  }

  PageReader& file_;
  LinkAddress& address_;
  const SiteMap& map_;
  const Str255& page_host_;
  const Str255& page_scheme_;
  const Str255& page_path_;
  char current_ = '\0';
  bool found_ = false;
};

}  // namespace

bool LinkScanner::FindNextLink(PageReader& file, LinkAddress& address, const SiteMap& map) const {
  return ScanCall(file, address, map).ReadTopLevel();
}

void LinkScanner::ResolvePath(Str255& path, const Str255& page_path) {
  if (path.View().find(kBackslash) != std::string_view::npos) return;
  const std::size_t last = page_path.View().rfind(kBackslash);
  if (last == std::string_view::npos) return;
  Str255 resolved(page_path.View().substr(0, last + 1));
  resolved.Append(path.View());
  path = std::move(resolved);
}

bool LinkScanner::IsKnownScheme(std::string_view word) {
  bool known = false;
  for (std::string_view scheme : kKnownSchemes) known = known || word == scheme;
  return known;
}

}  // namespace veltrane
