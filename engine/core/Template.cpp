/*
 * Builds object hierarchies from templates and keeps a registry of templates by name. Both
 * overloads run the recipe between BeginBuild and EndBuild and return its root, or log an error
 * and return null for an empty template.
 */
#include "engine/core/Template.h"

#include <map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

GameObject* Instantiate(const Template& t, Transform* parent) {
  if (!t) {
    Debug::LogError("Instantiate: empty template");
    return nullptr;
  }
  World::BeginBuild();
  GameObject* go = t.build(parent);
  World::EndBuild();
  return go;
}

GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  if (!t) {
    Debug::LogError("Instantiate: empty template");
    return nullptr;
  }
  World::BeginBuild();
  GameObject* go = t.build(parent);
  // The pose is in world space and is set before the build closes.
  if (go) go->transform()->SetPositionAndRotation(position, rotation);
  World::EndBuild();
  return go;
}

namespace {
std::map<std::string, Template>& Registry() {
  static std::map<std::string, Template> r;
  return r;
}
}  // namespace

// Registering a name again replaces the earlier template.
void Templates::Register(const Template& t) { Registry()[t.name] = t; }
const Template* Templates::Find(const std::string& name) {
  auto it = Registry().find(name);
  // The pointer stays valid until Clear, as map entries do not move.
  return it == Registry().end() ? nullptr : &it->second;
}
void Templates::Clear() { Registry().clear(); }

}  // namespace engine
