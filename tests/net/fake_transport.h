#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "net/http_url.h"
#include "net/transport.h"

namespace veltrane {

// A Transport on a clock of its own: each address answers from its script (the last
// answer again once the script is used up) after its latency, and every start is
// recorded with its time, so that a test sees what a check asked and when.
class FakeTransport : public Transport {
 public:
  struct Started {
    std::string Url;
    double At = 0;
  };

  // `url` answers these in turn.
  void Script(const std::string& url, std::vector<TransferResult> answers, double latency = 0.05) {
    scripts_[url] = {std::deque<TransferResult>(answers.begin(), answers.end()), latency};
  }

  void Start(const TransferRequest& request) override {
    started_.push_back({request.Url, now_});
    const std::string host = UrlHost(request.Url);
    peak_per_host_[host] = std::max(peak_per_host_[host], ++active_per_host_[host]);
    peak_ = std::max(peak_, static_cast<int>(pending_.size()) + 1);
    auto found = scripts_.find(request.Url);
    TransferResult answer;
    double latency = 0.05;
    if (found == scripts_.end()) {
      answer.Status = 200;
    } else {
      answer = found->second.Answers.front();
      latency = found->second.Latency;
      if (found->second.Answers.size() > 1) found->second.Answers.pop_front();
    }
    answer.Id = request.Id;
    pending_.push_back({now_ + latency, host, answer});
  }

  std::vector<TransferResult> Wait(double timeout_seconds) override {
    double soonest = now_ + timeout_seconds;
    for (const Pending& pending : pending_) soonest = std::min(soonest, pending.At);
    now_ = std::max(now_, soonest);
    std::vector<TransferResult> ended;
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (it->At <= now_) {
        --active_per_host_[it->Host];
        ended.push_back(it->Answer);
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
    ++waits_;
    return ended;
  }

  void CancelAll() override {
    for (const Pending& pending : pending_) --active_per_host_[pending.Host];
    pending_.clear();
  }

  double Now() override { return now_; }

  const std::vector<Started>& StartedTransfers() const { return started_; }
  int PeakOf(const std::string& host) const {
    const auto found = peak_per_host_.find(host);
    return found == peak_per_host_.end() ? 0 : found->second;
  }
  int Peak() const { return peak_; }
  int Waits() const { return waits_; }

  // The times at which `url` was started.
  std::vector<double> StartsOf(const std::string& url) const {
    std::vector<double> at;
    for (const Started& started : started_) {
      if (started.Url == url) at.push_back(started.At);
    }
    return at;
  }

 private:
  struct Scripted {
    std::deque<TransferResult> Answers;
    double Latency = 0.05;
  };
  struct Pending {
    double At;
    std::string Host;
    TransferResult Answer;
  };

  std::map<std::string, Scripted> scripts_;
  std::vector<Pending> pending_;
  std::vector<Started> started_;
  std::map<std::string, int> active_per_host_;
  std::map<std::string, int> peak_per_host_;
  int peak_ = 0;
  int waits_ = 0;
  double now_ = 0;
};

}  // namespace veltrane
