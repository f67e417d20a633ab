#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veltrane {

// What an offsite address turned out to be.
enum class OffsiteKind { Ok, Redirected, Broken, Unchecked };

// The name of `kind` as the reports write it: "ok", "redirected", "broken", "unchecked".
std::string_view OffsiteKindName(OffsiteKind kind);

// One step of a chain of redirects: the address asked and the status it answered.
struct RedirectHop {
  std::string Url;
  int Status = 0;
};

// The answer for one address: its kind, the last status (0 when none came), the
// address the redirects ended at, whether a hop was permanent (301 or 308), why it
// is broken or unchecked, and whether it came from the cache.
struct OffsiteResult {
  OffsiteKind Kind = OffsiteKind::Unchecked;
  int Status = 0;
  std::string FinalUrl;
  bool Permanent = false;
  std::string Reason;
  bool Cached = false;
  std::vector<RedirectHop> Hops;
  // How many requests were made for it, retries and redirects counted.
  int Requests = 0;
};

// The four counts of a check.
struct OffsiteCounts {
  int Ok = 0;
  int Redirected = 0;
  int Broken = 0;
  int Unchecked = 0;
  int All() const { return Ok + Redirected + Broken + Unchecked; }
  void Add(OffsiteKind kind);
};

}  // namespace veltrane
