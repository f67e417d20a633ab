/*
 * Feeds literal addresses and header values to the URL helpers and compares the results with fixed
 * answers. The resolver and the two parsers return an optional that is empty for input they
 * refuse, while UrlHost answers with an empty string. The current time is passed in as an
 * argument, so no result depends on the clock.
 */
#include "net/http_url.h"

#include <gtest/gtest.h>

namespace veltrane {
namespace {

// A relative location replaces what follows the last slash of the base path: /x/y with z/w gives
// /x/z/w. Each ".." then removes one directory and stops at the top. Fragments are dropped.
TEST(HttpUrl, ResolvesALocationAgainstTheAddressAsked) {
  struct Case {
    const char* name;
    const char* base;
    const char* location;
    const char* resolved;
  };
  const Case cases[] = {
      {"absolute", "http://a.test/x/y", "https://b.test:8443/z?q#f", "https://b.test:8443/z?q"},
      {"absolute-without-path", "http://a.test/x", "http://b.test", "http://b.test/"},
      {"scheme-relative", "https://a.test/x", "//b.test/y", "https://b.test/y"},
      {"absolute-path", "http://a.test:81/x/y?q", "/z", "http://a.test:81/z"},
      {"relative-path", "http://a.test/x/y", "z/w", "http://a.test/x/z/w"},
      {"dot-segments", "http://a.test/x/y/z", "../../w/./v", "http://a.test/w/v"},
      {"above-the-top", "http://a.test/x", "../../y", "http://a.test/y"},
      {"query-only", "http://a.test/x/y?old", "?new", "http://a.test/x/y?new"},
      {"blanks-around", "http://a.test/", "  /y \r\n", "http://a.test/y"},
      {"absolute-dot-segments", "http://a.test/", "http://b.test/a/../c", "http://b.test/c"},
      // Bytes a URL may not hold are sent percent-encoded, as a browser sends them.
      {"space-in-path", "http://a.test/x", "/a b?c d", "http://a.test/a%20b?c%20d"},
      {"relative-with-space", "http://a.test/x/y", "a b", "http://a.test/x/a%20b"},
      {"absolute-with-bytes", "http://a.test/", "http://b.test/\xC3\xA9<\"`{}>",
       "http://b.test/%C3%A9%3C%22%60%7B%7D%3E"},
      {"escapes-kept", "http://a.test/", "/a%20b", "http://a.test/a%20b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto resolved = ResolveLocation(c.base, c.location);
    // Asserts instead of expecting, since the next line dereferences the optional.
    ASSERT_TRUE(resolved.has_value());
    EXPECT_EQ(*resolved, c.resolved);
  }
  // An empty location is refused and does not resolve to the base address.
  EXPECT_FALSE(ResolveLocation("http://a.test/", "").has_value());
}

TEST(HttpUrl, TellsTheHostOfAnAddress) {
  // User, password and port are stripped and the host is lowercased, so differently written
  // addresses of one host compare equal.
  EXPECT_EQ(UrlHost("http://user:pw@Example.TEST:8080/x"), "example.test");
  // The brackets are what separate the colons of an IPv6 address from the one before the port; the
  // result comes without them.
  EXPECT_EQ(UrlHost("https://[::1]:443/"), "::1");
  EXPECT_EQ(UrlHost("http://h.test?q"), "h.test");
  EXPECT_EQ(UrlHost("mailto:x@h.test"), "");
  EXPECT_TRUE(IsWebAddress("HTTPS://h.test/"));
  EXPECT_FALSE(IsWebAddress("ftp://h.test/"));
  // A web scheme is not enough: the address must also name a host.
  EXPECT_FALSE(IsWebAddress("http:///x"));
}

TEST(HttpUrl, ReadsRetryAfterAsSecondsOrADate) {
  const std::int64_t now = 784111777;  // Sun, 06 Nov 1994 08:49:37 GMT
  EXPECT_EQ(RetryAfterSeconds("120", now), 120.0);
  EXPECT_EQ(RetryAfterSeconds(" 0 ", now), 0.0);
  // The date lies one minute after now, hence 60. A date already past gives 0 instead of a
  // negative wait.
  EXPECT_EQ(RetryAfterSeconds("Sun, 06 Nov 1994 08:50:37 GMT", now), 60.0);
  EXPECT_EQ(RetryAfterSeconds("Sun, 06 Nov 1994 08:00:00 GMT", now), 0.0);
  EXPECT_FALSE(RetryAfterSeconds("soon", now).has_value());
  // A negative number is refused outright, unlike a past date, which counts as no wait.
  EXPECT_FALSE(RetryAfterSeconds("-5", now).has_value());
  EXPECT_FALSE(RetryAfterSeconds("Sun, 06 Foo 1994 08:50:37 GMT", now).has_value());
}

TEST(HttpUrl, ReadsAListOfStatusCodesAndRanges) {
  const auto list = ParseStatusList("200-299, 304,403");
  ASSERT_TRUE(list.has_value());
  // A single code becomes a range with equal ends, so callers handle one form only. Entries keep
  // their order, and the blank after a comma is ignored.
  EXPECT_EQ(*list, (std::vector<std::pair<int, int>>{{200, 299}, {304, 304}, {403, 403}}));
  // One bad entry refuses the whole list: "200,,300" fails for its empty middle although both
  // codes are valid, and "299-200" because it runs backwards.
  for (const char* bad : {"", "200-", "2000", "299-200", "abc", "200,,300", "099"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseStatusList(bad).has_value());
  }
}

}  // namespace
}  // namespace veltrane
