#pragma once
#include <cstdint>
#include <memory>

namespace engine {

// Shared liveness flag of a scene object or component. Handles keep it alive after the object is gone.
struct ObjectState {
  bool alive = true;
};

// Base of everything a Ref can point to.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint64_t GetInstanceID() const { return instanceId_; }
  const std::shared_ptr<ObjectState>& state() const { return state_; }
  bool alive() const { return state_->alive; }

 protected:
  void MarkDead() { state_->alive = false; }

 private:
  std::shared_ptr<ObjectState> state_;
  uint64_t instanceId_;
};

}  // namespace engine
