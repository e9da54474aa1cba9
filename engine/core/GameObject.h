/*
 * Holds a scene object's identity, its Transform and the components it owns, with the templates
 * that add and look up components by type. AddComponent works out at compile time which update
 * methods a type overrides and passes that on through AttachComponent. Lookups match by
 * dynamic_cast, skip components that are no longer alive, and follow the Transform links to reach
 * children or parents. Component's own lookups are defined here too, because they need the
 * complete GameObject type.
 */
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

// A scene object: a name, a tag, a layer, an active switch, a Transform and components.
class GameObject : public Object {
 public:
  // Creates an object in the active scene (or under a parent, in the parent's scene).
  static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(const std::string& n) { name_ = n; }
  const std::string& tag() const { return tag_; }
  void SetTag(const std::string& t) { tag_ = t; }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int l) { layer_ = l; }
  // Points at a member, so it is never null and is valid exactly as long as the object.
  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  int scene() const { return scene_; }

  void SetActive(bool on);
  bool activeSelf() const { return activeSelf_; }
  // Reads a stored flag instead of walking up the parents; the downward lookups use it to skip
  // branches.
  bool activeInHierarchy() const { return activeInHierarchy_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  // The raw list, which can include components the typed lookups skip because they are no longer
  // alive.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // First active object with this name anywhere in the loaded scenes (or nullptr).
  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

 private:
  friend class World;
  friend struct Lifecycle;
  friend class Transform;
  // Private, so code outside the friends has to go through Create, which has World make the
  // object.
  explicit GameObject(const std::string& name);
  void AttachComponent(Component* c, bool fixed, bool update, bool late);

  std::string name_;
  // Searching for this default text finds the objects that were never given a tag.
  std::string tag_ = "Untagged";
  int layer_ = 0;
  int scene_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool createdInBuild_ = false;
  bool destroying_ = false;
  size_t slot_ = 0;
  // Declared before components_, so it is destroyed after them and is still there while their
  // destructors run.
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Destroys an object or component at the end of the frame (or after a delay in scaled seconds).
void Destroy(Object* o, float delay = 0.f);
void DestroyImmediate(Object* o);
// Marks a root object (and its hierarchy) to survive scene loads.
void DontDestroyOnLoad(GameObject* go);

template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// ---- templates ----

namespace detail {
// When T merely inherits the method, &T::FixedUpdate has Component's member type; an override in T
// or in a base between them changes that type and yields true. The method must be accessible and
// not overloaded in T, or this fails to compile.
template <class T>
constexpr bool OverridesFixed = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
template <class T>
constexpr bool OverridesUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
template <class T>
constexpr bool OverridesLate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
void CollectAll(std::vector<GameObject*>& out, bool includeInactive);
}  // namespace detail

// The object owns the result, so callers must not delete it. Whatever World::ComponentAdded runs
// happens before the caller gets the pointer, so settings needed that early belong in the
// constructor arguments.
template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  auto* c = new T(std::forward<Args>(args)...);
  AttachComponent(c, detail::OverridesFixed<T>, detail::OverridesUpdate<T>, detail::OverridesLate<T>);
  return c;
}

// Returns the first match in the order of attachment, or null. T may be a base class, since the
// cast accepts derived types. Disabled components are returned as well.
template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) out.push_back(t);
  return out;
}

// Looks at this object first, then at each child's whole branch in turn, so a grandchild under the
// first child wins over the second child. Unless includeInactive is set, an inactive object hides
// everything below it.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* ch : transform_.children())
    if (T* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

// Results come in the same depth-first order, with an object's own components ahead of its
// children's. No match gives an empty vector.
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  auto mine = GetComponents<T>();
  out.insert(out.end(), mine.begin(), mine.end());
  for (Transform* ch : transform_.children()) {
    auto sub = ch->gameObject()->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

// Starts at this object and climbs to the root. Active state is not checked, so a component on an
// inactive parent is found.
template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

// Searches the owning object, so it can return this very component. go_ must be set, which rules
// out calls from a component's constructor.
template <class T>
T* Component::GetComponent() const {
  return go_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return go_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return go_->GetComponentInParent<T>();
}

// Gathers the objects afresh on each call before testing them, so the cost grows with the scene;
// keep the result rather than calling this every frame.
template <class T>
T* FindObjectOfType(bool includeInactive) {
  std::vector<GameObject*> all;
  detail::CollectAll(all, includeInactive);
  for (GameObject* g : all)
    if (T* t = g->GetComponent<T>()) return t;
  return nullptr;
}

// An object carrying two matching components adds two entries, next to each other.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<GameObject*> all;
  detail::CollectAll(all, includeInactive);
  std::vector<T*> out;
  for (GameObject* g : all)
    for (T* t : g->GetComponents<T>()) out.push_back(t);
  return out;
}

}  // namespace engine
