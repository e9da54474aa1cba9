#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Shows a match sign (the first child of this object) only while it applies: during the pull
// (after the countdown, before the finish, a tear or a hazard ends it), optionally also before the
// start and through the bonus stage, and never while `hideWhile` is shown. The object itself stays
// as the match sets it (shown or hidden): this only silences it when it does not apply, so "HOLD!"
// never shows on the start screen and the chain warning goes with the match.
class MatchSignGate : public engine::Component {
 public:
  bool showBeforeStart = false;
  bool showInBonusStage = false;
  engine::Ref<engine::GameObject> hideWhile;
  void LateUpdate() override;
  // Whether the sign applies now (the rule above, on the scene's match and game managers).
  bool Applies() const;
};
