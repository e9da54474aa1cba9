#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/levels/BossRules.h"

// The tap timer's gauge: while shown, the needle swings back and forth between its rest (0) and
// `maxCursorRota`; the first press stops it, and the zone under it (red, yellow, green) shows its
// label and raises its event, which the scene wires to the boss car's boost. Shown again, it starts
// over.
class TimePower : public engine::Component {
 public:
  enum class State { Start = 0, Tap = 1 };

  engine::Ref<engine::GameObject> cursor;  // the needle: turns about its local z
  engine::Ref<engine::GameObject> text;    // its label (a 3D text)
  BossRules::GaugeAngles angles;
  float timeDuration = 1.6f;  // how fast the swing's fraction grows, per second
  // The 0..1 easing of the swing: the share of the way left that the needle moves this frame.
  std::function<float(float)> curve = [](float t) { return t < 0.f ? 0.f : (t > 1.f ? 1.f : t * t); };
  engine::Event<> redCursor, yellowCursor, greenCursor;

  State _state = State::Start;
  float _tolerance = 3.f;
  float _animationTime = 0.f;
  std::vector<std::string> powerStrings{"LOW", "MIDDLE", "HIGH"};
  // The zone of the last tap (None before one).
  BossRules::Zone lastZone = BossRules::Zone::None;

  void OnEnable() override;
  void Start() override;
  void Update() override;

  // The needle's signed angle (-180..180).
  float NeedleAngle() const;
  // The tap: stops the swing and classifies the needle (what the first press does).
  void Tap();
  // When Chinese applies: "LOW", "MIDDLE", "HIGH" become their Chinese texts in the Chinese font.
  void TranslateLabel(engine::GameObject* label);
  static bool ChineseApplies();

 private:
  void SetLabel(const std::string& s);
  void SetNeedle(float deg);
  float goal_ = 0.f;
  bool localized_ = false;
};
