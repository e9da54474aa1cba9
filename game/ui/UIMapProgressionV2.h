#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

// The environment bar: the current and the next environment's pictures and one stick per level
// of the current environment (boss levels taller), done levels green and the current one pulsing.
class UIMapProgressionV2 : public engine::Component {
 public:
  int bossLevelStep = 5;
  float imageScale = 1.f, levelStickScale = 1.f, spacing = 34.f, envImageSpace = 70.f;
  engine::Template startLevel, nextLevel, levelProg, bossLevelProg;
  std::vector<engine::Color> envImage;  // the nine pictures in the fixed order
  std::vector<engine::Color> levelImageList;
  engine::Color comingSoonImage{0.6f, 0.6f, 0.6f, 1.f};
  int _levelStepIndex = 0, _mapStep = 0;
  bool _isLevelEndAnim = false;
  std::vector<engine::Ref<engine::GameObject>> sticks;
  engine::Ref<engine::GameObject> currentPicture, nextPicture;

  // The bar's numbers for a zero-based level L: b = (L + 1) mod C (C when 0), the levels per
  // environment, the environment's position and the stick of the current level.
  struct Bar {
    int b = 0, mapStep = 0, stepIndex = 0, stick = 0, nextIndex = 0;
  };
  static Bar BarFor(int L, const std::vector<int>& unlock);

  void OnEnable() override;
  void OnDisable() override;
  void UiMapSet();
  void UiMapCreate(int level);
  void LevelUiEnd(int level);
  void SelectedLevelAnim(engine::GameObject* stick);
  void NewLevelOpenAnim(engine::GameObject* stick, engine::GameObject* next);
  void NewMapUnlockAnim(engine::GameObject* stick, engine::GameObject* picture);
  void ProgressionMapClear();

  static inline const engine::Color kGreen{0.3f, 0.85f, 0.35f, 1.f};
  static inline const engine::Color kYellow{1.f, 0.9f, 0.2f, 1.f};
};
