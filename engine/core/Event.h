#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// A process-wide event with add and remove. A subscriber is identified by the token Add returns, or
// by an owner key (usually `this`), so `Remove(this)` in OnDisable undoes `Add(this, ...)` in OnEnable.
// Subscribers added or removed during Invoke take effect for the next Invoke.
template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  uint64_t Add(Fn fn) { return Add(nullptr, std::move(fn)); }
  uint64_t Add(const void* owner, Fn fn) {
    uint64_t id = nextId_++;
    subs_.push_back({id, owner, std::move(fn)});
    return id;
  }
  void Remove(uint64_t id) {
    for (auto& s : subs_)
      if (s.id == id) s.removed = true;
    Compact();
  }
  void Remove(const void* owner) {
    if (!owner) return;
    for (auto& s : subs_)
      if (s.owner == owner) s.removed = true;
    Compact();
  }
  void Clear() {
    for (auto& s : subs_) s.removed = true;
    Compact();
  }
  size_t Count() const {
    return static_cast<size_t>(std::count_if(subs_.begin(), subs_.end(), [](const Sub& s) { return !s.removed; }));
  }
  bool HasOwner(const void* owner) const {
    return std::any_of(subs_.begin(), subs_.end(), [&](const Sub& s) { return !s.removed && s.owner == owner; });
  }

  void Invoke(Args... args) {
    ++depth_;
    const size_t n = subs_.size();
    for (size_t i = 0; i < n; ++i) {
      if (subs_[i].removed) continue;
      Fn fn = subs_[i].fn;  // copy: the subscriber may remove itself
      fn(args...);
    }
    --depth_;
    Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Sub {
    uint64_t id;
    const void* owner;
    Fn fn;
    bool removed = false;
  };
  void Compact() {
    if (depth_ > 0) return;
    subs_.erase(std::remove_if(subs_.begin(), subs_.end(), [](const Sub& s) { return s.removed; }), subs_.end());
  }
  std::vector<Sub> subs_;
  uint64_t nextId_ = 1;
  int depth_ = 0;
};

}  // namespace engine
