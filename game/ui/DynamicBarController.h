#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The swinging multiplier bar of the success panel: a needle sweeps over seven segments, each with
// its multiplier; the segment under the needle is highlighted and its multiplier offered until the
// player claims.
class DynamicBarController : public engine::Component {
 public:
  static constexpr int kSegments = 7;

  engine::Ref<engine::GameObject> _indicator;
  engine::Ref<engine::GameObject> _fakeIndicator;
  std::vector<engine::Ref<engine::Text>> _valueTexts;
  std::vector<engine::Ref<engine::Image>> _pieces;
  float _zAngleLimit = 105.f;
  float _fakeIndicatorZAngleLimit = 91.f;
  int _intervalCount = 6;
  std::vector<int> _multiplierValues;
  engine::Ref<engine::Image> _currentPiece;
  std::vector<float> _fakeIndicatorAngles;
  float _currentIndex = 0.f;
  float _indicatorSpeed = 0.f;
  bool _isBarWorking = false;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void FixedUpdate() override;

  // Stops the bar (OnRewardedButtonPress).
  void GetReward() { _isBarWorking = false; }
  // The multiplier under the indicator; stores the raw index in _currentIndex.
  int GetMultiplier();

  // Segment index (0..6, fractional) of a needle at z euler angle a (0..360).
  static float IndexForAngle(float a);
  // Seven multipliers from a "*" list; missing or malformed entries are filled (warning).
  static std::vector<int> ParseMultipliers(const std::string& list);
  // _intervalCount + 1 angles from +91 down to -91 degrees (negatives + 360).
  static std::vector<float> FakeIndicatorAngles(int intervalCount, float limit = 91.f);

 private:
  int listenerId_ = 0;
  bool subscribed_ = false;
};
