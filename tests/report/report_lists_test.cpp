// The lists of --missing, --orphans and --diff and the case-only matches, each
// made from a crawl of a small site on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "crawl/site_crawl.h"
#include "crawl_test_support.h"
#include "mapfile/output_buffer.h"
#include "model/site_map.h"
#include "report/case_mismatches.h"
#include "report/json_map_writer.h"
#include "report/map_diff.h"
#include "report/missing_links.h"
#include "report/name_on_disk.h"
#include "report/orphan_finder.h"
#include "report/report_context.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;
using testing::FakeProgressFactory;
using testing::ProgressLog;
using testing::TempSite;

// gone.htm is linked from three pages (twice from b.htm) and read after a.htm and
// b.htm, whose links come first in the walk; Pics/Logo.GIF is linked as
// pics/logo.gif; two files no link reaches, one in a subdirectory; a file reached
// only through a hard link, a symbolic link to a page, a symbolic link loop, a
// link out of the site and a FIFO below the base directory.
void WriteListsSite(const TempSite& site) {
  // The order of these links sets the walk order that the tests expect. Neither gone.htm nor
  // lost.htm is written below, which makes them the missing targets.
  site.Write("index.htm",
             "<A HREF=\"a.htm\">a</A> <A HREF=\"b.htm\">b</A> <A HREF=\"c.htm\">c</A> "
             "<A HREF=\"gone.htm\">g</A> <IMG SRC=\"pics/logo.gif\"> <A HREF=\"hard.htm\">h</A>\n");
  site.Write("a.htm", "<A HREF=\"gone.htm\">g</A> <A HREF=\"lost.htm\">l</A>\n");
  site.Write("b.htm", "<A HREF=\"gone.htm\">g</A> <A HREF=\"gone.htm\">again</A>\n");
  site.Write("c.htm", "<A HREF=\"index.htm\">home</A>\n");
  site.Write("Pics/Logo.GIF", "GIF89a");
  site.Write("old.htm", "<P>nothing links here</P>\n");
  site.Write("drafts/new.htm", "<P>nor here</P>\n");
  site.Write("linked/original.htm", "<P>reached through hard.htm</P>\n");
  // The original has to exist before it can be linked. After this, hard.htm and
  // linked/original.htm are two names of one file.
  fs::create_hard_link(site.Path("linked/original.htm"), site.Path("hard.htm"));
  fs::create_symlink("a.htm", site.Path("alias.htm"));
  // Points at drafts itself, so a search that followed it would go down without end.
  fs::create_symlink(".", site.Path("drafts/loop"));
  // Leads to the directory above the site, and from there back into it, so following it would list
  // files from outside and the site's own files again.
  fs::create_symlink(fs::path(site.Path()).parent_path(), site.Path("outside"));
  // Opening a FIFO to read normally waits for a writer, so a search has to look at the file type
  // first.
  ASSERT_EQ(::mkfifo(site.Path("pipe").c_str(), 0600), 0);
}

// Crawls the site as it is on disk at this moment, so the files must be written before the call; a
// later change needs another crawl into a new map.
void Crawl(SiteMap& map, const TempSite& site) {
  map.BaseDir = site.BaseDir();
  LinkAddress home;
  home.Host = "www.example.test";
  home.Scheme = "http";
  home.Path = "index.htm";
  ProgressLog log;
  // Nothing of this expression is kept: the results are in the map, and the log just has to live
  // as long as the crawl.
  SiteCrawl(map, home, FakeProgressFactory(log));
}

TEST(MissingTargets, EachTargetOnceMostLinkedFirstWithItsPagesInWalkOrder) {
  TempSite site;
  WriteListsSite(site);
  SiteMap map;
  Crawl(map, site);
  const std::vector<MissingTarget> targets = CollectMissingTargets(map);
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].Path, "gone.htm");
  // Links are counted, not pages: one in index.htm, one in a.htm and two in b.htm. The page b.htm
  // is still listed once.
  EXPECT_EQ(targets[0].LinkCount, 4);
  // index.htm comes last although it is read first: its own link to gone.htm stands after those to
  // a.htm and b.htm, and the walk goes through these pages before it gets there.
  EXPECT_EQ(targets[0].Pages, (std::vector<std::string>{"a.htm", "b.htm", "index.htm"}));
  EXPECT_EQ(targets[1].Path, "lost.htm");
  EXPECT_EQ(targets[1].LinkCount, 1);
  EXPECT_EQ(targets[1].Pages, std::vector<std::string>{"a.htm"});
  const std::string text = MissingTargetsText(targets);
  // The number after each page is the line of the link, 1 here because the pages have a single
  // line. "1 link" gets one more space than "4 links" so that the paths line up.
  EXPECT_NE(text.find("  4 links  gone.htm\n        in a.htm:1\n        in b.htm:1\n"
                      "        in index.htm:1\n  1 link   lost.htm\n        in a.htm:1\n"),
            std::string::npos)
      << text;
}

TEST(MissingTargets, EqualCountsGoByPathAndAMissingHomePageHasNoPages) {
  TempSite site;
  // zeta.htm is linked first, so the walk would give it first; with one link each, the path has to
  // decide.
  site.Write("index.htm", "<A HREF=\"zeta.htm\">z</A> <A HREF=\"alpha.htm\">a</A>\n");
  SiteMap map;
  Crawl(map, site);
  const std::vector<MissingTarget> targets = CollectMissingTargets(map);
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].Path, "alpha.htm") << "byte order among equals, not walk order";
  EXPECT_EQ(targets[1].Path, "zeta.htm");

  // In a site without files the home page itself is missing. It counts as one link even though no
  // page contains that link.
  TempSite empty;
  SiteMap homeless;
  Crawl(homeless, empty);
  const std::vector<MissingTarget> home = CollectMissingTargets(homeless);
  ASSERT_EQ(home.size(), 1u);
  EXPECT_EQ(home[0].Path, "index.htm");
  EXPECT_EQ(home[0].LinkCount, 1);
  EXPECT_TRUE(home[0].Pages.empty()) << "no page links to the home page";
}

TEST(MissingTargets, NoneGivesOnlyTheHeading) {
  EXPECT_NE(MissingTargetsText({}).find("No missing links"), std::string::npos);
}

TEST(CaseMismatches, ALinkFoundOnlyIgnoringCaseNamesTheFileAsOnDisk) {
  TempSite site;
  WriteListsSite(site);
  SiteMap map;
  Crawl(map, site);
  // The lookup finds the spelling on disk, so the site must still be there when the mismatches are
  // collected.
  const std::vector<CaseMismatch> mismatches = CollectCaseMismatches(map, MakeNameOnDiskLookup());
  // hard.htm and the pages are linked in their exact spelling, and missing targets are no
  // mismatch, which leaves the picture.
  ASSERT_EQ(mismatches.size(), 1u);
  EXPECT_EQ(mismatches[0].Written, "pics/logo.gif");
  EXPECT_EQ(mismatches[0].NameOnDisk, "Pics/Logo.GIF");
  EXPECT_EQ(mismatches[0].LinkCount, 1);
  EXPECT_NE(CaseMismatchesText(mismatches).find("  pics/logo.gif  ->  Pics/Logo.GIF\n"),
            std::string::npos);
  // Without mismatches there is no text at all, not even a heading, unlike the list of missing
  // links.
  EXPECT_EQ(CaseMismatchesText({}), "");
}

TEST(Orphans, OnlyRegularFilesBelowTheBaseThatNoLinkReachedUnderAnyName) {
  TempSite site;
  WriteListsSite(site);
  SiteMap map;
  Crawl(map, site);
  // Not listed: Pics/Logo.GIF (reached ignoring case), linked/original.htm (reached
  // as hard.htm), the symbolic links, what lies beyond them, and the FIFO.
  const std::vector<std::string> orphans = FindOrphans(map, MakeNameOnDiskLookup());
  EXPECT_EQ(orphans, (std::vector<std::string>{"drafts/new.htm", "old.htm"}));
  EXPECT_EQ(OrphansText(orphans),
            "Orphans (files below the base directory that no link reaches): 2\n"
            "  drafts/new.htm\n  old.htm\n");
}

// Writes the JSON map of `map` to `file`, as veltrane-map --format json does.
void WriteJsonMapFile(SiteMap& map, const std::string& file) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  {
    OutputBuffer buffer(::fileno(out));
    ReportContext context;
    context.NameOnDisk = MakeNameOnDiskLookup();
    WriteJsonMap(buffer, map, context);
    // Has to happen before fclose below, which closes the descriptor that the buffer writes to.
    ASSERT_TRUE(buffer.Flush());
  }
  std::fclose(out);
}

TEST(MapDiff, LinksBrokenAndFixedSinceAMapWrittenEarlier) {
  TempSite site;
  WriteListsSite(site);
  // The earlier map is kept in a directory of its own, so it does not become a file of the site
  // being crawled.
  TempSite keep;
  const std::string earlier = keep.Path("old.json");
  {
    // This map is gone at the end of the block, so the comparison rests on what the JSON file
    // preserved.
    SiteMap before;
    Crawl(before, site);
    WriteJsonMapFile(before, earlier);
  }
  // Between the two crawls one missing target appears and one existing page goes; gone.htm is left
  // missing as the control case.
  site.Write("lost.htm", "<P>found again</P>\n");
  fs::remove(site.Path("c.htm"));
  SiteMap now;
  Crawl(now, site);

  MissingLinkSet then;
  std::string error;
  ASSERT_TRUE(ReadMissingLinks(earlier, then, error)) << error;
  // The path is passed along for the headings of the text, which name the file compared with.
  const MapDiff diff = CompareMissingLinks(earlier, then, MissingLinksOf(now));
  // Entries are pairs of page and target, so the same target missing from two pages would make two
  // entries.
  EXPECT_EQ(diff.Broken, (std::vector<PageLink>{{"index.htm", "c.htm"}}));
  EXPECT_EQ(diff.Fixed, (std::vector<PageLink>{{"a.htm", "lost.htm"}}))
      << "gone.htm, missing then and now, is in neither list";
  EXPECT_EQ(MapDiffText(diff), "Broken since " + earlier + ": 1\n  index.htm -> c.htm\n" +
                                   "Fixed since " + earlier + ": 1\n  a.htm -> lost.htm\n");
}

TEST(MapDiff, AFileThatIsNoJsonMapOrCannotBeReadIsRefused) {
  TempSite dir;
  // The cases cover text that breaks off, valid JSON that is not an object, a first node at depth
  // 3 with no nodes above it, an object without nodes, and a file that does not exist.
  const struct {
    const char* name;
    const char* text;  // null: the file is not made
    const char* error;
  } cases[] = {
      {"cut-off", "{\"nodes\": [", "is not a JSON map of veltrane-map"},
      {"an-array", "[1, 2]", "is not a JSON map of veltrane-map"},
      {"out-of-walk-order", "{\"nodes\": [{\"depth\": 3}]}", "is not a JSON map of veltrane-map"},
      {"no-nodes", "{\"format\": \"veltrane-map\"}", "no \"nodes\""},
      {"no-such-file", nullptr, "cannot read "},
  };
  for (const auto& c : cases) {
    const std::string file = dir.Path(std::string(c.name) + ".json");
    if (c.text != nullptr) dir.Write(c.name + std::string(".json"), c.text);
    MissingLinkSet links;
    std::string error;
    EXPECT_FALSE(ReadMissingLinks(file, links, error)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    // The message must contain the full path, not just the reason, so that the user can tell which
    // file was refused.
    EXPECT_NE(error.find(file), std::string::npos) << c.name << ": the file is named";
  }
}

// Only a regular file is read, opened without waiting: a FIFO nobody writes, a
// device that never ends and a directory are refused at once, and so is a file
// larger than any JSON map (made sparse: it takes no room on the disk).
TEST(MapDiff, OnlyARegularFileOfAtMostFourGibibytesIsRead) {
  TempSite dir;
  ASSERT_EQ(::mkfifo(dir.Path("fifo.json").c_str(), 0644), 0);
  dir.MakeDir("dir.json");
  const std::string huge = dir.Path("huge.json");
  dir.Write("huge.json", "");
  ASSERT_EQ(::truncate(huge.c_str(), (off_t{4} << 30) + 1), 0);
  const struct {
    const char* name;
    std::string file;
    std::string error;
  } cases[] = {
      {"fifo", dir.Path("fifo.json"),
       "cannot read " + dir.Path("fifo.json") + ": not a regular file"},
      {"endless-device", "/dev/zero", "cannot read /dev/zero: not a regular file"},
      {"directory", dir.Path("dir.json"),
       "cannot read " + dir.Path("dir.json") + ": Is a directory"},
      {"over-4-gib", huge,
       huge + " is larger than 4 GiB, more than a JSON map of veltrane-map holds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MissingLinkSet links;
    std::string error;
    EXPECT_FALSE(ReadMissingLinks(c.file, links, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace veltrane
