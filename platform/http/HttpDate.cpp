/*
 * Converts between HTTP date text and system clock times. Parse cuts the text into words, picks
 * one of three layouts by the comma and the word count, and reads each field with a small helper
 * that returns no value on bad input. Build then checks the calendar date and applies the zone
 * offset, so every layout ends in the same validation. Format goes the other way using the same
 * name tables. The helpers pass string views into the caller's text, which must outlive them.
 */
#include "platform/http/HttpDate.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <vector>

namespace platform {

namespace {

using namespace std::chrono;

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Sunday comes first to match weekday::c_encoding, which Format uses as the index; kLongDays keeps
// the same order and length because IsDayName walks both with one loop.
constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> kLongDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The cast matters because tolower is undefined for negative char values other than EOF.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // The <= keeps an empty part after a trailing separator: "08:49:" gives three parts, the last
  // empty, which Digits then refuses.
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Runs of whitespace count as one gap, so the padded day in "Nov  6" still gives two words.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// Accepts digits only, so signs and spaces fail. The length limit also keeps the value within int;
// callers here ask for at most four digits.
std::optional<int> Digits(std::string_view text, std::size_t minLength, std::size_t maxLength) {
  if (text.size() < minLength || text.size() > maxLength) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<int> Month(std::string_view text) {
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (EqualNoCase(text, kMonths[i])) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

bool IsDayName(std::string_view text, bool longForm) {
  for (std::size_t i = 0; i < kDays.size(); ++i) {
    if (EqualNoCase(text, longForm ? kLongDays[i] : kDays[i])) return true;
  }
  return false;
}

struct Clock {
  int hour = 0, minute = 0, second = 0;
};

std::optional<Clock> TimeOfDay(std::string_view text) {
  auto parts = Split(text, ':');
  if (parts.size() != 3) return std::nullopt;
  auto h = Digits(parts[0], 1, 2), m = Digits(parts[1], 2, 2), s = Digits(parts[2], 2, 2);
  // Second 60 is allowed for a leap second; Build adds it as a duration, so 23:59:60 becomes
  // 00:00:00 of the next day.
  if (!h || !m || !s || *h > 23 || *m > 59 || *s > 60) return std::nullopt;
  return Clock{*h, *m, *s};
}

// Offset east of UTC in seconds.
std::optional<int> Zone(std::string_view text) {
  if (EqualNoCase(text, "GMT") || EqualNoCase(text, "UTC") || EqualNoCase(text, "UT") || EqualNoCase(text, "Z")) {
    return 0;
  }
  if (text.size() == 5 && (text[0] == '+' || text[0] == '-')) {
    auto hh = Digits(text.substr(1, 2), 2, 2), mm = Digits(text.substr(3, 2), 2, 2);
    if (!hh || !mm || *hh > 23 || *mm > 59) return std::nullopt;
    // For "+0230" this is (2 * 60 + 30) * 60 = 9000 seconds.
    int offset = (*hh * 60 + *mm) * 60;
    return text[0] == '-' ? -offset : offset;
  }
  return std::nullopt;
}

std::optional<system_clock::time_point> Build(int y, int mo, int d, Clock c, int zoneOffset) {
  // The year is checked as written, before the offset is applied, and ahead of the conversion to
  // the finer system clock unit that could overflow.
  if (y < HttpDate::kFirstYear || y > HttpDate::kLastYear) return std::nullopt;
  year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // Digits only limits the length, so day 0 or 31 Feb is caught here.
  if (!date.ok()) return std::nullopt;
  // The offset is subtracted because zones east of UTC are ahead of it: 08:49:37 +0200 becomes
  // 06:49:37 UTC.
  sys_seconds t = sys_days{date} + hours{c.hour} + minutes{c.minute} + seconds{c.second} - seconds{zoneOffset};
  return time_point_cast<system_clock::duration>(t);
}

}  // namespace

std::optional<system_clock::time_point> HttpDate::Parse(std::string_view text) {
  auto words = Words(text);
  if (words.empty()) return std::nullopt;

  // "Sun, 06 Nov 1994 08:49:37 GMT" and "Sunday, 06-Nov-94 08:49:37 GMT"
  if (words[0].size() > 1 && words[0].back() == ',') {
    std::string_view dayName = words[0].substr(0, words[0].size() - 1);
    // The day name must be a real one but is not compared with the date, so "Mon, 06 Nov 1994"
    // reads the same as "Sun, 06 Nov 1994".
    if (words.size() == 6 && IsDayName(dayName, false)) {
      auto d = Digits(words[1], 1, 2);
      auto mo = Month(words[2]);
      auto y = Digits(words[3], 4, 4);
      auto c = TimeOfDay(words[4]);
      auto z = Zone(words[5]);
      if (!d || !mo || !y || !c || !z) return std::nullopt;
      return Build(*y, *mo, *d, *c, *z);
    }
    if (words.size() == 4 && IsDayName(dayName, true)) {
      auto parts = Split(words[1], '-');
      if (parts.size() != 3) return std::nullopt;
      auto d = Digits(parts[0], 1, 2);
      auto mo = Month(parts[1]);
      auto yy = Digits(parts[2], 2, 2);
      auto c = TimeOfDay(words[2]);
      auto z = Zone(words[3]);
      if (!d || !mo || !yy || !c || !z) return std::nullopt;
      // Two-digit years pivot at 70: 69 becomes 2069, 70 becomes 1970 and 94 becomes 1994.
      int y = *yy < 70 ? 2000 + *yy : 1900 + *yy;
      return Build(y, *mo, *d, *c, *z);
    }
    // A first word with a comma cannot start the third layout, so parsing ends here.
    return std::nullopt;
  }

  // "Sun Nov  6 08:49:37 1994"
  if (words.size() == 5 && IsDayName(words[0], false)) {
    auto mo = Month(words[1]);
    auto d = Digits(words[2], 1, 2);
    auto c = TimeOfDay(words[3]);
    auto y = Digits(words[4], 4, 4);
    if (!d || !mo || !y || !c) return std::nullopt;
    // This layout carries no zone and is taken as UTC.
    return Build(*y, *mo, *d, *c, 0);
  }
  return std::nullopt;
}

std::string HttpDate::Format(system_clock::time_point time) {
  // floor rounds down even before 1970, so the time of day stays non-negative: one second before
  // the epoch gives 23:59:59 of the previous day.
  auto secs = floor<seconds>(time);
  auto days = floor<std::chrono::days>(secs);
  year_month_day date{days};
  hh_mm_ss<seconds> clock{secs - days};
  weekday wd{days};
  char buffer[40];
  // The name tables keep the output English whatever the locale. They hold string views, which %s
  // cannot take directly, hence the temporary strings. A four-digit year gives 29 characters, well
  // within the buffer.
  std::snprintf(buffer, sizeof buffer, "%s, %02u %s %04d %02d:%02d:%02d GMT",
                std::string(kDays[wd.c_encoding()]).c_str(), static_cast<unsigned>(date.day()),
                std::string(kMonths[static_cast<unsigned>(date.month()) - 1]).c_str(), static_cast<int>(date.year()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return buffer;
}

}  // namespace platform
