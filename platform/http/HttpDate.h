#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The HTTP "Date" header value. Parse accepts the three forms HTTP allows,
//   "Sun, 06 Nov 1994 08:49:37 GMT"   (the preferred one)
//   "Sunday, 06-Nov-94 08:49:37 GMT"
//   "Sun Nov  6 08:49:37 1994"
// with the zone "GMT", "UTC", "UT", "Z" or a numeric offset "+0200". Anything else (including an
// impossible date such as 31 Feb) gives no value. The result is UTC.
class HttpDate {
 public:
  static std::optional<std::chrono::system_clock::time_point> Parse(std::string_view text);
  // The preferred form, e.g. "Sun, 06 Nov 1994 08:49:37 GMT".
  static std::string Format(std::chrono::system_clock::time_point time);
};

}  // namespace platform
