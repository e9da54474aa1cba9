#pragma once
#include <chrono>
#include <cstdio>

// Progress of a balance run on standard error: level slots done (a run's level of one bot, with
// its retries), plays per second and the time left at that pace. A terminal gets one line kept up
// to date; a log gets a line every few seconds.
class BalanceProgress {
 public:
  BalanceProgress(int totalSlots, std::FILE* out = stderr);
  // One more level slot done; `plays` the plays made so far in the whole run.
  void LevelDone(int plays);
  void Finish();

 private:
  void Print(bool last);
  using Clock = std::chrono::steady_clock;
  std::FILE* out_;
  bool terminal_;
  int total_, done_ = 0, plays_ = 0;
  Clock::time_point start_, lastPrint_;
};
