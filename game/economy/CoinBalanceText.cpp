/*
 * Copies the saved coin balance to the label, skipping the write while the number is unchanged and
 * the label still has text.
 */
#include "game/economy/CoinBalanceText.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/core/PrefKeys.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void CoinBalanceText::Refresh() {
  const int gold = PrefKeys::GoldCounter.Get();
  engine::Text* label = GetComponent<engine::Text>();
  if (!label || (hasShown_ && gold == shown_ && !label->text.empty())) return;
  label->text = std::to_string(gold);
  shown_ = gold;
  hasShown_ = true;
}
