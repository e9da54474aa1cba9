/*
 * Shows and hides the engine flames by tweening their scale. The first flame stands for all of
 * them: its scale, compared with the full scale stored in Awake, and growing_ decide whether a
 * call has work to do. Awake must therefore run while that flame still has its full size.
 */
#include "game/match/cars/PlayerUpgradedBoost.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

using namespace engine;

void PlayerUpgradedBoost::Awake() {
  if (Transform* f = FirstFlame()) defFlameScale = f->localScale();
}

Transform* PlayerUpgradedBoost::FirstFlame() const {
  if (flameFXS.empty() || !flameFXS[0]) return nullptr;
  return flameFXS[0]->transform();
}

void PlayerUpgradedBoost::EnableFlamesOnEngines() {
  isFlameOn = true;
  if (flames) flames->SetActive(true);
  Transform* first = FirstFlame();
  if (!first) return;
  // Flames already growing or at full size are left alone, so repeated calls do not restart the
  // tween.
  if (growing_ || first->localScale() == defFlameScale) return;
  Ref<PlayerUpgradedBoost> self = this;
  for (auto& f : flameFXS) {
    if (!f) continue;
    Transform* t = f->transform();
    Tween::Kill(t);
    TweenHandle grow = Tween::Scale(t, defFlameScale, kFlameSeconds);
    if (t == first)
      grow.OnKill([self] {
        if (self) self->growing_ = false;
      });
  }
  // Set after the loop, because killing an earlier grow tween there can run its callback, which
  // clears the flag.
  growing_ = true;
}

void PlayerUpgradedBoost::DisableFlamesOnEngines() {
  isFlameOn = false;
  Transform* first = FirstFlame();
  if (!first) {
    if (flames) flames->SetActive(false);  // a holder alone: nothing shrinks it
    return;
  }
  // A first flame that is neither growing nor at full size is already shrinking or gone, so a
  // repeated call ends here.
  if (!growing_ && first->localScale() != defFlameScale) return;
  growing_ = false;
  for (auto& f : flameFXS) {
    if (!f) continue;
    f->Play();
    Transform* t = f->transform();
    Tween::Kill(t);
    Tween::Scale(t, Vector3{}, kFlameSeconds);
  }
}

void PlayerUpgradedBoost::PlaySparkles() {
  bool any = false;
  if (sparkles) {
    sparkles->SetActive(true);
    any = true;
  }
  for (auto& s : sparkleFXS) {
    if (!s) continue;
    s->Play();
    any = true;
  }
  if (!any) Debug::LogWarning("PlayerUpgradedBoost: no sparkle effects on " + gameObject()->name());
}
