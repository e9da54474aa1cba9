/*
 * Defines the coroutine type and the awaitables through which a routine tells the scheduler when
 * to continue. Suspending writes a RoutineWait into the routine's promise, and the scheduler reads
 * it to decide on the next resume. A Routine owns its coroutine frame until Release hands the
 * frame over. Awaiting another Routine passes that frame to the parent's wait as a child.
 */
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, NextFrame, Seconds, Realtime, FixedUpdate, Until, Child };
  Kind kind = Kind::None;
  // An absolute time in seconds, on the clock that the kind selects, not a duration.
  double until = 0;
  // Frame in which the wait began; the wait ends in a later one.
  int64_t frame = 0;
  int64_t fixedStep = 0;
  std::function<bool()> predicate;
  std::coroutine_handle<> child;
};

// A routine: a C++20 coroutine owned by a component (see Component::StartCoroutine).
// Inside one, `co_await WaitForSeconds(1)`, `co_await NextFrame()`, `co_await OtherRoutine()`, ...
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    // The body does not run on creation, so the frame can be stored before its first step.
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Staying suspended at the end keeps the frame valid, so its holder can check done() and
    // destroy it.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // An exception that escapes a routine ends the program.
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      // The frame held so far must go first, or it would leak when overwritten.
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  // After this the caller must destroy the frame, and this object is empty.
  Handle Release() { return std::exchange(h_, {}); }
  explicit operator bool() const { return static_cast<bool>(h_); }

  // Awaiting a routine runs it to completion as a child of the awaiting one.
  bool await_ready() const noexcept { return !h_; }
  void await_suspend(Handle parent) {
    parent.promise().wait = {};
    parent.promise().wait.kind = RoutineWait::Kind::Child;
    // Moves ownership to the parent's wait, so the destructor of the awaited temporary does not
    // destroy the child.
    parent.promise().wait.child = Release();
  }
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

// Awaitables. Each records its wait in the suspended routine's promise; the scheduler resumes it.
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
  std::function<bool()> pred;
  // A condition that already holds continues at once, without costing a frame.
  bool await_ready() const { return pred && pred(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
  std::function<bool()> pred;
  // An empty predicate counts as finished, so it is never called.
  bool await_ready() const { return !pred || !pred(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
