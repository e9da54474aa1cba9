/*
 * Turns the wheels each physics step about this object's right axis; a velocity z of 2 with the
 * default rotateSpeed gives 120 degrees per second.
 */
#include "game/match/cars/WheelRotater.h"

#include "engine/time/Time.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

void WheelRotater::Start() { rb_ = GetComponentInParent<Rigidbody>(); }

void WheelRotater::FixedUpdate() {
  if (!rb_) return;
  const float deg = rb_->velocity().z * rotateSpeed * Time::fixedDeltaTime;
  const Vector3 axis = transform()->right();
  for (auto& w : allWheelTransforms)
    if (w) w->transform()->RotateAround(w->transform()->position(), axis, deg);
}
