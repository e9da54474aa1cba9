#include "platform/http/NetworkTimeClient.h"

#include <httplib.h>

#include <exception>
#include <thread>

#include "platform/http/HttpDate.h"

namespace platform {

std::string_view ToString(NetworkTimeError error) {
  switch (error) {
    case NetworkTimeError::None: return "None";
    case NetworkTimeError::InvalidUrl: return "InvalidUrl";
    case NetworkTimeError::Network: return "Network";
    case NetworkTimeError::Timeout: return "Timeout";
    case NetworkTimeError::HttpStatus: return "HttpStatus";
    case NetworkTimeError::MissingDate: return "MissingDate";
    case NetworkTimeError::MalformedDate: return "MalformedDate";
  }
  return "Network";
}

namespace {

NetworkTimeResult Failure(NetworkTimeError error, std::string message, int status = 0) {
  NetworkTimeResult result;
  result.error = error;
  result.message = std::move(message);
  result.httpStatus = status;
  return result;
}

// Splits "http://host:port/path?q" into "http://host:port" and "/path?q".
bool SplitUrl(const std::string& url, std::string& origin, std::string& path) {
  std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) return false;
  std::string scheme = url.substr(0, schemeEnd);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https") return false;
  std::size_t hostStart = schemeEnd + 3;
  std::size_t pathStart = url.find_first_of("/?#", hostStart);
  std::string hostPort = url.substr(hostStart, pathStart == std::string::npos ? std::string::npos
                                                                             : pathStart - hostStart);
  if (hostPort.empty() || hostPort.find_first_of(" \t\r\n@") != std::string::npos) return false;
  origin = scheme + "://" + hostPort;
  path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
  if (path.empty() || path[0] != '/') path = "/" + path;
  if (auto hash = path.find('#'); hash != std::string::npos) path.erase(hash);
  return true;
}

}  // namespace

NetworkTimeClient::NetworkTimeClient(std::string url, std::chrono::milliseconds timeout)
    : url_(std::move(url)), timeout_(timeout) {}

NetworkTimeResult NetworkTimeClient::Fetch() const { return Fetch(url_, timeout_); }

NetworkTimeResult NetworkTimeClient::Fetch(const std::string& url, std::chrono::milliseconds timeout) {
  std::string origin, path;
  if (!SplitUrl(url, origin, path)) {
    return Failure(NetworkTimeError::InvalidUrl, "not an http(s) address: " + url);
  }
  if (timeout <= std::chrono::milliseconds::zero()) timeout = kDefaultTimeout;
  try {
    httplib::Client client(origin);
    if (!client.is_valid()) return Failure(NetworkTimeError::InvalidUrl, "cannot use " + origin);
    client.set_connection_timeout(timeout);
    client.set_read_timeout(timeout);
    client.set_write_timeout(timeout);
    client.set_follow_location(true);
    client.set_keep_alive(false);

    auto started = std::chrono::steady_clock::now();
    auto response = client.Get(path.c_str());
    auto elapsed = std::chrono::steady_clock::now() - started;
    if (!response) {
      httplib::Error error = response.error();
      bool timedOut = error == httplib::Error::ConnectionTimeout ||
                      ((error == httplib::Error::Read || error == httplib::Error::Connection ||
                        error == httplib::Error::Write) &&
                       elapsed >= timeout * 9 / 10);
      return Failure(timedOut ? NetworkTimeError::Timeout : NetworkTimeError::Network,
                     httplib::to_string(error));
    }
    int status = response->status;
    if (status < 200 || status > 299) {
      return Failure(NetworkTimeError::HttpStatus, "HTTP status " + std::to_string(status), status);
    }
    if (!response->has_header("Date")) {
      return Failure(NetworkTimeError::MissingDate, "no Date header", status);
    }
    std::string date = response->get_header_value("Date");
    auto parsed = HttpDate::Parse(date);
    if (!parsed) {
      return Failure(NetworkTimeError::MalformedDate, "unreadable Date header: " + date, status);
    }
    NetworkTimeResult result;
    result.time = *parsed;
    result.httpStatus = status;
    return result;
  } catch (const std::exception& e) {
    return Failure(NetworkTimeError::Network, e.what());
  } catch (...) {
    return Failure(NetworkTimeError::Network, "unknown failure");
  }
}

NetworkTimeRequest NetworkTimeClient::FetchAsync() const {
  auto state = std::make_shared<NetworkTimeRequest::State>();
  try {
    std::thread([state, url = url_, timeout = timeout_] {
      NetworkTimeResult result = Fetch(url, timeout);
      {
        std::lock_guard lock(state->mutex);
        state->result = std::move(result);
      }
      state->done.notify_all();
    }).detach();
  } catch (const std::exception& e) {
    // No thread could be started: the request is done, with the failure as its result.
    std::lock_guard lock(state->mutex);
    state->result = Failure(NetworkTimeError::Network, std::string("cannot start request: ") + e.what());
  }
  return NetworkTimeRequest(state);
}

}  // namespace platform
