/*
 * Builds random text out of fixed word lists, with every choice drawn from one seeded generator.
 * Page joins pieces, among them tag starts followed by a quoted Target, and Target joins one to
 * four parts. Since each draw moves the shared generator on, the text depends on the seed and on
 * the calls made before, so repeating a result means repeating the calls in the same order.
 */
#pragma once

// Random page text made of the pieces the link scanner is touchy about: tag starts
// in every case, blanks, tabs and line ends after "<", quotes, known and unknown
// schemes, ports, runs of slashes, backslashes, fragments, queries, NUL bytes and
// long runs that pass the 255-character cut.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace veltrane::testing {

class QuirkyText {
 public:
  explicit QuirkyText(std::uint32_t seed) : random_(seed) {}

  // `pieces` random pieces; `names` are page names to mix in as link targets.
  std::string Page(std::size_t pieces, const std::vector<std::string>& names = {}) {
    std::string text;
    for (std::size_t i = 0; i < pieces; ++i) text += Piece(names);
    return text;
  }

  // A random link target text, quotes not included.
  std::string Target(const std::vector<std::string>& names = {}) {
    std::string target;
    const int parts = Below(4) + 1;
    for (int i = 0; i < parts; ++i) target += TargetPart(names);
    return target;
  }

  // Gives 0 to n - 1, so n must be at least 1. The standard fixes the output of std::mt19937 but
  // not how the distribution uses it, so one seed can give other text with another standard
  // library.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool OneIn(int n) { return Below(n) == 0; }
  // `items` must not be empty, as Below(0) has no valid range; hence the names.empty() test in
  // TargetPart.
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
  }

 private:
  std::string Piece(const std::vector<std::string>& names) {
    static const std::vector<std::string> kTagStarts = {
        "<A ",    "<A HREF=", "<A",      "< A ",    "<  A",     "<IMG SRC=", "<IMG",  "<IM",
        "<I",     "<IMGX ",   "<  IMG ", "<IM G",   "<a href=", "<img src=", "<Img ", "<ADDRESS>",
        "<AREA ", "</A>",     "<\tA ",   "<\r\nA ", "<<A ",     "<",         "<B>",   "<I<A "};
    // The NUL is built with a length because the plain literal "\0" would convert to an empty
    // string.
    static const std::vector<std::string> kText = {
        "text ", " ",    "\n",   "\r\n", "\t",  ">",
        "=",     "x",    "see ", "</A>", "<P>", std::string(1, '\0'),
        "\xE9",  "\xFF", "<",    ":",    "/",   "\\"};
    // 0 to 2 make a tag, 3 a quoted target outside a tag, and 4 to 7 plain text; one in twenty of
    // the 4s is a run of 200 to 349 characters instead.
    switch (Below(8)) {
      case 0:
      case 1:
      case 2: {
        std::string link = Pick(kTagStarts);
        // Without its closing quote a target runs on into the pieces after it.
        if (!OneIn(6)) link += "\"" + Target(names) + (OneIn(8) ? "" : "\"");
        if (OneIn(2)) link += ">";
        return link;
      }
      case 3:
        return "\"" + Target(names) + "\"";
      case 4:
        if (OneIn(20)) return std::string(static_cast<std::size_t>(200 + Below(150)), 'w');
        return Pick(kText);
      default:
        return Pick(kText);
    }
  }

  std::string TargetPart(const std::vector<std::string>& names) {
    static const std::vector<std::string> kSchemes = {
        "http:",   "Http:", "HTTP:",   "file:",   "File:",   "FILE:",   "gopher:", "GOPHER:",
        "Gopher:", "news:", "NEWS:",   "News:",   "telnet:", "Telnet:", "TELNET:", "hTTp:",
        "https:",  "ftp:",  "mailto:", " http :", "ht tp:",  "http",    "news"};
    static const std::vector<std::string> kHosts = {
        "site", "other", "Site", " site ", "si te", "", "site:80", "other:8080", "host:"};
    static const std::vector<std::string> kBits = {
        "/",         "//",        "///",    "\\",       "dir/",
        "dir\\",     "Dir\\",     "a.htm",  "b.html",   "c.gif",
        "#top",      "?q=1",      " ",      "page.htm", "..",
        "../",       ".",         "x:y",    "<A ",      "<IMG ",
        ">",         "\r\n",      "%20",    "%2F",      std::string(1, '\0'),
        "index.htm", "Index.HTM", "p.htm~", "q.shtml",  "old.dir\\p.htm"};
    switch (Below(6)) {
      case 0:
        return Pick(kSchemes) + (OneIn(3) ? "" : "//") + Pick(kHosts) + (OneIn(2) ? "/" : "");
      case 1:
        if (!names.empty()) return Pick(names);
        return Pick(kBits);
      case 2:
        // 240 to 279 characters, so the run alone can end on either side of the cut.
        if (OneIn(15)) return std::string(static_cast<std::size_t>(240 + Below(40)), 'p');
        return Pick(kBits);
      default:
        return Pick(kBits);
    }
  }

  std::mt19937 random_;
};

}  // namespace veltrane::testing
