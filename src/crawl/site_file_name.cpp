#include "crawl/site_file_name.h"

#include <cstring>

#include "model/ascii.h"
#include "model/byte_scan.h"
#include "model/link_node.h"
#include "model/site_map.h"

namespace veltrane {
namespace {

// Appends `text` with every "\" turned into "/".
void AppendTurned(std::string& name, std::string_view text) {
  for (char c : text) name.push_back(c == '\\' ? '/' : c);
}

// Writes `text` to `out` with every "\" turned into "/" and then "%" and two hex
// digits of either case decoded into that byte, once; any other "%" stays. A decoded
// "\" is not turned: the turn comes first. Returns the end of what was written,
// never more bytes than `text` holds.
char* TurnAndDecode(std::string_view text, char* out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Bytes before the next "\" or "%" are copied as they are.
    const std::size_t run_end = FindEitherByte(text, '\\', '%', i);
    std::memcpy(out, text.data() + i, run_end - i);
    out += run_end - i;
    i = run_end;
    if (i == text.size()) break;
    const char c = text[i];
    const int high = c == '%' && i + 2 < text.size() ? HexDigitValue(text[i + 1]) : -1;
    const int low = high >= 0 ? HexDigitValue(text[i + 2]) : -1;
    if (low < 0) {
      *out++ = c == '\\' ? '/' : c;
      continue;
    }
    *out++ = static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

// True when some segment of the "/"-separated `path` is "." or "..".
bool HasDotSegment(std::string_view path) {
  // Such a segment begins the path or follows a "/".
  if (path.empty() || (path[0] != '.' && path.find("/.") == std::string_view::npos)) return false;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    const std::size_t length = i - start;
    if ((length == 1 || length == 2) && path[start] == '.' && path[i - 1] == '.') return true;
    start = i + 1;
  }
  return false;
}

// Removes the "." and ".." segments of the "/"-separated path that `text` holds from
// `from` on, as a browser removes them from a URL's path below the site's root: "."
// goes, ".." takes the segment before it away (an empty one too), and a final "." or
// ".." leaves a final "/". Returns false, leaving `text` as it was, when a ".." has no
// segment before it to take away: the path climbs above its start.
bool RemoveDotSegments(std::string& text, std::size_t from) {
  std::string kept;  // the segments kept, joined by "/"
  std::size_t segments = 0;
  auto keep = [&kept, &segments](std::string_view segment) {
    if (segments++ > 0) kept.push_back('/');
    kept.append(segment);
  };
  const std::string_view path = std::string_view(text).substr(from);
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    const bool last = slash == std::string_view::npos;
    const std::string_view segment = path.substr(start, last ? slash : slash - start);
    const bool dots = segment == "." || segment == "..";
    if (segment == "..") {
      if (segments == 0) return false;
      kept.resize(--segments == 0 ? 0 : kept.rfind('/'));
    } else if (!dots) {
      keep(segment);
    }
    if (last) {
      // A path that ends in "." or ".." names the directory it reached.
      if (dots) keep("");
      break;
    }
    start = slash + 1;
  }
  text.replace(from, std::string::npos, kept);
  return true;
}

bool ContainsNul(std::string_view text) {
  return !text.empty() && std::memchr(text.data(), '\0', text.size()) != nullptr;
}

// PointsIntoPage for a `path` whose first "#" or "?" is at `at`.
bool IntoPageAt(std::string_view path, std::size_t at) {
  if (at == path.size()) return false;
  if (at == 0) return true;
  return path[at - 1] == '\\' || path[at - 1] == '/';
}

}  // namespace

SiteFileName::SiteFileName(std::string_view base_dir, std::string_view path) {
  Assign(base_dir, path);
}

void SiteFileName::Assign(std::string_view base_dir, std::string_view path) {
  // Most paths hold none of the bytes that make work: one scan tells.
  static const ByteSet kCutDecodeOrNul = {'#', '?', '%', '\0'};
  const bool plain = FindFirstOf(path, kCutDecodeOrNul) == path.size();
  const std::size_t fragment = plain ? path.size() : BeforeQueryOrFragment(path).size();
  const std::string_view file_part = path.substr(0, fragment);
  into_page_ = IntoPageAt(path, fragment);
  // A crawl forms every name below one base: its turned text is kept.
  if (!has_base_ || base_dir != base_given_) {
    base_given_.assign(base_dir);
    text_.clear();
    AppendTurned(text_, base_dir);
    base_length_ = text_.size();
    base_holds_nul_ = ContainsNul(text_);
    has_base_ = true;
  }
  if (plain || FindByte(file_part, '%') == file_part.size()) {
    // Nothing to decode: the turn alone, a block at a time.
    text_.resize(base_length_ + file_part.size() + kReplaceRoom);
    bool had_backslash = false;
    bool had_slash = false;
    ReplaceByte(file_part, '\\', '/', &text_[base_length_], had_backslash, had_slash);
    text_.resize(base_length_ + file_part.size());
  } else {
    text_.resize(base_length_ + file_part.size());
    char* const below = &text_[base_length_];
    text_.resize(static_cast<std::size_t>(TurnAndDecode(file_part, below) - text_.data()));
  }
  // A NUL counts wherever it stands, also in a segment that a ".." takes away; a plain
  // path decodes nothing, so holds none.
  holds_nul_ = base_holds_nul_ || (!plain && ContainsNul(BelowBase()));
  climbs_ = HasDotSegment(BelowBase()) && !RemoveDotSegments(text_, base_length_);
  names_directory_ = !text_.empty() && text_.back() == '/';
}

bool SiteFileName::PointsIntoPage(std::string_view path) {
  return IntoPageAt(path, BeforeQueryOrFragment(path).size());
}

std::string FileNameOf(const SiteMap& map, const LinkNode& node) {
  return SiteFileName(map.FileBaseDir(), node.Path.View()).Text();
}

}  // namespace veltrane
