/*
 * Places the sign from the car's x and z, then animates its first child. The clock uses unscaled
 * time, so the motion goes on while the game is slowed or paused. Without a car the sign stays put
 * but still animates.
 */
#include "game/scene/FollowPlayerCar.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/vehicle/CustomInputManager.h"
#include "game/match/cars/TractionSystemController.h"

using namespace engine;

void FollowPlayerCar::LateUpdate() {
  time_ += Time::unscaledDeltaTime;
  if (TractionSystemController* car = TractionSystemController::Instance.get()) {
    // Once hidden, nothing in this component shows the sign again.
    if (hideOnGas && car->isControlsEnabled && car->thisInputManager && car->thisInputManager->verticalSpeed > 0.f) {
      gameObject()->SetActive(false);
      return;
    }
    if (car->gameObject()->activeInHierarchy()) {
      const Vector3 p = car->transform()->position();
      // The height is offset.y alone, so the sign does not bob with the car.
      transform()->SetPosition({p.x + offset.x, offset.y, p.z + offset.z});
    }
  }
  if (transform()->childCount() == 0) return;
  Transform* child = transform()->GetChild(0);
  if (pulse > 0.f) {
    // A pulse of 0.1 swings the scale between 0.9 and 1.1.
    const float s = 1.f + pulse * std::sin(time_ * 6.f);
    child->SetLocalScale({s, s, s});
  }
  if (pressAnimation) {
    const auto* anim = GetComponent<Animator>();
    const bool release = anim && anim->GetBool("isRelease");
    // Held: the finger taps the screen; release pose: lifted and tilted back.
    const float y = release ? 0.6f : 0.25f * (0.5f + 0.5f * std::sin(time_ * 7.f));
    child->SetLocalPosition({0.f, y, 0.f});
    child->SetLocalRotation(Quaternion::Euler(release ? -25.f : 0.f, 0.f, 0.f));
  }
}
