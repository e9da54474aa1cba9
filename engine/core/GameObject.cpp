/*
 * Implements the parts of a scene object that need no templates. Creation, activation and
 * destruction are handed to World, while the searches by name and tag walk the hierarchy from
 * World's root objects.
 */
#include "engine/core/GameObject.h"

#include <functional>

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(const std::string& name) : name_(name), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  return World::CreateObject(name, parent ? parent->gameObject() : nullptr);
}

void GameObject::SetActive(bool on) { World::SetActive(this, on); }

// Takes ownership of c. The owner and the update flags are set before World::ComponentAdded, so
// World receives a component that is already filled in.
void GameObject::AttachComponent(Component* c, bool fixed, bool update, bool late) {
  c->go_ = this;
  c->hasFixedUpdate_ = fixed;
  c->hasUpdate_ = update;
  c->hasLateUpdate_ = late;
  components_.emplace_back(c);
  World::ComponentAdded(c);
}

namespace {
// Searches depth first, testing a parent before its children. An inactive object ends the search
// of its whole branch, so nothing below it is tested.
GameObject* FindIn(GameObject* g, const std::function<bool(GameObject*)>& pred) {
  if (!g->activeInHierarchy()) return nullptr;
  if (pred(g)) return g;
  for (Transform* c : g->transform()->children())
    if (GameObject* r = FindIn(c->gameObject(), pred)) return r;
  return nullptr;
}
}  // namespace

GameObject* GameObject::Find(const std::string& name) {
  // Roots are tried in order, so a deep match under the first root beats the second root itself.
  for (GameObject* r : World::Roots())
    if (GameObject* g = FindIn(r, [&](GameObject* x) { return x->name() == name; })) return g;
  return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  for (GameObject* r : World::Roots())
    if (GameObject* g = FindIn(r, [&](GameObject* x) { return x->tag() == tag; })) return g;
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> all, out;
  // The false argument asks for active objects only, in line with the single-object searches
  // above.
  detail::CollectAll(all, false);
  for (GameObject* g : all)
    if (g->tag() == tag) out.push_back(g);
  return out;
}

void Destroy(Object* o, float delay) { World::Destroy(o, delay); }
void DestroyImmediate(Object* o) { World::DestroyImmediate(o); }
void DontDestroyOnLoad(GameObject* go) { World::MarkPersistent(go); }

}  // namespace engine
