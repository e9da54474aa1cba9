/*
 * Drives a needle over seven segments and keeps the multiplier under it on display. Start prepares
 * the multipliers and the angles of the second indicator; each FixedUpdate then has GetMultiplier
 * turn the needle's angle into a segment index, which picks the text value, the second indicator's
 * angle and the highlighted piece. A rewarded button press clears _isBarWorking, which freezes all
 * of this until OnEnable sets it again.
 */
#include "game/ui/DynamicBarController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/time/Time.h"
#include "game/core/RemoteConfigManager.h"
#include "game/ui/UIManager.h"

using namespace engine;

// Angles from 0 to 105 give 3.5 down to 0. A tilt to the other side arrives as 360 minus the tilt,
// so 330 gives 7 - 75 / 30 = 4.5. The clamp makes 6 of everything above 105 up to 285.
float DynamicBarController::IndexForAngle(float a) {
  // 30 degrees per segment: 105 * 2 / 7.
  float idx = a <= 105.f ? (105.f - a) / 30.f : 7.f + (105.f - (360.f - a)) / -30.f;
  return std::clamp(idx, 0.f, 6.f);
}

std::vector<int> DynamicBarController::ParseMultipliers(const std::string& list) {
  std::vector<int> values = RemoteConfigManager::IntList(list, "dynamic_rewarded_multipliers");
  if (values.size() > kSegments) {
    Debug::LogWarning("dynamic_rewarded_multipliers: more than seven entries; the first seven are used");
    values.resize(kSegments);
  }
  if (values.size() < kSegments) {
    Debug::LogWarning("dynamic_rewarded_multipliers: fewer than seven entries; the bar is filled up");
    // Mirror the given side so that the bar stays symmetric; an empty list offers x3 everywhere.
    const std::vector<int> given = values;
    values.assign(kSegments, 3);
    // {2, 4} becomes 2 4 3 3 3 4 2: given values keep their place, the right side borrows from its
    // mirror slot, and the rest stays at 3.
    for (int i = 0; i < kSegments; ++i) {
      const int k = std::min(i, kSegments - 1 - i);
      if (static_cast<size_t>(i) < given.size()) values[i] = given[i];
      else if (static_cast<size_t>(k) < given.size()) values[i] = given[k];
    }
  }
  return values;
}

std::vector<float> DynamicBarController::FakeIndicatorAngles(int intervalCount, float limit) {
  std::vector<float> out;
  if (intervalCount <= 0) return {0.f};
  for (int i = 0; i <= intervalCount; ++i) {
    float a = limit - (limit * 2.f / static_cast<float>(intervalCount)) * static_cast<float>(i);
    if (a < 0.f) a += 360.f;
    out.push_back(a);
  }
  return out;
}

void DynamicBarController::OnEnable() {
  _isBarWorking = true;
  if (RemoteConfigManager::Instance) _indicatorSpeed = RemoteConfigManager::Instance->dynamicRewardBarSpeed;
  UIManager::OnRewardedButtonPress.Add(this, [this] { GetReward(); });
  subscribed_ = true;
}

void DynamicBarController::OnDisable() {
  if (subscribed_) UIManager::OnRewardedButtonPress.Remove(this);
  subscribed_ = false;
}

void DynamicBarController::Start() {
  _multiplierValues = ParseMultipliers(RemoteConfigManager::Instance ? RemoteConfigManager::Instance->dynamicMultipliers
                                                                     : std::string());
  for (size_t i = 0; i < _valueTexts.size() && i < _multiplierValues.size(); ++i)
    if (_valueTexts[i]) _valueTexts[i]->text = "x" + std::to_string(_multiplierValues[i]);
  _fakeIndicatorAngles = FakeIndicatorAngles(_intervalCount, _fakeIndicatorZAngleLimit);
}

int DynamicBarController::GetMultiplier() {
  float a = 0.f;
  if (_indicator) {
    a = std::fmod(_indicator->transform()->localEulerAngles().z, 360.f);
    if (a < 0.f) a += 360.f;
  }
  _currentIndex = IndexForAngle(a);
  // ParseMultipliers returns seven values whatever it gets; without this an empty vector would
  // make size() - 1 wrap around.
  if (_multiplierValues.empty()) _multiplierValues = ParseMultipliers("");
  const size_t i = std::min(static_cast<size_t>(_currentIndex), _multiplierValues.size() - 1);
  return _multiplierValues[i];
}

void DynamicBarController::FixedUpdate() {
  if (!_isBarWorking) return;
  // Read before the needle moves, so text, highlight and second indicator show the angle left by
  // the previous step.
  const int m = GetMultiplier();
  if (UIManager::Instance) UIManager::Instance->UpdateMultiplierTexts(m);
  if (_indicator)
    _indicator->transform()->SetLocalEulerAngles(
        {0.f, 0.f, std::sin(static_cast<float>(Time::fixedTime) * _indicatorSpeed) * _zAngleLimit});
  const int idx = static_cast<int>(_currentIndex);
  if (_fakeIndicator && !_fakeIndicatorAngles.empty()) {
    const size_t k = std::min(static_cast<size_t>(idx), _fakeIndicatorAngles.size() - 1);
    _fakeIndicator->transform()->SetLocalEulerAngles({0.f, 0.f, _fakeIndicatorAngles[k]});
  }
  // Switched off before the new piece goes on, since both may be the same one.
  if (_currentPiece) _currentPiece->SetEnabled(false);
  if (idx >= 0 && static_cast<size_t>(idx) < _pieces.size() && _pieces[idx]) {
    _currentPiece = _pieces[idx];
    _currentPiece->SetEnabled(true);
  }
}
