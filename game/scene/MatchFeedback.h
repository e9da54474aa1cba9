#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Text.h"

// What the match says to the player at its turning points, on top of the match's own signs:
// - a torn chain snaps: links fly off where it broke, "CHAIN SNAPPED!" comes up on the HUD, the
//   camera shakes and the chain sound plays;
// - through the bonus stage the HUD shows the multiplier the success panel will pay (the last
//   bonus line crossed, falling as well as rising), the race sentence steps aside and the finish
//   arch folds away so it never hides the cars;
// - once the boost is spent and the pile stands, the level completes at once instead of waiting
//   out the bonus-line timer with standing cars.
class MatchFeedback : public engine::Component {
 public:
  engine::Ref<engine::Text> snapText;        // the tear word
  engine::Ref<engine::Text> multiplierText;  // "BONUS x4"
  engine::Ref<engine::GameObject> feedBackText;
  float restSpeed = 0.35f;   // the loads' speed under which the pile counts as standing (m/s)
  float restSeconds = 0.5f;  // ... for this long (real time) after the meter closed
  static std::string MultiplierCaption(int multiplier) { return "BONUS x" + std::to_string(multiplier); }
  void LateUpdate() override;
  int shownMultiplier() const { return shownMultiplier_; }

 private:
  struct FlyingLink {
    engine::Ref<engine::GameObject> go;
    engine::Vector3 velocity, spin;
    float life = 0.f;
  };
  void Snap();
  void UpdateLinks(float dt);
  void BonusStage(float dt);
  void FoldFinishArch();
  bool snapped_ = false, archFolded_ = false, meterSeen_ = false;
  int shownMultiplier_ = 0;
  float restTimer_ = 0.f;
  std::vector<FlyingLink> links_;
};
