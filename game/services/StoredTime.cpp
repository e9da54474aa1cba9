/*
 * Converts between moments and stored text, at whole-second precision. Format and Parse are the
 * round trip for the current form, while ParseCultureText and ParseBinary each read one older
 * form; no parser falls back to another, so the caller picks the one to try. Text that does not
 * fit gives no value. Calendar and range checks sit in UtcFrom, and LocalFrom applies them before
 * it brings in the device's time zone.
 */
#include "game/services/StoredTime.h"

#include <cstdio>
#include <ctime>
#include <sstream>
#include <vector>

namespace {

using namespace std::chrono;

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, sep)) out.push_back(part);
  // getline yields nothing after a final separator, so the empty last part is added here: "1:2:"
  // gives three parts, not two. Empty text gives no parts at all.
  if (!text.empty() && text.back() == sep) out.emplace_back();
  return out;
}

std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Signs, spaces and decimal points are refused, and out is written only on success. Callers ask
// for at most four digits, so stoi cannot overflow.
bool Digits(const std::string& s, size_t lo, size_t hi, int& out) {
  if (s.size() < lo || s.size() > hi || s.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::stoi(s);
  return true;
}

std::optional<sys_seconds> UtcFrom(int y, int mo, int d, int h, int mi, int s) {
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // ymd.ok() refuses dates that do not exist, such as 30 February. A leap second written as 60 is
  // refused too.
  if (!ymd.ok() || y < 1970 || y > 2200 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
  return sys_days{ymd} + hours{h} + minutes{mi} + seconds{s};
}

std::optional<sys_seconds> LocalFrom(int y, int mo, int d, int h, int mi, int s) {
  // mktime would not refuse a bad date but roll it over, turning 31 April into 1 May, so the check
  // has to come first.
  if (!UtcFrom(y, mo, d, h, mi, s)) return std::nullopt;  // range and calendar checks
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // Minus one lets mktime work out whether daylight saving applies on that date; a fixed value
  // would put part of the year an hour off.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return sys_seconds{seconds{t}};
}

// The older, culture-dependent text: a date of three numbers (year first when it has four digits;
// day first after dots or when the first number cannot be a month; month first otherwise), a time
// of hours, minutes and optional seconds, and an optional AM/PM.
std::optional<sys_seconds> CultureText(const std::string& raw) {
  std::string text = Trim(raw);
  const size_t space = text.find(' ');
  if (space == std::string::npos) return std::nullopt;
  const std::string date = text.substr(0, space);
  std::string rest = Trim(text.substr(space + 1));
  char sep = 0;
  for (char c : {'/', '.', '-'})
    if (date.find(c) != std::string::npos) sep = c;
  if (!sep) return std::nullopt;
  std::vector<std::string> dp = Split(date, sep);
  if (dp.size() == 4 && dp.back().empty()) dp.pop_back();  // "01.05.2024." in some cultures
  if (dp.size() != 3) return std::nullopt;
  int a, b, c;
  if (!Digits(dp[0], 1, 4, a) || !Digits(dp[1], 1, 2, b) || !Digits(dp[2], 1, 4, c)) return std::nullopt;
  int y, mo, d;
  if (dp[0].size() == 4) {
    y = a, mo = b, d = c;
  } else if (dp[2].size() == 4) {
    y = c;
    // 5/1/2024 is read as 1 May and 5.1.2024 as 5 January; 13/1/2024 becomes 13 January because no
    // month is 13.
    if (sep == '.' || a > 12) d = a, mo = b;
    else mo = a, d = b;
  } else {
    // Without a four-digit part the year cannot be told from the day, so 5/1/24 gives no value.
    return std::nullopt;
  }
  std::string ampm;
  if (const size_t sp = rest.find(' '); sp != std::string::npos) {
    ampm = Trim(rest.substr(sp + 1));
    rest = rest.substr(0, sp);
    for (char& ch : ampm) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (ampm != "AM" && ampm != "PM") return std::nullopt;
  }
  std::vector<std::string> tp = Split(rest, ':');
  if (tp.size() < 2 || tp.size() > 3) return std::nullopt;
  int h, mi, s = 0;
  if (!Digits(tp[0], 1, 2, h) || !Digits(tp[1], 2, 2, mi) || (tp.size() == 3 && !Digits(tp[2], 2, 2, s)))
    return std::nullopt;
  if (!ampm.empty()) {
    if (h < 1 || h > 12) return std::nullopt;
    // The remainder turns 12 into 0 before the afternoon is added: 12 AM gives 0, 12 PM gives 12
    // and 3 PM gives 15.
    h = h % 12 + (ampm == "PM" ? 12 : 0);
  }
  return LocalFrom(y, mo, d, h, mi, s);
}

}  // namespace

std::string StoredTime::Format(TimePoint t) {
  // Fractions are dropped towards the past, so reading the text back gives the same moment or one
  // less than a second earlier.
  const sys_seconds s = floor<seconds>(t);
  const sys_days day = floor<days>(s);
  const year_month_day ymd{day};
  const hh_mm_ss hms{s - day};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()));
  return buf;
}

std::optional<StoredTime::TimePoint> StoredTime::Parse(const std::string& raw) {
  const std::string text = Trim(raw);
  // The length is tested first, which keeps the fixed positions and the substr calls below inside
  // the text.
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
      text[19] != 'Z')
    return std::nullopt;
  int y, mo, d, h, mi, s;
  if (!Digits(text.substr(0, 4), 4, 4, y) || !Digits(text.substr(5, 2), 2, 2, mo) ||
      !Digits(text.substr(8, 2), 2, 2, d) || !Digits(text.substr(11, 2), 2, 2, h) ||
      !Digits(text.substr(14, 2), 2, 2, mi) || !Digits(text.substr(17, 2), 2, 2, s))
    return std::nullopt;
  if (auto t = UtcFrom(y, mo, d, h, mi, s)) return time_point_cast<system_clock::duration>(*t);
  return std::nullopt;
}

std::optional<StoredTime::TimePoint> StoredTime::ParseCultureText(const std::string& text) {
  if (auto t = CultureText(text)) return time_point_cast<system_clock::duration>(*t);
  return std::nullopt;
}

std::optional<StoredTime::TimePoint> StoredTime::ParseBinary(const std::string& raw) {
  const std::string text = Trim(raw);
  // A minus sign is allowed because kinds 2 and 3 set the top bit, which makes the signed number
  // negative. Twenty characters hold a sign and 19 digits.
  if (text.empty() || text.size() > 20 || text.find_first_not_of("-0123456789") != std::string::npos)
    return std::nullopt;
  long long v = 0;
  try {
    size_t used = 0;
    v = std::stoll(text, &used);
    // A minus in the middle passes the character test but stops stoll early: "12-3" uses 2 of 4
    // characters and is refused.
    if (used != text.size()) return std::nullopt;
  } catch (...) {
    return std::nullopt;
  }
  // Top two bits: the kind (0 unspecified, 1 UTC, 2 local, stored as UTC ticks); the rest: ticks of
  // 100 ns since 0001-01-01.
  const unsigned long long bits = static_cast<unsigned long long>(v);
  const int kind = static_cast<int>(bits >> 62);
  const long long ticks = static_cast<long long>(bits & 0x3FFFFFFFFFFFFFFFULL);
  constexpr long long kUnixEpochTicks = 621355968000000000LL;
  // One second is 10,000,000 ticks, so 621355968010000000 gives 1, one second into 1970.
  const long long unixSeconds = (ticks - kUnixEpochTicks) / 10000000LL;
  const sys_seconds utc{seconds{unixSeconds}};
  const year_month_day ymd{floor<days>(utc)};
  if (!ymd.ok() || ymd.year() < year{1970} || ymd.year() > year{2200}) return std::nullopt;
  if (kind == 0) {
    // A wall-clock time of this device.
    const sys_days day = floor<days>(utc);
    // The ticks already count local time, so they are split into fields as if they were UTC and
    // LocalFrom then finds the real moment.
    const hh_mm_ss hms{utc - day};
    if (auto t = LocalFrom(static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                           static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(hms.hours().count()),
                           static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count())))
      return time_point_cast<system_clock::duration>(*t);
    return std::nullopt;
  }
  return time_point_cast<system_clock::duration>(utc);
}
