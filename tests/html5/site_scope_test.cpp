/*
 * Tests the mapping between URLs and paths below a site's top. A scope is built from a scheme, a
 * host, a path prefix and a base directory; PathOnSite turns a resolved URL into a path below the
 * top, or into no value when the URL lies elsewhere, and UrlOf goes the other way, from a page's
 * path to its URL. Some tests feed one into the other to check that the path comes back. The table
 * tests go through Placed, which resolves the text first, so dot segments and letter case are
 * settled before the scope sees the URL. ParseBaseUrl supplies the parts for a published site, and
 * its own tests cover what it refuses and how it normalizes a host.
 */
#include "html5/site_scope.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "html5/base_url.h"

namespace veltrane {
namespace {

struct PlaceCase {
  const char* name;
  const char* url;
  const char* below;  // the path below the site's top; null: offsite
};

// Where `url` (absolute) lies for `scope`: its path below the top, or "offsite".
std::string Placed(const SiteScope& scope, const char* url) {
  // The base is empty, so a relative reference has nothing to resolve against. A URL that fails to
  // resolve gives "no url" rather than "offsite", so a mistyped case cannot pass as an offsite
  // one.
  const std::optional<WebUrl> resolved = ResolveUrl(WebUrl{}, url);
  if (!resolved) return "no url";
  const std::optional<std::string> below = scope.PathOnSite(*resolved);
  return below ? *below : "offsite";
}

void ExpectPlaces(const SiteScope& scope, std::initializer_list<PlaceCase> cases) {
  for (const PlaceCase& c : cases) {
    // Null is replaced before the comparison because a std::string must not be compared with a
    // null pointer. An empty string is a different answer: the URL is the top itself, which is on
    // the site.
    EXPECT_EQ(Placed(scope, c.url), c.below == nullptr ? "offsite" : c.below) << c.name;
  }
}

TEST(SiteScope, OnTheSiteOnlyWithItsSchemeAndHost) {
  // The capitals and the trailing backslash are deliberate: scheme and host must match in any
  // letter case.
  const SiteScope scope("HTTP", "Site.Test", "/", "/srv/site\\");
  ExpectPlaces(scope, {
                          {"site-scheme-and-host", "http://site.test/a/b.htm?q#f", "a/b.htm?q#f"},
                          {"https-is-http", "HTTPS://SITE.TEST/c.htm", "c.htm"},
                          {"top", "http://site.test", ""},
                          {"other-host", "http://other.test/a.htm", nullptr},
                          {"other-scheme-same-host", "ftp://site.test/a.htm", nullptr},
                          {"generic-scheme-same-host", "gopher://site.test/1", nullptr},
                      });
}

// A file: URL is on the site when it names a file below the base directory.
TEST(SiteScope, FileUrlsBelowTheBaseDirectory) {
  // The base directory has a dot segment and two trailing separators, yet must match as /srv/site.
  // In the encoded case %73 is "s", so %73ite matches the directory, while %41 below it comes back
  // still encoded.
  const SiteScope scope("http", "", "/", "/srv/./site/\\");
  ExpectPlaces(scope, {
                          {"below", "file:///srv/site/library/os.html", "library/os.html"},
                          {"localhost", "file://localhost/srv/site/a.htm#x", "a.htm#x"},
                          {"the-directory-itself", "file:///srv/site", ""},
                          {"encoded-components", "file:///srv/%73ite/%41.htm", "%41.htm"},
                          {"beside-it", "file:///srv/site2/a.htm", nullptr},
                          {"above-it", "file:///srv/a.htm", nullptr},
                          {"climbing-out", "file:///srv/site/../a.htm", nullptr},
                          {"another-machine", "file://box.test/srv/site/a.htm", nullptr},
                      });
}

TEST(SiteScope, ARelativeBaseDirectoryIsTakenFromTheWorkingDirectory) {
  const SiteScope scope("http", "site.test", "/", "site\\");
  const WebUrl made = scope.UrlOf("file", "a.htm");
  EXPECT_EQ(scope.PathOnSite(made), std::optional<std::string>("a.htm"));
  // The working directory varies, so just the end is compared: "/site/a.htm" is 11 bytes. The next
  // check shows the path was made absolute.
  EXPECT_EQ(made.Path.substr(made.Path.size() - 11), "/site/a.htm");
  EXPECT_EQ(made.Path[0], '/');
}

TEST(SiteScope, UnderAPublishedDirectory) {
  const std::optional<BaseUrl> base = ParseBaseUrl("https://Docs.Python.Org/3");
  ASSERT_TRUE(base.has_value());
  EXPECT_EQ(base->PathPrefix, "/3/");
  const SiteScope scope(base->Scheme, base->Host, base->PathPrefix, "/srv/py");
  // The prefix is "/3/" with its slash, so "/3x/a.html" does not match by sharing "/3". The
  // directory without its slash still counts as the top, and its query is kept: "/3?x" gives "?x".
  ExpectPlaces(scope, {
                          {"below", "https://docs.python.org/3/library/os.html", "library/os.html"},
                          {"http-is-https", "http://docs.python.org/3/a.html", "a.html"},
                          {"the-directory", "https://docs.python.org/3/", ""},
                          {"without-its-slash", "https://docs.python.org/3?x", "?x"},
                          {"another-version", "https://docs.python.org/2/a.html", nullptr},
                          {"a-longer-name", "https://docs.python.org/3x/a.html", nullptr},
                          {"the-host-top", "https://docs.python.org/", nullptr},
                      });
  const WebUrl page = scope.UrlOf("https", "library\\os.html#x");
  EXPECT_EQ(page.Host, "docs.python.org");
  EXPECT_EQ(page.Path, "/3/library/os.html");
  EXPECT_EQ(page.Fragment, "#x");
}

TEST(SiteScope, AFilePageHasTheFileUrlOfItsFile) {
  // In a directory name "#" is an ordinary character, so it must become %23, or it would start a
  // fragment. The "?" in the page's path does start a query.
  const SiteScope scope("http", "site.test", "/", "/srv/my site#1/");
  const WebUrl page = scope.UrlOf("FILE", "docs\\p.htm?v=2");
  EXPECT_EQ(page.Scheme, "file");
  EXPECT_EQ(page.Host, "");
  EXPECT_EQ(page.Path, "/srv/my%20site%231/docs/p.htm");
  EXPECT_EQ(page.Query, "?v=2");
  EXPECT_EQ(scope.PathOnSite(page), std::optional<std::string>("docs/p.htm?v=2"));
}

TEST(ParseBaseUrl, NeedsAnAbsoluteUrlWithAHostOrAFileUrlOfThisMachine) {
  // Ports fail from 65536, one past the largest 16-bit number; 65535 is accepted in the IPv6 test
  // below.
  for (const char* bad : {"",
                          "docs.python.org/3/",
                          "/3/",
                          "file://otherhost/srv/site/",
                          "file:///srv/site/?q",
                          "mailto:a@b",
                          "https://host/3/?q=1",
                          "https://host/3/#top",
                          "https:///3/",
                          "http://[::1",
                          "http://[::1/3/",
                          "http://[::1]x/",
                          "http://[1:2]/",
                          "http://[::1::2]/",
                          "http://[::1.2.3]/",
                          "http://ho[st/",
                          "http://host:99999/",
                          "http://host:65536/",
                          "http://host:8o/",
                          "http://[::1]:70000/"}) {
    EXPECT_FALSE(ParseBaseUrl(bad).has_value()) << bad;
  }
  for (const char* file : {"file:///srv/my%20site", "file://localhost/srv/my%20site/"}) {
    const std::optional<BaseUrl> site = ParseBaseUrl(file);
    ASSERT_TRUE(site.has_value()) << file;
    EXPECT_EQ(site->Scheme, "file");
    EXPECT_EQ(site->Host, "");
    EXPECT_EQ(site->PathPrefix, "/srv/my%20site/");
  }
  const std::optional<BaseUrl> base = ParseBaseUrl("HTTP://me@Host.Test:8080/a/./b/../c/");
  ASSERT_TRUE(base.has_value());
  EXPECT_EQ(base->Scheme, "http");
  EXPECT_EQ(base->Host, "host.test");
  EXPECT_EQ(base->PathPrefix, "/a/c/");
}

// An IPv6 host takes its one canonical form (URL Standard 3.6), in the base and in
// every link, so that two spellings of one address are one host.
TEST(ParseBaseUrl, AnIpv6HostIsComparedInItsCanonicalForm) {
  const struct {
    const char* url;
    const char* host;
  } cases[] = {
      {"http://[0:0:0:0:0:0:0:1]/", "[::1]"},
      {"http://[::1]:65535/", "[::1]"},
      {"http://[2001:DB8:0:0:1:0:0:1]:/", "[2001:db8::1:0:0:1]"},
      {"http://[1:0:0:2:0:0:0:3]/", "[1:0:0:2::3]"},
      {"http://[::ffff:192.0.2.1]/", "[::ffff:c000:201]"},
      {"http://[0001:2:3:4:5:6:7:8]/", "[1:2:3:4:5:6:7:8]"},
      {"http://[::]/", "[::]"},
  };
  for (const auto& c : cases) {
    const std::optional<BaseUrl> base = ParseBaseUrl(c.url);
    ASSERT_TRUE(base.has_value()) << c.url;
    EXPECT_EQ(base->Host, c.host) << c.url;
  }
  const SiteScope scope("http", "[0::1]", "/", "/srv/site");
  const std::optional<WebUrl> link = ResolveUrl(WebUrl{}, "http://[0:0:0:0:0:0:0:1]:80/a.htm");
  ASSERT_TRUE(link.has_value());
  EXPECT_EQ(scope.PathOnSite(*link), std::optional<std::string>("a.htm"));
}

}  // namespace
}  // namespace veltrane
