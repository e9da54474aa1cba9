// UIManager: the claims, paying coins with the count-up and coin flight, and the routing after it.
#include <climits>

#include "engine/core/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/services/GameServices.h"
#include "game/services/TavikGamesManager.h"
#include "game/ui/NeedleSwing.h"
#include "game/ui/ResultLinks.h"
#include "game/ui/UIAnimations.h"
#include "game/ui/UIManager.h"

using namespace engine;
using TavikGames::AdvertisingTypes;
using TavikGames::RewardedTypes;
using TavikGames::VibrateTypes;

namespace {
// Each of these singletons may be absent, so the code here tests Rc, Gm and Hub for null before
// use.
const RemoteConfigManager* Rc() { return RemoteConfigManager::Instance.get(); }
GameManager* Gm() { return GameManager::Instance.get(); }
// activeLevel counts from zero while analytics gets a one-based number, so activeLevel 6 is
// reported as 7. Without a GameManager the result is 1.
int Level1() { return (Gm() ? Gm()->activeLevel : 0) + 1; }
TavikGamesManager* Hub() { return TavikGamesManager::instance.get(); }
void Rigid() { TavikGamesManager::vibrationType(VibrateTypes::Rigid); }
// With interstitialBeforeLevelCompleted set, the claim buttons show no interstitial; without a
// config the call goes ahead.
void Interstitial() {
  if (Rc() && Rc()->interstitialBeforeLevelCompleted) return;
  if (Hub()) Hub()->ShowInterstitialAndBannerAds(AdvertisingTypes::Interstitial);
}
// Brings a button back to full size when its claim reopens, in case a punch or shrink left it at
// another scale.
void ScaleBack(GameObject* go) {
  if (go) Tween::Scale(go->transform(), 1.f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f);
}
void PunchButton(GameObject* go) {
  if (go) UIAnimations::PunchButton(go->transform());
}
}  // namespace

// ---- analytics ----

void UIManager::SendEvent(const std::string& name) {
  if (auto* a = GameServices::Get().analytics.get()) a->Event(name, Level1());
}

void UIManager::SendEvent(const std::string& name, const std::string& key, int value) {
  if (auto* a = GameServices::Get().analytics.get())
    a->Event(name, Level1(), platform::AnalyticsParams().Set(key, value));
}

void UIManager::RecordTransaction(long long change, long long balance, const char* source) {
  if (auto* a = GameServices::Get().analytics.get())
    a->Transaction(platform::kMoneyCurrency, Level1(), change, balance, source);
}

// Switches the needles of both panels, since the plain claim serves the success and the fail panel
// alike. A panel without indicators or without a NeedleSwing is passed over.
void UIManager::SetIndicatorsAnimating(bool on) {
  for (const Ref<GameObject>* g : {&successPanelIndicators, &failPanelIndicators})
    if (*g)
      if (auto* swing = (*g)->GetComponent<NeedleSwing>()) swing->SetEnabled(on);
}

// ---- claims ----

void UIManager::GetLevelEndNormalReward() {
  // A claim pays once: a second tap, or a tap after the x-claim paid, does nothing. A tap while a
  // video is still open is allowed (a video that never reports must not lock the player out); the
  // video's result is then ignored.
  if (claimState == ClaimState::Paid) return;
  // Set before anything is paid, so a video result that comes in later fails the WaitingForVideo
  // test in its callback.
  claimState = ClaimState::Paid;
  PrefKeys::ChallengeLevelState.Set(0);
  OnRewardedButtonPress.Invoke();
  Rigid();
  const int r = _finishGoldAmount;
  // Recorded ahead of GiveScore, while the stored balance is still the old one, so the reward is
  // added here. With 100 stored and a reward of 50 it reports 150; after GiveScore the same sum
  // would give 200.
  RecordTransaction(r, static_cast<long long>(PrefKeys::GoldCounter.Get()) + r, "level_end_normal_reward");
  GiveScore(r, true, false);
  for (const Ref<Button>* b : {&buttonAgainX3, &buttonAgain, &buttonNextX3, &_dynamicBarButton, &buttonNext})
    SetInteractable(*b, false);
  SetIndicatorsAnimating(false);
  PunchButton(Go(buttonAgain));
  PunchButton(Go(buttonNext));
  Interstitial();
  ResultLinks::PlaySound("coin_click");
  StopNeedle();
}

void UIManager::GetSuccessPanelX3Reward() {
  // Stricter than the plain claim: a video starts only from Open, so a second tap cannot start a
  // second one.
  if (claimState != ClaimState::Open) return;
  claimState = ClaimState::WaitingForVideo;
  OnRewardedButtonPress.Invoke();
  if (successPanelIndicators)
    if (auto* swing = successPanelIndicators->GetComponent<NeedleSwing>()) swing->SetEnabled(false);
  // Only the x-claim buttons go out of use. buttonNext is left alone, and pressing it during the
  // video ends the wait by setting Paid.
  SetInteractable(buttonNextX3, false);
  SetInteractable(_dynamicBarButton, false);
  PunchButton(Go(buttonNextX3));
  PunchButton(Go(_dynamicBarButton));
  ResultLinks::PlaySound("coin_click");
  StopNeedle();
  TavikGamesManager* hub = Hub();
  RewardedTypes type = RewardedTypes::Rewardedx3;
  // The Valentine prize wins over a visible multiplier bar, and the ordinary x-claim is what
  // remains. The choice affects the event and the reward type but not the payout, as all three end
  // in GiveSuccessX3RewardAfterAds.
  if (_isValentineMoneyPrizeIsReady) {
    SendEvent("Valentines_Rewarded_Money_Prize_Started");
    if (hub) hub->customMessage = "Valentines_Rewarded_Money_Prize";
    type = RewardedTypes::Valentines_Day;
  } else if (_dynamicRewardBar && _dynamicRewardBar->activeInHierarchy()) {
    SendEvent("Dynamic_Rewarded_Started");
    type = RewardedTypes::DynamicRewarded;
  } else {
    SendEvent("RW_Claimx3_Started");
  }
  if (!hub) return;
  // Set before ShowAds, so the video does not start with the type an earlier one left behind.
  hub->RewardedType = type;
  Ref<UIManager> self(this);
  // The result can come long after the tap, so the callback holds a Ref and tests it before
  // calling back.
  hub->ShowAds(AdvertisingTypes::RewardedAds, [self](int v) {
    if (self) self->GiveSuccessX3RewardAfterAds(v);
  });
}

void UIManager::GiveSuccessX3RewardAfterAds(int val) {
  if (claimState != ClaimState::WaitingForVideo) return;  // the plain claim paid meanwhile
  if (val == 1) {
    claimState = ClaimState::Paid;
    // 1LL widens the product so that ClampCoins sees the true value. 250 coins at x3 give 750, but
    // 1,000,000,000 at x3 would overflow a 32-bit int before it could be clamped.
    const int amount = LevelRewards::ClampCoins(1LL * _finishGoldAmount * _collectedGetMultiplier);
    GiveScore(amount, true, false);
    SetInteractable(buttonNext, false);
    // GiveScore has already stored the new balance, so it is read back as it stands, the reverse
    // of the order in GetLevelEndNormalReward.
    RecordTransaction(amount, PrefKeys::GoldCounter.Get(), "success_x3_reward");
    return;
  }
  // Any result but 1 pays nothing and returns to Open, so the video can be tried again or the
  // plain claim taken.
  claimState = ClaimState::Open;
  for (const Ref<Button>* b : {&buttonNextX3, &_dynamicBarButton, &buttonNext}) {
    ScaleBack(Go(*b));
    SetInteractable(*b, true);
  }
}

// Follows the same steps as GetSuccessPanelX3Reward, but with a single reward type and without
// raising OnRewardedButtonPress. buttonAgain is left usable while the video is open.
void UIManager::GetFailPanelX3Reward() {
  if (claimState != ClaimState::Open) return;
  claimState = ClaimState::WaitingForVideo;
  if (failPanelIndicators)
    if (auto* swing = failPanelIndicators->GetComponent<NeedleSwing>()) swing->SetEnabled(false);
  SetInteractable(buttonAgainX3, false);
  PunchButton(Go(buttonAgainX3));
  StopNeedle();
  SendEvent("RW_Claimx3_Started");
  TavikGamesManager* hub = Hub();
  if (!hub) return;
  hub->RewardedType = RewardedTypes::Rewardedx3;
  Ref<UIManager> self(this);
  hub->ShowAds(AdvertisingTypes::RewardedAds, [self](int v) {
    if (self) self->GiveFailX3RewardAfterAds(v);
  });
}

// Keeps the rules of the success version: 1 pays the multiplied reward once and disables the plain
// button, while any other value reopens the claim and restores both fail buttons.
void UIManager::GiveFailX3RewardAfterAds(int val) {
  if (claimState != ClaimState::WaitingForVideo) return;
  if (val == 1) {
    claimState = ClaimState::Paid;
    const int amount = LevelRewards::ClampCoins(1LL * _finishGoldAmount * _collectedGetMultiplier);
    GiveScore(amount, true, false);
    SetInteractable(buttonAgain, false);
    RecordTransaction(amount, PrefKeys::GoldCounter.Get(), "fail_x3_reward");
    return;
  }
  claimState = ClaimState::Open;
  for (const Ref<Button>* b : {&buttonAgainX3, &buttonAgain}) {
    ScaleBack(Go(*b));
    SetInteractable(*b, true);
  }
}

// ---- the challenge fail buttons ----

void UIManager::WatchRewardedFromChallengeFail() {
  if (claimState != ClaimState::Open) return;
  claimState = ClaimState::WaitingForVideo;
  Rigid();
  // Unlike the coin claims, this one also disables the way out during the video.
  // WatchVideoCallback enables both buttons again when the video brings no reward.
  SetInteractable(buttonChallengeRw, false);
  SetInteractable(buttonChallengeNoThanks, false);
  if (failPanelIndicators)
    if (auto* swing = failPanelIndicators->GetComponent<NeedleSwing>()) swing->SetEnabled(false);
  ResultLinks::PlaySound("coin_click");
  StopNeedle();
  SendEvent("Challenge_Level_Second_ChanceRW", "Special_Level_ID", selectedChallengesLevel);
  TavikGamesManager* hub = Hub();
  if (!hub) return;
  // No exit or completion event of another claim may follow this video.
  hub->RewardedType = RewardedTypes::None;
  Ref<UIManager> self(this);
  hub->ShowAds(AdvertisingTypes::RewardedAds, [self](int v) {
    if (self) self->WatchVideoCallback(v);
  });
}

void UIManager::WatchVideoCallback(int val) {
  if (claimState != ClaimState::WaitingForVideo) return;
  if (val == 1) {
    // The reward is the reload itself, not coins. The challenge keys are left as they are, whereas
    // ChallengeLevelEndNoThanks clears them before its own reload.
    claimState = ClaimState::Paid;
    LoadScene();
    return;
  }
  claimState = ClaimState::Open;
  SetInteractable(buttonChallengeRw, true);
  SetInteractable(buttonChallengeNoThanks, true);
}

void UIManager::ChallengeLevelEndNoThanks() {
  if (claimState == ClaimState::Paid) return;
  claimState = ClaimState::Paid;
  PrefKeys::ChallengeLevelState.Set(0);
  // The hook, when set, replaces the fallback that zeroes the four special keys, 0 to 3. Either
  // one runs before LoadScene, so the reloaded scene does not start from the old keys.
  if (ResultLinks::clearSpecialLevel) {
    ResultLinks::clearSpecialLevel();
  } else {
    for (int i = 0; i < 4; ++i) PrefKeys::Special(i).Set(0);
  }
  Rigid();
  SetInteractable(buttonChallengeRw, false);
  SetInteractable(buttonChallengeNoThanks, false);
  if (failPanelIndicators)
    if (auto* swing = failPanelIndicators->GetComponent<NeedleSwing>()) swing->SetEnabled(false);
  PunchButton(Go(buttonChallengeNoThanks));
  Interstitial();
  SendEvent("Challenge_Level_NoThanks", "Special_Level_ID", selectedChallengesLevel);
  ResultLinks::PlaySound("coin_click");
  StopNeedle();
  LoadScene();
}

// ---- the next / retry layer ----

void UIManager::SkipLevelButton() {
  TavikGamesManager* hub = Hub();
  if (!hub) return;
  hub->RewardedType = RewardedTypes::Skip_Normal_Level;
  Ref<UIManager> self(this);
  hub->ShowAds(AdvertisingTypes::RewardedAds, [self](int v) {
    if (self) self->SkipLevelCallback(v);
  });
}

// A result other than 1 leaves everything as it was. claimState plays no part, as no coins are
// paid here.
void UIManager::SkipLevelCallback(int _result) {
  if (_result != 1) return;
  if (Gm()) Gm()->FinishGame();
  LoadScene();
}

void UIManager::ResetGame() {
  if (Rc() && Rc()->isLowUpgradeLevelSystem) PrefKeys::AutoLevel.Set(0);
  SendEvent("Restart_Button");
  // Tweens are stopped before the reload, so none goes on animating objects of the scene being
  // left.
  Tween::KillAll();
  Rigid();
  // timeScale is a static value that a scene load does not reset by itself, so a level left in
  // slow motion or paused would otherwise restart that way.
  Time::timeScale = 1.f;
  LoadScene();
}

void UIManager::LoadScene() { SceneManager::LoadScene(kGameScene); }

void UIManager::CallSuccessLayer() {
  for (const Ref<Button>* b : {&buttonNextX3, &_dynamicBarButton})
    if (*b) Tween::Scale((*b)->gameObject()->transform(), 0.f, 0.5f).SetEase(Ease::OutQuint);
  if (_dynamicRewardBar) Tween::Scale(_dynamicRewardBar->transform(), 0.f, 0.5f).SetEase(Ease::OutQuint);
  // Runs once the shrink is over, because deactivating the claim buttons earlier would cut their
  // animation short. Only then does the next button come in.
  auto done = [this] {
    for (const Ref<Button>* b : {&buttonNext, &buttonNextX3, &_dynamicBarButton})
      if (*b) (*b)->gameObject()->SetActive(false);
    CustomButtonAnimation(Go(_nextLevelButton), true, 1.f);
    // activeLevel is zero-based, so the home button is left out on the first level.
    if (Gm() && Gm()->activeLevel > 0 && _homeButton && panelSuccess) {
      // A single home button serves both panels, so it is moved under the one in use;
      // CallFailLayer does the same with panelFail.
      _homeButton->gameObject()->transform()->SetParent(panelSuccess->transform(), false);
      CustomButtonAnimation(Go(_homeButton), false, 1.f);
    }
  };
  if (buttonNext) {
    Transform* t = buttonNext->gameObject()->transform();
    // A punch or ScaleBack may still be running on this button, and two scale tweens would pull
    // against each other.
    Tween::Kill(t);
    Tween::Scale(t, 0.f, 0.5f).SetEase(Ease::OutQuint).OnComplete(done);
  } else {
    // Without a plain button there is no tween to wait for, so the layer opens at once.
    done();
  }
}

void UIManager::CallFailLayer() {
  if (buttonAgainX3) Tween::Scale(buttonAgainX3->gameObject()->transform(), 0.f, 0.5f).SetEase(Ease::OutQuint);
  auto done = [this] {
    for (const Ref<Button>* b : {&buttonAgainX3, &buttonAgain})
      if (*b) (*b)->gameObject()->SetActive(false);
    CustomButtonAnimation(Go(_skipLevelButton), true, 1.f);
    CustomButtonAnimation(Go(_retryLevelButton), false, 1.f);
    if (Gm() && Gm()->activeLevel > 0) {
      // From the second level on, the fail layer also offers the upgrades: prices are refreshed
      // first, then the shared layout is moved to the fail panel's anchor point.
      for (int i = 0; i < 3; ++i) ResultLinks::UpdateUpgradeButtonPrices(i, false);
      CustomButtonAnimation(Go(_homeButton), false, 1.f);
      if (_homeButton && panelFail) _homeButton->gameObject()->transform()->SetParent(panelFail->transform(), false);
      if (_upgradeLayout && _failUpgradePoint) {
        _upgradeLayout->transform()->SetParent(_failUpgradePoint->transform(), false);
        // Drops the offset the layout had under its former parent, so it sits right at the new
        // anchor.
        if (auto* rt = _upgradeLayout->GetComponent<RectTransform>()) rt->SetAnchoredPosition({0.f, 0.f});
      }
      CustomButtonAnimation(_failUpgradePoint, false, 1.f);
    }
  };
  if (buttonAgain) {
    Transform* t = buttonAgain->gameObject()->transform();
    Tween::Kill(t);
    Tween::Scale(t, 0.f, 0.5f).SetEase(Ease::OutQuint).OnComplete(done);
  } else {
    done();
  }
}

// ---- paying coins ----

void UIManager::StartCountUp(int target, float punchPower) {
  // Starts from the number on the label, which may be halfway through an earlier count-up, so the
  // display goes on from there without a jump.
  const int from = ShownGold();
  _displayTarget = target;
  // Two count-ups running together would write different numbers to the same label.
  _countTween.Kill();
  for (Text* t : {gameScoreText.get(), gameScoreTextInUpgradeScreen.get()})
    if (t) PunchUIElement(t->gameObject()->transform(), punchPower, kCountUpSeconds, 1, 1.f);
  auto write = [this](int v) {
    // The comparison must come before the write below. It limits the tick to real changes, so
    // frames that repeat a number stay silent.
    if (gameScoreText && gameScoreText->text != std::to_string(v)) ResultLinks::PlaySound("coin_tick");
    if (gameScoreText) gameScoreText->text = std::to_string(v);
    if (gameScoreTextInUpgradeScreen && gameScoreText) gameScoreTextInUpgradeScreen->text = gameScoreText->text;
  };
  _countTween = Tween::Value<int>(this, from, target, kCountUpSeconds, write);
  _countTween.OnComplete([this, write] { write(_displayTarget); });
}

void UIManager::GiveScore(int givenAmount, bool isAnimated, bool _isDaily) {
  // The new balance is based on the stored balance, not on the label being counted up, so that
  // payments that overlap (two chests within the count-up) are all kept in full.
  const int target = LevelRewards::ClampCoins(static_cast<long long>(PrefKeys::GoldCounter.Get()) + givenAmount);
  // The balance is stored at once; the count-up and the coin flight only let the display catch up.
  PrefKeys::GoldCounter.Set(target);
  if (!isAnimated) {
    UpdateGoldText(false);
    RouteAfterPayment(_isDaily);
    return;
  }
  StartCoroutine(GoldRewardAnimRoutine());
  StartCountUp(target, 0.75f);
  // Routing may load a scene or swap panels, so it waits until the count-up has had its two
  // seconds.
  Invoke([this, _isDaily] { RouteAfterPayment(_isDaily); }, kCountUpSeconds);
}

void UIManager::GiveScoreForChest(int givenAmount) {
  // With 100 stored, two chests of 50 in quick succession store 150 and then 200, even if the
  // label has only reached 120 by the second. Unlike GiveScore, this neither flies coins nor
  // routes anywhere.
  const int target = LevelRewards::ClampCoins(static_cast<long long>(PrefKeys::GoldCounter.Get()) + givenAmount);
  PrefKeys::GoldCounter.Set(target);
  StartCountUp(target, 0.75f);
  RecordTransaction(givenAmount, target, "chest_room_reward");
}

Routine UIManager::GoldRewardAnimRoutine() {
  for (size_t i = 0; i < golds.size(); ++i) {
    GameObject* coin = golds[i].get();
    if (!coin) continue;
    Transform* t = coin->transform();
    // The coin may still be flying from an earlier payment, and that tween would fight the new
    // placement.
    Tween::Kill(t);
    if (goldsParent) t->SetParent(goldsParent->transform(), false);
    t->SetLocalPosition(i < _goldsPoint.size() ? _goldsPoint[i] : Vector3::zero());
    t->SetLocalScale(Vector3::zero());
    coin->SetActive(true);
    Tween::Scale(t, 1.f, 0.35f).SetEase(Ease::OutBack);
    // Staggers the coins. With 20 of them, popping up takes about 0.6 s and sending them off about
    // 1 s, which fits in the two-second count-up.
    co_await WaitForSeconds(0.03f);
  }
  for (const Ref<GameObject>& g : golds) {
    GameObject* coin = g.get();
    if (!coin) continue;
    Transform* t = coin->transform();
    // Once the target is the parent, local zero is the target's own position, so the move below
    // ends there.
    if (targetGold) t->SetParent(targetGold->transform(), true);
    Ref<GameObject> ref(coin);
    Tween::LocalMove(t, Vector3::zero(), 0.3f).SetEase(Ease::InBack).OnComplete([ref] {
      if (ref) ref->SetActive(false);
      Rigid();
    });
    co_await WaitForSeconds(0.05f);
  }
}

// Picks where the game goes after a payment. The cases are tried in order and the first match
// returns, so moving one changes which wins. A daily reward ends at step 2 and loads no scene.
void UIManager::RouteAfterPayment(bool isDaily) {
  const RemoteConfigManager* rc = Rc();
  const int activeLevel = Gm() ? Gm()->activeLevel : 0;
  // 1. a challenge unlocks at the next level
  if (rc && rc->challengeLevelStatus && !isDaily) {
    const std::vector<int> unlock = RemoteConfigManager::IntList(rc->challengeUnlockLevels, "Challenge_Unlock_Levels");
    for (int index = 0; index < 4 && index < static_cast<int>(unlock.size()); ++index) {
      // activeLevel + 2 is the one-based number of the next level: with activeLevel 3, level 4 was
      // just played and an unlock level of 5 matches.
      if (activeLevel + 2 == unlock[index] && _levelPassed) {
        if (ResultLinks::setChallengePopup) ResultLinks::setChallengePopup(index);
        if (ResultLinks::setChallengePopupVisible) ResultLinks::setChallengePopupVisible(true);
        Show(panelSuccess, false);
        return;
      }
    }
  }
  // 2. the wall-fail upgrade panel, or the daily reward
  if (!GameManager::IsRunnerMode() && !isDaily) {
    const bool wall = ResultLinks::isLevelEndGameActive && ResultLinks::isLevelEndGameActive();
    const bool automatic = ResultLinks::playerMovesAutomatically && ResultLinks::playerMovesAutomatically();
    if (wall && !_levelPassed && automatic) {
      ResultLinks::UpdateUpgradeButtonPrices(0, true);
      Show(panelFail, false);
      Show(_upgradePanelOnWallFail, true);
      return;
    }
  }
  if (isDaily) {
    for (int i = 0; i < 3; ++i) ResultLinks::UpdateUpgradeButtonPrices(i, false);
    return;
  }
  // 3. the Valentine continue
  if (_isValentineMoneyPrizeIsReady) {
    if (ResultLinks::toyCarContinue) ResultLinks::toyCarContinue();
    return;
  }
  // 4. straight to the next load
  if (!(rc && rc->isLowUpgradeLevelSystem) || GameManager::IsSpecialActive()) {
    LoadScene();
    return;
  }
  // 5. the next / retry layer, or the shop landing
  if (GameManager::isPlayerWon == 1) {
    // rc cannot be null here, because step 4 returns when there is no config.
    if (rc->isShopLandingActive && GameManager::IsPeriodicLevel(PrefKeys::LevelCounter.Get() + 1,
                                                                rc->shopLandingStartLevel, rc->shopLandingLevelRate)) {
      LoadScene();
      return;
    }
    CallSuccessLayer();
  } else if (GameManager::isPlayerWon == -1) {
    // Any other isPlayerWon value opens no layer.
    CallFailLayer();
  }
}
