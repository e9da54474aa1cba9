#pragma once
#include <functional>
#include <string>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class GameObject;
class Transform;

// An object template: a recipe that builds a hierarchy under a parent and returns its root.
struct Template {
  std::string name;
  std::function<GameObject*(Transform* parent)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

// Runs a template; the new hierarchy wakes once it is complete.
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Named templates registered by the game's scene code.
class Templates {
 public:
  static void Register(const Template& t);
  static const Template* Find(const std::string& name);
  static void Clear();
};

}  // namespace engine
