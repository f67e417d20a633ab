#include "report/linked_target.h"

#include <unordered_set>

#include "crawl/site_file_name.h"

namespace veltrane {
namespace {

constexpr std::size_t kPagesShown = 5;

std::string LinkWord(std::int64_t n) { return n == 1 ? " link " : " links"; }

std::string WithSlashes(std::string_view text) {
  std::string turned(text);
  for (char& c : turned) {
    if (c == '\\') c = '/';
  }
  return turned;
}

}  // namespace

std::string SiteName(const SiteMap& map, const LinkNode& node) {
  if (node.Offsite) return DisplayText(node);
  const SiteFileName name(map.FileBaseDir(), node.Path.View());
  const std::string_view below = name.BelowBase();
  return below.empty() ? std::string("/") : std::string(below);
}

void RecordLinkFrom(const SiteMap& map, const LinkNode& node, std::vector<LinkFrom>& from,
                    std::vector<std::string>& pages, std::unordered_set<std::string>& seen) {
  const LinkNode* parent = node.Parent;
  if (parent == nullptr) return;
  from.push_back({SiteName(map, *parent), node.Line});
  std::string page = DisplayText(*parent);
  if (seen.insert(page).second) pages.push_back(std::move(page));
}

void AppendLinkedTarget(std::string& text, std::int64_t links, std::string_view name,
                        std::string_view written, const std::vector<LinkFrom>& from,
                        std::string_view note) {
  const std::string count = std::to_string(links);
  text.append(count.size() < 3 ? 3 - count.size() : 0, ' ');
  text.append(count).append(LinkWord(links)).append("  ").append(name);
  const std::string as_written = WithSlashes(written);
  if (!as_written.empty() && as_written != name)
    text.append("  (written ").append(as_written).append(")");
  if (!note.empty()) text.append("  (").append(note).append(")");
  text.append("\n");
  std::unordered_set<std::string_view> pages;
  std::size_t shown = 0;
  for (const LinkFrom& link : from) {
    if (!pages.insert(link.Page).second) continue;
    if (shown == kPagesShown) continue;
    ++shown;
    text.append("        in ").append(link.Page);
    if (link.Line > 0) text.append(":").append(std::to_string(link.Line));
    text.append("\n");
  }
  if (pages.size() > shown) {
    const std::size_t more = pages.size() - shown;
    text.append("        and ")
        .append(std::to_string(more))
        .append(more == 1 ? " more page\n" : " more pages\n");
  }
}

}  // namespace veltrane
