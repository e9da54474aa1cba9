#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;   // physics layer
class Collision;  // physics layer

// A behaviour attached to a GameObject. Lifecycle: Awake (first activation), OnEnable, Start (before
// its first frame update), FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject* gameObject() const { return go_; }
  Transform* transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Routines stop when the object is deactivated or destroyed.
  uint64_t StartCoroutine(Routine r);
  void StopCoroutine(uint64_t id);
  void StopAllCoroutines();
  // Timed calls in scaled time; they survive deactivation and end with the component.
  uint64_t Invoke(std::function<void()> fn, float delaySeconds);
  uint64_t InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds);
  void CancelInvoke();
  // Cancels one timed call by the id Invoke returned; an id already run or cancelled is ignored.
  void CancelInvoke(uint64_t id);

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerStay(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}
  virtual void OnCollisionEnter(const Collision& c) {}
  virtual void OnCollisionStay(const Collision& c) {}
  virtual void OnCollisionExit(const Collision& c) {}
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationFocus(bool focus) {}
  virtual void OnApplicationPause(bool paused) {}

 private:
  friend class GameObject;
  friend class World;
  friend struct Lifecycle;
  const void* InvokeKey() const { return reinterpret_cast<const char*>(this) + 1; }

  GameObject* go_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledState_ = false;  // OnEnable delivered and not yet undone
  bool started_ = false;
  bool startQueued_ = false;
  bool hasFixedUpdate_ = false, hasUpdate_ = false, hasLateUpdate_ = false;
  int32_t fixedSlot_ = -1, updateSlot_ = -1, lateSlot_ = -1;
};

}  // namespace engine
