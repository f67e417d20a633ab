#pragma once

#include <optional>
#include <string>
#include <vector>

#include "crawl/crawl_progress.h"

namespace veltrane {

class LinkExclusion;
class PageAnchors;

// A crawl as either program asks for it: the site, where its home page is, how its
// pages are read, and what the run keeps for after the crawl. Each program fills it
// from its own fields (the command line, the New Map dialog); RunCrawl picks what is
// left open.
struct CrawlRequest {
  // The site's directory as named; the map's base directory is formed from it.
  std::string BaseDir;
  // The home page's file name below BaseDir, "/" or "\" between directories, as
  // given. Null: index.htm, or index.html where there is no index.htm.
  std::optional<std::string> Home;
  // The site's own host and scheme: links to any other are offsite.
  std::string Host;
  std::string Scheme;
  // The pages are read as HTML5 (the HTML5 link source) instead of by the classic
  // link scanner.
  bool Html5 = false;
  // With Html5: the directory the site is published under on its host.
  std::string PathPrefix = "/";
  // The pages that stand for a directory a link names. Null: index.html and index.htm
  // with Html5, none without.
  std::optional<std::vector<std::string>> IndexFiles;
  // With Html5: the threads that parse pages ahead. Null: DefaultParseAheadWorkers.
  std::optional<unsigned> ParseAheadThreads;
  // A file found only by ignoring letter case is missing.
  bool CaseSensitive = false;
  // The links recorded as excluded and never opened, which must outlive the crawl;
  // null: none was asked for.
  const LinkExclusion* Exclusion = nullptr;
  // The offsite addresses are to be checked after the crawl: the crawl keeps each
  // one whole.
  bool CheckOffsite = false;
  // How the pages wrote each missing link is kept (see SiteCrawlOptions).
  bool KeepWrittenForms = false;
  // With Html5: where the names that fragments can point at are recorded, which must
  // outlive the crawl; null records none.
  PageAnchors* Anchors = nullptr;
  // Makes the crawl's progress window; empty: none.
  CrawlProgressFactory MakeProgress;
};

}  // namespace veltrane
