#include "crawl/site_file_name.h"

#include "model/link_node.h"
#include "model/site_map.h"

namespace veltrane {
namespace {

// The position of the first "#" or "?", or the length when there is none.
std::size_t FragmentStart(std::string_view path) {
  const std::size_t at = path.find_first_of("#?");
  return at == std::string_view::npos ? path.size() : at;
}

// Appends `text` with every "\" turned into "/".
void AppendTurned(std::string& name, std::string_view text) {
  for (char c : text) name.push_back(c == '\\' ? '/' : c);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%" and two hex digits of either case become that byte, once; any other "%" stays.
std::string DecodePercent(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool escape = text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                        HexValue(text[i + 2]) >= 0;
    if (!escape) {
      decoded.push_back(text[i]);
      continue;
    }
    decoded.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
    i += 2;
  }
  return decoded;
}

// True when the "/"-separated components, ".." taken textually, climb above the start.
bool ClimbsAbove(std::string_view path) {
  long depth = 0;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (--depth < 0) return true;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

SiteFileName::SiteFileName(std::string_view base_dir, std::string_view path) {
  const std::string_view file_part = path.substr(0, FragmentStart(path));
  into_page_ = PointsIntoPage(path);
  std::string turned;
  AppendTurned(turned, file_part);
  const std::string below = DecodePercent(turned);
  AppendTurned(text_, base_dir);
  base_length_ = text_.size();
  text_.append(below);
  climbs_ = ClimbsAbove(below);
  holds_nul_ = text_.find('\0') != std::string::npos;
}

bool SiteFileName::PointsIntoPage(std::string_view path) {
  const std::size_t at = FragmentStart(path);
  if (at == path.size()) return false;
  if (at == 0) return true;
  return path[at - 1] == '\\' || path[at - 1] == '/';
}

std::string FileNameOf(const SiteMap& map, const LinkNode& node) {
  return SiteFileName(map.BaseDir.View(), node.Path.View()).Text();
}

}  // namespace veltrane
