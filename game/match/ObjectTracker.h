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
};
