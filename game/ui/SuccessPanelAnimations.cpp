/*
 * Plays a result panel's entrance as a coroutine: it shrinks the parts to nothing, has UIManager
 * work out the reward, then starts the pops one step apart.
 */
#include "game/ui/SuccessPanelAnimations.h"

#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/ui/UIManager.h"

using namespace engine;

namespace {
Routine Reveal(SuccessPanelAnimations* self) {
  for (const Ref<GameObject>& part : self->reveal)
    if (part) part->transform()->SetLocalScale(Vector3::zero());
  if (UIManager::Instance) UIManager::Instance->BonusGoldsAnim(self->isSuccessPanel);
  for (const Ref<GameObject>& part : self->reveal) {
    if (part)
      Tween::Scale(part->transform(), 1.f, SuccessPanelAnimations::kPartSeconds)
          .SetEase(Ease::OutBack)
          .SetUpdate(TweenUpdate::Unscaled);
    // A pop lasts 0.4 s but the step is 0.125 s, so neighbours overlap; a null part still uses up
    // its step.
    co_await WaitForSecondsRealtime(SuccessPanelAnimations::kStepSeconds);
  }
}
}  // namespace

void SuccessPanelAnimations::StartSystem() { StartCoroutine(Reveal(this)); }
