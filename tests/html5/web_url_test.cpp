/*
 * Resolves tables of references against a fixed page with ResolveUrl and compares each result with
 * the expected text. Joined flattens a result without its port, so ports are checked apart,
 * through AddressWithoutFragment or the Port member. A reference that cannot be resolved to a file
 * comes back as an empty optional, which is why the table tests check for a value before they read
 * it. The last test also asks IsPlainPathFromTop about each reference, tying that answer to the
 * resolved result.
 */
#include "html5/web_url.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrane {
namespace {

std::string Joined(const WebUrl& url) {
  return url.Scheme + "://" + url.Host + url.Path + url.Query + url.Fragment;
}

TEST(ResolveUrl, AsABrowserResolvesAnHref) {
  const WebUrl page{"http", "site.test", "/docs/guide/index.htm", "", ""};
  struct Case {
    const char* name;
    const char* reference;
    const char* resolved;
  };
  // Relative rows start from the page's directory, /docs/guide/. In "a//../../b.htm" the first
  // ".." removes the empty segment and the second removes "a", which leaves /docs/guide/b.htm.
  // Four ".." against two directories stop at the top, and the surplus ones are dropped.
  const Case cases[] = {
      {"relative-file", "faq.htm", "http://site.test/docs/guide/faq.htm"},
      {"relative-subdirectory", "img/logo.gif", "http://site.test/docs/guide/img/logo.gif"},
      {"absolute-path-is-the-top", "/top.htm", "http://site.test/top.htm"},
      {"parent-directory", "../a.htm", "http://site.test/docs/a.htm"},
      {"dot-segments", "./x/../y/./z.htm", "http://site.test/docs/guide/y/z.htm"},
      {"never-above-the-top", "../../../../up.htm", "http://site.test/up.htm"},
      {"encoded-dot-segments", "%2e%2E/.%2e/%2e./%2E/z.htm", "http://site.test/z.htm"},
      {"empty-segments-kept", "a//b/../c.htm", "http://site.test/docs/guide/a//c.htm"},
      {"up-past-an-empty-segment", "a//../../b.htm", "http://site.test/docs/guide/b.htm"},
      {"ends-in-a-dot-segment", "x/y/..", "http://site.test/docs/guide/x/"},
      {"long-name-moved-down", "./././a-rather-long-name.htm#f",
       "http://site.test/docs/guide/a-rather-long-name.htm#f"},
      {"encoded-dots-in-a-name-stay", "%2e%2e.htm", "http://site.test/docs/guide/%2e%2e.htm"},
      {"backslash-is-a-slash", "sub\\x.htm", "http://site.test/docs/guide/sub/x.htm"},
      {"query-and-fragment", "p.htm?a=1#f", "http://site.test/docs/guide/p.htm?a=1#f"},
      {"query-only", "?q", "http://site.test/docs/guide/index.htm?q"},
      {"empty-is-the-page", "", "http://site.test/docs/guide/index.htm"},
      {"blanks-around", " \t a.htm \n", "http://site.test/docs/guide/a.htm"},
      {"line-ends-inside", "a\n.h\rtm", "http://site.test/docs/guide/a.htm"},
      {"scheme-and-host", "HTTP://Other.Test:8080/A/b.htm", "http://other.test/A/b.htm"},
      {"user-dropped", "https://me@other.test/x", "https://other.test/x"},
      {"host-only", "http://other.test", "http://other.test/"},
      {"network-path", "//cdn.test/lib.js", "http://cdn.test/lib.js"},
      {"same-scheme-without-slashes", "http:rel.htm", "http://site.test/docs/guide/rel.htm"},
      {"other-scheme-without-slashes", "https:other.test/x", "https://other.test/x"},
      {"generic-scheme-with-authority", "gopher://hole.test/1", "gopher://hole.test/1"},
      {"file-with-empty-host", "file:///usr/doc/a.html", "file:///usr/doc/a.html"},
      {"file-with-one-slash-has-no-host", "file:/usr/doc/a.html", "file:///usr/doc/a.html"},
      {"file-without-slashes-has-no-host", "FILE:usr/a.html", "file:///usr/a.html"},
      {"file-with-a-host", "file://box.test/usr/a.html", "file://box.test/usr/a.html"},
  };
  for (const Case& c : cases) {
    const std::optional<WebUrl> url = ResolveUrl(page, c.reference);
    // An ASSERT ends the test here, because the next line dereferences the optional, which is
    // undefined when it is empty.
    ASSERT_TRUE(url.has_value()) << c.name;
    EXPECT_EQ(Joined(*url), c.resolved) << c.name;
  }
}

TEST(ResolveUrl, KeepsThePortUnlessItIsTheSchemesOwn) {
  // The sixth value is the page's port, held as text. A relative reference inherits it, while a
  // reference that names its own host does not.
  const WebUrl page{"http", "site.test", "/a/b.htm", "", "", "8080"};
  const struct {
    const char* reference;
    const char* address;
  } cases[] = {
      {"c.htm?x#f", "http://site.test:8080/a/c.htm?x"},
      {"http://other.test:81/", "http://other.test:81/"},
      {"http://other.test:80/", "http://other.test/"},
      {"https://other.test:443/x", "https://other.test/x"},
      {"https://other.test:80/x", "https://other.test:80/x"},
      {"//u:pw@other.test:9/y", "http://other.test:9/y"},
  };
  // The port is dropped only when it belongs to the reference's own scheme: 443 goes from https,
  // but 80 stays on https because it is the default of http.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    const std::optional<WebUrl> url = ResolveUrl(page, c.reference);
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(AddressWithoutFragment(*url), c.address);
  }
}

TEST(ResolveUrl, SchemesThatNameNoFileAreLeftOut) {
  const WebUrl page{"http", "site.test", "/index.htm", "", ""};
  // "MAILTO:" stands beside "mailto:" because the scheme has to be recognised whatever its case.
  for (const char* reference : {"mailto:a@site.test", "javascript:void(0)",
                                "data:image/gif;base64,R0l", "tel:123", "MAILTO:a@b"}) {
    EXPECT_FALSE(ResolveUrl(page, reference).has_value()) << reference;
  }
}

TEST(ResolveUrl, ADirectoryReferenceKeepsItsFinalSlash) {
  const WebUrl page{"http", "", "/a/b.htm", "", ""};
  // From the directory /a/, ".." climbs to "/" and "." stays at "/a/". Both results end in a slash
  // although the references do not.
  EXPECT_EQ(ResolveUrl(page, "c/")->Path, "/a/c/");
  EXPECT_EQ(ResolveUrl(page, "..")->Path, "/");
  EXPECT_EQ(ResolveUrl(page, ".")->Path, "/a/");
}

// A plain path from the top is taken over as it is written; every path that resolving
// would change goes the URL parser's whole way.
TEST(ResolveUrl, APlainPathFromTheTopIsTakenOverAsWritten) {
  const WebUrl page{"http", "site.test", "/docs/index.htm", "", "", "8080"};
  struct Case {
    const char* reference;
    // False does not mean that resolving alters the path: "/" and "/.hidden" come out as written,
    // yet they are not counted as plain.
    bool plain;
    const char* resolved;  // scheme, host, path, query and fragment
  };
  const Case cases[] = {
      {"/d018/p001821.htm", true, "http://site.test/d018/p001821.htm"},
      {"/A-b_c~d+e,f=g/x.y.HTM", true, "http://site.test/A-b_c~d+e,f=g/x.y.HTM"},
      {"/dir.d/", true, "http://site.test/dir.d/"},
      {"/", false, "http://site.test/"},
      {"/a/./b.htm", false, "http://site.test/a/b.htm"},
      {"/a/../b.htm", false, "http://site.test/b.htm"},
      {"/.hidden", false, "http://site.test/.hidden"},
      {"/a/%2e%2e/b.htm", false, "http://site.test/b.htm"},
      {"/a\\b.htm", false, "http://site.test/a/b.htm"},
      {"//other.test/x.htm", false, "http://other.test/x.htm"},
      {"/a.htm?q", false, "http://site.test/a.htm?q"},
      {"/a.htm#top", false, "http://site.test/a.htm#top"},
      {"/a\tb.htm", false, "http://site.test/ab.htm"},
      {" /a.htm", false, "http://site.test/a.htm"},
      {"/caf\xc3\xa9.htm", false, "http://site.test/caf\xc3\xa9.htm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    EXPECT_EQ(IsPlainPathFromTop(c.reference), c.plain);
    const std::optional<WebUrl> url = ResolveUrl(page, c.reference);
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(Joined(*url), c.resolved);
    // The page's port has to survive on both ways of resolving, plain or not. Only the
    // "//other.test" row changes the host, and its port must then be empty rather than 8080.
    EXPECT_EQ(url->Port, url->Host == "site.test" ? "8080" : "");
  }
}

}  // namespace
}  // namespace veltrane
