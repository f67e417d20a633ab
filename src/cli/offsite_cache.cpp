/*
 * Keeps offsite answers between runs in a JSON file. Reading loads the whole text, then parses it
 * strictly: one bad entry rejects the file, while unknown members are skipped. Writing builds the
 * complete text in memory before it touches the disk, then swaps the new file in by rename.
 */
#include "cli/offsite_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "mapfile/whole_file_writer.h"
#include "model/regular_file.h"
#include "report/json_reader.h"
#include "report/report_text.h"

namespace veltrane {
namespace {

// Written as the "format" member and compared whole on reading, so changing this text makes
// existing cache files unreadable.
constexpr std::string_view kFormat = "veltrane-map offsite cache 1";

// The most a cache is taken to hold, as a JSON map is.
constexpr std::size_t kMaxCacheBytes = std::size_t{4} << 30;

// Reads the cache as every file beside the site is read: only a regular file, never
// waiting (a FIFO, a device or a directory is refused unopened). A cache that is not
// there yet is empty.
bool ReadCacheFile(const std::string& file_name, std::string& text, bool& exists,
                   std::string& error) {
  // Only ENOENT clears `exists` and still counts as success. Any other failure, such as EACCES,
  // leaves it true, fills `error` and returns false.
  exists = true;
  int reason = 0;
  if (ReadWholeFile(file_name, kMaxCacheBytes, text, reason)) return true;
  exists = reason != ENOENT;
  if (exists) error = reason == EFBIG ? "larger than 4 GiB" : FileErrorText(reason);
  return !exists;
}

// Only the two kinds worth keeping are known; any other name fails the entry and with it the whole
// file.
bool KindOfName(std::string_view name, OffsiteKind& kind) {
  if (name == "ok") {
    kind = OffsiteKind::Ok;
  } else if (name == "redirected") {
    kind = OffsiteKind::Redirected;
  } else {
    return false;
  }
  return true;
}

// One entry of the "addresses" array.
bool ReadEntry(JsonReader& reader, std::string& url, CachedAnswer& answer) {
  if (!reader.BeginObject()) return false;
  std::string key;
  std::string kind;
  while (reader.NextMember(key)) {
    std::int64_t number = 0;
    bool ok = true;
    if (key == "url") {
      ok = reader.ReadString(url);
    } else if (key == "kind") {
      ok = reader.ReadString(kind);
    } else if (key == "status") {
      ok = reader.ReadInteger(number, 0);
      answer.Result.Status = static_cast<int>(number);
    } else if (key == "final_url") {
      ok = reader.ReadString(answer.Result.FinalUrl);
    } else if (key == "permanent") {
      ok = reader.ReadBool(answer.Result.Permanent);
    } else if (key == "checked_at") {
      ok = reader.ReadInteger(answer.CheckedAt, 0);
    } else {
      // Skipping unknown members lets a file with extra fields still load.
      ok = reader.Skip();
    }
    if (!ok) return false;
  }
  // The kind is judged after the loop because members may come in any order. An entry without one
  // leaves `kind` empty and is refused.
  return !reader.Failed() && KindOfName(kind, answer.Result.Kind);
}

bool ParseCache(std::string_view text, OffsiteCache& cache) {
  JsonReader reader(text);
  if (!reader.BeginObject()) return false;
  std::string key;
  bool format_seen = false;
  while (reader.NextMember(key)) {
    if (key == "format") {
      std::string format;
      if (!reader.ReadString(format) || format != kFormat) return false;
      format_seen = true;
    } else if (key == "addresses") {
      if (!reader.BeginArray()) return false;
      while (reader.NextElement()) {
        std::string url;
        CachedAnswer answer;
        if (!ReadEntry(reader, url, answer)) return false;
        answer.Result.Cached = true;
        // When an address occurs twice, the later entry wins.
        cache[url] = answer;
      }
    } else if (!reader.Skip()) {
      return false;
    }
  }
  // The format may stand before or after the addresses, but it must occur, and nothing may follow
  // the closing brace.
  return !reader.Failed() && format_seen && reader.AtEnd();
}

std::string CacheText(const OffsiteCache& cache) {
  std::vector<const OffsiteCache::value_type*> entries;
  for (const auto& entry : cache) entries.push_back(&entry);
  // The hash map has no fixed order; sorting by address makes equal caches give equal text.
  std::sort(entries.begin(), entries.end(),
            [](const auto* a, const auto* b) { return a->first < b->first; });
  std::string text = "{\"format\": ";
  AppendJsonText(text, kFormat);
  text += ",\n\"addresses\": [";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const CachedAnswer& answer = entries[i]->second;
    // The separator goes before each entry, so no comma trails the last one, and an empty cache
    // gives "addresses": [].
    text += i == 0 ? "\n{\"url\":" : ",\n{\"url\":";
    AppendJsonText(text, entries[i]->first);
    text += ",\"kind\":";
    AppendJsonText(text, OffsiteKindName(answer.Result.Kind));
    text += ",\"status\":" + std::to_string(answer.Result.Status) + ",\"final_url\":";
    AppendJsonText(text, answer.Result.FinalUrl);
    text += ",\"permanent\":";
    text += answer.Result.Permanent ? "true" : "false";
    text += ",\"checked_at\":" + std::to_string(answer.CheckedAt) + "}";
  }
  text += "]}\n";
  return text;
}

}  // namespace

bool ReadOffsiteCache(const std::string& file_name, OffsiteCache& cache, std::string& error) {
  std::string text;
  bool exists = false;
  if (!ReadCacheFile(file_name, text, exists, error)) {
    error = "cannot read the offsite cache " + file_name + ": " + error;
    return false;
  }
  // Leaves `cache` as the caller passed it.
  if (!exists) return true;
  if (!ParseCache(text, cache)) {
    // Parsing stores entries as it goes, so those read before the fault are dropped here.
    cache.clear();
    error = file_name + " is not an offsite cache of veltrane-map";
    return false;
  }
  return true;
}

bool WriteOffsiteCache(const std::string& file_name, const OffsiteCache& cache,
                       std::string& error) {
  // Written beside it and renamed over it, so that a reader finds the old cache or
  // the new one, never half of one.
  const std::string temporary = file_name + ".tmp" + std::to_string(::getpid());
  const std::string text = CacheText(cache);
  int reason = 0;
  const FileOutcome outcome = WriteWholeFile(
      temporary, [&text](OutputBuffer& out) { out.Append(text); }, nullptr, &reason);
  // The rename is tried only after a complete write, so a failed write never touches the old
  // cache.
  if (outcome == FileOutcome::Written && ::rename(temporary.c_str(), file_name.c_str()) == 0) {
    return true;
  }
  // errno holds the reason only if the rename failed; a failed write left its own in `reason`. It
  // is read before the unlink below, which may overwrite it.
  error = FileErrorText(outcome == FileOutcome::Written ? errno : reason);
  ::unlink(temporary.c_str());
  return false;
}

}  // namespace veltrane
