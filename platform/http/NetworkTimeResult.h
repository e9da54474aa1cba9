#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class NetworkTimeError {
  None,
  InvalidUrl,     // not an http:// or https:// address
  Network,        // no connection, connection closed, TLS failure...
  Timeout,        // no answer within the time-out
  HttpStatus,     // the server answered with a status outside 200-299
  MissingDate,    // the answer had no "Date" header
  MalformedDate,  // the "Date" header did not parse as a date
};

std::string_view ToString(NetworkTimeError error);

// The outcome of one time request: a UTC time, or the reason there is none.
struct NetworkTimeResult {
  std::optional<std::chrono::system_clock::time_point> time;  // UTC
  NetworkTimeError error = NetworkTimeError::None;
  int httpStatus = 0;   // 0 when no answer arrived
  std::string message;  // human-readable detail of the error

  bool Ok() const { return time.has_value(); }
};

}  // namespace platform
