#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The daily gift's rules, free of scene objects: the reward tables, the tier of a level, the draw,
// the wait and the stored times. DailyRewardManager gathers the inputs and hands them over.
class DailyRewardRules {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // Outcomes of the draw, by the index of their percentage and their coin amount.
  static constexpr int kCoins = 0, kLegendSpoiler = 1, kLegendWheels = 2;

  // What the remote "daily_reward_probability_money_amount" gives for one level.
  struct Tables {
    std::vector<float> possibilites;  // group 0: p0 coins, p1 legend spoiler, p2 legend wheels
    std::vector<int> rewards;         // group t: the coins of each outcome for this level's tier
    int tier = 0;                     // t (0 when the text has no tier group)
    std::vector<std::string> warnings;
  };
  // `levelCounter` is the stored "LevelCounter" (zero-based). A short group is completed with the
  // last number it has (0 when it has none), unreadable numbers count 0; each such repair adds a
  // warning, so a bad remote text still pays something sensible and never crashes.
  static Tables ParseTables(const std::string& text, int levelCounter);
  // t = ceil(L / 10) for the one-based level L, clamped to 1 .. groups - 1.
  static int Tier(int levelCounter, int groups);
  // r in 1..100: 2 when p2 >= r, else 1 when p2 + p1 >= r, else 0.
  static int Outcome(int r, const std::vector<float>& possibilites);

  // Seconds between two boxes: 24 h / frequency; a frequency of 0 or below counts as 1.
  static long long WaitSeconds(int frequency);
  // "HH:MM:SS" of the whole hours, minutes and seconds of a wait (a full day reads "24:00:00", not
  // "00:00:00"); negative shows zeros.
  static std::string Countdown(long long seconds);

  // Stored times are ISO 8601 in UTC, "2024-05-01T12:00:00Z".
  static std::string FormatTime(TimePoint t);
  // Reads the stored form, and the older device-culture form ("5/1/2024 3:04:05 PM",
  // "01.05.2024 15:04:05", "2024/05/01 15:04:05"; local time of this device). No value when the
  // text is neither.
  static std::optional<TimePoint> ParseTime(const std::string& text);
  // A box is open when none was ever opened, or when the next one's time has come.
  static bool IsAvailable(bool hasLast, std::optional<TimePoint> next, TimePoint now);
};
