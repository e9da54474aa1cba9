#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The start screen's strip of five level boxes: the levels of the current group of five, the
// passed ones marked, the current one enlarged, and a shining chest on the fifth level of a group.
// Shown with the new start-screen design ("is_new_UI_design_on") or as the Valentine event's strip.
class ProgressBarController : public engine::Component {
 public:
  static inline engine::Ref<ProgressBarController> Instance;

  std::vector<engine::Ref<engine::Image>> _levelBoxes, _shadowBoxes;
  std::vector<engine::Ref<engine::Text>> _levelTexts;
  engine::Color _passLevelColor{0.33f, 0.78f, 0.38f, 1.f};   // the "passed" look
  engine::Color _currentLevelColor{1.f, 0.74f, 0.18f, 1.f};  // the "current" look
  engine::Color _upcomingLevelColor{0.36f, 0.42f, 0.55f, 1.f};
  std::string _passLevelSprite, _currentLevelSprite;  // sprite names, when the scene has them
  engine::Ref<engine::Text> _mapName;
  engine::Ref<engine::GameObject> _shiningObject, _chestAnimator;
  float _currentScaleImageMultiplier = 1.25f;
  bool _isValentineDayProgress = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Shows the strip for the stored 0-based level a.
  void Fill(int storedLevel);
  void SetLevelName(const std::string& _name);
};
