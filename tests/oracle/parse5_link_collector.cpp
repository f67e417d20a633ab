/*
 * Gets the links of HTML pages from parse5: writes each page to a temporary folder, runs a Node.js
 * script once over them all and reads the line-based records it prints. A page's records stand
 * between a "page " line and an "end" line. Srcset, refresh and CSS texts are split here by the
 * project's own functions, not by the script. The text of a style element comes in pieces,
 * gathered until a "style" record turns them into links. A line that does not fit gives an error
 * and no links at all.
 */
#include "parse5_link_collector.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include "html5/css_tokenizer.h"
#include "html5/meta_refresh.h"
#include "html5/srcset_urls.h"
#include "run_program.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A text of a record, its %XX escapes decoded; false when an escape is cut short.
bool Unescaped(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // Both digits must lie inside the text. For "%2F" at its very end, i + 2 is the last index and
    // passes; the digits give 2 * 16 + 15 = 47, which is '/'.
    if (i + 2 >= text.size()) return false;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return true;
}

// The texts of a <style> element read so far, with where each starts in the whole
// and on which line.
struct StyleText {
  std::string Text;
  // Each piece's offset in Text and its first line. Offsets never fall, since each is the length
  // of Text when the piece came.
  std::vector<std::pair<std::size_t, std::uint32_t>> Pieces;
};

// The references of a <style> element's text, each on the line of its piece and one
// more for each line end before it there.
void AddStyle(HtmlLinks& links, StyleText& style) {
  for (const CssReference& reference : CssReferences(style.Text)) {
    std::size_t piece = style.Pieces.size() - 1;
    while (style.Pieces[piece].first > reference.Offset) --piece;
    const auto from = static_cast<std::ptrdiff_t>(style.Pieces[piece].first);
    const auto ends =
        std::count(style.Text.begin() + from,
                   style.Text.begin() + static_cast<std::ptrdiff_t>(reference.Offset), '\n');
    links.Add(reference.Url, style.Pieces[piece].second + static_cast<std::uint32_t>(ends),
              reference.Import);
  }
  // Emptied so that the offsets of the next style element start at 0 again.
  style = {};
}

// Adds one record ("KIND LINE TEXT") to `links`; false when it is not one.
bool AddRecord(HtmlLinks& links, StyleText& style, std::string_view record) {
  const std::size_t first = record.find(' ');
  // Without a first space the second search is skipped and npos carried over, so the one check
  // below covers both.
  const std::size_t second = first == std::string_view::npos ? first : record.find(' ', first + 1);
  if (second == std::string_view::npos) return false;
  const std::string_view kind = record.substr(0, first);
  // strtoul stops at the space after the number, so the rest of the record does not matter to it.
  const auto line = static_cast<std::uint32_t>(
      std::strtoul(std::string(record.substr(first + 1)).c_str(), nullptr, 10));
  std::string text;
  if (!Unescaped(record.substr(second + 1), text)) return false;
  if (kind == "url") {
    links.Add(text, line);
  } else if (kind == "sheet") {
    links.Add(text, line, true);
  } else if (kind == "srcset") {
    for (const std::string& url : SrcsetUrls(text)) links.Add(url, line);
  } else if (kind == "refresh") {
    const std::string url = RefreshTarget(text);
    if (!url.empty()) links.Add(url, line);
  } else if (kind == "css") {
    // These references all take the line of the record, unlike those of a style element.
    for (const CssReference& reference : CssReferences(text)) {
      links.Add(reference.Url, line, reference.Import);
    }
  } else if (kind == "piece") {
    // The offset has to be taken before the text is appended.
    style.Pieces.emplace_back(style.Text.size(), line);
    style.Text += text;
  } else if (kind == "style") {
    AddStyle(links, style);
  } else if (kind == "base") {
    links.BaseHref = std::move(text);
    links.HasBase = true;
  } else if (kind == "anchor") {
    links.Anchors.push_back(std::move(text));
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::vector<HtmlLinks> LinksFromParse5Records(std::string_view records, std::string& error) {
  std::vector<HtmlLinks> pages;
  StyleText style;
  bool in_page = false;
  while (!records.empty()) {
    // A last line without a line end is still read: npos is cut down to the size.
    const std::size_t end = std::min(records.find('\n'), records.size());
    const std::string_view line = records.substr(0, end);
    records.remove_prefix(std::min(end + 1, records.size()));
    // A second "page " line inside a page falls through to AddRecord, which knows no such kind,
    // and so ends in the error.
    if (line.rfind("page ", 0) == 0 && !in_page) {
      pages.emplace_back();
      in_page = true;
    } else if (line == "end" && in_page) {
      in_page = false;
    } else if (!in_page || !AddRecord(pages.back(), style, line)) {
      error = "not a record of the script: " + std::string(line);
      return {};
    }
  }
  if (in_page) {
    error = "the script's output ends inside a page";
    return {};
  }
  return pages;
}

Parse5Links CollectHtmlLinksWithParse5(const Parse5Reference& reference,
                                       const std::vector<std::string>& pages) {
  Parse5Links result;
  std::string pattern = (fs::temp_directory_path() / "veltrane-parse5-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    result.Error = "no temporary folder";
    return result;
  }
  // Read only now, because mkdtemp writes the name it made over the X's in `pattern`.
  const fs::path folder = pattern;
  std::vector<std::string> args = {reference.Script, reference.Modules};
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const fs::path path = folder / (std::to_string(i) + ".html");
    // The stream is a temporary, so the file is closed before the script runs; binary mode keeps
    // the page's bytes as they are.
    std::ofstream(path, std::ios::binary) << pages[i];
    args.push_back(path.string());
  }
  const testing::ProgramRun run = testing::RunProgram(reference.Node, args, "", -1, 600);
  // Removed before the exit code is looked at, so that a failed run leaves no folder behind
  // either.
  fs::remove_all(folder);
  if (run.exit_code != 0) {
    result.Error = "node " + reference.Script + " failed (exit " + std::to_string(run.exit_code) +
                   "): " + run.err;
    return result;
  }
  result.Links = LinksFromParse5Records(run.out, result.Error);
  // Callers match links to pages by position, so with a wrong count the whole result is dropped.
  if (result.Error.empty() && result.Links.size() != pages.size()) {
    result.Error = "the script read " + std::to_string(result.Links.size()) + " pages of " +
                   std::to_string(pages.size());
    result.Links.clear();
  }
  return result;
}

}  // namespace veltrane
