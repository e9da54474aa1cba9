#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// Delayed activation of scene objects.
class SceneObjectHelper {
 public:
  // A routine (run it with StartCoroutine) that waits `duration` seconds of scaled time and then
  // activates or deactivates `obj`. Nothing happens when the object is gone by then.
  static engine::Routine EnableFalser(engine::Ref<engine::GameObject> obj, bool value, float duration);
};
