/*
 * Turns the report layer's lists of missing links, letter-case matches, missing anchors and broken
 * offsite addresses into rows, and finds the map line of each row's link. FindPlaces walks the
 * map's lines once and files the links under text keys; the loops in CollectProblemRows then build
 * the same keys from the lists and look them up. A key must therefore be made alike on both sides,
 * or the row keeps a map line of 0.
 */
#include "ui/map_window/problem_rows.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "crawl/site_file_name.h"
#include "model/ascii.h"
#include "report/case_mismatches.h"
#include "report/linked_target.h"
#include "report/missing_anchors.h"
#include "report/missing_links.h"
#include "report/name_on_disk.h"
#include "report/node_facts.h"
#include "report/offsite_links.h"

namespace veltrane {
namespace {

// A link told by what it points at, the page that holds it and its line there.
std::string LinkKey(std::string_view target, std::string_view page, std::uint32_t line) {
  std::string key(target);
  key.push_back('\0');
  key.append(page);
  key.push_back('\0');
  key.append(std::to_string(line));
  return key;
}

// The root has no parent and gives an empty page. The text has to match LinkFrom::Page byte for
// byte, as both go into keys.
std::string PageOf(const SiteMap& map, const LinkNode& node) {
  return node.Parent != nullptr ? SiteName(map, *node.Parent) : std::string();
}

std::string_view FragmentOf(std::string_view path) {
  // For "en/cpp.html#part" this is "part"; a path without '#' and one that ends in it both give an
  // empty view. The view points into `path` and must not outlive its text.
  const std::size_t hash = path.find('#');
  return hash == std::string_view::npos ? std::string_view() : path.substr(hash + 1);
}

// Whether `node` is an offsite link whose address the check found broken.
bool IsBrokenOffsite(const OffsiteAddresses& addresses, const LinkNode& node) {
  if (!addresses.Checked || !node.Offsite) return false;
  const OffsiteResult* result = addresses.ResultOf(node);
  return result != nullptr && result->Kind == OffsiteKind::Broken;
}

// Where the links of the lists stand in the map, found in one pass over its lines.
struct MapPlaces {
  std::unordered_map<std::string, std::int64_t> Missing;  // by file name, page and line
  std::unordered_map<std::string, std::int64_t> Anchors;  // by decoded fragment, page, line
  std::unordered_map<std::string, std::int64_t> Folded;   // by SiteName: the first such link
  std::unordered_map<std::string, std::int64_t> Offsite;  // broken: by address id, page, line

  std::int64_t Find(const std::unordered_map<std::string, std::int64_t>& places,
                    const std::string& key) const {
    const auto it = places.find(key);
    return it == places.end() ? 0 : it->second;
  }
};

// Walks from the top, and emplace leaves an existing key alone, so a key used twice keeps the line
// nearest the top. One link can be filed in more than one of the tables.
MapPlaces FindPlaces(const SiteMap& map, const MapLineIndex& lines,
                     const std::unordered_set<const LinkNode*>& anchor_nodes) {
  MapPlaces places;
  for (std::int64_t line = 1; line <= lines.Count(); ++line) {
    const LinkNode& node = lines.Node(line);
    const bool missing = ReportKindOf(node) == NodeKind::Missing;
    const bool anchor = anchor_nodes.count(&node) != 0;
    if (node.FoundIgnoringCase) places.Folded.emplace(SiteName(map, node), line);
    if (IsBrokenOffsite(map.OffsiteUrls, node)) {
      const std::string id = std::to_string(map.OffsiteUrls.IdOf(node));
      places.Offsite.emplace(LinkKey(id, PageOf(map, node), node.Line), line);
    }
    if (!missing && !anchor) continue;
    const std::string page = PageOf(map, node);
    if (missing) places.Missing.emplace(LinkKey(FileNameOf(map, node), page, node.Line), line);
    if (anchor) {
      const std::string fragment = PercentDecoded(FragmentOf(node.Path.View()));
      places.Anchors.emplace(LinkKey(fragment, page, node.Line), line);
    }
  }
  return places;
}

// One row for each page that holds a link to the target, at its first link.
template <typename MakeKey>
void AddPageRows(std::vector<ProblemRow>& rows, const ProblemRow& target,
                 const std::vector<LinkFrom>& from, const MakeKey& key_of,
                 const std::unordered_map<std::string, std::int64_t>& places,
                 const MapPlaces& finder) {
  std::unordered_set<std::string> pages;
  for (const LinkFrom& link : from) {
    if (!pages.insert(link.Page).second) continue;
    ProblemRow row = target;
    row.Page = link.Page;
    row.Line = link.Line;
    row.MapLine = finder.Find(places, key_of(link));
    rows.push_back(std::move(row));
  }
}

}  // namespace

const char* ProblemKindText(ProblemRowKind kind) {
  switch (kind) {
    case ProblemRowKind::MissingLink:
      return "Missing";
    case ProblemRowKind::CaseOnlyMatch:
      return "Letter case";
    case ProblemRowKind::MissingAnchor:
      return "Missing anchor";
    case ProblemRowKind::BrokenOffsite:
      return "Broken offsite";
  }
  return "";
}

std::vector<ProblemRow> CollectProblemRows(const SiteMap& map, const MapLineIndex& lines,
                                           const PageAnchors* anchors) {
  std::vector<ProblemRow> rows;
  if (map.Root == nullptr) return rows;
  std::unordered_set<const LinkNode*> anchor_nodes;
  // Fills anchor_nodes as well, so it has to run before FindPlaces, which tests each line's node
  // against that set. Without `anchors` both stay empty.
  const std::vector<MissingAnchor> missing_anchors =
      anchors != nullptr ? CollectMissingAnchors(map, *anchors, anchor_nodes)
                         : std::vector<MissingAnchor>();
  const MapPlaces places = FindPlaces(map, lines, anchor_nodes);

  for (const MissingTarget& target : CollectMissingTargets(map)) {
    ProblemRow row{ProblemRowKind::MissingLink, target.LinkCount, target.Name, target.Written};
    if (target.From.empty()) {
      row.MapLine = 1;  // the home page itself
      rows.push_back(row);
      continue;
    }
    // Looked up by FileName, as FindPlaces files it, while the row shows Name.
    AddPageRows(
        rows, row, target.From,
        [&target](const LinkFrom& link) { return LinkKey(target.FileName, link.Page, link.Line); },
        places.Missing, places);
  }

  for (const CaseMismatch& mismatch : CollectCaseMismatches(map, MakeNameOnDiskLookup())) {
    ProblemRow row{ProblemRowKind::CaseOnlyMatch, mismatch.LinkCount, mismatch.NameOnDisk,
                   mismatch.Written};
    // These are filed by name alone, with no page or line, so a mismatch gets one row, at the
    // first link that writes the name so.
    row.MapLine = places.Find(places.Folded, mismatch.Written);
    if (row.MapLine != 0) {
      const LinkNode& node = lines.Node(row.MapLine);
      row.Page = PageOf(map, node);
      row.Line = node.Line;
    }
    rows.push_back(std::move(row));
  }

  for (const MissingAnchor& anchor : missing_anchors) {
    const ProblemRow row{ProblemRowKind::MissingAnchor, anchor.LinkCount,
                         anchor.Page + '#' + anchor.Fragment, anchor.Path};
    // Decoded here as in FindPlaces, so "a%20b" and "a b" meet under one key; the Target above
    // keeps the fragment as it was given.
    const std::string fragment = PercentDecoded(anchor.Fragment);
    AddPageRows(
        rows, row, anchor.From,
        [&fragment](const LinkFrom& link) { return LinkKey(fragment, link.Page, link.Line); },
        places.Anchors, places);
  }

  const OffsiteAddresses& addresses = map.OffsiteUrls;
  for (const OffsiteTarget& target : CollectOffsiteTargets(map)) {
    const OffsiteResult& result = *addresses.Results[target.Id];
    if (result.Kind != OffsiteKind::Broken) continue;
    ProblemRow row{ProblemRowKind::BrokenOffsite, target.LinkCount, addresses.Address(target.Id)};
    row.Status = OffsiteStatusText(result);
    const std::string id = std::to_string(target.Id);
    AddPageRows(
        rows, row, target.From,
        [&id](const LinkFrom& link) { return LinkKey(id, link.Page, link.Line); }, places.Offsite,
        places);
  }

  // Most linked first; the lists' own order among targets linked as often.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const ProblemRow& a, const ProblemRow& b) { return a.Links > b.Links; });
  return rows;
}

}  // namespace veltrane
