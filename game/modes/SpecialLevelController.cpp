/*
 * Chooses the special level from the stored flags and switches on its scenery. Awake publishes the
 * instance, and SetSpecialLevelSettings then fills the state that the link reports to other code.
 */
#include "game/modes/SpecialLevelController.h"

#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/services/GameServices.h"

#include "game/services/ServiceLinks.h"

void SpecialLevelController::Awake() {
  instance = this;
  // The instance is looked up at call time, so the link answers false once it is cleared.
  ServiceLinks::isSpecialActive = [] { return instance && instance->isSpecialActive; };
}

void SpecialLevelController::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void SpecialLevelController::SetSpecialLevelSettings() {
  bool* flags[4] = {&isSpecial_0, &isSpecial_1, &isSpecial_2, &isSpecial_3};
  for (int i = 0; i < 4; ++i) *flags[i] = PrefKeys::Special(i).Get() == 1;
  activeSpecial = -1;
  // With flags 1 and 3 both set, the loop stops at 1.
  for (int i = 0; i < 4 && activeSpecial < 0; ++i)
    if (*flags[i]) activeSpecial = i;
  isSpecialActive = activeSpecial >= 0;
  if (!isSpecialActive) return;
  // Special 0 gets no environment of its own here, even if one is assigned.
  if (activeSpecial >= 1 && specialEnvironments[activeSpecial]) specialEnvironments[activeSpecial]->SetActive(true);
  if (activeSpecial == 3 && trapSystem) trapSystem->SetActive(true);
  if (auto* analytics = GameServices::Get().analytics.get()) analytics->Event("Challenge_level_started", activeSpecial);
  if (GameManager::Instance) GameManager::Instance->CloseDefaultUI();
}
