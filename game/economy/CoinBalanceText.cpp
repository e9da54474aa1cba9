#include "game/economy/CoinBalanceText.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/core/PrefKeys.h"
#include "game/economy/UpgradeWidgets.h"

void CoinBalanceText::Refresh() {
  const int gold = PrefKeys::GoldCounter.Get();
  UiText* label = GetComponent<UiText>();
  if (!label || (hasShown_ && gold == shown_ && !label->text.empty())) return;
  label->text = std::to_string(gold);
  shown_ = gold;
  hasShown_ = true;
}
