/*
 * Stores each object's pose relative to its parent and derives world values by walking up the
 * parent chain. World setters convert their input to local space and go through the local setters.
 * Changes of parent and the order of root objects are delegated to World, while the order among
 * siblings is edited here in the parent's child list.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

const std::string& Transform::name() const { return owner_->name(); }

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(const Vector3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const {
  // Normalizing at every level stops rounding errors from building up along deep chains.
  return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
  // Multiplying by the parent's inverse on the left cancels its part of the world rotation.
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  // Scale comes first, then rotation, then offset; InverseTransformPoint undoes them in the
  // reverse order.
  Vector3 local = localRotation_ * Vector3::Scale(localScale_, p) + localPosition_;
  return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vector3 v = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
  // An axis with zero scale has lost its coordinate, so 0 is returned in place of a division by
  // zero.
  auto safeDiv = [](float a, float b) { return b == 0.f ? 0.f : a / b; };
  return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

void Transform::Translate(const Vector3& d, bool worldSpace) {
  // A local move is turned by the rotation but not scaled, so its length stays the same.
  SetPosition(position() + (worldSpace ? d : rotation() * d));
}

void Transform::Rotate(const Vector3& eulerDeg, bool worldSpace) {
  Quaternion r = Quaternion::Euler(eulerDeg);
  // Multiplying on the left turns about world axes, on the right about the object's own axes.
  if (worldSpace) SetRotation(r * rotation());
  else SetLocalRotation(localRotation_ * r);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float deg) {
  Quaternion q = Quaternion::AngleAxis(deg, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  Vector3 d = target - position();
  // A target at the object's own position gives no direction, so the rotation is kept.
  if (d.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, up));
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (p == parent_ || p == this) return;
  if (p && p->IsChildOf(this)) return;  // no cycles
  // The world pose must be read before reparenting, as it depends on the old parent.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  World::Reparent(owner_, p ? p->owner_ : nullptr);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    auto safeDiv = [](float a, float b) { return b == 0.f ? 0.f : a / b; };
    // A world scale of 6 under a parent scale of 2 gives a local scale of 3.
    SetLocalScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
  }
}

Transform* Transform::GetChild(int i) const {
  return (i >= 0 && i < childCount()) ? children_[static_cast<size_t>(i)] : nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return World::RootIndex(owner_);
  auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int i) {
  if (!parent_) {
    World::SetRootIndex(owner_, i);
    return;
  }
  auto& c = parent_->children_;
  // Removal comes first, so the index refers to the remaining list: moving A to 1 in A, B, C
  // leaves B, C and then gives B, A, C.
  c.erase(std::find(c.begin(), c.end(), this));
  i = std::clamp(i, 0, static_cast<int>(c.size()));
  c.insert(c.begin() + i, this);
}

// The huge index is cut down to the end of the list for objects with a parent.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->name() == head) {
      if (slash == std::string::npos) return c;
      // If the rest of the path fails here, the search goes on with later siblings of the same
      // name.
      if (Transform* r = c->Find(path.substr(slash + 1))) return r;
    }
  }
  return nullptr;
}

Transform* Transform::FindDeep(const std::string& n) const {
  for (Transform* c : children_) {
    // Depth first: a child's whole subtree is searched before its next sibling.
    if (c->name() == n) return c;
    if (Transform* r = c->FindDeep(n)) return r;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
  // Starts at this object, so a transform counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::DetachChildren() {
  // Loops over a copy because reparenting changes the child list.
  auto copy = children_;
  for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace engine
