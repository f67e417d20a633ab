/*
 * Carries a check of offsite addresses from the map's table to the network and back, in three
 * steps: plan, run, record. The plan copies the web addresses with their table ids, the run blocks
 * until the checker has settled them, and recording writes the results back by id. Those ids must
 * therefore still mean the same entries when the results are recorded.
 */
#include "net/offsite_check_run.h"

#include <regex>

#include "net/curl_transport.h"
#include "net/http_url.h"

namespace veltrane {
namespace {

CurlTransportOptions TransportOptionsOf(const OffsiteCheckSettings& settings,
                                        std::string_view program) {
  CurlTransportOptions transport;
  transport.UserAgent = settings.UserAgent.empty() ? OffsiteUserAgent(program) : settings.UserAgent;
  transport.Timeout = settings.Timeout;
  transport.CaFile = settings.CaFile;
  transport.Insecure = settings.Insecure;
  transport.Connections = settings.Connections;
  transport.PerHost = settings.PerHost;
  return transport;
}

OffsiteCheckOptions CheckOptionsOf(const OffsiteCheckSettings& settings) {
  // The redirect limit and retry waits keep their defaults; with WallClock left empty, the checker
  // reads the system time.
  OffsiteCheckOptions check;
  check.Connections = settings.Connections;
  check.PerHost = settings.PerHost;
  check.Retries = settings.Retries;
  check.Accepted = settings.Accept;
  // Compiles each pattern here, so a malformed one throws std::regex_error before any request
  // starts.
  for (const std::string& pattern : settings.Exclude) check.Exclude.emplace_back(pattern);
  return check;
}

}  // namespace

std::string OffsiteUserAgent(std::string_view program) {
  return std::string(program) + "/" VELTRANE_VERSION;
}

OffsiteCheckPlan PlanOffsiteCheck(const OffsiteAddresses& addresses) {
  OffsiteCheckPlan plan;
  for (std::uint32_t id = 0; id < addresses.Size(); ++id) {
    const std::string& url = addresses.Address(id);
    if (!IsWebAddress(url)) continue;
    plan.Ids.push_back(id);
    plan.Urls.push_back(url);
  }
  plan.Known.resize(plan.Urls.size());
  return plan;
}

std::vector<OffsiteResult> RunOffsiteCheck(
    const OffsiteCheckSettings& settings, std::string_view program, const OffsiteCheckPlan& plan,
    const std::function<bool()>& cancelled,
    const std::function<void(const OffsiteCheckProgress&)>& progress) {
  // Declared before the checker, which holds a reference to it.
  CurlTransport transport(TransportOptionsOf(settings, program));
  OffsiteChecker checker(transport, CheckOptionsOf(settings));
  return checker.Check(plan.Urls, plan.Known, cancelled, progress);
}

void RecordOffsiteCheck(OffsiteAddresses& addresses, const OffsiteCheckPlan& plan,
                        const std::vector<OffsiteResult>& results) {
  addresses.Checked = true;
  // Drops the results of an earlier check and makes room for every id.
  addresses.Results.assign(addresses.Size(), std::nullopt);
  // With web addresses at ids 0 and 2, Ids is {0, 2} and results[1] lands in entry 2.
  for (std::size_t i = 0; i < results.size() && i < plan.Ids.size(); ++i)
    addresses.Results[plan.Ids[i]] = results[i];
}

std::string OffsiteProgressText(const OffsiteCheckProgress& progress) {
  return "Checking offsite addresses: " + std::to_string(progress.Done) + " of " +
         std::to_string(progress.All) + ", " + std::to_string(progress.HostsBusy) +
         (progress.HostsBusy == 1 ? " host busy" : " hosts busy");
}

}  // namespace veltrane
