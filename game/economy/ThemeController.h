#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

// The level's environment: when a level is set up it shows the environment of the level's place
// in the remote cycle, adds the road variants (mud, holes, bridge), the start character and the
// fog. Every list of environments is in the fixed order City, Desert, Bridge, Winter, Forest,
// Railway, Hollywood, Funfair, Japan; `activeTheme` is the position in the remote order.
class ThemeController : public engine::Component {
 public:
  // The type of activeEnvironment: the position of the environment in the remote order.
  enum class Environments { City = 0, Desert, Bridge, Mountains, GrassMountain, Railway, Hollywood, Funfair, Japan };

  static inline engine::Ref<ThemeController> Instance;

  // ---- scene references ----
  std::vector<engine::Ref<engine::GameObject>> gameThemes, newGameThemes;
  std::vector<engine::Template> themeGirl, newThemeGirls;
  std::vector<engine::Ref<engine::GameObject>> mudGrounds, oldFlatRoad, newHoleRoad;  // 3 each
  engine::Ref<engine::GameObject> bridgeGrounds, startGirl, finishObject;
  std::vector<engine::Color> fogColors;
  std::vector<engine::Ref<engine::GameObject>> levelObstacles;  // by obstacle id

  // ---- run-time ----
  int activeTheme = 0;
  int activeEnvironment = 0;
  int themeLevel = -1;                                      // the zero-based level of the last SetTheme, -1 before
  std::vector<engine::Ref<engine::GameObject>> themeCycle;  // the environments in the remote order
  engine::Ref<engine::GameObject> spawnedGirl;
  bool holeRoadShown = false, bridgeRoadShown = false, mudRoadShown = false;

  void Awake() override;
  void OnDestroy() override;

  void SetTheme(int activeLevel);
  // The battle event's map choice: hide the shown environment and set the theme for `level`.
  void SetCustomLevel(int level);
  void SetEnvironmentFog();
  void SetBG(float density, engine::Color color);
  void SetBgFogPresets(float start, float end, engine::Color color);

  // The shown environment object (null before SetTheme).
  engine::GameObject* ActiveThemeObject() const;
  // The fixed index (0 City .. 8 Japan) of the shown environment, -1 before SetTheme.
  int ActiveFixedIndex() const;

  static constexpr float kLongRoadFinishZ = 48.f;

 private:
  void MoveFinishForLongRoad();
  void PlaceStartGirl();
  std::vector<int> cycleFixed_;
};
