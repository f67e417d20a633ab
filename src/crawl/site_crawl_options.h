#pragma once

#include <string>
#include <vector>

namespace veltrane {

class LinkExclusion;
class LinkSource;

// How a crawl treats what the bare rules leave open.
struct SiteCrawlOptions {
  // What finds the links of each page; null: the LinkScanner reads them.
  LinkSource* Links = nullptr;
  // The file names that stand for a directory a link names, as a web server serves
  // a directory by its index page: the first of them that opens in the directory is
  // read as a page. Empty: a link to a directory is missing.
  std::vector<std::string> IndexFiles;
  // As a web server on a case-sensitive file system answers: a file found only by
  // ignoring letter case (a name whose exact spelling is not there) is missing.
  bool CaseSensitive = false;
  // The links recorded as excluded and never opened; null excludes none.
  const LinkExclusion* Exclusion = nullptr;
  // Whether the whole address of each offsite link (its port, and its path however
  // long) is kept in the map's OffsiteUrls.
  bool KeepOffsiteAddresses = false;
  // Whether each missing link's written form, where its link source knows it, is
  // kept in the map's WrittenForms: once the crawl is done, the pages that hold a
  // missing link are read again for it.
  bool KeepWrittenForms = false;
};

}  // namespace veltrane
