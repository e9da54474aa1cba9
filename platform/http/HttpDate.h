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
// impossible date such as 31 Feb, or a year outside kFirstYear..kLastYear) gives no value. The
// result is UTC.
class HttpDate {
 public:
  // The years a server's clock may sensibly report. The system clock counts nanoseconds in 64 bits
  // and ends in April 2262, so a later year would overflow it; a year before 1970 is a broken clock.
  static constexpr int kFirstYear = 1970;
  static constexpr int kLastYear = 2200;

  static std::optional<std::chrono::system_clock::time_point> Parse(std::string_view text);
  // The preferred form, e.g. "Sun, 06 Nov 1994 08:49:37 GMT".
  static std::string Format(std::chrono::system_clock::time_point time);
};

}  // namespace platform
