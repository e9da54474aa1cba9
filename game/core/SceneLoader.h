#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Slider.h"

// Loads a scene behind a loading screen with a progress bar. At its first frame it loads scene 2.
class SceneLoader : public engine::Component {
 public:
  engine::Ref<engine::GameObject> loadingScreen;
  engine::Ref<engine::Slider> slider;

  void Start() override;
  void LoadLevel(int sceneIndex);

  // Bar value for a load progress: the engine reports 0.9 once the scene is ready to switch.
  static float BarValue(float progress);

 private:
  engine::Routine LoadAsynchronously(int sceneIndex);
};
