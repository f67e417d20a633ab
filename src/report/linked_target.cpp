/*
 * Names link targets and the pages that link to them, and lays them out as lines of a report.
 * LinkFromOf turns a node into a LinkFrom, RecordLinkFrom collects these per target, and
 * AppendLinkedTarget prints the collected list with a note such as WrittenNote makes. Page names
 * come from SiteName throughout, so they can be compared as plain strings.
 */
#include "report/linked_target.h"

#include <unordered_set>

#include "crawl/site_file_name.h"

namespace veltrane {
namespace {

constexpr std::size_t kPagesShown = 5;

// The space after the singular makes both words equally wide, so the names after them line up.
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

std::string SiteNameOfPath(std::string_view path) {
  const SiteFileName name("", path);
  return name.BelowBase().empty() ? std::string("/") : std::string(name.BelowBase());
}

LinkFrom LinkFromOf(const SiteMap& map, const LinkNode& node) {
  LinkFrom from;
  if (node.Parent != nullptr) from.Page = SiteName(map, *node.Parent);
  from.Line = node.Line;
  const std::string_view path = node.Path.View();
  // The first "#" splits the path: "a.html#x#y" has the fragment "x#y", and "a.html#" has an empty
  // one with HasFragment still true.
  const std::size_t hash = path.find('#');
  if (hash != std::string_view::npos) {
    from.HasFragment = true;
    from.Fragment.assign(path.substr(hash + 1));
  }
  // What the map kept takes precedence; the climb is worked out from the path only for an on-site
  // node that does not exist. In other cases AboveBase stays false.
  if (const WrittenLink* written = map.WrittenFormOf(node)) {
    from.Written = written->Text;
    from.AboveBase = written->AboveBase;
  } else if (!node.Offsite && !node.Exists) {
    from.AboveBase = SiteFileName(map.FileBaseDir(), path).ClimbsAboveBase();
  }
  return from;
}

void RecordLinkFrom(const SiteMap& map, const LinkNode& node, std::vector<LinkFrom>& from,
                    std::vector<std::string>& pages, std::unordered_set<std::string>& seen) {
  if (node.Parent == nullptr) return;
  from.push_back(LinkFromOf(map, node));
  // Two links from one page add two entries to `from` but one to `pages`.
  if (seen.insert(from.back().Page).second) pages.push_back(from.back().Page);
}

std::string WrittenNote(std::string_view name, std::string_view written, bool as_kept,
                        bool above_base) {
  const std::string as_written = as_kept ? std::string(written) : WithSlashes(written);
  std::string note;
  if (!as_written.empty() && as_written != name) note = "written " + as_written;
  if (above_base) note += note.empty() ? "above BASE_DIR" : ", above BASE_DIR";
  return note;
}

std::string GroupedNumber(std::uint64_t n) {
  const std::string digits = std::to_string(n);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // The digits left, counting this one, decide: in "1306" three are left at i = 1, giving
    // "1,306". The test on i keeps "306" from becoming ",306".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return grouped;
}

void AppendLinkedTarget(std::string& text, std::int64_t links, std::string_view name,
                        std::string_view note, const std::vector<LinkFrom>& from,
                        std::string_view also) {
  const std::string count = std::to_string(links);
  // Pads the count to three columns; the comparison keeps the unsigned subtraction from wrapping
  // for longer counts.
  text.append(count.size() < 3 ? 3 - count.size() : 0, ' ');
  text.append(count).append(LinkWord(links)).append("  ").append(name);
  if (!note.empty()) text.append("  (").append(note).append(")");
  if (!also.empty()) text.append("  (").append(also).append(")");
  text.append("\n");
  std::unordered_set<std::string_view> pages;
  std::size_t shown = 0;
  for (const LinkFrom& link : from) {
    // Inserted before the limit is tested, so that pages beyond it are still counted: seven pages
    // show five and then "and 2 more pages".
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
