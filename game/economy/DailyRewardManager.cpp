/*
 * Runs the daily gift from the time request to the payout. Start reads the reward tables and asks
 * for the network time; the answer either opens the box or starts the countdown that Update
 * drives. Tapping the chest asks for a rewarded ad, whose result reaches ShowReward, which pays
 * the drawn prize and then stores the next opening time. _haveDailyReward and NetworkNow together
 * guard opening the screen, starting the ad and paying. Closing goes in delayed steps: the screen
 * shrinks away first, then the chest is put back for the next box.
 */
#include "game/economy/DailyRewardManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/DailyRewardRules.h"
#include "game/economy/GarageSystem.h"
#include "game/services/GameServices.h"
#include "game/services/SFXMenager.h"
#include "game/services/TavikGamesManager.h"

using namespace engine;

namespace {

int Level1() { return (GameManager::Instance ? GameManager::Instance->activeLevel : 0) + 1; }

void Show(const Ref<GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}

void SetScale(const Ref<GameObject>& g, float s) {
  if (g) g->transform()->SetLocalScale({s, s, s});
}

}  // namespace

void DailyRewardManager::Awake() { Instance = this; }

void DailyRewardManager::OnDestroy() {
  // The test keeps a newer manager in place: if another one has set Instance in its Awake,
  // destroying this one must not clear it.
  if (Instance.get() == this) Instance = nullptr;
}

void DailyRewardManager::SendEvent(const std::string& name) {
  if (auto* a = GameServices::Get().analytics.get()) a->Event(name, Level1());
}

void DailyRewardManager::SetButton(bool interactable, const std::string& label) {
  if (_dailyRewardButton) _dailyRewardButton->interactable = interactable;
  if (_timerText) _timerText->text = label;
}

void DailyRewardManager::Start() {
  const RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
  // With the gift switched off, or with no remote config, the object is deactivated before any
  // time is requested, so the box stays shut.
  if (!rc || !rc->is_daily_reward_active) {
    gameObject()->SetActive(false);
    return;
  }
  GetDailyRewardRemotes();
  // No box before the time is known: the button waits and says so.
  SetButton(false, kWaitingText);
  // The answer may come after this component is gone, so both callbacks hold a Ref and test it
  // before use.
  Ref<DailyRewardManager> self = this;
  CheckTime(
      [self](TimePoint now) {
        if (self) self->ControllDailyRewardTime(now);
      },
      [self] {
        if (self) self->OnFailed();
      });
}

void DailyRewardManager::GetDailyRewardRemotes() {
  const RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
  const std::string text = rc ? rc->daily_reward_probability_money_amount : std::string();
  DailyRewardRules::Tables t = DailyRewardRules::ParseTables(text, PrefKeys::LevelCounter.Get());
  for (const std::string& w : t.warnings) Debug::LogWarning("Daily reward: " + w);
  _possibilityAndRewards.clear();
  {
    std::string part;
    // The added '*' closes the last group: "a*b" gives "a" and "b", and an empty text gives one
    // empty part. These are the raw groups; the parsed numbers come from t.
    for (char c : text + "*") {
      if (c == '*') _possibilityAndRewards.push_back(part), part.clear();
      else part += c;
    }
  }
  _possibilites = t.possibilites;
  _rewards = t.rewards;
  for (size_t i = 0; i < _possibleRewardTexts.size(); ++i) {
    if (!_possibleRewardTexts[i]) continue;
    const float p = i < _possibilites.size() ? _possibilites[i] : 0.f;
    char buf[32];
    // %g drops trailing zeros, so 12.5 reads "%12.5" and 5 reads "%5". A text with no matching
    // percentage shows "%0".
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(p));
    _possibleRewardTexts[i]->text = std::string("%") + buf;
  }
}

void DailyRewardManager::CheckTime(std::function<void(TimePoint)> onSuccess, std::function<void()> onFailed) {
  _timeCalculator.Initialize(this, std::move(onSuccess), std::move(onFailed));
}

std::optional<DailyRewardManager::TimePoint> DailyRewardManager::NetworkNow() const {
  if (_timeState != NetworkTimeState::Known) return std::nullopt;
  // Adds the unscaled seconds since the answer arrived to the time it brought, so a changed time
  // scale does not bend the wait. A negative difference counts as 0.
  const double elapsed = std::max(0.0, Time::unscaledTime - _networkTimeAt);
  return _networkTime +
         std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(elapsed));
}

void DailyRewardManager::ControllDailyRewardTime(TimePoint now) {
  // These three belong together: NetworkNow adds the time passed since _networkTimeAt to
  // _networkTime, and does so only in the Known state.
  _timeState = NetworkTimeState::Known;
  _networkTime = now;
  _networkTimeAt = Time::unscaledTime;
  if (!PrefKeys::LastDailyTime.Exists()) {
    _haveDailyReward = true;
  } else {
    const std::string lastText = PrefKeys::LastDailyTime.Get();
    const std::string nextText = PrefKeys::NextDailyTime.Get();
    _lastDailyTime = DailyRewardRules::ParseTime(lastText);
    _nextDailyTime = DailyRewardRules::ParseTime(nextText);
    if (!_nextDailyTime)
      Debug::LogDataSafety("Daily reward: the stored next time \"" + nextText + "\" is unreadable; the box is open");
    // IsAvailable returns true when the next time has no value, so the dereference below runs only
    // when there is one.
    _haveDailyReward = DailyRewardRules::IsAvailable(true, _nextDailyTime, now);
    if (!_haveDailyReward)
      _difference = std::chrono::duration_cast<std::chrono::seconds>(*_nextDailyTime - now).count();
    Debug::Log("Last Daily : " + lastText + " Next Time: " + nextText);
  }
  _isCounterStarted = !_haveDailyReward;
  _accTime = 0.f;
  SetButton(_haveDailyReward, _haveDailyReward ? "CLAIM" : DailyRewardRules::Countdown(_difference));
}

void DailyRewardManager::OnFailed() {
  // No time, no box: the countdown cannot be trusted and nothing may be opened for free.
  _timeState = NetworkTimeState::Failed;
  // With the state at Failed, NetworkNow has no value, which also blocks the screen, the ad and
  // the payout. The counter stops so that UpdateTimer cannot reach StopCountdown and open the box.
  _haveDailyReward = false;
  _isCounterStarted = false;
  SetButton(false, kOfflineText);
}

void DailyRewardManager::Update() {
  if (_isCounterStarted) UpdateTimer();
}

void DailyRewardManager::UpdateTimer() {
  // Frames add up to one second before the label changes. The surplus is dropped, which costs
  // nothing while the wait is recomputed from the network clock.
  _accTime += Time::deltaTime;
  if (_accTime < 1.f) return;
  _accTime = 0.f;
  // The wait is measured on the network clock, so a stalled or backgrounded frame loop catches up.
  if (auto now = NetworkNow(); now && _nextDailyTime)
    _difference = std::chrono::duration_cast<std::chrono::seconds>(*_nextDailyTime - *now).count();
  else _difference -= 1;
  if (_timerText) _timerText->text = DailyRewardRules::Countdown(_difference);
  // The cast to seconds cuts fractions, so with 0.4 s left _difference is 0 and the box opens in
  // that tick.
  if (_difference <= 0) StopCountdown();
}

void DailyRewardManager::StopCountdown() {
  _haveDailyReward = true;
  _isCounterStarted = false;
  SetButton(true, "CLAIM");
}

void DailyRewardManager::OpenChestButton() {
  // _waitingForVideo holds off a second tap until ShowReward clears it. It is set after the hub
  // check, because without a hub no callback would come to clear it.
  if (!_haveDailyReward || _waitingForVideo || !NetworkNow()) return;
  SendEvent("Daily_Reward_started");
  TavikGamesManager* hub = TavikGamesManager::instance.get();
  if (!hub) return;
  _waitingForVideo = true;
  hub->RewardedType = TavikGames::RewardedTypes::DailyRewarded;
  Ref<DailyRewardManager> self = this;
  hub->ShowAds(TavikGames::AdvertisingTypes::RewardedAds, [self](int v) {
    if (self) self->ShowReward(v);
  });
}

void DailyRewardManager::ShowReward(int val) {
  _waitingForVideo = false;
  // Any result but 1 pays nothing. The waiting flag is already down and _haveDailyReward still
  // stands, so the player can try again.
  if (val != 1) return;
  // The time may have been lost meanwhile; never pay without it.
  if (!_haveDailyReward || !NetworkNow()) return;
  // Stops the delayed lose-it button, which would otherwise pop up over the opened chest.
  if (_loseItRoutine) StopCoroutine(_loseItRoutine), _loseItRoutine = 0;
  Show(_rewardsInfoObject, false);
  if (_titleText) _titleText->text = "GIFT BOX";
  CalculateReward();
  Show(_closedChest, false);
  Show(_openedChest, true);
  // Starts the next wait in the same call as the payout. It clears _haveDailyReward, so a further
  // callback with 1 is stopped by the check above.
  ClaimRewardButton();
  Show(_openChestButton, false);
  Show(_loseItButton, false);
  if (SFXMenager* sfx = SFXMenager::instance.get()) sfx->PlayCoinOnClickSound();
}

void DailyRewardManager::ClaimRewardButton() {
  const std::optional<TimePoint> now = NetworkNow();
  if (!now) return;
  const RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
  const int frequency = rc ? rc->daily_reward_frequency : 1;
  if (frequency <= 0)
    Debug::LogWarning("Daily reward: daily_reward_frequency " + std::to_string(frequency) + " counts as 1");
  _lastDailyTime = *now;
  // A frequency of 2 gives 86400 / 2 = 43200 s, so the next box opens twelve hours after this
  // claim and the button starts at "12:00:00". The wait runs from the claim, not from midnight.
  _nextDailyTime = *now + std::chrono::seconds(DailyRewardRules::WaitSeconds(frequency));
  PrefKeys::LastDailyTime.Set(DailyRewardRules::FormatTime(*_lastDailyTime));
  PrefKeys::NextDailyTime.Set(DailyRewardRules::FormatTime(*_nextDailyTime));
  _difference = std::chrono::duration_cast<std::chrono::seconds>(*_nextDailyTime - *now).count();
  _haveDailyReward = false;
  _isCounterStarted = true;
  _accTime = 0.f;
  SetButton(false, DailyRewardRules::Countdown(_difference));
}

int DailyRewardManager::GetPossibilityIndex() {
  // Outcome expects r from 1 to 100, so one percent weighs one value of r.
  const int r = Random::Range(1, 101);
  const int outcome = DailyRewardRules::Outcome(r, _possibilites);
  Debug::Log(std::to_string(outcome) + "!!!!!!!");
  return outcome;
}

void DailyRewardManager::CalculateReward() {
  _currentRewardIndex = GetPossibilityIndex();
  // A legend draw with nothing left to win returns false and falls through to coins. The index
  // stays as drawn, so a spoiler draw then pays _rewards[1], not _rewards[0].
  if (_currentRewardIndex == DailyRewardRules::kLegendSpoiler && GetLegendSpoilerReward()) return;
  if (_currentRewardIndex == DailyRewardRules::kLegendWheels && GetLegendWheelReward()) return;
  const size_t i = static_cast<size_t>(_currentRewardIndex);
  _currentMoneyReward = i < _rewards.size() ? _rewards[i] : 0;
  if (_rewardText) _rewardText->text = std::to_string(_currentMoneyReward);
  Show(_getMoneyRewardButton, true);
  lastPrize = "coins";
  GiveScore();
}

bool DailyRewardManager::GetLegendSpoilerReward() { return GetLegendReward(false); }
bool DailyRewardManager::GetLegendWheelReward() { return GetLegendReward(true); }

bool DailyRewardManager::GetLegendReward(bool wheels) {
  const char* family = wheels ? PrefKeys::kLegendCosmetic : PrefKeys::kLegendSpoiler;
  const auto& pictures = wheels ? _legendWheels : _legendSpoilers;
  std::vector<int> candidates;
  for (int k = 0; k < static_cast<int>(pictures.size()); ++k)
    if (PrefKeys::LockStatus(family, k).Get() == PrefKeys::kLocked) candidates.push_back(k);
  // Leaves before anything is stored or shown, so CalculateReward can still pay coins instead.
  if (candidates.empty()) return false;
  const int k = candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
  // k is both the picture's place in the list and the index of the lock key, so the order of the
  // pictures must match the stored items.
  PrefKeys::LockStatus(family, k).Set(PrefKeys::kOwned);
  Show(_getLegendRewardButton, true);
  if (_rewardText) _rewardText->text.clear();  // the prize picture says it all
  for (size_t i = 0; i < pictures.size(); ++i) Show(pictures[i], static_cast<int>(i) == k);
  // For wheels the mask is the object that grows, with the wheel image shown along with it; the
  // spoiler image grows by itself. CloseChest shrinks the same two objects.
  const Ref<GameObject>& shown = wheels ? _wheelMask : _spoilerRewardImage;
  if (wheels) Show(_wheelRewardImage, true), Show(_wheelMask, true);
  else Show(_spoilerRewardImage, true);
  if (shown) {
    SetScale(shown, 0.f);
    Tween::Scale(shown->transform(), 1.f, 1.f).SetEase(Ease::OutBack);
  }
  Show(_loseItButton, false);
  if (GarageSystem* garage = GarageSystem::Instance.get()) {
    if (wheels) garage->SelectLegendCosmeticItem(k);
    else garage->SelectLegendSpoilerItem(k);
  }
  lastPrize = std::string(wheels ? "legend_wheels " : "legend_spoiler ") + std::to_string(k);
  SendEvent("Daily_Reward_completed");
  CloseDailyRewardScreen(3.f);
  return true;
}

void DailyRewardManager::GiveScore() {
  const int coins = _currentMoneyReward;
  if (giveScore) {
    giveScore(coins);
  } else {
    // The sum is made in long long and capped before the cast: 1999999990 + 50 becomes 2000000000
    // and does not overflow an int.
    PrefKeys::GoldCounter.Set(static_cast<int>(
        std::min<long long>(static_cast<long long>(PrefKeys::GoldCounter.Get()) + coins, 2000000000LL)));
  }
  if (auto* a = GameServices::Get().analytics.get())
    a->Transaction(platform::kMoneyCurrency, Level1(), coins, PrefKeys::GoldCounter.Get(), "get_daily_reward");
  SendEvent("Daily_Reward_completed");
  CloseDailyRewardScreen(2.f);
}

void DailyRewardManager::CloseDailyRewardScreen(float delay) {
  Ref<DailyRewardManager> self = this;
  Invoke(
      [self] {
        if (self) self->SetVisibleDailyRewardScreen(false);
      },
      delay);
}

void DailyRewardManager::SetVisibleDailyRewardScreen(bool open) {
  if (open) {
    // A call to open is ignored during the countdown and while the time is unknown.
    if (!_haveDailyReward || !NetworkNow()) return;
    isScreenOpen = true;
    Show(_dailyRewardScreen, true);
    Show(_mainPanel, true);
    if (_dailyRewardScreen) _dailyRewardScreen->transform()->SetAsLastSibling();
    if (_titleText) _titleText->text = "DAILY REWARD";
    if (_mainPanel) {
      SetScale(_mainPanel, 0.f);
      Tween::Scale(_mainPanel->transform(), 1.f, 1.f).SetEase(Ease::OutBack);
    }
    if (Image* bg = _backgroundImage.get()) {
      Tween::Kill(bg);
      // Kept before the image turns clear: the fade-in ends on this colour, and the closing step
      // puts it back.
      _bgColor = bg->color;
      bg->color = Color(0.f, 0.f, 0.f, 0.f);
      Ref<Image> ref = bg;
      Tween::Color(
          bg, [ref] { return ref ? ref->color : Color(); },
          [ref](Color c) {
            if (ref) ref->color = c;
          },
          _bgColor, 1.f)
          .SetEase(Ease::OutBack);
    }
    LoseItButtonAnimation();
    return;
  }
  // A delayed close can arrive after the player has already closed the screen; the flag turns the
  // second close into nothing.
  if (!isScreenOpen) return;
  isScreenOpen = false;
  Ref<DailyRewardManager> self = this;
  // Runs when the panel has shrunk, or at once when there is no panel. The screen is hidden before
  // the background gets its full colour back, so the colour does not flash up.
  auto done = [self] {
    if (!self) return;
    Show(self->_mainPanel, false);
    Show(self->_dailyRewardScreen, false);
    if (self->_backgroundImage) self->_backgroundImage->color = self->_bgColor;
    if (GarageSystem* garage = GarageSystem::Instance.get()) garage->ControllStatus();
    self->CloseChest(1.f);
  };
  if (Image* bg = _backgroundImage.get()) {
    Tween::Kill(bg);
    Ref<Image> ref = bg;
    Tween::Color(
        bg, [ref] { return ref ? ref->color : Color(); },
        [ref](Color c) {
          if (ref) ref->color = c;
        },
        Color(0.f, 0.f, 0.f, 0.f), 1.f)
        .SetEase(Ease::OutQuart);
  }
  if (_mainPanel) {
    // Ends an opening animation still in progress, so that two tweens do not pull the scale in
    // opposite directions.
    Tween::Kill(_mainPanel->transform());
    Tween::Scale(_mainPanel->transform(), 0.f, 1.f).SetEase(Ease::OutQuart).OnComplete(done);
  } else {
    done();
  }
}

// Puts the chest back to its closed look. SetVisibleDailyRewardScreen calls it once the screen is
// hidden, so the player does not see the swap.
void DailyRewardManager::CloseChest(float delay) {
  Ref<DailyRewardManager> self = this;
  Invoke(
      [self] {
        if (!self) return;
        Show(self->_getMoneyRewardButton, false);
        Show(self->_getLegendRewardButton, false);
        Show(self->_openedChest, false);
        Show(self->_closedChest, true);
        Show(self->_openChestButton, true);
        Show(self->_rewardsInfoObject, true);
        for (const Ref<GameObject>* g : {&self->_wheelMask, &self->_spoilerRewardImage}) {
          if (!*g) continue;
          // The copy lets the completion callback own its reference; g is just the loop's pointer
          // and is gone by the time the tween ends.
          Ref<GameObject> ref = *g;
          Tween::Scale(ref->transform(), 0.f, 1.f).SetEase(Ease::OutBack).OnComplete([ref] { Show(ref, false); });
        }
        Show(self->_wheelRewardImage, false);
        SetScale(self->_loseItButton, 0.f);
        Show(self->_loseItButton, false);
      },
      delay);
}

void DailyRewardManager::LoseItButtonAnimation() {
  // Reopening within the three seconds restarts the wait, so one routine at a time brings the
  // button in.
  if (_loseItRoutine) StopCoroutine(_loseItRoutine);
  _loseItRoutine = StartCoroutine(LoseItAnimation());
}

Routine DailyRewardManager::LoseItAnimation() {
  SetScale(_loseItButton, 0.f);
  Show(_loseItButton, false);
  co_await WaitForSeconds(3.f);
  // Tested again after the wait, since the button may have gone in those three seconds.
  if (!_loseItButton) co_return;
  Show(_loseItButton, true);
  Tween::Scale(_loseItButton->transform(), 1.f, 1.f).SetEase(Ease::OutBack);
}
