/*
 * Stages the reveal of a new car. An effect method poses the camera, puts a car on the stage and
 * lets the stage parent grow from a tenth of its size; DisableNewCarEffect shrinks it again and
 * then hides the stage. Awake has to run first, since it stores the camera's resting pose and the
 * car order that later calls use.
 */
#include "game/economy/NewCarSystem.h"

#include "engine/core/Debug.h"
#include "engine/tween/Tween.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"

using namespace engine;

void NewCarSystem::Awake() {
  instance = this;
  if (cameraObject) {
    camLocalPosition_ = cameraObject->transform()->localPosition();
    camLocalEuler_ = cameraObject->transform()->localEulerAngles();
  }
  const RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
  _carSortArray = RemoteConfigManager::IntList(rc ? rc->carSortArray : "", "car_unlock_sort");
}

void NewCarSystem::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void NewCarSystem::RestoreCamera() {
  if (!cameraObject) return;
  cameraObject->transform()->SetLocalPosition(camLocalPosition_);
  cameraObject->transform()->SetLocalRotation(Quaternion::Euler(camLocalEuler_));
}

void NewCarSystem::PoseCamera(GameObject* point) {
  if (!cameraObject || !point) return;
  cameraObject->transform()->SetPosition(point->transform()->position());
  cameraObject->transform()->SetRotation(point->transform()->rotation());
}

void NewCarSystem::Present(const std::vector<Template>& list, int index) {
  if (stageObjects) stageObjects->SetActive(true);
  // The previous car is destroyed before the new index is checked, so a bad index leaves no
  // presented car and logs a warning.
  if (presented_ && presented_.get() != _epicCar.get()) Destroy(presented_.get());
  presented_ = nullptr;
  if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)]) {
    Debug::LogWarning("the reveal stage has no car " + std::to_string(index));
    return;
  }
  presented_ = Instantiate(list[static_cast<size_t>(index)], stageParent ? stageParent->transform() : transform());
  if (presented_) presented_->SetActive(true);
}

void NewCarSystem::Grow(Vector3 scale, float seconds) {
  if (!stageParent) return;
  Transform* t = stageParent->transform();
  // An earlier grow or shrink may still be running on this transform and would compete with the
  // new one over its scale.
  Tween::Kill(t);
  t->SetLocalScale({0.1f, 0.1f, 0.1f});
  Tween::Scale(t, scale, seconds).SetEase(Ease::OutBack);
}

void NewCarSystem::SetNewCarEffect() {
  RestoreCamera();
  const int c = PrefKeys::CurrentProgressionCar.Get();
  const size_t p = static_cast<size_t>(c + 8);
  // The progression counter is offset by 8 and mapped through the sort list: counter 2 reads entry
  // 10. If the list is too short, or the counter is negative, the offset number itself is the
  // model.
  const int model = c >= 0 && p < _carSortArray.size() ? _carSortArray[p] : c + 8;
  Present(cars, model);
  Grow({1.f, 1.f, 1.f}, 0.5f);
}

void NewCarSystem::SetNewToyCarEffect() {
  RestoreCamera();
  Present(toyCars, currentToyCarIndexInMap + 1);
  Grow({2.f, 2.f, 2.f}, 0.5f);
}

void NewCarSystem::SetNewEpicCarEffect() {
  PrefKeys::VDay.Set(0);
  PrefKeys::ToyLevelEndPattern.Set(0);
  PrefKeys::VDayLock.Set(0);
  PrefKeys::VDayUnlocked.Set(0);
  if (PrefKeys::VCarUnlocked.Get() == 0) {
    PrefKeys::ShopLand.Set(1);
    PrefKeys::VCarUnlocked.Set(1);
  }
  PoseCamera(prizePoint.get());
  Present(epicCars, 0);
  Grow({1.f, 1.f, 1.f}, 0.8f);
}

void NewCarSystem::SetCustomEpicCarEffect(int index, Vector3 targetScale) {
  PoseCamera(eventPoint.get());
  if (stageObjects) stageObjects->SetActive(true);
  // The event car is created when there is none yet; a later call finds it and just replays the
  // growth.
  if (!_epicCar && index >= 0 && static_cast<size_t>(index) < epicCars.size() && epicCars[static_cast<size_t>(index)]) {
    _epicCar = Instantiate(epicCars[static_cast<size_t>(index)], stageParent ? stageParent->transform() : transform());
    if (_epicCar) _epicCar->SetActive(true);
  }
  Grow(targetScale, 1.f);
}

void NewCarSystem::DisableNewCarEffect() {
  if (!stageParent) {
    if (stageObjects) stageObjects->SetActive(false);
    return;
  }
  Ref<GameObject> stage = stageObjects;
  Tween::Kill(stageParent->transform());
  // The stage is hidden when the shrink completes, not at once, so the half-second animation stays
  // visible.
  Tween::Scale(stageParent->transform(), 0.1f, 0.5f).OnComplete([stage] {
    if (stage) stage->SetActive(false);
  });
}
