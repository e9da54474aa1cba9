#pragma once
// Reads of other subsystems' managers that the match needs but that may not carry the field yet
// (their full versions land separately): each read uses the field when the class has it and the
// stated fallback otherwise, so the match keeps working while those managers grow.
#include <string>

#include "engine/core/GameObject.h"
#include "game/economy/ThemeController.h"
#include "game/economy/UpgradeSystem.h"
#include "game/ui/UIManager.h"

namespace match_seams {

inline constexpr int kDefaultMaxUpgradeLevel = 30;

template <class T = UpgradeSystem>
int MaxUpgradeLevel() {
  if constexpr (requires(T * u) { u->maxUpgradeLevel; }) {
    if (T::instance) return T::instance->maxUpgradeLevel;
  }
  return kDefaultMaxUpgradeLevel;
}

template <class T = ThemeController>
int ActiveEnvironment() {
  if constexpr (requires(T * t) { t->activeEnvironment; }) {
    if (T::Instance) return T::Instance->activeEnvironment;
  }
  return 0;
}

template <class T = ThemeController>
int ActiveTheme() {
  if constexpr (requires(T * t) { t->activeTheme; }) {
    if (T::Instance) return T::Instance->activeTheme;
  }
  return 0;
}

template <class T = ThemeController>
void HideStartGirl() {
  if constexpr (requires(T * t) { t->startGirl->SetActive(false); }) {
    if (T::Instance && T::Instance->startGirl) T::Instance->startGirl->SetActive(false);
  }
}

// The periodic race feedback of the result screens; false when the screen cannot take it yet.
template <class T = UIManager>
bool GiveFeedBackOnRace(bool playerAhead, bool almostThere) {
  if constexpr (requires(T * u) {
                  u->isAlmostThere = true;
                  u->GiveFeedBackOnRace(true);
                }) {
    if (!T::Instance) return false;
    if (almostThere) T::Instance->isAlmostThere = true;
    T::Instance->GiveFeedBackOnRace(playerAhead);
    return true;
  }
  (void)playerAhead;
  (void)almostThere;
  return false;
}

}  // namespace match_seams
