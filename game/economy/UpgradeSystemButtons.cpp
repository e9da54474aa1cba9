// The faces of the three upgrade buttons: price, "MAX", the rewarded offer and the greyed state,
// their punches, and the strength button's moves.
#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/UpgradeLinks.h"
#include "game/economy/UpgradeSystem.h"

using namespace engine;

namespace {

// Without a RemoteConfigManager instance upgrades count as limited, so the level caps in
// RefreshButton apply.
bool Unlimited() { return RemoteConfigManager::Instance && RemoteConfigManager::Instance->unlimitedUpgrade; }

// Gives null for an index outside the list and for an empty reference, which lets the setters
// below skip a button the scene has not filled in.
template <class T>
T* At(const std::vector<Ref<T>>& list, int i) {
  return (i >= 0 && static_cast<size_t>(i) < list.size()) ? list[static_cast<size_t>(i)].get() : nullptr;
}

void Show(const std::vector<Ref<GameObject>>& list, int i, bool on) {
  if (GameObject* go = At(list, i)) go->SetActive(on);
}

void SetLabel(const std::vector<Ref<engine::Text>>& list, int i, const std::string& text) {
  if (engine::Text* t = At(list, i)) t->text = text;
}

void SetSprite(const std::vector<Ref<engine::Image>>& list, int i, const std::string& sprite) {
  if (engine::Image* img = At(list, i)) img->sprite = sprite;
}

void SetInteractable(const std::vector<Ref<engine::Button>>& list, int i, bool on) {
  if (engine::Button* b = At(list, i)) b->interactable = on;
}

}  // namespace

void UpgradeSystem::SetFaces(int i, bool coinFace) {
  Show(upgradeMoneyButtons, i, coinFace);
  Show(upgradeVideoButtons, i, !coinFace);
}

// Leaves interactable as it is: the ad offer needs a button that can still be clicked.
void UpgradeSystem::SetBlue(int i) {
  SetSprite(allBG, i, blueBindSprite);
  SetSprite(buttonBgImages, i, blueButtonSprite);
  Show(grayFilterObjects, i, false);
}

// Disabling lasts beyond the next refresh, since RefreshButton never enables a button.
// CustomSetActiveUpgrades and UpdateUpgradeButtonPrices do that.
void UpgradeSystem::SetGrey(int i) {
  SetInteractable(upgradeButtons, i, false);
  SetSprite(allBG, i, grayBindSprite);
  SetSprite(buttonBgImages, i, grayButtonSprite);
  Show(grayFilterObjects, i, true);
}

// Picks one of four states from level, coins and the free-upgrade flag. With a price of 300 and
// the level below the cap, 500 coins show "300"; 100 coins show the ad face while the flag is not
// 1, and a greyed "300" once it is.
void UpgradeSystem::RefreshButton(int i) {
  const int level = PrefKeys::UpgradeLevel(i).Get();
  const int gold = PrefKeys::GoldCounter.Get();
  // This call also overwrites moneyVal. Code that still needs the price just paid has to use it
  // before a refresh.
  const int price = UpdateUpgradePrice(level, i);
  const bool unlimited = Unlimited();

  // Tested before the coins, so a capped upgrade reads "MAX" however rich the player is.
  if (level >= kPriceTableEndLevel && !unlimited) {
    SetLabel(moneyText, i, kMaxLabel);
    SetFaces(i, true);
  } else if (gold >= price) {
    SetLabel(moneyText, i, std::to_string(price));
  } else if (PrefKeys::FreeUpgradeWReward(i).Get() != 1) {
    SetFaces(i, false);
    SetBlue(i);
  } else {
    // The free level of this upgrade was already taken during this level.
    SetLabel(moneyText, i, std::to_string(price));
    SetGrey(i);
  }
  SetLabel(lvlText, i, std::to_string(level));
  // Comes last so that it overrides the blue offer set above. With maxUpgradeLevel at 15, a level
  // 15 button keeps its price or ad face but is greyed, while "MAX" appears from level 20.
  if (level >= maxUpgradeLevel && !unlimited) SetGrey(i);
}

void UpgradeSystem::AnimateButton(int i) {
  engine::Text* price = At(moneyText, i);
  engine::Text* level = At(lvlText, i);
  const Vector3 punch{0.25f, 0.25f, 0.25f};
  // A punch still running is killed and the scale reset first; otherwise quick repeats would start
  // from a half-finished scale. The price label rests at 0.5, the level label at 1.
  if (price) {
    Tween::Kill(price->transform());
    price->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
  }
  if (level) {
    Tween::Kill(level->transform());
    level->transform()->SetLocalScale({1.f, 1.f, 1.f});
  }
  if (price) Tween::PunchScale(price->transform(), punch, 0.3f, 10, 1.f);
  if (level) Tween::PunchScale(level->transform(), punch, 0.3f, 10, 1.f);
}

// Each button is refreshed before it is animated, so the punch shows the new numbers. An index
// outside 0 to 2, such as kNoUpgrade, animates nothing, yet isAnim still pushes the levels to the
// vehicles once the loop is done.
void UpgradeSystem::SetActiveUpgrades(int upgradeIndex, bool isAnim) {
  for (int i = 0; i < kUpgradeCount; ++i) {
    RefreshButton(i);
    if (i == upgradeIndex && isAnim) AnimateButton(i);
    if (i == kChain && !GameManager::IsRunnerMode()) UpgradeLinks::UpgradeChainVisuals();
  }
  if (isAnim) ApplyUpradesToPlayer();
}

void UpgradeSystem::CustomSetActiveUpgrades(int upgradeIndex) {
  // All buttons are enabled before any refresh, because a refresh can only grey them; those that
  // are capped or out of offers go grey again below.
  for (int i = 0; i < kUpgradeCount; ++i) SetInteractable(upgradeButtons, i, true);
  for (int i = 0; i < kUpgradeCount; ++i) {
    RefreshButton(i);
    if (i == upgradeIndex) AnimateButton(i);
  }
}

void UpgradeSystem::UpdateUpgradeButtonPrices(int buttonIndex, bool isMaskVisible) {
  const int i = buttonIndex;
  if (i < 0 || i >= kUpgradeCount) return;
  const int level = PrefKeys::UpgradeLevel(i).Get();
  const int price = UpdateUpgradePrice(level, i);
  const int gold = PrefKeys::GoldCounter.Get();
  // With too few coins the button keeps whatever face it had.
  if (gold >= price) {
    Show(grayFilterObjects, i, false);
    SetInteractable(upgradeButtons, i, true);
    SetFaces(i, true);
    SetLabel(moneyText, i, std::to_string(price));
  }
  // The highlight lands on the strength button whatever buttonIndex is, but its condition uses the
  // flag and price of buttonIndex.
  if (isMaskVisible && (PrefKeys::FreeUpgradeWReward(i).Get() == 0 || gold >= price)) {
    if (_maskOnStrengthButton) _maskOnStrengthButton->SetActive(true);
    PlayStrengthButtonAnimation();
  }
}

// ---- the strength button ----

void UpgradeSystem::MoveStrengthButton(GameObject* parent) {
  engine::Button* button = At(upgradeButtons, kStrength);
  if (!parent || !button) return;
  Transform* t = button->transform();
  RectTransform* rect = button->GetComponent<RectTransform>();
  // The cell takes the button's size before the button moves in, so the grid is already fitted to
  // it.
  if (auto* grid = parent->GetComponent<GridLayoutGroup>(); grid && rect) grid->cellSize = rect->size();
  t->SetParent(parent->transform(), false);
  if (rect) rect->SetPivot({0.5f, 0.5f});
  t->SetLocalScale({_strengthButtonScaleAfterStartGame.x, _strengthButtonScaleAfterStartGame.y, 0.f});
}

void UpgradeSystem::UpdateStrengthButtonParent() { MoveStrengthButton(_strengthButtonParent.get()); }

void UpgradeSystem::UpdateStrengthButtonToCustomPanel(GameObject* parent) {
  // Checked here as well as in MoveStrengthButton, so a missing panel does not leave the button
  // highlighted where it was.
  if (!parent) return;
  MoveStrengthButton(parent);
  if (_maskOnStrengthButton) _maskOnStrengthButton->SetActive(true);
  PlayStrengthButtonAnimation();
}

void UpgradeSystem::PlayStrengthButtonAnimation() {
  engine::Button* button = At(upgradeButtons, kStrength);
  if (!button) return;
  // The punch loops without end, so the old one must be killed or two tweens would drive the same
  // scale.
  _strengthButtonAnimation.Kill();
  // Speed divides the duration: 2 gives half a second per loop. Zero or less falls back to 1,
  // which keeps the division valid.
  const float speed = _strengthButtonAnimationSpeed > 0.f ? _strengthButtonAnimationSpeed : 1.f;
  _strengthButtonAnimation = Tween::PunchScale(button->transform(), {0.1f, 0.1f, 0.1f}, 1.f / speed, 1, 1.f)
                                 .SetLoops(-1)
                                 .SetEase(Ease::Linear)
                                 .SetUpdate(true);
}
