#pragma once
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/http/NetworkTimeResult.h"

namespace platform {

// A time request running on its own thread. The game polls it once a frame; dropping the handle
// does not wait for the request (the thread finishes on its own and its result is discarded).
class NetworkTimeRequest {
 public:
  NetworkTimeRequest() = default;  // an empty handle: never done

  bool Valid() const { return state_ != nullptr; }
  bool IsDone() const;
  // The result once the request is done (every later poll returns it again), else no value.
  // Never blocks.
  std::optional<NetworkTimeResult> Poll() const;
  // Blocks up to `limit` for the result (for tests and tools, not for the frame loop).
  std::optional<NetworkTimeResult> Wait(std::chrono::milliseconds limit) const;

 private:
  friend class NetworkTimeClient;
  struct State {
    mutable std::mutex mutex;
    std::condition_variable done;
    std::optional<NetworkTimeResult> result;
  };
  explicit NetworkTimeRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

}  // namespace platform
