#pragma once
#include <chrono>
#include <optional>
#include <string>

// Moments kept in the preference store as text. They are written as ISO 8601 in UTC,
// "2024-05-01T12:00:00Z", whatever the device's language; the older forms earlier versions wrote
// are still read.
class StoredTime {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static std::string Format(TimePoint t);
  // Exactly the written form; no value otherwise (also for a year outside 1970..2200).
  static std::optional<TimePoint> Parse(const std::string& text);
  // The device-culture date and time text of earlier versions, in this device's local time:
  // "5/1/2024 3:04:05 PM", "01.05.2024 15:04:05", "01/05/2024 15:04", "2024/05/01 15:04:05".
  // A four-digit first number is the year; after dots, or when the first number cannot be a
  // month, the day comes first; otherwise the month does.
  static std::optional<TimePoint> ParseCultureText(const std::string& text);
  // The platform's 64-bit serialised date written in decimal (kind in the top two bits, 100 ns
  // ticks since the year 1 below them).
  static std::optional<TimePoint> ParseBinary(const std::string& text);
};
