/*
 * Runs OffsiteChecker against a scripted FakeTransport and checks the verdicts, reasons, request
 * counts and start times that come out. A test scripts answers by full URL, starts one check, then
 * reads the results, which stand in the order of the addresses given, and asks the transport what
 * was started and when. Scripts must be in place before the check starts. An address without a
 * script is expected to come out as Ok, so it can serve as the end of a redirect chain or as proof
 * that the network is up.
 */
#include "net/offsite_checker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_transport.h"

namespace veltrane {
namespace {

// The last two arguments are the header texts as a server would send them, so a Location may be
// relative and a Retry-After may be seconds or a date. Left empty, they stand for an answer
// without that header.
TransferResult Status(int status, std::string location = {}, std::string retry_after = {}) {
  TransferResult result;
  result.Status = status;
  result.Location = std::move(location);
  result.RetryAfter = std::move(retry_after);
  return result;
}

// Only Error is set; Status keeps the value a new TransferResult has, as no HTTP answer came.
TransferResult Failure(TransferError error) {
  TransferResult result;
  result.Error = error;
  return result;
}

// Passes no known results and null for both callbacks; a test that needs known results or a cancel
// calls Check itself. The transport is the caller's, so its records can still be read once the
// checker is gone.
std::vector<OffsiteResult> CheckAll(FakeTransport& transport, const std::vector<std::string>& urls,
                                    OffsiteCheckOptions options = {}) {
  OffsiteChecker checker(transport, std::move(options));
  return checker.Check(urls, {}, nullptr, nullptr);
}

TEST(OffsiteChecker, HoldsThePerHostAndTheTotalLimits) {
  FakeTransport transport;
  std::vector<std::string> urls;
  // n % 3 spreads the addresses evenly, ten to each host, and n in the path keeps them all
  // different, so each needs a request of its own.
  for (int n = 0; n < 30; ++n)
    urls.push_back("http://h" + std::to_string(n % 3) + ".test/" + std::to_string(n));
  OffsiteCheckOptions options;
  // The two limits are chosen so that both bind: ten addresses wait for each host, more than its
  // 2, and three hosts at 2 each would make 6, more than the total of 5.
  options.PerHost = 2;
  options.Connections = 5;
  const std::vector<OffsiteResult> results = CheckAll(transport, urls, options);
  ASSERT_EQ(results.size(), urls.size());
  for (const OffsiteResult& result : results) EXPECT_EQ(result.Kind, OffsiteKind::Ok);
  EXPECT_EQ(transport.StartedTransfers().size(), urls.size());
  // The peaks are compared for equality: a checker that stayed below its limits, asking one
  // address at a time, would fail here too.
  for (const char* host : {"h0.test", "h1.test", "h2.test"}) EXPECT_EQ(transport.PeakOf(host), 2);
  EXPECT_EQ(transport.Peak(), 5);
}

TEST(OffsiteChecker, RetriesWaitOneSecondAndThenTwice) {
  FakeTransport transport;
  const std::string url = "http://h.test/flaky";
  // Each request takes the next answer: the 503 and the timeout are both worth a retry, and the
  // 200 ends the series at three requests.
  transport.Script(url, {Status(503), Failure(TransferError::Timeout), Status(200)});
  const std::vector<OffsiteResult> results = CheckAll(transport, {url});
  EXPECT_EQ(results[0].Kind, OffsiteKind::Ok);
  EXPECT_EQ(results[0].Requests, 3);
  const std::vector<double> at = transport.StartsOf(url);
  ASSERT_EQ(at.size(), 3u);
  // The waits are measured from start to start and bounded only from below, so a request that
  // starts somewhat later still passes. The second wait must be at least 2 seconds, twice the
  // first.
  EXPECT_GE(at[1] - at[0], 1.0);
  EXPECT_GE(at[2] - at[1], 2.0);
}

TEST(OffsiteChecker, TellsEachAnswerItsKind) {
  // One row of the table below. The name also becomes the path of the address, and requests is the
  // total expected, retries included. A row with one answer and three requests relies on the
  // script giving its last answer again.
  struct Case {
    const char* name;
    std::vector<TransferResult> answers;
    OffsiteKind kind;
    std::string reason;
    int requests;
  };
  // The same status as the "forbidden" row; the CfMitigated value alone turns the verdict from
  // Broken to Unchecked.
  TransferResult wall = Status(403);
  wall.CfMitigated = "challenge";
  TransferResult resent_reset = Failure(TransferError::Reset);
  // Sent counts how often this one transfer put the request out. Two here and one for the reset
  // that follows make the three requests expected, so the checker itself starts only two
  // transfers.
  resent_reset.Sent = 2;
  TransferResult resent_ok = Status(200);
  resent_ok.Sent = 2;
  // The rows fix which answers are asked again: 500, 408, 429, a timeout and a reset reach three
  // requests, the others stop at the first answer. A Retry-After of 61 also stops a 429 after one
  // request, where a 429 without the header gets all three.
  const std::vector<Case> cases = {
      {"ok", {Status(200)}, OffsiteKind::Ok, "", 1},
      {"not-found", {Status(404)}, OffsiteKind::Broken, "404", 1},
      {"forbidden", {Status(403)}, OffsiteKind::Broken, "403", 1},
      {"server-error", {Status(500)}, OffsiteKind::Broken, "500", 3},
      {"request-timeout", {Status(408)}, OffsiteKind::Broken, "408", 3},
      {"bot-wall", {wall}, OffsiteKind::Unchecked, "bot wall", 1},
      {"bot-wall-999", {Status(999)}, OffsiteKind::Unchecked, "bot wall", 1},
      {"rate-limited", {Status(429)}, OffsiteKind::Unchecked, "rate limited", 3},
      {"rate-limited-too-long", {Status(429, "", "61")}, OffsiteKind::Unchecked, "rate limited", 1},
      {"timeout", {Failure(TransferError::Timeout)}, OffsiteKind::Unchecked, "timeout", 3},
      {"reset", {Failure(TransferError::Reset)}, OffsiteKind::Unchecked, "reset", 3},
      // libcurl sent it again on a new connection: that was a retry.
      {"reset-sent-twice",
       {resent_reset, Failure(TransferError::Reset)},
       OffsiteKind::Unchecked,
       "reset",
       3},
      {"ok-sent-twice", {resent_ok}, OffsiteKind::Ok, "", 2},
      {"refused", {Failure(TransferError::Refused)}, OffsiteKind::Unchecked, "refused", 1},
      {"unreachable-while-others-answer",
       {Failure(TransferError::Unreachable)},
       OffsiteKind::Unchecked,
       "unreachable",
       1},
      {"tls", {Failure(TransferError::Tls)}, OffsiteKind::Unchecked, "TLS failure", 1},
      {"redirect-without-location", {Status(302)}, OffsiteKind::Broken, "302", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new transport for each row keeps the scripts and records of one from reaching the next.
    FakeTransport transport;
    const std::string url = std::string("http://h.test/") + c.name;
    transport.Script(url, c.answers);
    // The second address answers, which shows that the network is up. Without it the "unreachable"
    // row would have the reason "network unavailable" instead.
    const OffsiteResult result = CheckAll(transport, {url, "http://other.test/"})[0];
    EXPECT_EQ(result.Kind, c.kind);
    EXPECT_EQ(result.Reason, c.reason);
    EXPECT_EQ(result.Requests, c.requests);
  }
}

// An address is asked as a browser asks it, its spaces and other bytes a URL may not
// hold percent-encoded (libcurl refuses them), whatever the page wrote.
TEST(OffsiteChecker, AsksAnAddressWithItsSpacesPercentEncoded) {
  FakeTransport transport;
  const auto results = CheckAll(transport, {"http://h.test/a b?c\"d"});
  EXPECT_EQ(results[0].Kind, OffsiteKind::Ok);
  // The start is looked up under the encoded address: the space has become %20 and the quote %22,
  // while the ? still parts path from query.
  EXPECT_EQ(transport.StartsOf("http://h.test/a%20b?c%22d").size(), 1u);
}

TEST(OffsiteChecker, FollowsRedirectsAndRecordsEachHop) {
  FakeTransport transport;
  transport.Script("http://a.test/old", {Status(302, "/mid?x=1")});
  transport.Script("http://a.test/mid?x=1", {Status(301, "https://b.test/new#frag")});
  // A Location without a slash is resolved against the path of the address that sent it: "here"
  // from /temporary gives /here.
  transport.Script("http://a.test/temporary", {Status(307, "here")});
  // The two send to each other. After loop1 and loop2 the next target has been asked already, so
  // the loop is found with two requests.
  transport.Script("http://a.test/loop1", {Status(302, "loop2")});
  transport.Script("http://a.test/loop2", {Status(302, "loop1")});
  transport.Script("http://a.test/gone", {Status(308, "/nowhere")});
  transport.Script("http://a.test/nowhere", {Status(404)});
  transport.Script("http://a.test/mail", {Status(302, "mailto:x@a.test")});
  std::vector<std::string> chain;
  // Each /n redirects to /n-1, and /0 has no script and ends the chain. Starting at /10 thus takes
  // ten hops and starting at /11 takes eleven, one on each side of the limit.
  for (int n = 0; n <= 11; ++n) {
    const std::string url = "http://c.test/" + std::to_string(n);
    if (n > 0) transport.Script(url, {Status(301, "/" + std::to_string(n - 1))});
  }
  const std::vector<OffsiteResult> results =
      CheckAll(transport, {"http://a.test/old", "http://a.test/temporary", "http://a.test/loop1",
                           "http://a.test/gone", "http://c.test/10", "http://c.test/11",
                           "http://a.test/mail"});
  // The indexes follow the list passed in: 0 is /old, 1 /temporary, 2 /loop1, 3 /gone, 4 and 5 the
  // two chains, 6 /mail.
  EXPECT_EQ(results[0].Kind, OffsiteKind::Redirected);
  EXPECT_EQ(results[0].FinalUrl, "https://b.test/new");
  EXPECT_TRUE(results[0].Permanent);
  ASSERT_EQ(results[0].Hops.size(), 2u);
  // A hop records the address that sent the redirect and the status it sent, not the address it
  // led to.
  EXPECT_EQ(results[0].Hops[1].Url, "http://a.test/mid?x=1");
  EXPECT_EQ(results[0].Hops[1].Status, 301);
  EXPECT_EQ(results[1].Kind, OffsiteKind::Redirected);
  EXPECT_EQ(results[1].FinalUrl, "http://a.test/here");
  EXPECT_FALSE(results[1].Permanent);
  EXPECT_EQ(results[2].Kind, OffsiteKind::Broken);
  EXPECT_EQ(results[2].Reason, "redirect loop");
  EXPECT_EQ(results[2].Requests, 2);
  EXPECT_EQ(results[3].Kind, OffsiteKind::Broken);
  EXPECT_EQ(results[3].Reason, "404");
  // A broken chain still says where it ended: the reason and FinalUrl are those of the 404, not of
  // the 308 before it.
  EXPECT_EQ(results[3].FinalUrl, "http://a.test/nowhere");
  EXPECT_EQ(results[4].Kind, OffsiteKind::Redirected) << "ten hops are allowed";
  EXPECT_EQ(results[5].Kind, OffsiteKind::Broken);
  EXPECT_EQ(results[5].Reason, "too many redirects");
  EXPECT_EQ(results[6].Kind, OffsiteKind::Broken);
}

TEST(OffsiteChecker, RetryAfterHoldsBackTheWholeHost) {
  FakeTransport transport;
  transport.Script("http://h.test/a", {Status(429, "", "5"), Status(200)});
  OffsiteCheckOptions options;
  // With one connection to the host, /b cannot start beside /a and is still waiting when the 429
  // comes.
  options.PerHost = 1;
  const std::vector<OffsiteResult> results =
      CheckAll(transport, {"http://h.test/a", "http://h.test/b", "http://other.test/c"}, options);
  EXPECT_EQ(results[0].Kind, OffsiteKind::Ok);
  EXPECT_GE(transport.StartsOf("http://h.test/a")[1], 5.05);
  // /b never got a 429 itself; it is held because it shares the host with /a.
  EXPECT_GE(transport.StartsOf("http://h.test/b")[0], 5.05);
  EXPECT_LT(transport.StartsOf("http://other.test/c")[0], 1.0) << "another host is not held";
}

TEST(OffsiteChecker, RetryAfterMayBeADate) {
  FakeTransport transport;
  transport.Script("http://h.test/a",
                   {Status(429, "", "Sun, 06 Nov 1994 08:49:40 GMT"), Status(200)});
  OffsiteCheckOptions options;
  // A fixed clock makes the wait computable: from 08:49:37 to the header's 08:49:40 are 3 seconds.
  options.WallClock = [] { return std::int64_t{784111777}; };  // 08:49:37
  const std::vector<OffsiteResult> results = CheckAll(transport, {"http://h.test/a"}, options);
  EXPECT_EQ(results[0].Kind, OffsiteKind::Ok);
  EXPECT_GE(transport.StartsOf("http://h.test/a")[1], 3.05);
}

TEST(OffsiteChecker, AHostThatDoesNotResolveIsBrokenOnlyWhileOthersAnswer) {
  {
    FakeTransport transport;
    transport.Script("http://gone.test/", {Failure(TransferError::Resolve)});
    const auto results = CheckAll(transport, {"http://gone.test/", "http://here.test/"});
    EXPECT_EQ(results[0].Kind, OffsiteKind::Broken);
    EXPECT_EQ(results[0].Reason, "does not resolve");
  }
  {
    FakeTransport transport;
    transport.Script("http://a.test/", {Failure(TransferError::Resolve)});
    transport.Script("http://b.test/", {Failure(TransferError::Resolve)});
    // A numeric address needs no name lookup, but without a route it is no sign of a network
    // either.
    transport.Script("http://192.0.2.1/", {Failure(TransferError::Unreachable)});
    const auto results =
        CheckAll(transport, {"http://a.test/", "http://b.test/", "http://192.0.2.1/"});
    for (const OffsiteResult& result : results) EXPECT_EQ(result.Kind, OffsiteKind::Unchecked);
    EXPECT_EQ(results[0].Reason, "network unavailable");
    EXPECT_EQ(results[2].Reason, "network unavailable");
  }
  {
    // Only loopback answers, no name resolves: the names are not judged.
    FakeTransport transport;
    transport.Script("http://a.test/", {Failure(TransferError::Resolve)});
    transport.Script("http://[::1]:8080/", {Failure(TransferError::Refused)});
    const auto results =
        CheckAll(transport, {"http://a.test/", "http://127.0.0.2:8080/", "http://[::1]:8080/"});
    EXPECT_EQ(results[0].Kind, OffsiteKind::Unchecked);
    EXPECT_EQ(results[0].Reason, "network unavailable");
    EXPECT_EQ(results[1].Kind, OffsiteKind::Ok);
  }
  {
    // Offline, `localhost` and the names of /etc/hosts still resolve, to loopback
    // addresses or to ones without a route or that refuse: none of them makes another
    // name that does not resolve broken.
    FakeTransport transport;
    TransferResult local = Status(200);
    // The name alone does not show that the answer came over loopback; this flag does. The 200
    // makes localhost itself Ok but says nothing about the network outside.
    local.Loopback = true;
    transport.Script("http://localhost:8080/", {local});
    transport.Script("http://lan.test/", {Failure(TransferError::Unreachable)});
    transport.Script("http://host.test/", {Failure(TransferError::Refused)});
    transport.Script("http://far.test/", {Failure(TransferError::Resolve)});
    transport.Script("http://10.1.2.3/", {Failure(TransferError::Unreachable)});
    const auto results =
        CheckAll(transport, {"http://localhost:8080/", "http://lan.test/", "http://far.test/",
                             "http://10.1.2.3/", "http://host.test/"});
    EXPECT_EQ(results[0].Kind, OffsiteKind::Ok);
    EXPECT_EQ(results[2].Kind, OffsiteKind::Unchecked);
    EXPECT_EQ(results[2].Reason, "network unavailable");
    EXPECT_EQ(results[4].Reason, "refused");
  }
  {
    // A name under "invalid" never resolves, network or not: broken even alone.
    FakeTransport transport;
    transport.Script("http://gone.invalid/", {Failure(TransferError::Resolve)});
    transport.Script("http://a.test/", {Failure(TransferError::Resolve)});
    const auto results = CheckAll(transport, {"http://gone.invalid/", "http://a.test/"});
    EXPECT_EQ(results[0].Kind, OffsiteKind::Broken);
    EXPECT_EQ(results[0].Reason, "does not resolve");
    // The verdict on gone.invalid is no sign of a network, so a.test stays unjudged.
    EXPECT_EQ(results[1].Kind, OffsiteKind::Unchecked);
  }
}

TEST(OffsiteChecker, KnownExcludedAndCancelledAddressesAreNotAsked) {
  FakeTransport transport;
  // The 100.0 keeps the transfer unanswered until the cancel comes.
  transport.Script("http://h.test/slow", {Status(200)}, 100.0);
  OffsiteCheckOptions options;
  options.Exclude.emplace_back("private");
  OffsiteResult known;
  known.Kind = OffsiteKind::Redirected;
  known.FinalUrl = "http://h.test/new";
  // The known results run parallel to the addresses; the default ones passed for the other three
  // mean that nothing is known.
  known.Cached = true;
  OffsiteChecker checker(transport, options);
  // The callback returns false three times and true from its fourth call on, which leaves room for
  // /slow to be started before the cancel.
  int steps = 0;
  const auto results = checker.Check(
      {"http://h.test/cached", "http://h.test/private/x", "http://h.test/slow", "ftp://h.test/"},
      {known, {}, {}, {}}, [&steps] { return ++steps > 3; }, nullptr);
  EXPECT_EQ(results[0].Kind, OffsiteKind::Redirected);
  EXPECT_TRUE(results[0].Cached);
  EXPECT_EQ(results[1].Reason, "excluded");
  EXPECT_EQ(results[2].Kind, OffsiteKind::Unchecked);
  EXPECT_EQ(results[2].Reason, "cancelled");
  EXPECT_EQ(results[3].Reason, "not http");
  ASSERT_EQ(transport.StartedTransfers().size(), 1u);
  EXPECT_EQ(transport.StartedTransfers()[0].Url, "http://h.test/slow");
}

TEST(OffsiteChecker, TheAcceptedStatusesCanBeChanged) {
  FakeTransport transport;
  transport.Script("http://h.test/forbidden", {Status(403)});
  transport.Script("http://h.test/ok", {Status(200)});
  OffsiteCheckOptions options;
  // Both ends of a range count, so {200, 200} takes 200 alone. The 204 lies in neither range and
  // comes out Broken.
  options.Accepted = {{200, 200}, {403, 403}};
  transport.Script("http://h.test/empty", {Status(204)});
  const auto results = CheckAll(
      transport, {"http://h.test/forbidden", "http://h.test/ok", "http://h.test/empty"}, options);
  EXPECT_EQ(results[0].Kind, OffsiteKind::Ok);
  EXPECT_EQ(results[1].Kind, OffsiteKind::Ok);
  EXPECT_EQ(results[2].Kind, OffsiteKind::Broken);
}

}  // namespace
}  // namespace veltrane
