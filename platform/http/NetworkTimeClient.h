#pragma once
#include <chrono>
#include <string>

#include "platform/http/NetworkTimeRequest.h"
#include "platform/http/NetworkTimeResult.h"

namespace platform {

// Asks a web endpoint for the current time: an HTTP GET whose answer's "Date" header is the
// time (the body is not read). Failures come back as data, never as exceptions. Redirects are
// followed. The time-out bounds the connection and each read and write.
class NetworkTimeClient {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeout{5000};

  explicit NetworkTimeClient(std::string url, std::chrono::milliseconds timeout = kDefaultTimeout);

  const std::string& Url() const { return url_; }
  std::chrono::milliseconds Timeout() const { return timeout_; }
  void SetUrl(std::string url) { url_ = std::move(url); }
  void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

  // Blocks until the answer or the time-out.
  NetworkTimeResult Fetch() const;
  // Starts the request on a thread of its own and returns at once.
  NetworkTimeRequest FetchAsync() const;

  static NetworkTimeResult Fetch(const std::string& url, std::chrono::milliseconds timeout);

 private:
  std::string url_;
  std::chrono::milliseconds timeout_;
};

}  // namespace platform
