#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Follows its pivot's x and y; keeps its own z.
class HandleFollower : public engine::Component {
 public:
  engine::Ref<engine::GameObject> targetPivot;
  void Update() override;
};
