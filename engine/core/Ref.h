/*
 * Pairs a raw pointer with the target's shared liveness flag, so reads go through get and yield
 * null after the target dies. The handle never owns or deletes the target.
 */
#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A handle to a scene object or component that reads as null once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Reset(p); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) {
    // Copying through get turns a handle with a dead target into an empty one.
    Reset(o.get());
  }

  Ref& operator=(T* p) {
    Reset(p);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    Reset(nullptr);
    return *this;
  }

  // The flag is tested before ptr_ is handed out, because ptr_ keeps its old address after
  // destruction.
  T* get() const { return (state_ && state_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  // The target must be alive, since this dereferences whatever get returns.
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator!=(std::nullptr_t) const { return get() != nullptr; }
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return get() == o.get();
  }
  bool operator==(const T* p) const { return get() == p; }

 private:
  void Reset(T* p) {
    ptr_ = p;
    if (p) {
      state_ = static_cast<const Object*>(p)->state();
    } else {
      state_.reset();
    }
  }
  std::shared_ptr<ObjectState> state_;
  T* ptr_ = nullptr;
};

}  // namespace engine
