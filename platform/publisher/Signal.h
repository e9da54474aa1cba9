#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// Subscription token; 0 is never handed out, so it can mean "not subscribed".
using SubscriptionToken = std::uint64_t;

// A list of callbacks with add and remove by token. Raising is safe while handlers subscribe or
// unsubscribe (themselves or others): a handler removed during a raise is not called afterwards,
// a handler added during a raise is first called by the next raise.
template <typename... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  SubscriptionToken Subscribe(Handler handler) {
    if (!handler) return 0;
    SubscriptionToken token = next_++;
    handlers_.emplace_back(token, std::make_shared<Handler>(std::move(handler)));
    return token;
  }

  // Returns false when the token was not subscribed (already removed, 0, or foreign).
  bool Unsubscribe(SubscriptionToken token) {
    auto it =
        std::find_if(handlers_.begin(), handlers_.end(), [token](const auto& entry) { return entry.first == token; });
    if (it == handlers_.end()) return false;
    handlers_.erase(it);
    return true;
  }

  bool IsSubscribed(SubscriptionToken token) const {
    return std::any_of(handlers_.begin(), handlers_.end(), [token](const auto& entry) { return entry.first == token; });
  }

  std::size_t Count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

  void Raise(Args... args) {
    auto snapshot = handlers_;
    for (const auto& [token, handler] : snapshot) {
      if (IsSubscribed(token)) (*handler)(args...);
    }
  }

 private:
  std::vector<std::pair<SubscriptionToken, std::shared_ptr<Handler>>> handlers_;
  SubscriptionToken next_ = 1;
};

}  // namespace platform
