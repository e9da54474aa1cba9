#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// A camera follower. Here: its resting place and the start view it goes to; the glide and the
// following come with the camera work.
class ObjectTracker : public engine::Component {
 public:
  engine::Ref<engine::GameObject> defaultPlacement;
  engine::Ref<engine::GameObject> startPos;

  // Rests at the anchor's position and rotation.
  void SetDefaultPlacement(engine::GameObject* anchor);
  // Goes to the start view of the anchor.
  void GoToStartPos(engine::GameObject* anchor);

  // What the match camera follows and how fast (the follow itself comes with the camera work).
  engine::Ref<engine::GameObject> targetObj;
  bool isTrackingEnabled = true;
  float trackSpeed = 2.f;
  // Hand-offs of the level end and the Valentine's-day level (recorded here).
  bool isLevelEndCameraReady = false;
  bool isValentinesDayCamera = false;
  void ReadyForLevelEndCamera() { isLevelEndCameraReady = true; }
  void SetCameraForValentinesDay(const engine::Vector3& p) {
    isValentinesDayCamera = true;
    valentinesDayPoint = p;
  }
  engine::Vector3 valentinesDayPoint;
};
