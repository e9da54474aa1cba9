#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The boss level's second follower: keeps its object on the boss car's holder target (the middle
// of the chain's pull, on the road), once the cars are far enough apart for the marker to read.
class BossHolderFollower : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  void LateUpdate() override;
};
