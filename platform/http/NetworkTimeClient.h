#pragma once
#include <chrono>
#include <string>

#include "platform/http/NetworkTimeRequest.h"
#include "platform/http/NetworkTimeResult.h"

namespace platform {

// Asks a web endpoint for the current time: an HTTP GET whose answer's "Date" header is the
// time (the body is not read). Failures come back as data, never as exceptions. Redirects are
// followed (at most three, each checked like the first address). The time-out bounds the connection and each read and
// write.
//
// The address must be https://, and the peer's certificate chain is verified against the CA file
// (Debian's store unless set) together with its host name. Plain http:// is accepted only for a
// loopback host (127.0.0.0/8, ::1, "localhost"), where the tests and the local tools serve time;
// any other plain address fails as InvalidUrl without a connection.
class NetworkTimeClient {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeout{5000};
  static constexpr const char* kSystemCaFile = "/etc/ssl/certs/ca-certificates.crt";

  // The TLS and transport rules of one request, as the client applies them.
  struct Policy {
    bool verifyPeer = true;  // certificate chain and host name; never switched off
    std::string caFile;      // the trusted certificates (PEM)
    std::chrono::milliseconds connectTimeout{}, readTimeout{};
  };

  explicit NetworkTimeClient(std::string url, std::chrono::milliseconds timeout = kDefaultTimeout);

  const std::string& Url() const { return url_; }
  std::chrono::milliseconds Timeout() const { return timeout_; }
  void SetUrl(std::string url) { url_ = std::move(url); }
  void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
  const std::string& CaFile() const { return caFile_; }
  // The certificates to trust (PEM); empty restores Debian's store.
  void SetCaFile(std::string file) { caFile_ = file.empty() ? kSystemCaFile : std::move(file); }
  // When set, FetchAsync finishes the request before it returns (headless runs, so a script sees
  // the answer on a fixed frame whatever the machine's speed).
  void SetSynchronous(bool on) { synchronous_ = on; }
  bool Synchronous() const { return synchronous_; }
  Policy CurrentPolicy() const { return {true, caFile_, EffectiveTimeout(timeout_), EffectiveTimeout(timeout_)}; }

  // True for 127.0.0.0/8, ::1 (bracketed or not) and "localhost".
  static bool IsLoopbackHost(const std::string& host);

  // Blocks until the answer or the time-out.
  NetworkTimeResult Fetch() const;
  // Starts the request on a thread of its own and returns at once.
  NetworkTimeRequest FetchAsync() const;

  static NetworkTimeResult Fetch(const std::string& url, std::chrono::milliseconds timeout,
                                 const std::string& caFile = kSystemCaFile);

 private:
  static constexpr int kMaxRedirects = 3;
  static NetworkTimeResult FetchFollowing(const std::string& url, std::chrono::milliseconds timeout,
                                          const std::string& caFile, int hops);
  static std::chrono::milliseconds EffectiveTimeout(std::chrono::milliseconds t) {
    return t <= std::chrono::milliseconds::zero() ? kDefaultTimeout : t;
  }

  std::string url_;
  std::chrono::milliseconds timeout_;
  std::string caFile_ = kSystemCaFile;
  bool synchronous_ = false;
};

}  // namespace platform
