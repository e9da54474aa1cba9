/*
 * Plays one round of the tap meter each time its object is enabled. OnEnable places the needle and
 * slows the clock, Update moves the needle, and Verdict raises the matching event and puts the
 * clock back. The time scale, physics step and rope substeps are global, so a round has to reach
 * Verdict for the rest of the game to return to normal. Boost listeners must be wired before then.
 */
#include "game/match/cars/BonusTapController.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/locale/Localization.h"
#include "engine/render/TextMesh.h"
#include "engine/time/Time.h"
#include "game/match/cameras/ObjectTrackerSeams.h"
#include "game/services/SFXMenager.h"
#include "game/services/TavikGamesManager.h"

using namespace engine;

float BonusTapController::NeedleAngle() const { return cursor ? cursor->transform()->localEulerAngles().z : 0.f; }

void BonusTapController::SetNeedleAngle(float deg) {
  if (!cursor) return;
  Vector3 e = cursor->transform()->localEulerAngles();
  e.z = deg;
  cursor->transform()->SetLocalEulerAngles(e);
}

void BonusTapController::OnEnable() {
  SetNeedleAngle(kStartAngle);
  isTimerEnable = true;
  tapTimerCounter = 0.f;
  lastVerdict.clear();
  Time::timeScale = kSlowTimeScale;
  // The step shrinks with the time scale, 0.2 * 0.02 = 0.004, so physics still runs about 50 steps
  // per real second and slow motion stays smooth.
  Time::fixedDeltaTime = Time::timeScale * kFixedStep;
  if (!camera_seams::SetRopeSubsteps(kSlowSubsteps))
    Debug::LogWarning("BonusTapController: no rope solver to slow down");
}

void BonusTapController::Update() {
  if (!isTimerEnable) return;
  // Scaled time would stretch the 2.5 s window to 12.5 s at this time scale.
  tapTimerCounter += Time::unscaledDeltaTime;
  if (tapTimerCounter > tapPermissionTimeThreshold) {
    tapTimerCounter = 0.f;
    isTimerEnable = false;
    // Judges the needle as the previous frame left it; a tap on this frame comes too late to
    // count.
    Verdict();
  }
  // The rest of the frame still runs, as on every frame of the window.
  float a = NeedleAngle();
  if (Input::GetMouseButtonDown(0)) {
    a -= pushAmountOnTap;
    if (SFXMenager::instance) SFXMenager::instance->PlayTapSound();
  }
  a += Time::unscaledDeltaTime * fallingSpeed;
  // The upper bound keeps the needle short of 360, where the angle would wrap to a small number
  // and read as the best verdict.
  SetNeedleAngle(std::clamp(a, kMinAngle, kMaxAngle));
}

void BonusTapController::Verdict() {
  if (tapTapAnimObj) tapTapAnimObj->SetActive(false);
  const float a = NeedleAngle();
  Event<>* event = nullptr;
  // Lower is better and the bounds are exclusive: 259 earns the top bonus, 260 the medium one, and
  // a needle left untouched near 347 the low one.
  if (a < kMaxBonusBelow) {
    event = &maxBonusEvent;
    lastVerdict = "FANTASTIC!";
  } else if (a < kMediumBonusBelow) {
    event = &mediumBonusEvent;
    lastVerdict = "NICE!";
  } else if (a < kLowBonusBelow) {
    event = &lowBonusEvent;
    lastVerdict = "NOT BAD!";
  } else {
    lastVerdict.clear();
  }
  if (!lastVerdict.empty() && text) {
    text->SetActive(true);
    if (TextMesh* label = text->GetComponent<TextMesh>()) label->text = Localization::Get(lastVerdict);
  }
  if (event) {
    TavikGamesManager::vibrationType(event == &maxBonusEvent ? TavikGames::VibrateTypes::Success
                                                             : TavikGames::VibrateTypes::Medium);
    // Listeners run while the game is still slowed, since normal time returns only below.
    event->Invoke();
  }

  // Close the meter.
  Time::timeScale = 1.f;
  Time::fixedDeltaTime = kFixedStep;
  if (!camera_seams::StartPlayerBonusTimer())
    Debug::LogWarning("BonusTapController: no player car to start the bonus timer");
  camera_seams::SetRopeSubsteps(kNormalSubsteps);
  gameObject()->SetActive(false);
}

void BonusTapController::WireBoosts(std::function<void(float)> giveBoost) {
  maxBonusEvent.Add(this, [giveBoost] { giveBoost(kMaxBoost); });
  mediumBonusEvent.Add(this, [giveBoost] { giveBoost(kMediumBoost); });
  lowBonusEvent.Add(this, [giveBoost] { giveBoost(kLowBoost); });
}
