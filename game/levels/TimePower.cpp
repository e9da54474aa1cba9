/*
 * Swings a needle between two angles and turns the first press into a coloured zone. OnEnable puts
 * the state back to Start; Update then moves the needle until Tap changes the state, after which
 * it returns at once. The angle is not stored here but read back from the cursor's transform, so
 * the swing and the zone check work from the same value.
 */
#include "game/levels/TimePower.h"

#include <cmath>

#include "engine/locale/Localization.h"
#include "engine/render/TextMesh.h"
#include "engine/time/Time.h"
#include "game/core/ClampHelper.h"
#include "game/match/TouchInput.h"
#include "game/services/LocalizationTW.h"

using namespace engine;

namespace {
constexpr const char* kChineseFont = "Chinese";
}

bool TimePower::ChineseApplies() {
  if (const auto sel = Localization::SelectedLocale(); sel && LocalizationTW::IsChineseLocale(*sel)) return true;
  return LocalizationTW::Instance && LocalizationTW::Instance->isChinese;
}

void TimePower::OnEnable() {
  _state = State::Start;
  _animationTime = 0.f;
  goal_ = angles.maxCursorRota;
  SetLabel("");
}

void TimePower::Start() {
  // The labels in the player's language, once the tables are loaded.
  std::string s;
  const char* keys[3] = {"LOW", "MIDDLE", "HIGH"};
  // The first key is the probe: if it is not found, all three labels keep their defaults.
  if (Localization::TryGet(keys[0], s)) {
    for (int i = 0; i < 3; ++i)
      if (Localization::TryGet(keys[i], s)) powerStrings[static_cast<size_t>(i)] = s;
    localized_ = true;
  }
  if (ChineseApplies() && text)
    if (auto* t = text->GetComponent<TextMesh>()) t->fontFamily = kChineseFont;
}

float TimePower::NeedleAngle() const {
  if (!cursor) return 0.f;
  return ClampHelper::GetInspectorRotaValue(cursor->transform()->localEulerAngles().z);
}

void TimePower::SetNeedle(float deg) {
  if (cursor) cursor->transform()->SetLocalRotation(Quaternion::Euler(0.f, 0.f, deg));
}

void TimePower::SetLabel(const std::string& s) {
  if (!text) return;
  if (auto* t = text->GetComponent<TextMesh>()) t->text = s;
}

void TimePower::Update() {
  if (_state != State::Start) return;
  // The press is handled before the needle moves, so the zone is judged at the angle set by the
  // previous update.
  if (TouchInput::GetPointerDown()) {
    Tap();
    return;
  }
  _animationTime += Time::deltaTime * timeDuration;
  const float r = NeedleAngle();
  // The curve gives a share of the way left, not of the whole swing. With the needle at 40, the
  // goal at 100 and the time at 0.5, the default curve gives 0.25 and the needle goes to 55.
  SetNeedle(r + (goal_ - r) * curve(_animationTime));
  const float now = NeedleAngle();
  // Each step covers only part of the way, so coming within the tolerance counts as arriving and
  // turns the swing round.
  if (std::fabs(now - angles.maxCursorRota) < _tolerance) {
    _animationTime = 0.f;
    goal_ = 0.f;
  } else if (std::fabs(now) < _tolerance) {
    _animationTime = 0.f;
    goal_ = angles.maxCursorRota;
  }
}

void TimePower::Tap() {
  if (_state != State::Start) return;
  // The state changes before an event is raised, so a handler that calls Tap again stops at the
  // check above.
  _state = State::Tap;
  const BossRules::Zone z = BossRules::ZoneAt(NeedleAngle(), angles);
  lastZone = z;
  switch (z) {
    case BossRules::Zone::Red:
      SetLabel(powerStrings[0]);
      redCursor.Invoke();
      break;
    case BossRules::Zone::Yellow:
      SetLabel(powerStrings[1]);
      yellowCursor.Invoke();
      break;
    case BossRules::Zone::Green:
      SetLabel(powerStrings[2]);
      greenCursor.Invoke();
      break;
    default:
      break;
  }
}

void TimePower::TranslateLabel(GameObject* label) {
  if (!label || !ChineseApplies()) return;
  auto* t = label->GetComponent<TextMesh>();
  if (!t) return;
  t->text = BossRules::ChineseLabel(t->text);
  t->fontFamily = kChineseFont;
}
