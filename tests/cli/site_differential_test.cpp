// veltrane-map on seeded random sites full of the scanner's quirks, compared byte
// for byte (map text file, counts line, exit code) with a plain second reading of
// the crawl and of the map text file.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/scratch_directory.h"
#include "quirky_page.h"
#include "reference_crawl.h"
#include "run_program.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;
using testing::MemorySite;
using testing::ProgramRun;
using testing::QuirkyText;
using testing::ReadFile;
using testing::ReferenceCrawl;
using testing::ReferenceMap;
using testing::RunProgram;
using testing::ScratchDirectory;

// The path of the program under test comes from a macro that the build must define.
const std::string kProgram = VELTRANE_MAP_PROGRAM;

// Files a site may hold; directories named like pages and names that differ only in
// letter case included.
const std::vector<std::string> kFiles = {"index.htm",
                                         "a.htm",
                                         "B.HTM",
                                         "c.html",
                                         "d.html5",
                                         "e.htm~",
                                         "notes.txt",
                                         "docs/index.htm",
                                         "docs/p.htm",
                                         "docs/Q.Htm",
                                         "Docs/r.htm",
                                         "Docs/p.htm",
                                         "Docs/P.HTM",
                                         "docs/sub/deep.htm",
                                         "img/logo.gif",
                                         "img/Logo.GIF",
                                         "old.dir/x.htm",
                                         "my page.htm",
                                         "dir.htm/inner.htm",
                                         "A.htm",
                                         "top.htm"};

// Texts a page may name another file by.
std::vector<std::string> LinkNames(QuirkyText& random, const std::vector<std::string>& files) {
  std::vector<std::string> names;
  // Each file is named in many spellings. Some must find it and some must miss it, and the
  // reference crawl decides which, so a spelling can be added here without stating its outcome.
  for (std::string name : files) {
    names.push_back(name);
    std::string back = name;
    for (char& c : back)
      if (c == '/') c = '\\';
    names.push_back(back);
    std::string upper = back;
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    names.push_back(upper);
    names.push_back("/" + name);
    // The file opened is the part before "#" or "?", but the reference judges by the whole path
    // whether it is a page: "a.htm#top" yields "HTM#TOP" and is not followed, while "c.html#top"
    // begins with "HTML" and is.
    names.push_back(back + (random.OneIn(2) ? "#top" : "?q=1"));
    names.push_back("http://site/" + name);
    names.push_back("Http://site:80/" + name);
    names.push_back("http://other/" + name);
    // Climbs above the base directory, so the reference counts it as missing even where the file
    // exists.
    names.push_back("..\\" + back);
    names.push_back("sub/..\\" + back);
    // Dot segments are removed from the text before anything is looked up, so a directory that
    // does not exist does no harm: "nodir\..\a.htm" becomes "/a.htm". The next spelling needs its
    // percent codes decoded before that step.
    names.push_back("nodir\\..\\" + back);
    names.push_back("nodir%2F..%2F" + name);
    // Both endings leave a final "/" once the dot segments are gone, as in "/a.htm/", which names
    // a directory and so never opens a file.
    names.push_back(".\\" + back + (random.OneIn(2) ? "\\" : "\\."));
    names.push_back("x\\" + back + "\\y\\..");
    // The empty segment between the two backslashes counts as one. In "/nodir//../../a.htm" the
    // first ".." removes the empty segment and the second removes nodir, leaving "/a.htm"; merging
    // the separators first would climb above the base instead.
    names.push_back("nodir\\\\..\\..\\" + back);
    // With both directories on disk, "DOCS\index.htm" matches neither exactly, and the first match
    // in byte order is "Docs". The search does not turn back to "docs", so the file is missing
    // even if docs/index.htm exists. A name without a directory is changed as a whole.
    std::string first_upper = back;  // the first directory's case changed, the rest kept
    for (std::size_t i = 0; i < first_upper.size() && first_upper[i] != '\\'; ++i) {
      if (first_upper[i] >= 'a' && first_upper[i] <= 'z') first_upper[i] -= 32;
    }
    names.push_back(first_upper);
  }
  // Names tied to no chosen file: a NUL after decoding, directories, climbs out of the base, and
  // links such as "#top" or "docs\#a", where the mark stands first or after a separator and
  // nothing is opened.
  for (const char* extra :
       {"my%20page.htm", "a%2Ehtm", "%00.htm", "dir.htm", "docs\\", "#top", "docs\\#a", "?x=1", "",
        "nowhere.htm", "mailto:x@y", "..\\..\\etc\\passwd", "p.htm", "index.htm"}) {
    names.push_back(extra);
  }
  return names;
}

std::string PageText(QuirkyText& random, const std::vector<std::string>& names) {
  std::string text;
  const int pieces = random.Below(24) + 2;
  for (int i = 0; i < pieces; ++i) {
    if (random.OneIn(2)) {
      text += (random.OneIn(4) ? "<IMG SRC=\"" : "<A HREF=\"") + random.Pick(names) + "\">x</A>\n";
    } else {
      text += random.Page(static_cast<std::size_t>(random.Below(4)), names);
    }
  }
  return text;
}

struct RandomSite {
  MemorySite site;
  std::string host, scheme, home;
  bool give_host = false, give_scheme = false, give_home = false;
};

RandomSite MakeSite(QuirkyText& random) {
  RandomSite r;
  std::vector<std::string> files;
  for (const std::string& f : kFiles) {
    // index.htm is left out only rarely, because it is the usual home page and a site without it
    // gives no map to compare.
    if (f == "index.htm" ? !random.OneIn(12) : random.OneIn(2)) files.push_back(f);
  }
  // The link names are built once the files are chosen and before any page is written, so every
  // page can link to every file, itself included, which yields circular links.
  const std::vector<std::string> names = LinkNames(random, files);
  for (const std::string& f : files) {
    // Wider than the crawl's own rule on purpose of coverage: "e.htm~" and "old.dir/x.htm" get
    // links too, but the text after their first dot is neither "htm" nor begins with "html", so
    // the links in them must not be followed.
    const bool page = f.find(".htm") != std::string::npos;
    r.site.Add(f, page ? PageText(random, names) : "GIF89a or text <A \"x\">");
  }
  if (random.OneIn(3)) r.site.AddDir("empty.htm");
  static const std::vector<std::string> kHosts = {"site", "site", "site", "", "Site"};
  static const std::vector<std::string> kHomes = {
      "index.htm",     "index.htm",      "index.htm",       "index.htm", "index.htm",
      "index.htm",     "INDEX.HTM",      "docs\\index.htm", "a.htm",     "gone.htm",
      "index.htm#top", "docs/index.htm", "Docs\\P.htm"};
  r.host = random.Pick(kHosts);
  // The option may be left out only when the value equals what the program uses without it: an
  // empty host here, "http" for the scheme and index.htm for the home page. Otherwise the
  // reference would run with other values than the program.
  r.give_host = !r.host.empty() || random.OneIn(2);
  r.give_scheme = random.OneIn(3);
  r.scheme = r.give_scheme ? (random.OneIn(2) ? "FILE" : "") : "http";
  r.home = random.Pick(kHomes);
  r.give_home = r.home != "index.htm" || random.OneIn(2);
  return r;
}

void WriteSite(const MemorySite& site, const fs::path& root) {
  fs::create_directories(root);
  // Directories come first, since opening a file for writing does not create its parents. The file
  // system must tell letter case apart, or Docs/p.htm and Docs/P.HTM would overwrite each other.
  for (const std::string& d : site.dirs) fs::create_directories(root / d);
  for (const auto& f : site.files) std::ofstream(root / f.first, std::ios::binary) << f.second;
}

// The standard error of a run without the line after the counts that tells the links
// whose scheme the classic scanner reads as a file name, which is tested on its own.
std::string WithoutSchemeHint(const std::string& err) {
  const std::size_t first = err.find('\n');
  if (first == std::string::npos) return err;
  const std::size_t second = err.find('\n', first + 1);
  // The line is taken with its newline. When no second newline follows, the length is larger than
  // the rest of the text and substr stops at the end.
  const std::string line = err.substr(first + 1, second - first);
  if (line.find(" links use a scheme the classic scanner reads as a file name (") ==
      std::string::npos) {
    return err;
  }
  return err.substr(0, first + 1) + (second == std::string::npos ? "" : err.substr(second + 1));
}

TEST(SiteDifferential, MapFilesAgreeWithThePlainReadingOnRandomSites) {
  const ScratchDirectory scratch;
  const fs::path& dir = scratch.Root();
  // The seed is fixed and one generator serves all rounds, so a draw added or removed anywhere
  // changes every site after it.
  QuirkyText random(1225);
  int mapped = 0;
  long total_links = 0, total_kinds = 0;
  for (int round = 0; round < 300; ++round) {
    const RandomSite r = MakeSite(random);
    const fs::path root = dir / ("site" + std::to_string(round));
    WriteSite(r.site, root);
    const fs::path map_file = dir / ("map" + std::to_string(round) + ".txt");

    std::vector<std::string> args = {"--quiet", "-o", map_file.string()};
    // Option and value are separate arguments, so an empty host or scheme still reaches the
    // program as an argument.
    if (r.give_host) args.insert(args.end(), {"--host", r.host});
    if (r.give_scheme) args.insert(args.end(), {"--scheme", r.scheme});
    if (r.give_home) args.insert(args.end(), {"--home", r.home});
    const int ending = random.Below(4);  // the base directory given with a final "\\" or "/"
    const std::string base_arg = root.string() + (ending == 0 ? "\\" : ending == 1 ? "/" : "");
    args.push_back(base_arg);
    ProgramRun run = RunProgram(kProgram, args);
    run.err = WithoutSchemeHint(run.err);

    // Without --home, index.html stands in for an index.htm that is not there.
    const bool no_index_htm = !r.give_home && !fs::is_regular_file(root / "index.htm");
    // No site holds an index.html, so in this case the reference finds its home page missing, and
    // the message expected below names index.html.
    const std::string home = no_index_htm ? "index.html" : r.home;
    const ReferenceMap expected = ReferenceCrawl(r.site).Run(r.host, r.scheme, home);
    std::string expected_err = std::to_string(expected.links) + " links, " +
                               std::to_string(expected.missing) + " missing, " +
                               std::to_string(expected.circular) + " circular, " +
                               std::to_string(expected.offsite) + " offsite\n";
    // The message puts a backslash after the base unless it already ends with one. A final "/"
    // does not count: "site3/" gives "site3/\index.htm".
    const std::string base = ending == 0 ? base_arg : base_arg + "\\";
    // The home page itself counts as one link, so a count of 1 means that it is missing or has no
    // links. The program must then exit with 1 and write no map file.
    if (expected.links <= 1) {
      expected_err +=
          "The file \"" + base + expected.root->path + "\" does not exist or has no links.\n";
      // Then one line that says why, whose words are tested on their own.
      ASSERT_EQ(run.err.compare(0, expected_err.size(), expected_err), 0)
          << run.err << "round " << round << " in " << root;
      const std::string why = run.err.substr(expected_err.size());
      EXPECT_TRUE(!why.empty() && why.find('\n') == why.size() - 1) << why;
    } else {
      ASSERT_EQ(run.err, expected_err) << "round " << round << " in " << root;
    }
    ASSERT_EQ(run.exit_code, expected.links <= 1 ? 1 : 0) << "round " << round;
    if (expected.links <= 1) {
      EXPECT_FALSE(fs::exists(map_file)) << "round " << round;
      fs::remove_all(root);
      continue;
    }
    const std::string got = ReadFile(map_file);
    const std::string want = ReferenceCrawl::MapFile(expected);
    ASSERT_EQ(got, want) << "round " << round << " in " << root;
    fs::remove_all(root);
    fs::remove(map_file);
    ++mapped;
    total_links += expected.links;
    total_kinds += expected.missing + expected.circular + expected.offsite;
  }
  // These lower bounds keep the comparison from passing on empty ground: if a change to the
  // generator left most sites without links, the rounds would still agree but test little. Only
  // rounds with a map add to the totals.
  EXPECT_GT(mapped, 150) << "most sites should have links";
  EXPECT_GT(total_links, 3000) << "the sites should be richly linked";
  EXPECT_GT(total_kinds, 2000) << "with many missing, circular and offsite links";
}

}  // namespace
}  // namespace veltrane
