/*
 * Copies the target's x and z but keeps its object's own height; without a target the object stays
 * where it is.
 */
#include "game/levels/BossHolderFollower.h"

void BossHolderFollower::LateUpdate() {
  if (!target) return;
  engine::Vector3 p = target->transform()->position();
  p.y = transform()->position().y;
  transform()->SetPosition(p);
}
