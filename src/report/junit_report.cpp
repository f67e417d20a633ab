/*
 * Turns a map and its problem list into one XML string. JunitReportText groups the problems by
 * page name, puts the pages that hold links first and those that only the problem list names after
 * them, then writes a test case for each. Page names, the suite name and problem lines all go
 * through AppendXmlText, either as attribute values by way of AppendAttribute or as the text of a
 * failure.
 */
#include "report/junit_report.h"

#include <map>
#include <unordered_set>

#include "model/tree_walk.h"
#include "model/valid_utf8.h"
#include "report/linked_target.h"

namespace veltrane {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The bytes of the UTF-8 sequence that its lead byte `b` begins; 0 for a byte
// that begins none.
std::size_t SequenceLength(unsigned char b) {
  // 0xC0 and 0xC1 could only begin overlong forms, and bytes from 0xF5 up would pass U+10FFFF, so
  // both give 0, as do continuation bytes. Only the lead byte is judged here; AppendXmlText checks
  // the bytes after it.
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

// Appends `text` as XML character data or an attribute's value (XML 1.0 section
// 2.2 and 2.4): markup characters as references, what XML cannot hold as U+FFFD.
void AppendXmlText(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      switch (b) {
        case '&':
          out += "&amp;";
          break;
        case '<':
          out += "&lt;";
          break;
        case '>':
          out += "&gt;";
          break;
        case '"':
          out += "&quot;";
          break;
        // An XML parser turns a literal tab or line break in an attribute value into a space; as a
        // reference the character survives.
        case '\t':
          out += "&#9;";
          break;
        case '\n':
          out += "&#10;";
          break;
        case '\r':
          out += "&#13;";
          break;
        default:
          out += (b < 0x20 || b == 0x7F) ? kReplacement : std::string_view(&text[i], 1);
      }
      ++i;
      continue;
    }
    const std::size_t length = SequenceLength(b);
    // The bounds test must come before substr, which would silently shorten a cut-off sequence. A
    // bad sequence costs one byte at a time: a text ending in E2 82 gives two U+FFFD, one for each
    // byte.
    if (length == 0 || i + length > text.size() || !IsValidUtf8(text.substr(i, length))) {
      out += kReplacement;
      ++i;
      continue;
    }
    out += text.substr(i, length);
    i += length;
  }
}

void AppendAttribute(std::string& out, std::string_view name, std::string_view value) {
  out.append(" ").append(name).append("=\"");
  AppendXmlText(out, value);
  out.push_back('"');
}

std::string_view TypeOf(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::MissingLink:
      return "missing link";
    case ProblemKind::CaseOnlyMatch:
      return "case-only match";
    case ProblemKind::MissingAnchor:
      return "missing anchor";
  }
  return "problem";
}

// The pages that hold links, each once, in walk order.
std::vector<std::string> PagesWithLinks(const SiteMap& map) {
  std::vector<std::string> pages;
  std::unordered_set<const LinkNode*> seen;
  for (const WalkStop& stop : TreeWalk(map)) {
    const LinkNode* parent = stop.Node->Parent;
    // The set holds node addresses, so a page's name is built only for the first of its links met.
    if (parent != nullptr && seen.insert(parent).second) pages.push_back(SiteName(map, *parent));
  }
  return pages;
}

}  // namespace

std::string JunitReportText(const SiteMap& map, const std::vector<Problem>& problems,
                            std::string_view suite) {
  std::map<std::string, std::vector<const Problem*>> by_page;
  for (const Problem& problem : problems) by_page[problem.Page].push_back(&problem);
  std::vector<std::string> pages = PagesWithLinks(map);
  std::unordered_set<std::string> listed(pages.begin(), pages.end());
  // These extra pages follow in the byte order of their names, since by_page is sorted.
  for (const auto& [page, unused] : by_page) {
    if (listed.insert(page).second) pages.push_back(page);
  }
  // Counted only now that the extra pages are in. Failures count problems, not pages: one page
  // with three problems is one test and three failures.
  const std::string tests = std::to_string(pages.size());
  const std::string failures = std::to_string(problems.size());
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites";
  AppendAttribute(out, "name", suite);
  AppendAttribute(out, "tests", tests);
  AppendAttribute(out, "failures", failures);
  AppendAttribute(out, "errors", "0");
  out += ">\n  <testsuite";
  AppendAttribute(out, "name", suite);
  AppendAttribute(out, "tests", tests);
  AppendAttribute(out, "failures", failures);
  AppendAttribute(out, "errors", "0");
  AppendAttribute(out, "skipped", "0");
  out += ">\n";
  for (const std::string& page : pages) {
    out += "    <testcase";
    AppendAttribute(out, "classname", suite);
    AppendAttribute(out, "name", page);
    const auto found = by_page.find(page);
    // A test case without a failure element counts as passed.
    if (found == by_page.end()) {
      out += "/>\n";
      continue;
    }
    out += ">\n";
    for (const Problem* problem : found->second) {
      const std::string line = ProblemLine(*problem);
      out += "      <failure";
      AppendAttribute(out, "type", TypeOf(problem->Kind));
      AppendAttribute(out, "message", line);
      out += ">";
      AppendXmlText(out, line);
      out += "</failure>\n";
    }
    out += "    </testcase>\n";
  }
  out += "  </testsuite>\n</testsuites>\n";
  return out;
}

}  // namespace veltrane
