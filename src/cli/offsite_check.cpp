#include "cli/offsite_check.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>

#include "cli/interrupt.h"
#include "cli/terminal_progress.h"
#include "model/ascii.h"
#include "model/cancel_requested.h"
#include "net/offsite_check_run.h"

namespace veltrane {
namespace {

constexpr auto kFirstDraw = std::chrono::milliseconds(200);
constexpr auto kRedraw = std::chrono::milliseconds(100);

// The check's progress on a terminal: "Checking offsite addresses: D of N, H hosts
// busy", first drawn after a fifth of a second (a quick check shows none), redrawn
// at most ten times a second and cleared at the end.
class CheckProgressLine {
 public:
  explicit CheckProgressLine(bool draw)
      : draw_(draw), next_draw_(std::chrono::steady_clock::now() + kFirstDraw) {
    winsize size{};
    if (draw_ && ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
      width_ = size.ws_col;
    }
  }
  ~CheckProgressLine() {
    if (drawn_) WriteProgressText(STDERR_FILENO, "\r\x1b[K");
  }
  CheckProgressLine(const CheckProgressLine&) = delete;
  CheckProgressLine& operator=(const CheckProgressLine&) = delete;

  void Show(const OffsiteCheckProgress& progress) {
    if (!draw_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < next_draw_) return;
    next_draw_ = now + kRedraw;
    std::string line = OffsiteProgressText(progress);
    if (width_ > 1 && line.size() > width_ - 1) line.resize(width_ - 1);
    WriteProgressText(STDERR_FILENO, "\r" + line + "\x1b[K");
    drawn_ = true;
  }

 private:
  bool draw_;
  bool drawn_ = false;
  std::size_t width_ = 80;
  std::chrono::steady_clock::time_point next_draw_;
};

constexpr std::string_view kFileScheme = "file://";

// The file of a file: address of this machine (host empty or "localhost"), its path
// percent-decoded; false for any other address.
bool FileOfAddress(std::string_view url, std::string& file) {
  if (url.size() < kFileScheme.size() || url.substr(0, kFileScheme.size()) != kFileScheme) {
    return false;
  }
  url.remove_prefix(kFileScheme.size());
  const std::size_t slash = url.find('/');
  if (slash == std::string_view::npos) return false;
  const std::string_view host = url.substr(0, slash);
  if (!host.empty() && host != "localhost") return false;
  std::string_view path = url.substr(slash);
  path = path.substr(0, path.find('?'));
  file = PercentDecoded(path);
  return file.find('\0') == std::string::npos;
}

// A file of this machine is asked by stat alone, never opened: a regular file is ok,
// anything else (no such file, a directory, a device) broken, with the reason.
OffsiteResult StatFile(const std::string& file) {
  OffsiteResult result;
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    result.Kind = OffsiteKind::Broken;
    result.Reason = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    result.Kind = OffsiteKind::Broken;
    result.Reason = S_ISDIR(st.st_mode) ? "a directory" : "not a regular file";
  } else {
    result.Kind = OffsiteKind::Ok;
  }
  return result;
}

// Checks each file: address of this machine in `addresses` by stat.
void StatFileAddresses(OffsiteAddresses& addresses) {
  std::string file;
  for (std::uint32_t id = 0; id < addresses.Size(); ++id) {
    if (FileOfAddress(addresses.Address(id), file)) addresses.Results[id] = StatFile(file);
  }
}

}  // namespace

void CheckOffsiteAddresses(SiteMap& map, const CliOptions& options, bool show_progress,
                           OffsiteCache& cache) {
  OffsiteAddresses& addresses = map.OffsiteUrls;
  OffsiteCheckPlan plan = PlanOffsiteCheck(addresses);
  const auto now = static_cast<std::int64_t>(std::time(nullptr));
  for (std::size_t i = 0; i < plan.Urls.size(); ++i) {
    const auto cached = cache.find(plan.Urls[i]);
    if (cached != cache.end() &&
        static_cast<double>(now - cached->second.CheckedAt) < options.Offsite.CacheAge &&
        cached->second.CheckedAt <= now) {
      plan.Known[i] = cached->second.Result;
      plan.Known[i].Cached = true;
    }
  }
  std::vector<OffsiteResult> results;
  {
    CheckProgressLine line(show_progress);
    results = RunOffsiteCheck(
        options.Offsite, "veltrane-map", plan,
        [] {
          if (InterruptRequested != 0) CancelRequested = true;
          return CancelRequested.load();
        },
        [&line](const OffsiteCheckProgress& progress) { line.Show(progress); });
  }
  for (std::size_t i = 0; i < results.size(); ++i) {
    const OffsiteResult& result = results[i];
    const bool keep = result.Kind == OffsiteKind::Ok || result.Kind == OffsiteKind::Redirected;
    if (keep && !result.Cached) cache[plan.Urls[i]] = {result, now};
    if (!keep) cache.erase(plan.Urls[i]);
  }
  RecordOffsiteCheck(addresses, plan, results);
  StatFileAddresses(addresses);
}

}  // namespace veltrane
