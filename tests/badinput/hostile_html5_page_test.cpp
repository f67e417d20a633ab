// Pages that nest, or leave open, hundreds of thousands of elements, and a tag a
// megabyte long, made at test time: the HTML5 link collector reads each to its
// end, finds the link written after the flood, and veltrane-map --html5 maps the
// page as any other. Nothing here is timed; the test's CTest timeout is generous.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostile_site.h"
#include "html5/html_link_collector.h"
#include "run_program.h"

namespace veltrane {
namespace {

using testing::ProgramRun;
using testing::RunProgram;
using testing::ScratchDirectory;

std::string Repeated(const std::string& piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

struct HostilePage {
  const char* name;
  std::string text;  // ends in a link to end.htm
};

std::vector<HostilePage> HostilePages() {
  const std::string end = "<a href=end.htm>end</a>";
  return {
      {"svg-groups-nested", "<svg>" + Repeated("<g>", 270000) + end},
      {"table-cells-nested", Repeated("<table><tr><td>", 200000) + end},
      {"formatting-elements-nested", Repeated("<b><i>", 100000) + end},
      {"formatting-elements-misnested", Repeated("<b><p><i></b>", 50000) + end},
      {"links-left-open", Repeated("<a>", 100000) + "</p>" + end},
      {"divs-left-open", Repeated("<div>", 300000) + end},
      {"select-and-options-open",
       "<select>" + Repeated("<option><optgroup>", 100000) + "</select>" + end},
      {"megabyte-attribute", "<div title=\"" + std::string(1 << 20, 'x') + "\">" + end},
      {"megabyte-unquoted-attribute", "<p class=" + std::string(1 << 20, 'y') + ">" + end},
      {"megabyte-comment-left-open-before-the-link", end + "<!--" + std::string(1 << 20, '-')},
  };
}

TEST(HostileHtml5Page, EachIsReadToItsEnd) {
  for (const HostilePage& page : HostilePages()) {
    const HtmlLinks links = CollectHtmlLinks(page.text);
    ASSERT_FALSE(links.Empty()) << page.name;
    EXPECT_EQ(links.Links().back().Url, "end.htm") << page.name;
    EXPECT_EQ(links.Size(), 1u) << page.name;
  }
}

TEST(HostileHtml5Page, AMegabyteLinkIsTakenWhole) {
  const std::string target = std::string(1 << 20, 'z') + ".htm";
  const HtmlLinks links = CollectHtmlLinks("<img src='" + target + "'><a href=\"" + target + "\">");
  ASSERT_EQ(links.Size(), 2u);
  EXPECT_EQ(links[0].Url, target);
  EXPECT_EQ(links[1].Url, target);
}

TEST(HostileHtml5Page, EachIsMappedByVeltraneMap) {
  for (const HostilePage& page : HostilePages()) {
    ScratchDirectory dir;
    dir.Write("index.htm", page.text);
    dir.Write("end.htm", "<p>the end</p>");
    const ProgramRun run =
        RunProgram(VELTRANE_MAP_PROGRAM, {"--html5", "--no-map", dir.Path()}, "", -1, 240);
    ASSERT_FALSE(run.timed_out) << page.name;
    EXPECT_EQ(run.exit_code, 0) << page.name << ": " << run.err;
    EXPECT_EQ(run.err, "2 links, 0 missing, 0 circular, 0 offsite\n") << page.name;
  }
}

}  // namespace
}  // namespace veltrane
