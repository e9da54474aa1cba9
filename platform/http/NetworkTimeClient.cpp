/*
 * Gets the current time from the Date header of an HTTP response. Every fetch ends in
 * FetchFollowing, which splits and checks the address, sends one GET, and then either calls itself
 * for a redirect or turns the header into a time through HttpDate. Problems come back as a
 * NetworkTimeResult with an error code, a message and, once a response has arrived, its HTTP
 * status. FetchAsync runs the same path on a detached thread, or inline when synchronous_ is set,
 * and hands the result over through a mutex-guarded state shared with the returned request.
 */
#include "platform/http/NetworkTimeClient.h"

#include <httplib.h>

#include <exception>
#include <thread>

#include "platform/http/HttpDate.h"

namespace platform {

std::string_view ToString(NetworkTimeError error) {
  switch (error) {
    case NetworkTimeError::None:
      return "None";
    case NetworkTimeError::InvalidUrl:
      return "InvalidUrl";
    case NetworkTimeError::Network:
      return "Network";
    case NetworkTimeError::Timeout:
      return "Timeout";
    case NetworkTimeError::HttpStatus:
      return "HttpStatus";
    case NetworkTimeError::MissingDate:
      return "MissingDate";
    case NetworkTimeError::MalformedDate:
      return "MalformedDate";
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

// The host of "host", "host:port", "[::1]:port" (brackets removed).
std::string HostOf(const std::string& hostPort) {
  // "[::1]:80" gives "::1"; without a closing bracket the text is returned unchanged and so will
  // not match a loopback host.
  if (!hostPort.empty() && hostPort[0] == '[') {
    std::size_t close = hostPort.find(']');
    return close == std::string::npos ? hostPort : hostPort.substr(1, close - 1);
  }
  std::size_t colon = hostPort.find(':');
  if (colon != std::string::npos && hostPort.find(':', colon + 1) != std::string::npos) return hostPort;  // bare IPv6
  return hostPort.substr(0, colon);
}

// Splits "http://host:port/path?q" into "http://host:port" and "/path?q".
bool SplitUrl(const std::string& url, std::string& scheme, std::string& host, std::string& origin, std::string& path) {
  std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) return false;
  scheme = url.substr(0, schemeEnd);
  // Lower case here lets the later scheme comparisons, including those in FetchFollowing, be
  // exact.
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https") return false;
  std::size_t hostStart = schemeEnd + 3;
  std::size_t pathStart = url.find_first_of("/?#", hostStart);
  std::string hostPort =
      url.substr(hostStart, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
  // User info is refused because HostOf would cut "localhost:1@other" down to "localhost",
  // although the host named there is "other".
  if (hostPort.empty() || hostPort.find_first_of(" \t\r\n@") != std::string::npos) return false;
  origin = scheme + "://" + hostPort;
  host = HostOf(hostPort);
  path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
  if (path.empty() || path[0] != '/') path = "/" + path;
  // A fragment is meant for the client and is not part of an HTTP request.
  if (auto hash = path.find('#'); hash != std::string::npos) path.erase(hash);
  return true;
}

}  // namespace

NetworkTimeClient::NetworkTimeClient(std::string url, std::chrono::milliseconds timeout)
    : url_(std::move(url)), timeout_(timeout) {}

// Works on the text alone and resolves no names, so apart from "localhost" and two spellings of
// the IPv6 loopback only a full dotted 127 address passes.
bool NetworkTimeClient::IsLoopbackHost(const std::string& hostText) {
  std::string host = hostText;
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (host == "localhost" || host == "::1" || host == "0:0:0:0:0:0:0:1") return true;
  // 127.a.b.c with four decimal parts of at most three digits each, each 0..255.
  int parts = 0;
  std::size_t i = 0;
  int first = -1;
  while (i <= host.size()) {
    std::size_t end = host.find('.', i);
    if (end == std::string::npos) end = host.size();
    std::string part = host.substr(i, end - i);
    // Three digits at most keeps stoi from overflowing. An empty part fails too, so "127.0.0.1."
    // is refused.
    if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) return false;
    int v = std::stoi(part);
    if (v > 255) return false;
    if (parts == 0) first = v;
    ++parts;
    i = end + 1;
    if (end == host.size()) break;
  }
  // Short forms such as "127.1" have fewer than four parts and are refused.
  return parts == 4 && first == 127;
}

NetworkTimeResult NetworkTimeClient::Fetch() const { return Fetch(url_, timeout_, caFile_); }

NetworkTimeResult NetworkTimeClient::Fetch(const std::string& url, std::chrono::milliseconds timeout,
                                           const std::string& caFile) {
  return FetchFollowing(url, timeout, caFile, 0);
}

// Redirects are followed here rather than by the HTTP library, so that every hop passes the same
// address rules (verified https, or plain http to a loopback host) as the first one.
NetworkTimeResult NetworkTimeClient::FetchFollowing(const std::string& url, std::chrono::milliseconds timeout,
                                                    const std::string& caFile, int hops) {
  std::string scheme, host, origin, path;
  if (!SplitUrl(url, scheme, host, origin, path)) {
    return Failure(NetworkTimeError::InvalidUrl, "not an http(s) address: " + url);
  }
  // Time decides what a player may claim: a plain answer from an outside host could be forged on
  // the way, so outside hosts are reached over verified TLS only.
  if (scheme == "http" && !IsLoopbackHost(host)) {
    return Failure(NetworkTimeError::InvalidUrl, "plain http is only used for a loopback host: " + url);
  }
  // The adjusted value is used for this request, for the elapsed time test below and for any
  // further hop.
  timeout = EffectiveTimeout(timeout);
  try {
    httplib::Client client(origin);
    if (!client.is_valid()) return Failure(NetworkTimeError::InvalidUrl, "cannot use " + origin);
    if (scheme == "https") {
      client.enable_server_certificate_verification(true);
      // A given caFile replaces the system bundle rather than adding to it.
      client.set_ca_cert_path(caFile.empty() ? kSystemCaFile : caFile.c_str());
    }
    // The limit applies separately to connecting, reading and writing, and again on each hop, so
    // it is not a total for the whole fetch.
    client.set_connection_timeout(timeout);
    client.set_read_timeout(timeout);
    client.set_write_timeout(timeout);
    // With the library's own following off, a redirect arrives below as an ordinary response.
    client.set_follow_location(false);
    client.set_keep_alive(false);

    // The steady clock is not moved by changes to the system time, so the elapsed time stays
    // meaningful.
    auto started = std::chrono::steady_clock::now();
    auto response = client.Get(path.c_str());
    auto elapsed = std::chrono::steady_clock::now() - started;
    if (!response) {
      httplib::Error error = response.error();
      // The library can report a timeout as a plain read, write or connection error, so the time
      // spent decides: with a timeout of 1000 ms, such an error after 900 ms or more counts as
      // Timeout, an earlier one as Network.
      bool timedOut =
          error == httplib::Error::ConnectionTimeout ||
          ((error == httplib::Error::Read || error == httplib::Error::Connection || error == httplib::Error::Write) &&
           elapsed >= timeout * 9 / 10);
      return Failure(timedOut ? NetworkTimeError::Timeout : NetworkTimeError::Network, httplib::to_string(error));
    }
    int status = response->status;
    const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    // A redirect status without a Location header falls through to the status check and becomes an
    // HttpStatus failure.
    if (redirect && response->has_header("Location")) {
      // The first request is hop 0, so kMaxRedirects redirects are followed and the next one
      // fails.
      if (hops >= kMaxRedirects) return Failure(NetworkTimeError::HttpStatus, "too many redirects", status);
      std::string location = response->get_header_value("Location");
      // A Location without a scheme stays on the current origin: "/now" becomes the origin
      // followed by "/now".
      if (location.find("://") == std::string::npos) {
        if (location.empty() || location[0] != '/') location = "/" + location;
        location = origin + location;
      }
      return FetchFollowing(location, timeout, caFile, hops + 1);
    }
    // Only a 2xx response may supply the time, even though error responses often carry a Date
    // header too.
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
    // Failures must leave as results: an exception escaping the detached thread of FetchAsync
    // would terminate the program.
    return Failure(NetworkTimeError::Network, e.what());
  } catch (...) {
    return Failure(NetworkTimeError::Network, "unknown failure");
  }
}

NetworkTimeRequest NetworkTimeClient::FetchAsync() const {
  auto state = std::make_shared<NetworkTimeRequest::State>();
  try {
    // The lambda copies the settings and shares the state instead of capturing this, so the client
    // and the request may both be destroyed while the thread still runs.
    auto run = [state, url = url_, timeout = timeout_, ca = caFile_] {
      // The fetch runs before the lock is taken, so nobody reading the state is blocked for the
      // length of the network call.
      NetworkTimeResult result = Fetch(url, timeout, ca);
      {
        std::lock_guard lock(state->mutex);
        state->result = std::move(result);
      }
      // Notifying after the lock is released lets a woken waiter take the mutex at once.
      state->done.notify_all();
    };
    if (synchronous_) {
      // Runs on the caller's thread, so the result is stored before the request is returned.
      run();
    } else {
      std::thread(run).detach();
    }
  } catch (const std::exception& e) {
    // No thread could be started: the request is done, with the failure as its result.
    std::lock_guard lock(state->mutex);
    // No notification is needed, as the caller does not hold the request yet.
    state->result = Failure(NetworkTimeError::Network, std::string("cannot start request: ") + e.what());
  }
  return NetworkTimeRequest(state);
}

}  // namespace platform
