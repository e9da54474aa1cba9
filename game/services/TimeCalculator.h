#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// Network time: asks the publisher's time endpoint (the network time client of the platform
// services: verified https, a time-out, the "Date" header read strictly) for the current time, so
// that time-gated rewards do not follow the device clock.
//
// Initialize starts, on the owner, a routine that polls the request once a frame and then calls
// exactly one of the two callbacks (either may be empty): onSuccess with the UTC time, or onError.
// A request that never finishes is given up after twice the client's time-out plus a second (so a
// stuck name lookup cannot keep the caller waiting forever). When the owner goes away first,
// neither is called. Failures go to the data-safety log with their reason.
class TimeCalculator {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // The endpoint the request goes to (the client's address, from --time-url or the publisher
  // settings).
  std::string TimeUrl() const;

  void Initialize(engine::Component* owner, std::function<void(TimePoint)> onSuccess, std::function<void()> onError);

 private:
  static engine::Routine Request(std::function<void(TimePoint)> onSuccess, std::function<void()> onError);
};
