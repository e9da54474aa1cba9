#pragma once
#include <optional>
#include <string>
#include <vector>

// A thumb on the screen during a match. Each frame the runner tells it what a player would see,
// and it answers whether the screen is held.
//   careful: holds, lets go when the warning shows, holds again below half the resistance; on
//            the post-finish meter it taps about six times a second
//   greedy:  holds the whole time (no taps on the meter: the low verdict)
//   idle:    never touches the screen after the start
//   rhythm:  holds 1.5 s, lets go 1 s, over and over, the meter included
class BalanceBot {
 public:
  enum class Kind { Careful, Greedy, Idle, Rhythm };

  // What the thumb goes by, this frame.
  struct View {
    int frame = 0;           // frames since the start of the play
    float pullSeconds = -1;  // real time since "PULL!" (negative before)
    bool warningShown = false;
    float chainForce = 0.f, chainResistance = 0.f;
    bool meterShown = false;  // the post-finish tap meter
  };

  explicit BalanceBot(Kind kind) : kind_(kind) {}
  static std::optional<Kind> Parse(const std::string& name);
  static const std::vector<Kind>& All();
  static const char* Name(Kind kind);

  Kind kind() const { return kind_; }
  const char* name() const { return Name(kind_); }
  // A new play: the thumb starts on the screen (but the idle one).
  void Reset();
  bool Hold(const View& v);

  static constexpr float kRhythmHold = 1.5f, kRhythmRelease = 1.f;

 private:
  Kind kind_;
  bool hold_ = true;
};
