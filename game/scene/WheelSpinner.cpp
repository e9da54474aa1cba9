/*
 * Copies a physics wheel's angle onto this model late in the frame, and leaves the model alone
 * without a vehicle, controller or valid wheelIndex.
 */
#include "game/scene/WheelSpinner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/vehicle/CarController.h"

using namespace engine;

void WheelSpinner::LateUpdate() {
  if (!vehicle) return;
  VehicleController* vc = vehicle->controller();
  if (!vc || wheelIndex < 0 || wheelIndex >= static_cast<int>(vc->wheels.size())) return;
  // Radians to degrees: 3.1416 becomes 180.
  const float deg = vc->wheels[static_cast<size_t>(wheelIndex)].rotation * 57.2957795f;
  transform()->SetLocalRotation(Quaternion::Euler(deg, 0.f, 0.f));
}
