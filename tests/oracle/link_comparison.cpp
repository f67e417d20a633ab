/*
 * Compares two sets of page links and says in one line of text where they part. One entry point
 * walks both in step and stops at the first difference, taking links before the base, then
 * anchors, then stylesheet places. The other ignores order and lines and asks only whether
 * something expected is lacking or the base differs. Both return an empty string when they find
 * nothing, and both escape the texts they quote, so that blanks and control bytes can be seen.
 */
#include "link_comparison.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "html_link_fields.h"

namespace veltrane {
namespace {

using testing::StylesheetPlacesOf;
using testing::UrlsOf;

std::string Link(const HtmlLinks& links, std::size_t at) {
  if (at >= links.Size()) return "(none)";
  return Shown(std::string(links[at].Url)) + " on line " + std::to_string(links[at].Line);
}

// Walks to the longer length, so a list that is only the start of the other still differs:
// expected {a, b} against got {a} stops at place 1 with (none) on the got side. `show` is called
// only for a place that exists.
template <typename T, typename Show>
std::string ListDifference(const char* what, const std::vector<T>& expected,
                           const std::vector<T>& got, Show show) {
  for (std::size_t i = 0; i < std::max(expected.size(), got.size()); ++i) {
    const bool same = i < expected.size() && i < got.size() && expected[i] == got[i];
    if (same) continue;
    return std::string(what) + " " + std::to_string(i) + ": expected " +
           (i < expected.size() ? show(expected[i]) : "(none)") + ", got " +
           (i < got.size() ? show(got[i]) : "(none)") + " (" + std::to_string(expected.size()) +
           " expected, " + std::to_string(got.size()) + " got)";
  }
  return "";
}

}  // namespace

std::string Shown(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // Taken as unsigned so that a byte such as 0xE9 prints as \xE9; a negative char would widen to
    // an int with leading F digits.
    const auto byte = static_cast<unsigned char>(c);
    if (byte > 0x20 && byte < 0x7F && c != '\\' && c != '"') {
      out.push_back(c);
      continue;
    }
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02X", byte);
    out += escape;
  }
  return out + "\"";
}

std::string FirstDifference(const HtmlLinks& expected, const HtmlLinks& got) {
  for (std::size_t i = 0; i < std::max(expected.Size(), got.Size()); ++i) {
    const bool same = i < expected.Size() && i < got.Size() && expected[i].Url == got[i].Url &&
                      (expected[i].Line == got[i].Line || expected[i].Line == 0);
    if (!same) {
      return "link " + std::to_string(i) + ": expected " + Link(expected, i) + ", got " +
             Link(got, i) + " (" + std::to_string(expected.Size()) + " expected, " +
             std::to_string(got.Size()) + " got)";
    }
  }
  if (expected.HasBase != got.HasBase || expected.BaseHref != got.BaseHref) {
    const auto base = [](const HtmlLinks& l) { return l.HasBase ? Shown(l.BaseHref) : "(none)"; };
    return "base: expected " + base(expected) + ", got " + base(got);
  }
  std::string anchors = ListDifference("anchor", expected.Anchors, got.Anchors, Shown);
  if (!anchors.empty()) return anchors;
  return ListDifference("stylesheet", StylesheetPlacesOf(expected), StylesheetPlacesOf(got),
                        [](std::size_t at) { return "link " + std::to_string(at); });
}

std::string FirstLackedInAnyOrder(const HtmlLinks& expected, const HtmlLinks& got) {
  // Sorts its own copies, because std::set_difference needs sorted ranges. Repeats count: wanted
  // {a, a, b} against found {a, b} leaves {a}. The text named is the lowest in sort order, not the
  // first on the page, and extra entries in `found` are ignored.
  const auto lacked = [](const char* what, std::vector<std::string> wanted,
                         std::vector<std::string> found) -> std::string {
    std::sort(wanted.begin(), wanted.end());
    std::sort(found.begin(), found.end());
    std::vector<std::string> missing;
    std::set_difference(wanted.begin(), wanted.end(), found.begin(), found.end(),
                        std::back_inserter(missing));
    return missing.empty() ? "" : std::string(what) + " " + Shown(missing[0]) + " is lacking";
  };
  std::string found = lacked("link", UrlsOf(expected), UrlsOf(got));
  if (found.empty()) found = lacked("anchor", expected.Anchors, got.Anchors);
  if (found.empty() && (expected.HasBase != got.HasBase || expected.BaseHref != got.BaseHref)) {
    found = "the base differs";
  }
  return found;
}

}  // namespace veltrane
