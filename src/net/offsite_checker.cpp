#include "net/offsite_checker.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <deque>
#include <map>
#include <set>

#include "net/http_url.h"

namespace veltrane {
namespace {

// The longest Wait, so that a cancel is seen soon.
constexpr double kLongestWait = 0.1;

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool IsRetriedStatus(int status) { return status >= 500 || status == 408 || status == 429; }

bool IsRetriedError(TransferError error) {
  return error == TransferError::Timeout || error == TransferError::Reset;
}

// An IPv4 or IPv6 address in place of a host name: nothing to resolve.
bool IsAddressLiteral(std::string_view host) {
  if (host.find(':') != std::string_view::npos) return true;
  return !host.empty() && host.find_first_not_of("0123456789.") == std::string_view::npos;
}

std::string ReasonOf(const TransferResult& result) {
  switch (result.Error) {
    case TransferError::Timeout:
      return "timeout";
    case TransferError::Refused:
      return "refused";
    case TransferError::Unreachable:
      return "unreachable";
    case TransferError::Reset:
      return "reset";
    case TransferError::Tls:
      return "TLS failure";
    case TransferError::Resolve:
      return "does not resolve";
    case TransferError::Other:
      return result.Text.empty() ? std::string("failed") : result.Text;
    case TransferError::None:
      break;
  }
  return std::to_string(result.Status);
}

// One address on its way through the check.
struct Work {
  std::string Url;  // the address asked next (a redirect's target once redirected)
  std::set<std::string> Seen;
  int Retries = 0;
  double NotBefore = 0;
  bool Done = false;
  // The host name did not resolve, or no route led to its address: its kind and
  // reason are settled at the end, once it is known whether any server answered.
  bool ResolveFailed = false;
  bool Unreachable = false;
  OffsiteResult Result;
};

struct Host {
  std::deque<std::size_t> Queue;
  int Active = 0;
  double NotBefore = 0;
};

class CheckRun {
 public:
  CheckRun(Transport& transport, const OffsiteCheckOptions& options,
           const std::vector<std::string>& urls, const std::vector<OffsiteResult>& known)
      : transport_(transport), options_(options), works_(urls.size()) {
    for (std::size_t i = 0; i < urls.size(); ++i) {
      Work& work = works_[i];
      work.Url = PercentEncodedAfterHost(urls[i]);
      work.Seen.insert(work.Url);
      if (i < known.size() && known[i].Cached) {
        Finish(i, known[i]);
      } else if (IsExcluded(urls[i])) {
        Unchecked(i, "excluded");
      } else if (!IsWebAddress(urls[i])) {
        Unchecked(i, "not http");
      } else {
        hosts_[UrlHost(urls[i])].Queue.push_back(i);
      }
    }
  }

  std::vector<OffsiteResult> Run(const std::function<bool()>& cancelled,
                                 const std::function<void(const OffsiteCheckProgress&)>& progress) {
    while (done_ < works_.size()) {
      if (cancelled && cancelled()) {
        Cancel();
        break;
      }
      const double now = transport_.Now();
      StartReady(now);
      for (const TransferResult& result : transport_.Wait(WaitSeconds(now))) Take(result);
      if (progress) progress(Progress());
    }
    SettleUnresolved();
    if (progress) progress(Progress());
    std::vector<OffsiteResult> results;
    results.reserve(works_.size());
    for (Work& work : works_) results.push_back(std::move(work.Result));
    return results;
  }

 private:
  bool IsExcluded(const std::string& url) const {
    for (const std::regex& pattern : options_.Exclude) {
      if (std::regex_search(url, pattern)) return true;
    }
    return false;
  }

  bool Accepted(int status) const {
    for (const auto& [from, to] : options_.Accepted) {
      if (status >= from && status <= to) return true;
    }
    return false;
  }

  OffsiteCheckProgress Progress() const {
    OffsiteCheckProgress progress;
    progress.Done = done_;
    progress.All = works_.size();
    for (const auto& [name, host] : hosts_) progress.HostsBusy += host.Active > 0 ? 1 : 0;
    return progress;
  }

  // Starts what the limits allow: a place in the check, in the host, the host's and
  // the transfer's time come. Hosts take turns.
  void StartReady(double now) {
    bool started = true;
    while (started && active_ < options_.Connections) {
      started = false;
      for (auto& [name, host] : hosts_) {
        if (active_ >= options_.Connections) break;
        if (host.Active >= options_.PerHost || host.NotBefore > now) continue;
        const auto ready = std::find_if(host.Queue.begin(), host.Queue.end(),
                                        [&](std::size_t i) { return works_[i].NotBefore <= now; });
        if (ready == host.Queue.end()) continue;
        const std::size_t i = *ready;
        host.Queue.erase(ready);
        ++host.Active;
        ++active_;
        ++works_[i].Result.Requests;
        transport_.Start({i, works_[i].Url});
        started = true;
      }
    }
  }

  // Until the next transfer can start or an answer comes, at most kLongestWait.
  double WaitSeconds(double now) const {
    if (active_ > 0) return kLongestWait;
    double soonest = now + kLongestWait;
    for (const auto& [name, host] : hosts_) {
      for (const std::size_t i : host.Queue) {
        soonest = std::min(soonest, std::max(host.NotBefore, works_[i].NotBefore));
      }
    }
    return std::max(0.0, soonest - now);
  }

  void Take(const TransferResult& result) {
    const std::size_t i = static_cast<std::size_t>(result.Id);
    if (i >= works_.size() || works_[i].Done) return;
    Work& work = works_[i];
    Host& host = hosts_[UrlHost(work.Url)];
    --host.Active;
    --active_;
    // A request that libcurl sent again by itself has had a retry.
    const int resent = std::max(0, result.Sent - 1);
    work.Result.Requests += resent;
    work.Retries += resent;
    // After redirects, the address that answered last is where they led.
    if (!work.Result.Hops.empty()) work.Result.FinalUrl = work.Url;
    // A loopback address answers without any network, so it is no sign of one.
    if (!result.Loopback &&
        (result.Error == TransferError::None || result.Error == TransferError::Refused ||
         result.Error == TransferError::Reset || result.Error == TransferError::Tls)) {
      reached_server_ = true;
    }
    // A name shows that names resolve once a server it leads to has answered: a name
    // of /etc/hosts resolves offline too, and is then refused or has no route.
    if (!result.Loopback &&
        (result.Error == TransferError::None || result.Error == TransferError::Reset ||
         result.Error == TransferError::Tls) &&
        !IsAddressLiteral(UrlHost(work.Url))) {
      name_resolved_ = true;
    }
    if (result.Error == TransferError::None) {
      TakeAnswer(i, result, host);
      return;
    }
    if (result.Error == TransferError::Resolve) {
      // A name under "invalid" never resolves anywhere: broken whatever the network.
      if (HasNameUnderInvalid(work.Url)) {
        Broken(i, ReasonOf(result));
        return;
      }
      work.ResolveFailed = true;
      work.Result.Reason = ReasonOf(result);
      Unchecked(i, work.Result.Reason);
      return;
    }
    if (result.Error == TransferError::Unreachable) work.Unreachable = true;
    if (IsRetriedError(result.Error) && Retry(i, host, 0)) return;
    Unchecked(i, ReasonOf(result));
  }

  void TakeAnswer(std::size_t i, const TransferResult& result, Host& host) {
    Work& work = works_[i];
    const int status = result.Status;
    work.Result.Status = status;
    if (status == 999 || (status == 403 && !result.CfMitigated.empty())) {
      Unchecked(i, "bot wall");
      return;
    }
    if (IsRedirect(status) && !result.Location.empty()) {
      FollowRedirect(i, result);
      return;
    }
    if (Accepted(status)) {
      OffsiteResult& done = work.Result;
      done.Kind = done.Hops.empty() ? OffsiteKind::Ok : OffsiteKind::Redirected;
      Finish(i, done);
      return;
    }
    if (status == 429) {
      const std::optional<double> wait = result.RetryAfter.empty()
                                             ? std::nullopt
                                             : RetryAfterSeconds(result.RetryAfter, WallNow());
      if (wait && *wait > options_.RetryAfterLimit) {
        Unchecked(i, "rate limited");
        return;
      }
      if (!Retry(i, host, wait ? *wait : 0)) Unchecked(i, "rate limited");
      return;
    }
    if (IsRetriedStatus(status) && Retry(i, host, 0)) return;
    Broken(i, std::to_string(status));
  }

  void FollowRedirect(std::size_t i, const TransferResult& result) {
    Work& work = works_[i];
    work.Result.Hops.push_back({work.Url, result.Status});
    if (result.Status == 301 || result.Status == 308) work.Result.Permanent = true;
    const std::optional<std::string> next = ResolveLocation(work.Url, result.Location);
    if (!next || !IsWebAddress(*next)) {
      work.Result.FinalUrl.clear();
      Broken(i, "redirected to no web address");
      return;
    }
    if (!work.Seen.insert(*next).second) {
      work.Result.FinalUrl.clear();
      Broken(i, "redirect loop");
      return;
    }
    if (static_cast<int>(work.Result.Hops.size()) > options_.MaxRedirects) {
      work.Result.FinalUrl.clear();
      Broken(i, "too many redirects");
      return;
    }
    work.Url = *next;
    work.Retries = 0;
    work.NotBefore = 0;
    hosts_[UrlHost(*next)].Queue.push_front(i);
  }

  // Queues the transfer again after its wait (the longer of `at_least` and the
  // doubling wait), and holds back its host as long for a 429; false once it has had
  // its retries.
  bool Retry(std::size_t i, Host& host, double at_least) {
    Work& work = works_[i];
    if (work.Retries >= options_.Retries) return false;
    const double backoff = options_.FirstRetryWait * std::pow(2.0, work.Retries);
    ++work.Retries;
    const double wait = std::max(backoff, at_least);
    const double now = transport_.Now();
    work.NotBefore = now + wait;
    if (at_least > 0) host.NotBefore = std::max(host.NotBefore, now + at_least);
    host.Queue.push_back(i);
    return true;
  }

  std::int64_t WallNow() const {
    return options_.WallClock ? options_.WallClock()
                              : static_cast<std::int64_t>(std::time(nullptr));
  }

  void Finish(std::size_t i, const OffsiteResult& result) {
    Work& work = works_[i];
    const int requests = work.Result.Requests;
    if (&result != &work.Result) work.Result = result;
    if (!work.Result.Cached) work.Result.Requests = requests;
    work.Done = true;
    ++done_;
  }

  void Unchecked(std::size_t i, const std::string& reason) {
    works_[i].Result.Kind = OffsiteKind::Unchecked;
    works_[i].Result.Reason = reason;
    Finish(i, works_[i].Result);
  }

  void Broken(std::size_t i, const std::string& reason) {
    works_[i].Result.Kind = OffsiteKind::Broken;
    works_[i].Result.Reason = reason;
    Finish(i, works_[i].Result);
  }

  void Cancel() {
    transport_.CancelAll();
    for (std::size_t i = 0; i < works_.size(); ++i) {
      if (!works_[i].Done) Unchecked(i, "cancelled");
    }
  }

  // A name that did not resolve is broken when another name did, else the network
  // is taken to be down; so is it for an address without a route when no server
  // answered at all.
  void SettleUnresolved() {
    for (Work& work : works_) {
      if (work.Unreachable && !reached_server_) work.Result.Reason = "network unavailable";
      if (!work.ResolveFailed) continue;
      work.Result.Kind = name_resolved_ ? OffsiteKind::Broken : OffsiteKind::Unchecked;
      work.Result.Reason = name_resolved_ ? "does not resolve" : "network unavailable";
    }
  }

  Transport& transport_;
  const OffsiteCheckOptions& options_;
  std::vector<Work> works_;
  std::map<std::string, Host> hosts_;
  int active_ = 0;
  std::size_t done_ = 0;
  // Some transfer reached a server, and some host name (not an address) resolved.
  bool reached_server_ = false;
  bool name_resolved_ = false;
};

}  // namespace

OffsiteChecker::OffsiteChecker(Transport& transport, OffsiteCheckOptions options)
    : transport_(transport), options_(std::move(options)) {}

std::vector<OffsiteResult> OffsiteChecker::Check(
    const std::vector<std::string>& urls, const std::vector<OffsiteResult>& known,
    const std::function<bool()>& cancelled,
    const std::function<void(const OffsiteCheckProgress&)>& progress) {
  return CheckRun(transport_, options_, urls, known).Run(cancelled, progress);
}

}  // namespace veltrane
