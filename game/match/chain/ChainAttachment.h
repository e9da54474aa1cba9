#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/rope/RopeAnchor.h"

class ChainRope;

// Fastens one end of the chain on the same object to a target object: to the rigid body above
// the target (two-way: the chain pulls the body), or to the target itself when it has no body.
class ChainAttachment : public engine::Component {
 public:
  bool atEnd = false;  // false: first particle, true: last particle
  engine::Ref<engine::GameObject> target;

  void SetTarget(engine::GameObject* t);
  engine::GameObject* GetTarget() const { return target.get(); }
  ChainRope* rope() const;

  // World position of the target point now (false without a target).
  bool TargetPoint(engine::Vector3& out) const;
  // Hands the current target to the rope.
  void Apply();

 private:
  friend class ChainRope;
  // An anchor that follows a transform.
  struct TransformAnchor : engine::RopeAnchor {
    engine::Ref<engine::GameObject> go;
    engine::RopeVec3 anchorPoint(const engine::RopeVec3& o) const override;
  };
  TransformAnchor follow_;
  int attachment_ = -1;
};
