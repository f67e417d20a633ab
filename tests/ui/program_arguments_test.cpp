/*
 * Checks how the command line becomes a request, whether a display can be used, and how a site's
 * path fills the fields of a new map. The parser and the display check are fed argument arrays and
 * plain values, so no test has to change the environment. Only the last test touches the disk, in
 * a scratch directory of its own.
 */
#include "ui/frame/program_arguments.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/scratch_directory.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

// Puts the program's name in front, as main receives it. The vector is a copy, so the table of
// cases keeps its own arguments.
ProgramArguments Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "veltrane");
  return ParseProgramArguments(static_cast<int>(args.size()), args.data());
}

// One dash or two make no difference for Qt's options, and a value may follow as the next argument
// or after "=". In "-style fusion p.html" the word "fusion" belongs to the option, which leaves
// "p.html" as the site.
TEST(ProgramArguments, TakesOneSiteAndPassesQtsOptionsOver) {
  const struct {
    const char* name;
    std::vector<const char*> args;
    ProgramRequest request;
    // For a usage error the whole message is compared with this text.
    const char* site;  // or the error's beginning
  } cases[] = {
      {"none", {}, ProgramRequest::Run, ""},
      {"a-directory", {"site"}, ProgramRequest::Run, "site"},
      {"qt-options-with-values",
       {"-platform", "offscreen", "--style=x", "-style", "fusion", "p.html"},
       ProgramRequest::Run,
       "p.html"},
      {"qt-flags", {"-reverse", "--sync", "site"}, ProgramRequest::Run, "site"},
      {"after-double-dash", {"--", "-odd"}, ProgramRequest::Run, "-odd"},
      {"help-anywhere", {"site", "--help"}, ProgramRequest::Help, ""},
      {"version", {"--version", "--bogus"}, ProgramRequest::Version, ""},
      {"help-after-double-dash-is-a-site", {"--", "--help"}, ProgramRequest::Run, "--help"},
      {"unknown-option", {"--bogus"}, ProgramRequest::UsageError, "unknown option --bogus"},
      {"unknown-short-option", {"-x", "site"}, ProgramRequest::UsageError, "unknown option -x"},
      {"two-sites", {"a", "b"}, ProgramRequest::UsageError, "more than one site: b"},
      {"qt-option-without-value",
       {"-display"},
       ProgramRequest::UsageError,
       "-display needs a value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramArguments parsed = Parse(c.args);
    EXPECT_EQ(parsed.Request, c.request);
    if (c.request == ProgramRequest::UsageError) {
      EXPECT_EQ(parsed.Error, c.site);
    } else {
      EXPECT_EQ(parsed.Site, c.site);
      // An empty site in the table means that none is expected, as in the help case, where "site"
      // was given before "--help" and is still not reported.
      EXPECT_EQ(parsed.HasSite, std::string(c.site) != "");
    }
  }
}

// After the arguments come a platform name, an X display and a Wayland display, each of which may
// be null. An empty display counts as none, and "offscreen" needs neither, while "xcb" and
// "wayland-egl" do.
TEST(ProgramArguments, ADisplayIsAServerOrAPlatformThatNeedsNone) {
  const char* none[] = {"veltrane"};
  const char* offscreen[] = {"veltrane", "-platform", "offscreen"};
  const char* xcb[] = {"veltrane", "--platform", "xcb"};
  EXPECT_FALSE(HasDisplay(1, none, nullptr, nullptr, nullptr));
  EXPECT_FALSE(HasDisplay(1, none, nullptr, "", ""));
  EXPECT_FALSE(HasDisplay(1, none, "xcb", nullptr, nullptr));
  EXPECT_FALSE(HasDisplay(1, none, "wayland-egl", nullptr, nullptr));
  EXPECT_TRUE(HasDisplay(1, none, nullptr, ":0", nullptr));
  EXPECT_TRUE(HasDisplay(1, none, nullptr, nullptr, "wayland-0"));
  EXPECT_TRUE(HasDisplay(1, none, "offscreen", nullptr, nullptr));
  EXPECT_TRUE(HasDisplay(3, offscreen, nullptr, nullptr, nullptr));
  EXPECT_FALSE(HasDisplay(3, xcb, "offscreen", nullptr, nullptr)) << "-platform wins";
}

// A directory gives itself as base and its index page as home; a page gives its directory and its
// own name.
TEST(ProgramArguments, ASiteFillsBaseDirectoryAndHomePage) {
  const testing::ScratchDirectory scratch("veltrane-args");
  const fs::path& dir = scratch.Root();
  fs::create_directories(dir / "plain");
  fs::create_directories(dir / "html");
  // The files are empty because only their names matter. One directory has index.htm and the other
  // index.html, so that both names of a home page are tried.
  std::ofstream(dir / "plain" / "index.htm") << "";
  std::ofstream(dir / "plain" / "page.html") << "";
  std::ofstream(dir / "html" / "index.html") << "";
  const std::string plain = (dir / "plain").string();
  const struct {
    std::string site, base, home;
    bool found;
  } cases[] = {
      {plain, plain, "index.htm", true},
      {plain + "/", plain, "index.htm", true},
      {(dir / "html").string(), (dir / "html").string(), "index.html", true},
      {plain + "/page.html", plain, "page.html", true},
      {(dir / "none").string(), "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.site);
    // Both start empty, and for a path that does not exist they are expected to be empty still.
    std::string base, home;
    EXPECT_EQ(NewMapFieldsOf(c.site, base, home), c.found);
    EXPECT_EQ(base, c.base);
    EXPECT_EQ(home, c.home);
  }
}

}  // namespace
}  // namespace veltrane
