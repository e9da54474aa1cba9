#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Base of scene components that publish their first instance. The first one to wake becomes
// `Instance`; a later one neither replaces it nor removes itself. Subclasses that override Awake
// call Singleton<T>::Awake() first.
template <class T>
class Singleton : public engine::Component {
 public:
  static inline engine::Ref<T> Instance;

  void Awake() override {
    if (!Instance) Instance = static_cast<T*>(this);
  }
};
