#pragma once
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace engine {

struct Scene {
  int buildIndex = -1;
  std::string name;
};

// Scenes by build index. A scene is a builder that creates its objects; loading destroys the
// objects of the active scene (persistent ones stay), runs the builder, then wakes the new objects.
class SceneManager {
 public:
  using Builder = std::function<void()>;
  static void Register(int buildIndex, const std::string& name, Builder builder);
  // Takes effect at the end of the current frame.
  static void LoadScene(int buildIndex);
  // Loads at once (start-up and tests).
  static void LoadSceneNow(int buildIndex);
  static Scene GetActiveScene();
  static bool HasPending();
  static void ProcessPending();
  static void ResetPending();
  static inline Event<int> sceneLoaded;
  static inline Event<int> sceneUnloading;
  static inline Event<int> sceneUnloaded;  // after the old scene's objects are gone
};

}  // namespace engine
