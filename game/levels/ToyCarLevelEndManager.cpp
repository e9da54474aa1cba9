/*
 * Reads the saved pattern number once on waking and looks it up in a list to choose a level index.
 */
#include "game/levels/ToyCarLevelEndManager.h"

#include "engine/core/Debug.h"
#include "game/core/PrefKeys.h"

void ToyCarLevelEndManager::Awake() {
  if (!Instance) Instance = this;
  currentToyCarZone = 0;
  _currentLevel = PrefKeys::ToyLevelEndPattern.Get();
}

void ToyCarLevelEndManager::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

int ToyCarLevelEndManager::GetMapIndex() const {
  if (_mapSelection.empty()) return 0;
  // The saved number may not fit the list: with nine entries, a pattern of 9 falls back to entry
  // 0.
  if (_currentLevel < 0 || _currentLevel >= static_cast<int>(_mapSelection.size())) {
    engine::Debug::LogWarning("Toy level end pattern " + std::to_string(_currentLevel) +
                              " has no map; using the first");
    return _mapSelection[0];
  }
  return _mapSelection[static_cast<size_t>(_currentLevel)];
}
