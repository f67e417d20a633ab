#include "cli/offsite_check.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <regex>
#include <vector>

#include "cli/interrupt.h"
#include "model/cancel_requested.h"
#include "net/curl_transport.h"
#include "net/http_url.h"
#include "net/offsite_checker.h"

namespace veltrane {
namespace {

constexpr auto kFirstDraw = std::chrono::milliseconds(200);
constexpr auto kRedraw = std::chrono::milliseconds(100);

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n <= 0) return;  // a progress line is not worth retrying for
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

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
    if (drawn_) WriteAll(STDERR_FILENO, "\r\x1b[K");
  }
  CheckProgressLine(const CheckProgressLine&) = delete;
  CheckProgressLine& operator=(const CheckProgressLine&) = delete;

  void Show(const OffsiteCheckProgress& progress) {
    if (!draw_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < next_draw_) return;
    next_draw_ = now + kRedraw;
    std::string line = "Checking offsite addresses: " + std::to_string(progress.Done) + " of " +
                       std::to_string(progress.All) + ", " + std::to_string(progress.HostsBusy) +
                       (progress.HostsBusy == 1 ? " host busy" : " hosts busy");
    if (width_ > 1 && line.size() > width_ - 1) line.resize(width_ - 1);
    WriteAll(STDERR_FILENO, "\r" + line + "\x1b[K");
    drawn_ = true;
  }

 private:
  bool draw_;
  bool drawn_ = false;
  std::size_t width_ = 80;
  std::chrono::steady_clock::time_point next_draw_;
};

CurlTransportOptions TransportOptions(const CliOptions& options) {
  CurlTransportOptions transport;
  transport.UserAgent =
      options.OffsiteUserAgent.empty() ? DefaultUserAgent() : options.OffsiteUserAgent;
  transport.Timeout = options.Offsite.Timeout;
  transport.CaFile = options.OffsiteCaFile;
  transport.Insecure = options.OffsiteInsecure;
  transport.Connections = options.Offsite.Connections;
  transport.PerHost = options.Offsite.PerHost;
  return transport;
}

OffsiteCheckOptions CheckOptions(const CliOptions& options) {
  OffsiteCheckOptions check;
  check.Connections = options.Offsite.Connections;
  check.PerHost = options.Offsite.PerHost;
  check.Retries = options.Offsite.Retries;
  check.Accepted = options.Offsite.Accept;
  for (const std::string& pattern : options.OffsiteExclude) check.Exclude.emplace_back(pattern);
  return check;
}

}  // namespace

std::string DefaultUserAgent() { return "veltrane-map/" VELTRANE_VERSION; }

void CheckOffsiteAddresses(SiteMap& map, const CliOptions& options, bool show_progress,
                           OffsiteCache& cache) {
  OffsiteAddresses& addresses = map.OffsiteUrls;
  addresses.Checked = true;
  addresses.Results.assign(addresses.Size(), std::nullopt);
  const auto now = static_cast<std::int64_t>(std::time(nullptr));
  std::vector<std::uint32_t> ids;
  std::vector<std::string> urls;
  std::vector<OffsiteResult> known;
  for (std::uint32_t id = 0; id < addresses.Size(); ++id) {
    const std::string& url = addresses.Address(id);
    if (!IsWebAddress(url)) continue;
    ids.push_back(id);
    urls.push_back(url);
    OffsiteResult answer;
    const auto cached = cache.find(url);
    if (cached != cache.end() &&
        static_cast<double>(now - cached->second.CheckedAt) < options.Offsite.CacheAge &&
        cached->second.CheckedAt <= now) {
      answer = cached->second.Result;
      answer.Cached = true;
    }
    known.push_back(answer);
  }
  std::vector<OffsiteResult> results;
  {
    CurlTransport transport(TransportOptions(options));
    OffsiteChecker checker(transport, CheckOptions(options));
    CheckProgressLine line(show_progress);
    results = checker.Check(
        urls, known,
        [] {
          if (InterruptRequested != 0) CancelRequested = true;
          return CancelRequested.load();
        },
        [&line](const OffsiteCheckProgress& progress) { line.Show(progress); });
  }
  for (std::size_t i = 0; i < results.size(); ++i) {
    const OffsiteResult& result = results[i];
    const bool keep = result.Kind == OffsiteKind::Ok || result.Kind == OffsiteKind::Redirected;
    if (keep && !result.Cached) cache[urls[i]] = {result, now};
    if (!keep) cache.erase(urls[i]);
    addresses.Results[ids[i]] = result;
  }
}

}  // namespace veltrane
