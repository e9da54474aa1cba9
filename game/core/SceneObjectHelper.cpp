/*
 * Sets an object's active state after a delay, if it still exists.
 */
#include "game/core/SceneObjectHelper.h"

using namespace engine;

Routine SceneObjectHelper::EnableFalser(Ref<GameObject> obj, bool value, float duration) {
  co_await WaitForSeconds(duration);
  if (GameObject* go = obj.get()) go->SetActive(value);
}
