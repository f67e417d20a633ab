#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace veltrane {

// How a transfer ended short of an answer.
enum class TransferError {
  None,         // an answer came: Status holds its code
  Timeout,      // no answer within the time a request has (or to connect)
  Refused,      // the address refused the connection
  Unreachable,  // no route to the address
  Reset,        // the connection was reset or closed before a whole answer
  Tls,          // the TLS handshake or the certificate failed
  Resolve,      // the host name does not resolve
  Other,        // anything else (Text says what)
};

// One GET that a Transport makes: no redirect followed.
struct TransferRequest {
  std::uint64_t Id = 0;
  std::string Url;
};

// What one transfer brought back.
struct TransferResult {
  std::uint64_t Id = 0;
  TransferError Error = TransferError::None;
  int Status = 0;
  // The answer's Location, Retry-After and cf-mitigated headers as sent; empty when absent.
  std::string Location;
  std::string RetryAfter;
  std::string CfMitigated;
  std::string Text;  // a description of the error, for Other
  // The address connected to was a loopback one (127.0.0.0/8, ::1), as `localhost`
  // and the names of /etc/hosts give without any network: its answer tells nothing
  // of whether names resolve or servers elsewhere can be reached.
  bool Loopback = false;
  // How often the request went out: libcurl sends it once more at once, on a new
  // connection, when a connection kept open from an earlier transfer closes before
  // any answer (as a server that closes idle connections does).
  int Sent = 1;
};

// Makes GET requests, several at once, and tells when each ends. The rules of the
// check (queues, retries, redirects) lie above it, so that they are tested with a
// transport of a few lines.
class Transport {
 public:
  virtual ~Transport() = default;
  // Starts the transfer now; its result comes out of a later Wait.
  virtual void Start(const TransferRequest& request) = 0;
  // Waits at most `timeout_seconds` for transfers to end and returns those that
  // ended (perhaps none).
  virtual std::vector<TransferResult> Wait(double timeout_seconds) = 0;
  // Drops every transfer under way; none of them is reported.
  virtual void CancelAll() = 0;
  // Seconds on a clock that only goes forward.
  virtual double Now() = 0;
};

}  // namespace veltrane
