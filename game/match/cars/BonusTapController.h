#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The post-finish tap meter. When shown, the game runs at a fifth of its speed for a short window
// measured in real seconds; every tap turns the needle back, and it falls forward again by itself.
// Where the needle stands when the window closes is the verdict, raised as one of three events
// (the scene wires them to the car's boost), after which normal time, the physics step and the
// rope substeps return, the car's bonus timer starts and the meter hides itself.
// Keep it on the meter's own object (a child of the car): closing the meter deactivates that object.
class BonusTapController : public engine::Component {
 public:
  static constexpr float kStartAngle = 345.f, kMinAngle = 243.f, kMaxAngle = 358.f;
  static constexpr float kMaxBonusBelow = 260.f, kMediumBonusBelow = 290.f, kLowBonusBelow = 360.f;
  static constexpr float kSlowTimeScale = 0.2f, kFixedStep = 0.02f;
  static constexpr int kSlowSubsteps = 2, kNormalSubsteps = 7;
  // The boost amounts the standard wiring gives for each verdict.
  static constexpr float kMaxBoost = 1.f, kMediumBoost = 0.75f, kLowBoost = 0.5f;

  engine::Ref<engine::GameObject> text;    // a 3D text label for the verdict
  engine::Ref<engine::GameObject> cursor;  // the needle: its local z rotation is the meter value
  engine::Ref<engine::GameObject> tapTapAnimObj;
  float fallingSpeed = 1.f;                 // degrees per real second
  float pushAmountOnTap = 1.f;              // degrees per tap
  float tapPermissionTimeThreshold = 2.5f;  // real seconds

  engine::Event<> maxBonusEvent, mediumBonusEvent, lowBonusEvent;

  bool isTimerEnable = false;
  float tapTimerCounter = 0.f;
  std::string lastVerdict;  // the text of the last verdict ("" before one, or when none applied)

  void OnEnable() override;
  void Update() override;

  // The needle's local z angle in degrees, [0, 360).
  float NeedleAngle() const;
  // Wires the three verdict events to `giveBoost` with 1, 0.75 and 0.5.
  void WireBoosts(std::function<void(float)> giveBoost);

 private:
  void SetNeedleAngle(float deg);
  void Verdict();
};
