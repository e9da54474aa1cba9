/*
 * Switches the part objects of a garage car so that one part, or one whole wheel set, of a kind is
 * visible. The change methods hide the full list before showing the chosen entry, and Shown and
 * shownCosmetic read the result back from the active flags, so no index is stored.
 */
#include "game/economy/GarageCar.h"

#include "engine/core/Debug.h"

using namespace engine;

void GarageCar::ShowOne(std::vector<Ref<GameObject>>& list, int index) {
  for (auto& g : list)
    if (g) g->SetActive(false);
  // Tested before the cast to size_t, which would turn -1 into a huge index and log a warning for
  // a plain "none".
  if (index < 0) return;
  if (static_cast<size_t>(index) >= list.size()) {
    Debug::LogWarning("garage car has no part " + std::to_string(index) + " of " + std::to_string(list.size()));
    return;
  }
  if (GameObject* g = list[static_cast<size_t>(index)].get()) g->SetActive(true);
}

void GarageCar::ChangeCosmetic(int index) {
  for (auto& set : garageCars.wheelCosmetics)
    for (auto& g : set.cosmeticItems)
      if (g) g->SetActive(false);
  if (index < 0) return;
  if (static_cast<size_t>(index) >= garageCars.wheelCosmetics.size()) {
    Debug::LogWarning("garage car has no wheel set " + std::to_string(index));
    return;
  }
  for (auto& g : garageCars.wheelCosmetics[static_cast<size_t>(index)].cosmeticItems)
    if (g) g->SetActive(true);
}

int GarageCar::Shown(const std::vector<Ref<GameObject>>& list) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] && list[i]->activeSelf()) return static_cast<int>(i);
  return -1;
}

int GarageCar::shownCosmetic() const {
  for (size_t i = 0; i < garageCars.wheelCosmetics.size(); ++i)
    for (const auto& g : garageCars.wheelCosmetics[i].cosmeticItems)
      if (g && g->activeSelf()) return static_cast<int>(i);
  return -1;
}
