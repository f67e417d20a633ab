/*
 * Checks that a path is sorted into page, stylesheet or other by the ending of its last component,
 * whatever the letter case.
 */
#include "html5/web_file_kind.h"

#include <gtest/gtest.h>

namespace veltrane {
namespace {

TEST(WebFileKindOf, TheLastDotOfTheLastComponent) {
  // The query and fragment go first, so the dot in ?v=1.0 does not count. Both slashes separate
  // components, so docs.html\readme is judged by readme, which has no dot. An escaped dot, %2E,
  // counts as a dot.
  const struct {
    const char* path;
    WebFileKind kind;
  } cases[] = {
      {"index.htm", WebFileKind::Page},
      {"library\\tkinter.messagebox.html", WebFileKind::Page},
      {"a.b.c.XHTML", WebFileKind::Page},
      {"ssi/page.ShTmL", WebFileKind::Page},
      {"old.dir\\page.htm", WebFileKind::Page},
      {"page.html#sec.2", WebFileKind::Page},
      {"page.htm?v=1.0", WebFileKind::Page},
      {"page%2Ehtml", WebFileKind::Page},
      {"_static/basic.css", WebFileKind::Stylesheet},
      {"THEME.CSS?v=3", WebFileKind::Stylesheet},
      {"page.html5", WebFileKind::Other},
      {"page.htm~", WebFileKind::Other},
      {"page.html.bak", WebFileKind::Other},
      {"docs.html\\readme", WebFileKind::Other},
      {"docs.html/", WebFileKind::Other},
      {"index", WebFileKind::Other},
      {"pic.png", WebFileKind::Other},
      {"", WebFileKind::Other},
      {"#top", WebFileKind::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(WebFileKindOf(c.path), c.kind) << c.path;
}

}  // namespace
}  // namespace veltrane
