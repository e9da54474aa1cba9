/*
 * Ties the rope's first or last particle to a target. SetTarget goes through ChainRope's
 * RefreshAttachments, which lays the rope out if needed and then calls Apply on each attachment;
 * Apply picks the anchor, then creates the rope attachment or updates the one it made earlier.
 */
#include "game/match/chain/ChainAttachment.h"

#include "game/match/chain/ChainRope.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Physics.h"
#include "engine/rope/RopeSolver.h"

using namespace engine;

ChainRope* ChainAttachment::rope() const { return GetComponent<ChainRope>(); }

RopeVec3 ChainAttachment::TransformAnchor::anchorPoint(const RopeVec3& o) const {
  if (!go) return o;
  Vector3 p = go->transform()->position();
  return {p.x + o.x, p.y + o.y, p.z + o.z};
}

void ChainAttachment::SetTarget(GameObject* t) {
  target = t;
  if (ChainRope* r = rope()) r->RefreshAttachments();
}

bool ChainAttachment::TargetPoint(Vector3& out) const {
  if (!target) return false;
  out = target->transform()->position();
  return true;
}

void ChainAttachment::Apply() {
  ChainRope* r = rope();
  if (!r || !r->laidOut_) return;
  Rope& rope = r->rope_;
  const int particle = atEnd ? rope.particleCount() - 1 : 0;
  // Stays null, leaving the end without an anchor, when there is no target or this component is
  // off.
  RopeAnchor* anchor = nullptr;
  RopeVec3 offset{};
  RopeAttachmentMode mode = RopeAttachmentMode::Dynamic;
  if (GameObject* t = target.get(); t && enabled() && gameObject()->activeInHierarchy()) {
    Rigidbody* rb = t->GetComponentInParent<Rigidbody>();
    if (rb && rb->alive()) {
      Transform* bt = rb->gameObject()->transform();
      // The world offset is turned back by the body's rotation into the body's own axes, so it
      // stays right as the body turns.
      Vector3 local = Quaternion::Inverse(bt->rotation()) * (t->transform()->position() - bt->position());
      anchor = rb->ropeAnchor();
      offset = {local.x, local.y, local.z};
    } else {
      follow_.go = t;
      anchor = &follow_;
      mode = RopeAttachmentMode::Static;
    }
  }
  // ChainRope resets the index to -1 when it rebuilds the rope, so a new attachment is made here.
  if (attachment_ < 0 || attachment_ >= rope.attachmentCount()) {
    attachment_ = rope.attach(particle, anchor, offset, mode);
  } else {
    RopeAttachment& a = rope.attachment(attachment_);
    a.particle = particle;
    a.localOffset = offset;
    a.mode = mode;
    a.hasLastTargetPoint = false;
    a.hasVelocityAfterRope = false;
    rope.setAttachmentTarget(attachment_, anchor);
  }
}
