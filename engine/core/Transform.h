/*
 * Stores a scene object's placement relative to its parent and derives world values from it on
 * request. The local setters write a field and raise the version counter, and the Euler, forward
 * and direction helpers go through the rotation calls, so the quaternion is the one stored form of
 * orientation. The links to parent and children are raw pointers that own nothing; World edits
 * them directly when objects are created, moved or destroyed.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  // Relatives hold this object's address, so a copy would carry links that nobody points back to.
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }
  const std::string& name() const;

  // Local values.
  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    ++version_;
  }
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q) {
    // Normalizing on the way in keeps the stored value a pure rotation: a quaternion of length 2
    // is kept with length 1. Without it, the error would grow through products down the hierarchy.
    localRotation_ = q.normalized();
    ++version_;
  }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) {
    localScale_ = s;
    ++version_;
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

  // World values.
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
  }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  // Undoes TransformDirection with the inverse rotation. Both ignore position and scale, so a
  // direction keeps its length.
  Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }

  void Translate(const Vector3& d, bool worldSpace = false);
  void Rotate(const Vector3& eulerDeg, bool worldSpace = false);
  void RotateAround(const Vector3& point, const Vector3& axis, float deg);
  void LookAt(const Vector3& target, const Vector3& up = Vector3::up());
  void LookAt(const Transform& target) { LookAt(target.position()); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* p, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* root();
  // Direct child by name, or a path "a/b/c".
  Transform* Find(const std::string& nameOrPath) const;
  // Any descendant by name (depth first).
  Transform* FindDeep(const std::string& name) const;
  bool IsChildOf(const Transform* other) const;
  void DetachChildren();

  // Bumped whenever this transform's local values change (renderers may cache against it).
  uint64_t version() const { return version_; }

 private:
  friend class GameObject;
  friend class World;
  friend struct Lifecycle;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  // The order here is the sibling order; World appends new and reparented children at the end.
  std::vector<Transform*> children_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  // The setters count writes to this transform alone. Moving a parent shifts this object in the
  // world without changing this number, so a cache of world values must also check the ancestors'
  // versions.
  uint64_t version_ = 0;
};

}  // namespace engine
