/*
 * Reads a page byte by byte and picks out the address behind each "<A" or "<IMG". The last byte
 * taken stays in current_, and each helper leaves its stop byte there for the next one to test.
 * FindNextLink counts top-level bytes until CheckTag accepts a tag; SeekTarget then hands the
 * quoted text to the path or scheme readers. Position, count and cancellation last between calls,
 * so each call goes on where the previous one stopped.
 */
#include "reference_scanner.h"

#include <utility>

namespace veltrane::fuzz {
namespace {

constexpr std::size_t kMaxText = 255;

// Host names from the page are capped at 255 too, so an uncut longer SiteHost could never equal
// one.
void Cut(std::string& text) {
  if (text.size() > kMaxText) text.resize(kMaxText);
}

void StripBlanks(std::string& text) {
  std::string kept;
  for (char c : text) {
    if (c != ' ') kept.push_back(c);
  }
  text = std::move(kept);
}

bool IsKnownScheme(const std::string& word) {
  static const char* const kSchemes[] = {"HTTP", "Http",   "http",   "FILE",   "File",
                                         "file", "GOPHER", "Gopher", "gopher", "NEWS",
                                         "News", "news",   "TELNET", "Telnet", "telnet"};
  for (const char* scheme : kSchemes) {
    if (word == scheme) return true;
  }
  return false;
}

}  // namespace

bool ReferenceIsHtmlName(std::string_view path) {
  // Only the first "." counts: "a.b.html" leaves "B.HTML" and is no HTML name, while "a.html3" is.
  const std::size_t dot = path.find('.');
  std::string word(dot == std::string_view::npos ? path : path.substr(dot + 1));
  for (char& c : word) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return word == "HTM" || word.compare(0, 4, "HTML") == 0;
}

ReferenceScanner::ReferenceScanner(std::string_view bytes, ReferencePage page, long cancel_at_pump)
    : bytes_(bytes), page_(std::move(page)), cancel_at_pump_(cancel_at_pump) {
  Cut(page_.PageHost);
  Cut(page_.PageScheme);
  Cut(page_.PagePath);
  Cut(page_.SiteHost);
}

template <typename IsStop>
void ReferenceScanner::ReadUntil(std::string& text, IsStop is_stop) {
  // The end is tested before current_ is stored, so a target cut off by the end of the page loses
  // its last byte: "x.htm" without a closing quote gives "x.ht". Past 255 bytes, reading goes on
  // without storing, to reach the stop byte.
  while (!AtEnd() && !is_stop(current_)) {
    if (text.size() < kMaxText) text.push_back(current_);
    Read();
  }
}

template <typename IsStop>
void ReferenceScanner::SkipUntil(IsStop is_stop) {
  while (!AtEnd() && !is_stop(current_)) Read();
}

template <typename IsSkipped>
void ReferenceScanner::SkipWhile(IsSkipped is_skipped) {
  while (!AtEnd() && is_skipped(current_)) Read();
}

bool ReferenceScanner::FindNextLink(ReferenceLink& link) {
  link = ReferenceLink{};
  bool found = false;
  while (!AtEnd() && !found && !cancelled_) {
    Read();
    ++pumps_;
    // A tag starting at the cancelling byte is still checked and may yield a link; later calls
    // return false.
    if (pumps_ == cancel_at_pump_) cancelled_ = true;
    if (current_ == '<') found = CheckTag(link);
  }
  return found;
}

bool ReferenceScanner::CheckTag(ReferenceLink& link) {
  if (AtEnd()) return false;
  Read();
  SkipWhile([](char c) { return c == ' '; });
  if (current_ == 'A') {
    SeekTarget(link);
    return true;
  }
  if (current_ != 'I') return false;
  ReadUnlessAtEnd();
  // A mismatched byte is used up: in "<I<A" the second "<" is taken here and starts no tag.
  if (current_ != 'M') return false;
  ReadUnlessAtEnd();
  if (current_ != 'G') return false;
  SeekTarget(link);
  return true;
}

void ReferenceScanner::SeekTarget(ReferenceLink& link) {
  SkipUntil([](char c) { return c == '"'; });
  ReadUnlessAtEnd();
  if (current_ == '/') {
    ReadPath(link);
  } else {
    ReadSchemeWord(link);
  }
}

void ReferenceScanner::ReadSchemeWord(ReferenceLink& link) {
  ReadUntil(link.Scheme, [](char c) { return c == ':' || c == '"'; });
  StripBlanks(link.Scheme);
  if (IsKnownScheme(link.Scheme)) {
    ReadHost(link);
    return;
  }
  // An unknown word becomes the path: "mailto:x" gives "mailto", and the bytes after the colon are
  // then read at the top level.
  link.Path = link.Scheme;
  ResolvePath(link.Path);
  link.Scheme = page_.PageScheme;
  link.Host = page_.PageHost;
}

void ReferenceScanner::ReadHost(ReferenceLink& link) {
  SkipWhile([](char c) { return c == '/' || c == ':'; });
  ReadUntil(link.Host, [](char c) { return c == ':' || c == '/' || c == '"'; });
  StripBlanks(link.Host);
  if (current_ == ':') SkipUntil([](char c) { return c == '/' || c == '"'; });
  ReadPath(link);
}

void ReferenceScanner::ReadPath(ReferenceLink& link) {
  SkipWhile([](char c) { return c == '/'; });
  ReadUntil(link.Path, [](char c) { return c == '"'; });
  StripBlanks(link.Path);
  if (link.Host.empty()) link.Host = page_.PageHost;
  if (link.Host == page_.SiteHost) {
    // Slashes must change before ResolvePath, which takes a path without a backslash as relative
    // to the page's directory. On page "docs\a.htm", "/x/y.htm" becomes "x\y.htm" and stays so,
    // but "/y.htm" becomes "docs\y.htm".
    for (char& c : link.Path) {
      if (c == '/') c = '\\';
    }
    ResolvePath(link.Path);
  }
  if (link.Scheme.empty()) link.Scheme = page_.PageScheme;
}

void ReferenceScanner::ResolvePath(std::string& path) const {
  if (path.find('\\') != std::string::npos) return;
  const std::size_t last = page_.PagePath.rfind('\\');
  if (last == std::string::npos) return;
  path = page_.PagePath.substr(0, last + 1) + path;
  Cut(path);
}

}  // namespace veltrane::fuzz
