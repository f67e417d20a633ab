/*
 * Checks how a link's path, as a page writes it, becomes a file name below a base directory. The
 * name is formed in steps: a cut at "#" or "?", backslashes turned to "/", percent escapes
 * decoded, then "." and ".." segments removed. The later tests look at the answers drawn from that
 * work, above all MayOpen, which is false for a directory, a NUL byte, a climb above the base or a
 * link into the page. The last test reaches the same kind of name through a SiteMap and one of its
 * nodes.
 */
#include "crawl/site_file_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/link_node.h"
#include "model/site_map.h"

namespace veltrane {
namespace {

struct NameCase {
  const char* name;
  std::string path;
  std::string below;  // expected name below the base directory
};

// Runs of plain bytes are skipped eight at a time: a byte with a rule, at every
// place of paths of every length around the word size, still gets its rule.
TEST(SiteFileName, AppliesEachRuleAtEveryPlaceOfThePath) {
  struct RuleCase {
    const char* name;
    std::string byte;
    std::string turned;  // what stands for it below the base
    bool cut;            // the rest of the path is cut off
  };
  const RuleCase cases[] = {
      {"fragment", "#", "", true},
      {"query", "?", "", true},
      {"backslash", "\\", "/", false},
      {"percent-escape", "%41", "A", false},
      {"nul-escape", "%00", std::string(1, '\0'), false},
  };
  SiteFileName name;
  for (const RuleCase& c : cases) {
    // Lengths up to 20 reach past two words of eight bytes, and at == length puts the byte behind
    // the last 'p'. With length 8 and at 8, a full word of plain bytes comes before it.
    for (std::size_t length = 0; length <= 20; ++length) {
      for (std::size_t at = 0; at <= length; ++at) {
        std::string path(length, 'p');
        path.insert(at, c.byte);
        std::string below = std::string(at, 'p') + c.turned;
        if (!c.cut) below += std::string(length - at, 'p');
        // One object takes all the paths in turn, so Assign has to drop what the last path left:
        // IntoPage is true for "#p" and must be false again for "p#".
        name.Assign("/srv/site/", path);
        const std::string where = std::string(c.name) + " at " + std::to_string(at) + " of " +
                                  std::to_string(path.size());
        EXPECT_EQ(std::string(name.BelowBase()), below) << where;
        EXPECT_EQ(name.HoldsNul(), c.turned == std::string(1, '\0')) << where;
        EXPECT_EQ(name.IntoPage(), c.cut && at == 0) << where;
      }
    }
  }
}

TEST(SiteFileName, FormsTheNameBelowTheBase) {
  // The order of the steps shows here. Backslashes are turned before decoding, so "%5C" stays a
  // backslash while "%2F" gives a separator. The cut also comes first, so "%23" gives a "#" that
  // belongs to the name. In "%%41" the first "%" lacks two hex digits and stays, and the second
  // starts an escape.
  const std::vector<NameCase> cases = {
      {"backslashes-turned", "docs\\guide\\a.htm", "docs/guide/a.htm"},
      {"slashes-kept", "docs/a.htm", "docs/a.htm"},
      {"no-79-character-cut", std::string(200, 'n') + ".htm", std::string(200, 'n') + ".htm"},
      {"fragment-cut", "page.htm#top", "page.htm"},
      {"query-cut", "page.htm?x=1#y", "page.htm"},
      {"cut-at-first-of-either", "a#b?c", "a"},
      {"percent-20", "my%20page.htm", "my page.htm"},
      {"decoded-once", "a%2520b", "a%20b"},
      {"hex-digits-either-case", "%c3%A9.htm", "\xC3\xA9.htm"},
      {"percent-without-two-hex-digits", "100%-%4-%zz-%%41", "100%-%4-%zz-%A"},
      {"decoded-slash-separates", "docs%2Fa.htm", "docs/a.htm"},
      {"decoded-backslash-stays", "a%5Cb.htm", "a\\b.htm"},
      {"decoded-after-the-cut", "a%23b.htm#c", "a#b.htm"},
  };
  for (const NameCase& c : cases) {
    const SiteFileName name("/srv/site\\", c.path);
    EXPECT_EQ(name.Base(), "/srv/site/") << c.name;
    EXPECT_EQ(std::string(name.BelowBase()), c.below) << c.name;
    EXPECT_EQ(name.Text(), "/srv/site/" + c.below) << c.name;
    EXPECT_TRUE(name.MayOpen()) << c.name;
  }
}

TEST(SiteFileName, DotSegmentsRemovedAsText) {
  struct DotCase {
    const char* name;
    std::string path;
    std::string below;
    bool directory;  // the name ends in "/": it opens no file
  };
  // ".." takes away one segment, even an empty one: a//../b.htm becomes a/b.htm. A final "." or
  // ".." leaves the separator before it, so x/a.htm/y/.. becomes x/a.htm/ and names a directory.
  const DotCase cases[] = {
      {"dot-dot-takes-the-segment-before", "nodir\\..\\a.htm", "a.htm", false},
      {"dot-goes", ".\\a\\.\\b.htm", "a/b.htm", false},
      {"decoded-slashes-and-dots", "nodir%2F..%2Fa.htm", "a.htm", false},
      {"decoded-dots", "x/%2e%2E/a.htm", "a.htm", false},
      {"slashes-kept", "x/y/../a.htm", "x/a.htm", false},
      {"empty-segment-taken-away", "a\\\\..\\b.htm", "a/b.htm", false},
      {"leading-empty-segment-taken-away", "\\..\\b.htm", "b.htm", false},
      {"three-dots-a-name", "...\\a.htm", ".../a.htm", false},
      {"dots-inside-a-name", "a..b\\.c", "a..b/.c", false},
      {"after-the-cut", "x\\..\\a.htm#\\..\\..", "a.htm", false},
      {"final-slash", "a.htm\\", "a.htm/", true},
      {"final-dot", "a.htm\\.", "a.htm/", true},
      {"final-dot-dot", "x\\a.htm\\y\\..", "x/a.htm/", true},
      {"back-to-the-base", "x\\..", "", true},
      {"the-base-itself", "", "", true},
      {"a-directory-as-written", "docs\\", "docs/", true},
  };
  for (const DotCase& c : cases) {
    const SiteFileName name("/srv/site\\", c.path);
    EXPECT_EQ(std::string(name.BelowBase()), c.below) << c.name;
    EXPECT_EQ(name.Text(), "/srv/site/" + c.below) << c.name;
    EXPECT_FALSE(name.ClimbsAboveBase()) << c.name;
    EXPECT_EQ(name.NamesDirectory(), c.directory) << c.name;
    EXPECT_EQ(name.MayOpen(), !c.directory) << c.name;
  }
}

TEST(SiteFileName, NulByteDoesNotOpen) {
  EXPECT_TRUE(SiteFileName("/srv/", "a%00b.htm").HoldsNul());
  EXPECT_TRUE(SiteFileName("/srv/", std::string("a\0b.htm", 7)).HoldsNul());
  EXPECT_FALSE(SiteFileName("/srv/", std::string("a\0b.htm", 7)).MayOpen());
  EXPECT_FALSE(SiteFileName("/srv/", "a%00b.htm").MayOpen());
  // With the segments removed the name is "a.htm", which holds no NUL, so the byte has to be noted
  // before the removal.
  EXPECT_FALSE(SiteFileName("/srv/", std::string("\0x\\..\\a.htm", 11)).MayOpen())
      << "also in a segment that \"..\" takes away";
}

TEST(SiteFileName, ClimbingAboveTheBaseDoesNotOpen) {
  // The depth in a\..\..\x.htm goes 1, 0, -1; the step below 0 is the climb, whatever follows it.
  for (const char* path : {"..\\x.htm", "../x.htm", "a\\..\\..\\x.htm", "%2E%2E/x.htm",
                           "a%2F..%2F..%2Fx.htm", ".\\..\\x", "..", "nodir\\..\\..\\x.htm"}) {
    const SiteFileName name("/srv/site/", path);
    EXPECT_TRUE(name.ClimbsAboveBase()) << path;
    EXPECT_FALSE(name.MayOpen()) << path;
    EXPECT_EQ(name.Text().find("/srv/site/"), 0u) << path;
    // The text starts with the base and still leads out of it, so a caller can't judge by the
    // prefix and has to ask MayOpen.
    EXPECT_NE(name.Text().find(".."), std::string::npos) << "kept as decoded: " << path;
  }
  for (const char* path : {"a\\..\\x.htm", "...\\x.htm", "a\\b\\..\\..\\x.htm", "..x.htm",
                           "\\x.htm", "a\\..#top", "a/..%2Fb"}) {
    EXPECT_FALSE(SiteFileName("/srv/site/", path).ClimbsAboveBase()) << path;
  }
}

TEST(SiteFileName, PointsIntoPage) {
  for (const char* path : {"#top", "?x=1", "docs\\#a", "docs/#a", "docs\\?x", "#"}) {
    EXPECT_TRUE(SiteFileName::PointsIntoPage(path)) << path;
    EXPECT_FALSE(SiteFileName("/srv/", path).MayOpen()) << path;
  }
  // The path is judged as written: "%2F" is no separator here, so "%2F#a" has a name before its
  // cut. Without a cut, an empty path or a final separator is not enough.
  for (const char* path : {"page.htm#top", "page.htm", "", "docs\\", "a?b", "%2F#a"}) {
    EXPECT_FALSE(SiteFileName::PointsIntoPage(path)) << path;
  }
}

TEST(SiteFileName, FileNameOfNode) {
  SiteMap map;
  map.BaseDir = "/srv/site\\";
  LinkAddress address;
  address.Path = "docs\\My%20Page.htm#top";
  const LinkNode& node = map.AddLink(address);
  EXPECT_EQ(FileNameOf(map, node), "/srv/site/docs/My Page.htm");
}

}  // namespace
}  // namespace veltrane
