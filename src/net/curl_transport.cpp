/*
 * Runs HTTP GET requests side by side through libcurl's multi interface. Start gives a request a
 * Transfer and an easy handle whose callbacks write into that Transfer; Wait drives the multi
 * handle, turns ended transfers into results and hands over what has gathered in ready_. A request
 * that cannot go out gets its result in ready_ within Start. transfers_ owns what is under way,
 * and Drop takes a transfer out of libcurl before freeing it.
 */
#include "net/curl_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string_view>
#include <thread>

#include "model/ascii.h"
#include "net/curl_library.h"
#include "net/http_url.h"

namespace veltrane {

// One request and what its callbacks have gathered. libcurl holds raw pointers to it, so it must
// keep its address and outlive its easy handle.
struct CurlTransport::Transfer {
  std::uint64_t Id = 0;
  CURL* Easy = nullptr;
  std::string Url;
  std::size_t BodyLimit = 0;
  std::size_t BodyRead = 0;
  bool BodyCut = false;
  int Sent = 0;
  TransferResult Result;
};

namespace {

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

// A time for libcurl, at least 1 ms: 0 would mean no limit at all.
long Milliseconds(double seconds) { return std::max(1L, static_cast<long>(seconds * 1000)); }

// Whether a transfer went to a loopback address: the one connected to
// (CURLINFO_PRIMARY_IP, empty when no connection was made), else the host's own
// address, or a name under "localhost" (RFC 6761 section 6.3).
bool IsLoopback(const char* connected, const std::string& url) {
  std::string_view ip = connected != nullptr ? connected : "";
  const std::string host = UrlHost(url);
  if (ip.empty()) ip = host;
  if (ip.substr(0, 7) == "::ffff:") ip.remove_prefix(7);
  // ".localhost" has 10 characters, so "a.localhost" passes and "notlocalhost" does not.
  const bool localhost =
      host == "localhost" ||
      (host.size() > 10 && host.compare(host.size() - 10, 10, ".localhost") == 0);
  return localhost || ip.substr(0, 4) == "127." || ip == "::1";
}

// The body is counted and dropped; past the limit the transfer ends.
extern "C" std::size_t OnBody(char*, std::size_t size, std::size_t count, void* data) {
  auto& transfer = *static_cast<CurlTransport::Transfer*>(data);
  const std::size_t n = size * count;
  transfer.BodyRead += n;
  // A body of exactly BodyLimit bytes is still whole; one byte more cuts it.
  if (transfer.BodyRead > transfer.BodyLimit) {
    transfer.BodyCut = true;
    // Taking fewer bytes than were offered makes libcurl end the transfer with CURLE_WRITE_ERROR,
    // which Wait turns back into success when BodyCut is set.
    return 0;
  }
  return n;
}

// Counts the requests sent, each a block of headers that begins with the method
// (libcurl hands them here only with CURLOPT_VERBOSE; nothing is printed).
extern "C" int OnDebug(CURL*, curl_infotype type, char* bytes, std::size_t size, void* data) {
  // The count can pass 1, as libcurl sends a request again by itself when a reused connection
  // turns out to be closed.
  if (type == CURLINFO_HEADER_OUT && std::string_view(bytes, size).substr(0, 4) == "GET ") {
    ++static_cast<CurlTransport::Transfer*>(data)->Sent;
  }
  return 0;
}

// The headers wanted of the last answer (a 1xx answer before it is forgotten).
extern "C" std::size_t OnHeader(char* bytes, std::size_t size, std::size_t count, void* data) {
  auto& result = static_cast<CurlTransport::Transfer*>(data)->Result;
  const std::size_t n = size * count;
  const std::string_view line(bytes, n);
  // A status line opens each block of headers. A proxy's answer to CONNECT comes through here too,
  // and its values must not be left for the real answer.
  if (line.substr(0, 5) == "HTTP/") {
    result.Location.clear();
    result.RetryAfter.clear();
    result.CfMitigated.clear();
    return n;
  }
  const std::size_t colon = line.find(':');
  // The blank line that ends the headers has no colon. It is still reported as taken, since any
  // count but n would fail the transfer.
  if (colon == std::string_view::npos) return n;
  const std::string_view name = line.substr(0, colon);
  const std::string value(TrimmedValue(line.substr(colon + 1)));
  // When a header is repeated, the later value replaces the earlier one.
  if (EqualsIgnoringAsciiCase(name, "location")) result.Location = value;
  if (EqualsIgnoringAsciiCase(name, "retry-after")) result.RetryAfter = value;
  if (EqualsIgnoringAsciiCase(name, "cf-mitigated")) result.CfMitigated = value;
  return n;
}

// Folds libcurl's codes into the few kinds of failure a result can carry. `os_errno` matters only
// when the connection could not be made.
TransferError ErrorOf(CURLcode code, long os_errno) {
  switch (code) {
    case CURLE_OK:
      return TransferError::None;
    case CURLE_OPERATION_TIMEDOUT:
      return TransferError::Timeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return TransferError::Resolve;
    case CURLE_COULDNT_CONNECT:
      // libcurl has one code for every failed connection; the system's errno tells a missing route
      // from a refusal. Other values, 0 included, count as Refused.
      if (os_errno == ENETUNREACH || os_errno == EHOSTUNREACH || os_errno == ENETDOWN) {
        return TransferError::Unreachable;
      }
      return TransferError::Refused;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return TransferError::Reset;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return TransferError::Tls;
    default:
      return TransferError::Other;
  }
}

}  // namespace

// Members are initialised in the order the class declares them, so load_error_ already exists when
// LoadCurlLibrary writes to it.
CurlTransport::CurlTransport(CurlTransportOptions options)
    : options_(std::move(options)), curl_(LoadCurlLibrary(load_error_)) {
  if (curl_ == nullptr) return;
  multi_ = curl_->MultiInit();
  // libcurl itself holds back transfers above these two limits, so Start can add any number of
  // them.
  curl_->MultiSetopt(Multi(multi_), CURLMOPT_MAX_TOTAL_CONNECTIONS,
                     static_cast<long>(options_.Connections));
  curl_->MultiSetopt(Multi(multi_), CURLMOPT_MAX_HOST_CONNECTIONS,
                     static_cast<long>(options_.PerHost));
}

CurlTransport::~CurlTransport() {
  // Easy handles have to leave the multi handle before it is cleaned up.
  CancelAll();
  if (curl_ != nullptr) curl_->MultiCleanup(Multi(multi_));
}

// The steady clock never runs backwards but counts from an arbitrary point, so only the difference
// between two readings has a meaning.
double CurlTransport::Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void CurlTransport::Start(const TransferRequest& request) {
  auto transfer = std::make_unique<Transfer>();
  transfer->Id = request.Id;
  transfer->Url = request.Url;
  transfer->BodyLimit = options_.BodyLimit;
  transfer->Result.Id = request.Id;
  // Tested before curl_, so that such a name ends as Resolve even where libcurl could not be
  // loaded.
  if (HasNameUnderInvalid(request.Url)) {
    transfer->Result.Error = TransferError::Resolve;
    ready_.push_back(transfer->Result);
    return;
  }
  // Without libcurl no request goes out: each ends at once, saying why.
  if (curl_ == nullptr) {
    transfer->Result.Error = TransferError::Other;
    transfer->Result.Text = load_error_;
    ready_.push_back(transfer->Result);
    return;
  }
  CURL* easy = curl_->EasyInit();
  transfer->Easy = easy;
  curl_->EasySetopt(easy, CURLOPT_URL, transfer->Url.c_str());
  // An address with another scheme fails inside libcurl, and ErrorOf reports it as Other.
  curl_->EasySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals, for instance to time name lookups, as they would disturb a
  // process with several threads.
  curl_->EasySetopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_->EasySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_->EasySetopt(easy, CURLOPT_HTTPGET, 1L);
  curl_->EasySetopt(easy, CURLOPT_USERAGENT, options_.UserAgent.c_str());
  // With the default options this gives 20000 ms for the whole request and 10000 ms to connect; a
  // Timeout of 5 brings both to 5000.
  curl_->EasySetopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(options_.Timeout));
  curl_->EasySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                    Milliseconds(std::min(options_.ConnectTimeout, options_.Timeout)));
  // Compressed bodies are welcome and, being dropped, never decoded: a body that
  // does not decode does not make a good answer a failure.
  curl_->EasySetopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_->EasySetopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  // HTTP/2 is offered only over TLS; plain http addresses are asked with HTTP/1.1.
  curl_->EasySetopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
  if (!options_.CaFile.empty()) {
    // Only the file: the system's directory of certificates, which libcurl would
    // search besides, is left out.
    curl_->EasySetopt(easy, CURLOPT_CAINFO, options_.CaFile.c_str());
    curl_->EasySetopt(easy, CURLOPT_CAPATH, nullptr);
  }
  if (options_.Insecure) {
    curl_->EasySetopt(easy, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_->EasySetopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
  }
  curl_->EasySetopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_->EasySetopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_->EasySetopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_->EasySetopt(easy, CURLOPT_HEADERDATA, transfer.get());
  curl_->EasySetopt(easy, CURLOPT_DEBUGFUNCTION, OnDebug);
  curl_->EasySetopt(easy, CURLOPT_DEBUGDATA, transfer.get());
  curl_->EasySetopt(easy, CURLOPT_VERBOSE, 1L);
  // Lets Wait find the Transfer again from the easy handle in a libcurl message.
  curl_->EasySetopt(easy, CURLOPT_PRIVATE, transfer.get());
  // Adding the handle only queues the request; it moves when Wait calls MultiPerform.
  curl_->MultiAddHandle(Multi(multi_), easy);
  // Moving the unique_ptr leaves the Transfer at its address, so the pointers given to libcurl
  // above stay good.
  transfers_[request.Id] = std::move(transfer);
}

// Returns what has ended, possibly nothing once the timeout is over. Results already in ready_ are
// not made to wait: both polls are skipped.
std::vector<TransferResult> CurlTransport::Wait(double timeout_seconds) {
  if (curl_ == nullptr) return WaitWithoutCurl(timeout_seconds);
  if (ready_.empty() && !transfers_.empty()) {
    int running = 0;
    // A transfer just added has no socket to wait on until it has been driven once, so this comes
    // before the poll.
    curl_->MultiPerform(Multi(multi_), &running);
    curl_->MultiPoll(Multi(multi_), nullptr, 0, static_cast<int>(timeout_seconds * 1000), nullptr);
  } else if (ready_.empty() && timeout_seconds > 0) {
    // With nothing under way this is a plain wait: curl_multi_poll stays for the full time even
    // without a socket to watch.
    curl_->MultiPoll(Multi(multi_), nullptr, 0, static_cast<int>(timeout_seconds * 1000), nullptr);
  }
  int running = 0;
  // Handles what arrived during the poll, and is the only drive when ready_ already held results.
  curl_->MultiPerform(Multi(multi_), &running);
  int left = 0;
  while (CURLMsg* message = curl_->MultiInfoRead(Multi(multi_), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* transfer = nullptr;
    curl_->EasyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    if (transfer == nullptr) continue;
    long status = 0;
    curl_->EasyGetinfo(transfer->Easy, CURLINFO_RESPONSE_CODE, &status);
    long os_errno = 0;
    curl_->EasyGetinfo(transfer->Easy, CURLINFO_OS_ERRNO, &os_errno);
    // The message is no longer valid once its handle is removed, so its code is copied out before
    // Drop.
    CURLcode code = message->data.result;
    // A body cut at the limit is an answer read far enough.
    if (code == CURLE_WRITE_ERROR && transfer->BodyCut) code = CURLE_OK;
    const char* ip = nullptr;
    curl_->EasyGetinfo(transfer->Easy, CURLINFO_PRIMARY_IP, &ip);
    TransferResult result = transfer->Result;
    result.Loopback = IsLoopback(ip, transfer->Url);
    // A transfer that ended before a request went out, say on a failed lookup, still counts as 1.
    result.Sent = std::max(1, transfer->Sent);
    result.Error = ErrorOf(code, os_errno);
    result.Status = static_cast<int>(status);
    if (result.Error == TransferError::Other) result.Text = curl_->EasyStrerror(code);
    if (result.Error != TransferError::None) {
      result.Location.clear();
      result.RetryAfter.clear();
    }
    ready_.push_back(std::move(result));
    // Frees the Transfer and its easy handle, along with the string `ip` points to; the result is
    // a copy and does not depend on them.
    Drop(*transfer);
  }
  std::vector<TransferResult> ended;
  // The swap leaves ready_ empty, so each result is handed over once.
  ended.swap(ready_);
  return ended;
}

std::vector<TransferResult> CurlTransport::WaitWithoutCurl(double timeout_seconds) {
  // Nothing is under way: every request ended as it started.
  if (ready_.empty() && timeout_seconds > 0) {
    // Keeps a caller that waits in a loop from spinning.
    std::this_thread::sleep_for(std::chrono::duration<double>(timeout_seconds));
  }
  std::vector<TransferResult> ended;
  ended.swap(ready_);
  return ended;
}

// Removal from the multi handle comes before the cleanup, and the Transfer goes last, as libcurl
// may use its pointers until then. `transfer` is dangling after the call.
void CurlTransport::Drop(Transfer& transfer) {
  if (transfer.Easy != nullptr) {
    curl_->MultiRemoveHandle(Multi(multi_), transfer.Easy);
    curl_->EasyCleanup(transfer.Easy);
  }
  transfers_.erase(transfer.Id);
}

void CurlTransport::CancelAll() {
  while (!transfers_.empty()) Drop(*transfers_.begin()->second);
  // Results not yet fetched are forgotten too; a cancelled request is never reported.
  ready_.clear();
}

}  // namespace veltrane
