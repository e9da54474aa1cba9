#pragma once
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

// Draws an object that moves on the physics step (a body, a camera that follows on the fixed
// update) between its last two step poses, by how far the frame has come past the last step. The
// step and the frame rates never line up (50 steps against 60 frames a second), and an object shown
// at its last step pose stands still for a frame now and then and jumps the next: judder.
//
// The shown pose is written after the frame's updates (so late updates and the renderer see it)
// and the step pose is put back before the next frame's steps, so the simulation never sees the
// shown pose. Whoever moves the object outside the step (a teleport, a tween in the frame update)
// wins: the object then shows where it was put and interpolates again from there.
class InterpolatedTransform : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Frame loop (called by the engine's hooks; public for tests).
  void RestoreStepPose();              // before the frame's steps
  void RecordStepPose();               // after every physics step
  void ShowBetweenSteps(float alpha);  // after the frame's updates

 private:
  void Snap();
  Vector3 prevPos_, curPos_, shownPos_;
  Quaternion prevRot_ = Quaternion::identity(), curRot_ = Quaternion::identity(), shownRot_ = Quaternion::identity();
  bool shown_ = false;
  bool valid_ = false;
};

}  // namespace engine
