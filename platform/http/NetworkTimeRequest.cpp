/*
 * Reads the result shared with the request's thread under the state's mutex; an empty handle gives
 * no value at once, even from Wait.
 */
#include "platform/http/NetworkTimeRequest.h"

namespace platform {

bool NetworkTimeRequest::IsDone() const { return Poll().has_value(); }

std::optional<NetworkTimeResult> NetworkTimeRequest::Poll() const {
  if (!state_) return std::nullopt;
  std::lock_guard lock(state_->mutex);
  return state_->result;
}

std::optional<NetworkTimeResult> NetworkTimeRequest::Wait(std::chrono::milliseconds limit) const {
  if (!state_) return std::nullopt;
  std::unique_lock lock(state_->mutex);
  // The predicate makes a result stored before the call return at once and ignores spurious
  // wake-ups.
  state_->done.wait_for(lock, limit, [this] { return state_->result.has_value(); });
  return state_->result;
}

}  // namespace platform
