#pragma once

// A second, plain reading of the crawl and of the map text file, written from their
// wording: a recursive depth-first crawl over a site held in memory, with the file
// name rules of this system (fragment and query cut, "\" to "/", percent decoding,
// NUL, dot segments removed as a browser removes them, containment, a final "/",
// letter case below the base directory level by level, regular files only), pages
// indexed without fragment and query, a home page typed with "/", and the map text
// file's bytes. The differential test compares it with veltrane-map.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "reference_scanner.h"

namespace veltrane::testing {

// The files of a site: regular files by their path below the base ("/"-separated),
// and the directories (every parent of a file is one as well).
struct MemorySite {
  std::map<std::string, std::string> files;
  std::set<std::string> dirs;

  void Add(const std::string& path, const std::string& content) {
    files[path] = content;
    for (std::size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
      dirs.insert(path.substr(0, slash));
    }
  }
  void AddDir(const std::string& path) {
    dirs.insert(path);
    Add(path + "/.keep", "");
    files.erase(path + "/.keep");
  }
  // Names directly in directory `dir` ("" for the base).
  std::vector<std::string> Entries(const std::string& dir) const {
    std::set<std::string> names;
    const std::string prefix = dir.empty() ? "" : dir + "/";
    auto take = [&](const std::string& path) {
      if (path.compare(0, prefix.size(), prefix) != 0 || path.size() == prefix.size()) return;
      const std::string rest = path.substr(prefix.size());
      if (rest.find('/') == std::string::npos) names.insert(rest);
    };
    for (const auto& f : files) take(f.first);
    for (const auto& d : dirs) take(d);
    return {names.begin(), names.end()};
  }
};

struct ReferenceNode {
  std::string host, scheme, path;
  bool exists = true, offsite = false, circular = false;
  std::vector<std::unique_ptr<ReferenceNode>> children;
};

struct ReferenceMap {
  std::unique_ptr<ReferenceNode> root;
  long links = 0, missing = 0, circular = 0, offsite = 0;
};

class ReferenceCrawl {
 public:
  explicit ReferenceCrawl(const MemorySite& site) : site_(site) {}

  ReferenceMap Run(const std::string& host, const std::string& scheme, const std::string& home) {
    ReferenceMap map;
    map.root = std::make_unique<ReferenceNode>();
    map.root->host = Cut(host);
    map.root->scheme = Cut(scheme);
    std::string typed = home;
    for (char& c : typed)
      if (c == '/') c = '\\';
    map.root->path = Cut(typed);
    map.links = 1;
    site_host_ = map.root->host;
    Visit(*map.root, map);
    return map;
  }

  // The map text file: legend, empty line, a line per node, CR LF.
  static std::string MapFile(const ReferenceMap& map) {
    std::string out = "#...# Missing Link File, (...) Circular Link, \"...\" Offsite Link\r\n\r\n";
    Lines(*map.root, 0, false, out);
    return out;
  }

 private:
  static std::string Cut(const std::string& s) { return s.substr(0, 255); }
  static std::string Folded(std::string s) {
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
  }

  static void Lines(const ReferenceNode& node, int depth, bool has_next, std::string& out) {
    for (int i = 1; i < depth; ++i) out += "\xB3    ";
    if (depth >= 1) out += has_next ? "\xC3\xC4\xC4\xC4\xC4" : "\xC0\xC4\xC4\xC4\xC4";
    if (node.offsite) {
      out += "\"" + node.scheme + "://" + node.host + "/" + node.path + "\"";
    } else if (!node.exists) {
      out += "#" + node.path + "#";
    } else if (node.circular) {
      out += "(" + node.path + ")";
    } else {
      out += node.path;
    }
    out += "\r\n";
    for (std::size_t i = 0; i < node.children.size(); ++i) {
      Lines(*node.children[i], depth + 1, i + 1 < node.children.size(), out);
    }
  }

  void Visit(ReferenceNode& node, ReferenceMap& map) {
    if (!node.offsite) ProcessFile(node, map);
    for (auto& child : node.children) Visit(*child, map);
  }

  void ProcessFile(ReferenceNode& node, ReferenceMap& map) {
    const std::string& path = node.path;
    const std::size_t cut = path.find_first_of("#?");
    if (cut != std::string::npos && (cut == 0 || path[cut - 1] == '\\' || path[cut - 1] == '/')) {
      return;  // a link into a page: nothing is opened
    }
    const std::optional<std::string> content = Open(path.substr(0, cut));
    if (!content) {
      node.exists = false;
      ++map.missing;
      return;
    }
    if (!IsHtml(path)) return;
    if (!visited_.insert(Folded(path.substr(0, cut))).second) {
      node.circular = true;
      ++map.circular;
      return;
    }
    fuzz::ReferenceScanner scanner(*content, {node.host, node.scheme, node.path, site_host_}, 0);
    for (fuzz::ReferenceLink link; scanner.FindNextLink(link);) {
      auto child = std::make_unique<ReferenceNode>();
      child->host = link.Host;
      child->scheme = link.Scheme;
      child->path = link.Path;
      if (child->host != site_host_) {
        child->offsite = true;
        ++map.offsite;
      }
      ++map.links;
      node.children.push_back(std::move(child));
    }
  }

  static bool IsHtml(const std::string& path) {
    const std::size_t dot = path.find('.');
    const std::string word = Folded(dot == std::string::npos ? path : path.substr(dot + 1));
    return word == "HTM" || word.compare(0, 4, "HTML") == 0;
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // The content of the regular file that `file_part` names, if it opens.
  std::optional<std::string> Open(const std::string& file_part) const {
    std::string turned = file_part;
    for (char& c : turned)
      if (c == '\\') c = '/';
    std::string name;
    for (std::size_t i = 0; i < turned.size(); ++i) {
      if (turned[i] == '%' && i + 2 < turned.size() && Hex(turned[i + 1]) >= 0 &&
          Hex(turned[i + 2]) >= 0) {
        name += static_cast<char>(Hex(turned[i + 1]) * 16 + Hex(turned[i + 2]));
        i += 2;
      } else {
        name += turned[i];
      }
    }
    if (name.find('\0') != std::string::npos) return std::nullopt;
    const std::optional<std::string> removed = RemoveDotSegments("/" + name);
    if (!removed) return std::nullopt;                // above the base directory
    if (removed->back() == '/') return std::nullopt;  // a directory
    std::vector<std::string> parts;
    for (std::size_t start = 1;;) {
      const std::size_t slash = removed->find('/', start);
      parts.push_back(removed->substr(start, slash - start));
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    bool exact_exists = false;
    if (auto file = Walk(parts, false, exact_exists)) return file;
    if (exact_exists) return std::nullopt;  // it exists, but is no regular file
    bool ignored = false;
    return Walk(parts, true, ignored);
  }

  // The steps of RFC 3986 (5.2.4) over a path that begins with "/", taken one by one
  // from the input buffer to the output buffer; none when a ".." finds the output
  // empty, that is, would climb above the root.
  static std::optional<std::string> RemoveDotSegments(std::string in) {
    std::string out;
    auto starts = [&in](const char* prefix) { return in.rfind(prefix, 0) == 0; };
    auto drop_last_segment = [&out]() {
      const std::size_t slash = out.rfind('/');
      out.erase(slash == std::string::npos ? 0 : slash);
    };
    while (!in.empty()) {
      if (starts("../") || starts("./")) {
        in.erase(0, in.find('/') + 1);
      } else if (starts("/./") || in == "/.") {
        in.replace(0, 3, "/");
      } else if (starts("/../") || in == "/..") {
        if (out.empty()) return std::nullopt;
        in.replace(0, 4, "/");
        drop_last_segment();
      } else if (in == "." || in == "..") {
        in.clear();
      } else {
        const std::size_t end = in.find('/', 1);
        out += in.substr(0, end);
        in.erase(0, end);
      }
    }
    return out.empty() ? std::string("/") : out;
  }

  // Follows `parts` from the base, each matched exactly or, with `ignoring_case` and
  // where no entry has its exact spelling, by the first entry in byte order that
  // matches without regard to case.
  // `exists` tells whether the whole name named something at all.
  std::optional<std::string> Walk(const std::vector<std::string>& parts, bool ignoring_case,
                                  bool& exists) const {
    std::vector<std::string> at;  // directories from the base down
    bool is_dir = true;           // what `at` names
    for (const std::string& p : parts) {
      if (!is_dir) return std::nullopt;
      if (p.empty()) continue;
      const std::string dir = Join(at);
      std::string entry;
      const std::vector<std::string> entries = site_.Entries(dir);
      for (const std::string& e : entries) {
        if (e == p) entry = e;
      }
      for (std::size_t i = 0; ignoring_case && entry.empty() && i < entries.size(); ++i) {
        if (Folded(entries[i]) == Folded(p)) entry = entries[i];
      }
      if (entry.empty()) return std::nullopt;
      at.push_back(entry);
      is_dir = site_.dirs.count(Join(at)) != 0;
    }
    exists = true;
    if (is_dir) return std::nullopt;
    return site_.files.at(Join(at));
  }

  static std::string Join(const std::vector<std::string>& at) {
    std::string s;
    for (const std::string& a : at) s += (s.empty() ? "" : "/") + a;
    return s;
  }

  const MemorySite& site_;
  std::string site_host_;
  std::set<std::string> visited_;
};

}  // namespace veltrane::testing
