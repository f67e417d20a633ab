#include "crawl/site_crawl.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "crawl/directory_index.h"
#include "crawl/link_exclusion.h"
#include "crawl/link_scanner.h"
#include "crawl/page_reader.h"
#include "crawl/site_file_name.h"
#include "crawl/site_file_opener.h"
#include "model/ascii.h"
#include "model/byte_scan.h"
#include "model/cancel_requested.h"
#include "model/tree_walk.h"

namespace veltrane {
namespace {

// Keeps ActiveProgressWindow on the crawl's progress window while the crawl runs, where
// the window shows progress, and destroys the window at the end, however the crawl ends.
class ProgressScope {
 public:
  ProgressScope(const CrawlProgressFactory& make_progress, const Str255& home_path) {
    if (make_progress) progress_ = make_progress(home_path);
    shows_ = progress_ != nullptr && progress_->ShowsProgress();
    ActiveProgressWindow = shows_ ? progress_.get() : nullptr;
  }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
  ~ProgressScope() {
    ActiveProgressWindow = nullptr;
    progress_.reset();
  }

  // Shows `path` as the file being parsed.
  void ShowStatus(const Str255& path) {
    if (progress_ == nullptr) return;
    progress_->SetStatus(path);
    if (shows_) progress_->InvalidateStatus();
  }

 private:
  std::unique_ptr<CrawlProgress> progress_;
  bool shows_ = false;
};

// A directory as the file system knows it, however it is named.
struct DirectoryId {
  dev_t Device = 0;
  ino_t Inode = 0;
  bool operator==(const DirectoryId& other) const {
    return Device == other.Device && Inode == other.Inode;
  }
};

struct DirectoryIdHash {
  std::size_t operator()(const DirectoryId& id) const {
    return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(id.Inode) * 31u +
                                      static_cast<std::uint64_t>(id.Device));
  }
};

// The directory that holds the file `file_name`; false when it cannot be told.
bool DirectoryHolding(const std::string& file_name, DirectoryId& id) {
  const std::size_t slash = file_name.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : file_name.substr(0, slash + 1);
  struct stat info;
  if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  id.Device = info.st_dev;
  id.Inode = info.st_ino;
  return true;
}

// The file system, the scanner and the one open page of a crawl.
class SiteCrawler {
 public:
  // Pages are read by the LinkScanner, or by the options' Links when they give one.
  SiteCrawler(SiteMap& map, const SiteCrawlOptions& options)
      : map_(map), links_(options.Links), options_(options) {}

  // Checks the Cursor node's file: a link into a page opens nothing; a file that
  // does not open is missing; a new HTML page is read, its links becoming the
  // node's children; an HTML page met before is circular. The file is closed again.
  // Any other file already tried under the same name is not opened again.
  void ProcessFile(const Str255& path) {
    LinkNode& node = *map_.Cursor;
    const bool html = node.Parent == nullptr ? IsHomePageName(path) : IsPageName(node, path);
    // A page parsed under this path had a file name, not a link into a page.
    if (html && IsParsedUnderThisPath(node, path)) return;
    name_.Assign(map_.FileBaseDir(), path.View());
    if (name_.IntoPage()) return;
    // A page's file is opened to be read, or to be checked when it is another spelling
    // of a page parsed already; it need not be remembered.
    SiteFileOpener::Check check = html ? opener_.Open(name_) : opener_.CheckOpens(name_);
    if (check.Opens && check.FoundIgnoringCase && options_.CaseSensitive) Refuse(check);
    if (!check.Opens) {
      if (ReadIndexPage(node)) return;
      node.Exists = false;
      ++map_.MissingCount;
      return;
    }
    node.FoundIgnoringCase = check.FoundIgnoringCase;
    page_.Attach(check.Fd, check.Size);
    if (html) ReadPageOnce(node, path);
    page_.Close();
  }

 private:
  // A file found only by ignoring letter case does not open on a case-sensitive site.
  static void Refuse(SiteFileOpener::Check& check) {
    if (check.Fd >= 0) ::close(check.Fd);
    check = SiteFileOpener::Check();
  }

  // A page parsed before under this very key (its path without fragment and query)
  // has a file that opens (the site does not change while it is crawled): the node is
  // circular, found as that page's file was, and its file is not opened again. Each key
  // parsed is marked in the map's paths, so that a path that is its own key needs only
  // its mark, and another is looked up only when its key is kept as a path. False when
  // no page was parsed under the key.
  bool IsParsedUnderThisPath(LinkNode& node, const Str255& path) {
    std::uint8_t mark = map_.PathMark(node) & kParsedMarks;
    if (mark == kNotMarked) {
      const std::string_view key = VisitedKeyOf(path.View());
      if (key.size() == path.Length()) return false;
      const std::uint8_t* key_mark = map_.PathMarkIfKept(key);
      if (key_mark == nullptr) return false;
      mark = *key_mark & kParsedMarks;
      if (mark == kNotMarked) return false;
    }
    node.FoundIgnoringCase = mark == kParsedIgnoringCase;
    node.Circular = true;
    ++map_.CircularCount;
    return true;
  }

  // A page not yet in the index is read to its end; one already there, whatever
  // fragment or query its link carries, is circular. `path` is where the page is
  // read: the node's Path, or its directory's index page.
  void ReadPageOnce(LinkNode& node, const Str255& path) {
    const std::string_view key = VisitedKeyOf(path.View());
    if (!map_.Visited.Insert(key, map_.Cursor)) {
      node.Circular = true;
      ++map_.CircularCount;
      return;
    }
    // The key is marked as parsed for every node whose path is that key (it is kept as a
    // path if no node has it yet).
    std::uint8_t& mark = map_.PathMarkOf(key);
    mark = static_cast<std::uint8_t>((mark & ~kParsedMarks) |
                                     (node.FoundIgnoringCase ? kParsedIgnoringCase : kParsed));
    for (;;) {
      ClearAddress(address_);
      if (!FindNextLink(path)) break;
      LinkNode& link = map_.AddLink(address_);
      if (links_ != nullptr && links_->LastLinkIsOffsite()) MarkOffsite(link);
      const bool excluded =
          options_.Exclusion != nullptr && options_.Exclusion->Excludes(map_, link);
      if (excluded) Exclude(link);
      if (options_.KeepOffsiteAddresses && link.Offsite && !excluded) KeepWholeAddress(link);
    }
    // The page's links are taken up next: each with the marks of its path.
    map_.SharePaths();
  }

  // A name that does not open may be a directory (a name ending in "/" names one):
  // the first index file that opens in it is read as the node's page, at the
  // directory's name below the base directory followed by the file's name, one path
  // however the link spelled the directory. A directory that is the one of an index
  // page read at an ancestor (a symbolic link loop) is circular instead. False when
  // none opens, or none is listed.
  bool ReadIndexPage(LinkNode& node) {
    if (options_.IndexFiles.empty() || name_.IntoPage() || name_.ClimbsAboveBase() ||
        name_.HoldsNul()) {
      return false;
    }
    for (const std::string& index : options_.IndexFiles) {
      index_name_.Assign(map_.FileBaseDir(), IndexFileBelowBase(name_.BelowBase(), index));
      const SiteFileOpener::Check found = opener_.Open(index_name_);
      const int fd = found.Fd;
      const bool found_ignoring_case = found.FoundIgnoringCase;
      const std::size_t size = found.Size;
      if (fd >= 0 && found_ignoring_case && options_.CaseSensitive) ::close(fd);
      if (fd < 0 || (found_ignoring_case && options_.CaseSensitive)) continue;
      node.FoundIgnoringCase = found_ignoring_case;
      DirectoryId dir;
      const bool dir_known = DirectoryOfIndexPage(found_ignoring_case, dir);
      if (dir_known && IsIndexDirectoryOfAncestor(node, dir)) {
        ::close(fd);
        node.Circular = true;
        ++map_.CircularCount;
        return true;
      }
      page_.Attach(fd, size);
      const Str255 page_path = IndexPagePath(name_.BelowBase(), index);
      ReadPageOnce(node, page_path);
      page_.Close();
      if (options_.KeepWrittenForms && !node.Circular) index_pages_.emplace(&node, page_path);
      if (dir_known && !node.Circular) {
        index_directories_.emplace(&node, dir);
        directories_read_.insert(dir);
      }
      return true;
    }
    return false;
  }

  bool IsHomePageName(const Str255& path) const {
    return links_ != nullptr ? links_->IsHomePage(path.View()) : IsHtmlName(path.View());
  }

  // The directory of the index page that just opened as `index_name_`.
  bool DirectoryOfIndexPage(bool found_ignoring_case, DirectoryId& dir) {
    if (!found_ignoring_case) return DirectoryHolding(index_name_.Text(), dir);
    return DirectoryHolding(opener_.MatchIgnoringCase(index_name_), dir);
  }

  // Whether `dir` is the directory of an index page read at an ancestor of `node`:
  // reading it again under a longer name (a symbolic link to "." or "..") would
  // only repeat that page, without end. The ancestors are walked only for a
  // directory whose index page was read somewhere.
  bool IsIndexDirectoryOfAncestor(const LinkNode& node, const DirectoryId& dir) const {
    if (directories_read_.count(dir) == 0) return false;
    for (const LinkNode* up = node.Parent; up != nullptr; up = up->Parent) {
      const auto found = index_directories_.find(up);
      if (found != index_directories_.end() && found->second == dir) return true;
    }
    return false;
  }

  // IsPageName for the Path of `node`. The classic scanner's answer depends on the path
  // alone, so it is kept in the path's mark the first time it is asked, for every node
  // of that path; a link source's may change as pages are read (a stylesheet becomes a
  // page once a page links to it as one), so it is asked each time.
  bool IsPageName(LinkNode& node, const Str255& path) {
    if (links_ != nullptr) return links_->IsPage(path.View());
    std::uint8_t& mark = map_.PathMark(node);
    if ((mark & kPageNameKnown) == 0) {
      mark |= static_cast<std::uint8_t>(kPageNameKnown | (IsHtmlName(path.View()) ? kPageName : 0));
    }
    return (mark & kPageName) != 0;
  }

  void MarkOffsite(LinkNode& link) {
    if (link.Offsite) return;
    link.Offsite = true;
    ++map_.OffsiteCount;
  }

  // An excluded link counts as none of the three kinds; an offsite one keeps its
  // mark, which makes its name its address.
  void Exclude(LinkNode& link) {
    if (link.Offsite) --map_.OffsiteCount;
    map_.Excluded.insert(&link);
  }

  bool FindNextLink(const Str255& page_path) {
    if (links_ != nullptr) return links_->FindNextLinkAt(page_, address_, map_, page_path);
    if (options_.KeepOffsiteAddresses) {
      return scanner_.FindNextLink(page_, address_, map_, page_path, whole_address_);
    }
    return scanner_.FindNextLink(page_, address_, map_, page_path);
  }

  // Records the whole address of the offsite `link` appended last, as its source
  // read it; a link whose source knows none keeps none.
  void KeepWholeAddress(const LinkNode& link) {
    const std::string_view whole =
        links_ != nullptr ? links_->LastLinkWholeAddress() : std::string_view(whole_address_);
    if (!whole.empty()) map_.OffsiteUrls.Record(link, whole);
  }

  // The pages that hold a missing link, each once, in walk order.
  std::vector<const LinkNode*> PagesWithMissingLinks() const {
    std::vector<const LinkNode*> pages;
    std::unordered_set<const LinkNode*> seen;
    for (const WalkStop& stop : TreeWalk(map_)) {
      const LinkNode& node = *stop.Node;
      if (node.Exists || node.Offsite || node.Parent == nullptr) continue;
      if (seen.insert(node.Parent).second) pages.push_back(node.Parent);
    }
    return pages;
  }

 public:
  // Once the crawl is done, reads each page that holds a missing link again and keeps
  // how its page wrote each missing link, in the map's WrittenForms: kept only for
  // the few links that are missing, and never while the crawl runs.
  void RecallWrittenForms() {
    if (!options_.KeepWrittenForms || links_ == nullptr || map_.Root == nullptr) return;
    std::vector<WrittenLink> forms;
    for (const LinkNode* page : PagesWithMissingLinks()) {
      const auto index = index_pages_.find(page);
      const Str255 path = index != index_pages_.end() ? index->second : page->Path.Text();
      name_.Assign(map_.FileBaseDir(), path.View());
      const SiteFileOpener::Check found = opener_.Open(name_);
      if (!found.Opens) continue;
      page_.Attach(found.Fd, found.Size);
      const bool read = links_->WrittenFormsOf(page_, map_, *page, path, forms);
      page_.Close();
      if (!read) continue;
      // The crawl made one child of each link, in the order the source gave them.
      std::size_t i = 0;
      for (const LinkNode* child = page->FirstChild; child != nullptr && i < forms.size();
           child = child->Next, ++i) {
        if (!child->Exists && !child->Offsite)
          map_.WrittenForms.emplace(child, std::move(forms[i]));
      }
      if (CancelRequested) return;
    }
  }

 private:
  SiteMap& map_;
  LinkSource* links_;
  const SiteCrawlOptions& options_;
  SiteFileName name_;
  SiteFileName index_name_;
  SiteFileOpener opener_;
  LinkScanner scanner_;
  PageReader page_;
  LinkAddress address_;
  // The whole address of the scanner's last link, when the crawl keeps them.
  std::string whole_address_;
  // The bits of a path's mark: whether a page was parsed under it as its key (and so
  // found, and whether only ignoring letter case), and the classic scanner's IsPageName
  // of it once asked.
  static constexpr std::uint8_t kNotMarked = 0;
  static constexpr std::uint8_t kParsed = 1;
  static constexpr std::uint8_t kParsedIgnoringCase = 2;
  static constexpr std::uint8_t kParsedMarks = 3;
  static constexpr std::uint8_t kPageNameKnown = 4;
  static constexpr std::uint8_t kPageName = 8;
  // With written forms kept: the page each directory's node was read at.
  std::unordered_map<const LinkNode*, Str255> index_pages_;
  // The nodes read as the index page of a directory, with that directory, and every
  // directory whose index page was read.
  std::unordered_map<const LinkNode*, DirectoryId> index_directories_;
  std::unordered_set<DirectoryId, DirectoryIdHash> directories_read_;
};

}  // namespace

void SiteCrawl(SiteMap& map, LinkAddress home, const CrawlProgressFactory& make_progress,
               const SiteCrawlOptions& options) {
  map.AddLink(home);
  map.SiteHost = home.Host;
  ProgressScope progress(make_progress, home.Path);
  progress.ShowStatus(home.Path);
  SiteCrawler crawler(map, options);
  // One text for the path of each node in turn, so that a long one takes no memory anew.
  Str255 path;
  for (;;) {
    // The next sibling's path is most often the next one asked for, and far in memory.
    if (const LinkNode* next = map.Cursor->Next) map.PrefetchPath(*next);
    path = map.Cursor->Path.View();
    progress.ShowStatus(path);
    if (!map.Cursor->Offsite && !map.IsExcluded(*map.Cursor)) crawler.ProcessFile(path);
    // The walk stops at its end, or after a move once a cancel is requested.
    if (!map.WalkStep() || CancelRequested) break;
  }
  if (!CancelRequested) crawler.RecallWrittenForms();
}

bool IsHtmlName(std::string_view path) {
  // The text after the first dot (all of it when there is none), letter case ignored
  // for a to z: "HTM" whole, or "HTML" followed by anything ("html5" is one).
  const std::size_t dot = FindByte(path, '.');
  const std::string_view word = dot == path.size() ? path : path.substr(dot + 1);
  if (word.size() < 3 || AsciiUpper(word[0]) != 'H' || AsciiUpper(word[1]) != 'T' ||
      AsciiUpper(word[2]) != 'M') {
    return false;
  }
  return word.size() == 3 || AsciiUpper(word[3]) == 'L';
}

}  // namespace veltrane
