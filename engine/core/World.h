#pragma once
#include <cstddef>
#include <string>
#include <memory>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Object;

// The registry of every live scene object: ownership, hierarchy roots, activation and the
// lifecycle calls, the per-frame update lists and the deferred destruction queue.
class World {
 public:
  static GameObject* CreateObject(const std::string& name, GameObject* parent);
  static void Reparent(GameObject* go, GameObject* newParent);
  static int RootIndex(const GameObject* go);
  static void SetRootIndex(GameObject* go, int i);
  static const std::vector<GameObject*>& Roots();
  static size_t ObjectCount();

  static void SetActive(GameObject* go, bool on);
  static void ComponentAdded(Component* c);
  static void SetEnabled(Component* c, bool on);

  // Objects created between Begin and End are woken together at End, after the whole
  // hierarchy exists (scene loads and template instantiation). Nestable.
  static void BeginBuild();
  static void EndBuild();
  static bool Building();

  static void Destroy(Object* o, float delay);
  static void DestroyImmediate(Object* o);
  static void MarkPersistent(GameObject* go);

  // Scenes: objects belong to the active scene unless persistent (scene -1).
  static int activeScene();
  static void SetActiveScene(int index);
  static void UnloadScene(int index);

  // Frame passes.
  static void FlushStarts();
  static void RunFixedUpdate();
  static void RunUpdate();
  static void RunLateUpdate();
  static void ProcessDestroyQueue();
  static void BroadcastQuit();
  static void BroadcastFocus(bool focus);
  static void BroadcastPause(bool paused);

  // Destroys everything (including persistent objects); used between tests.
  static void Clear();
};

}  // namespace engine
