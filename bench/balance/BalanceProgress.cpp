/*
 * Keeps a count of finished slots and prints pace and time left, rarely enough for a log to stay
 * short.
 */
#include "bench/balance/BalanceProgress.h"

#include <unistd.h>

BalanceProgress::BalanceProgress(int totalSlots, std::FILE* out)
    : out_(out),
      terminal_(::isatty(::fileno(out)) != 0),
      total_(totalSlots),
      start_(Clock::now()),
      lastPrint_(start_) {}

void BalanceProgress::LevelDone(int plays) {
  ++done_;
  plays_ = plays;
  const auto now = Clock::now();
  // The last slot prints nothing here, because Finish() writes the closing line.
  if (done_ < total_ && (terminal_ || now - lastPrint_ >= std::chrono::seconds(5))) {
    lastPrint_ = now;
    Print(false);
  }
}

void BalanceProgress::Finish() { Print(true); }

void BalanceProgress::Print(bool last) {
  const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
  const double rate = seconds > 0 ? plays_ / seconds : 0.0;
  // The average time per slot is applied to the rest: 30 s for 3 of 12 slots leaves 90 s.
  const double left = done_ > 0 ? seconds / done_ * (total_ - done_) : 0.0;
  std::fprintf(out_, "%slevels %d/%d, %d plays, %.2f plays/s, %s %.0f s%s", terminal_ ? "\r" : "", done_, total_,
               plays_, rate, last ? "took" : "left", last ? seconds : left, terminal_ && !last ? "   " : "\n");
  std::fflush(out_);
}
