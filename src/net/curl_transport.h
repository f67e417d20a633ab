#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/transport.h"

namespace veltrane {

struct CurlLibrary;

// How the curl transport asks.
struct CurlTransportOptions {
  std::string UserAgent;
  double Timeout = 20.0;               // seconds a request has, from its start
  double ConnectTimeout = 10.0;        // seconds to connect, within Timeout
  std::string CaFile;                  // the only certificates trusted; empty: the system's
  bool Insecure = false;               // no check of certificates and host names
  std::size_t BodyLimit = 256 * 1024;  // bytes of a body read, the rest dropped
  int Connections = 64;                // the most connections open at once
  int PerHost = 4;                     // the most to one host
};

// A Transport over libcurl's multi interface: HTTP/1.1 and HTTP/2, TLS with the
// system's certificates (or CaFile), the proxies of http_proxy, https_proxy and
// no_proxy. Redirects are not followed. A host name under ".invalid" does not
// resolve and is never looked up (RFC 6761 section 6.4). libcurl is loaded when the
// first transport is made; where it cannot be, every transfer ends at once as
// TransferError::Other, its Text saying why.
class CurlTransport : public Transport {
 public:
  explicit CurlTransport(CurlTransportOptions options);
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  void Start(const TransferRequest& request) override;
  std::vector<TransferResult> Wait(double timeout_seconds) override;
  void CancelAll() override;
  double Now() override;

  struct Transfer;

 private:
  void Drop(Transfer& transfer);
  // Wait without libcurl: the transfers ended as they started.
  std::vector<TransferResult> WaitWithoutCurl(double timeout_seconds);

  CurlTransportOptions options_;
  // Why libcurl could not be loaded; set before curl_.
  std::string load_error_;
  const CurlLibrary* curl_ = nullptr;
  void* multi_ = nullptr;
  std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
  std::vector<TransferResult> ready_;
};

}  // namespace veltrane
