#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

namespace engine {

// A virtual camera: a wish for where the real camera should be. The enabled virtual camera with the
// highest priority is live; a CameraBrain on the real camera copies the live one's pose (and lens).
// Pose: with a follow target, the position is the target's position plus `followOffset` (world axes),
// reached with `followDamping` seconds of lag (0 = rigid); without one, the object's own position.
// With a look-at target the camera faces it; without one it keeps its own rotation. The noise
// channel adds a smooth handheld wobble scaled by its amplitude and frequency gains (0 = none).
class VirtualCamera : public Component {
 public:
  struct Noise {
    float amplitudeGain = 0.f;
    float frequencyGain = 1.f;
    Vector3 positionAmplitude{0.1f, 0.1f, 0.05f};  // units at gain 1
    Vector3 rotationAmplitude{1.f, 1.f, 0.5f};     // degrees at gain 1
    float baseFrequency = 1.f;                     // cycles per second at gain 1
  };

  int priority = 10;
  Ref<GameObject> follow;  // followed object (its transform)
  Ref<GameObject> lookAt;
  Vector3 followOffset{0.f, 3.f, -8.f};
  float followDamping = 0.f;
  float fieldOfView = 60.f;
  Noise noise;

  // The pose this camera asks for after its last update (noise included).
  const Vector3& statePosition() const { return statePosition_; }
  const Quaternion& stateRotation() const { return stateRotation_; }

  // Advances the pose by dt seconds (the brain calls this once per frame for every camera).
  void UpdateState(float dt);
  // Jumps to the target pose without damping (on the next update).
  void SnapNextUpdate() { snap_ = true; }

  // The live camera: highest priority among enabled ones; on a tie, the one enabled last.
  static VirtualCamera* Live();
  static const std::vector<VirtualCamera*>& All() { return all_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static inline std::vector<VirtualCamera*> all_;  // enabled cameras, in order of enabling
  Vector3 basePosition_;
  Vector3 statePosition_;
  Quaternion stateRotation_;
  float noiseTime_ = 0.f;
  bool snap_ = true;
};

}  // namespace engine
