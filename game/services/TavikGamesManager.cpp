/*
 * Carries a rewarded-video request from ShowAds to its callback: the callback waits in
 * setAdsReward, the ad service raises a result event, and OnRewardedResult pays 1 or 0 through Pay
 * and reports to analytics. Awake must run first, since it picks the ad units, subscribes to the
 * events and starts the service if needed; OnDestroy drops the subscriptions. RewardedType and
 * customMessage are read when the result arrives, not when the request is made. Level events and
 * haptics are separate static paths that need GameServices but no instance.
 */
#include "game/services/TavikGamesManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/services/GameServices.h"
#include "game/services/ServiceLinks.h"

using namespace engine;
using namespace TavikGames;

TavikGamesManager::TavikGamesManager() {
  // Services may not be set yet at construction; the ids then stay empty until Awake, which
  // chooses them again by platform.
  if (GameServices::IsSet()) {
    const auto& units = GameServices::Get().settings.androidUnits;
    bannerAdUnitId = units.banner;
    interstitialAdUnitId = units.interstitial;
    rewardedAdUnitId = units.rewarded;
  }
}

void TavikGamesManager::Awake() {
  // The latest manager to wake takes over, replacing one from an earlier scene.
  instance = this;
  isAdsReady = false;

  platform::Services& s = GameServices::Get();
  const platform::PublisherSettings& settings = s.settings;
  platform::DevicePlatform os = s.device ? s.device->Platform() : platform::DevicePlatform::Desktop;
  const platform::AdUnitIds* units = &settings.androidUnits;
  // A missing device service counts as desktop, which shares the iOS units. isChinaBuild matters
  // only in this branch and has to be set before Awake.
  if (os == platform::DevicePlatform::IPhone || os == platform::DevicePlatform::Desktop)
    units = isChinaBuild ? &settings.chinaUnits : &settings.iosUnits;
  bannerAdUnitId = units->banner;
  interstitialAdUnitId = units->interstitial;
  rewardedAdUnitId = units->rewarded;
  richMediaRewardedAdUnitIds.clear();

  if (!s.ads) return;
  subscribedAds_ = s.ads.get();
  // The result and initialization handlers keep this Ref and test it first, so an event that comes
  // when it reads null is ignored.
  Ref<TavikGamesManager> self(this);
  auto& ev = s.ads->Events();
  rewardedToken_ = ev.rewardedResult.Subscribe([self](platform::RewardedResult r) {
    if (self) self->OnRewardedResult(static_cast<int>(r));
  });
  closedToken_ = ev.interstitialClosed.Subscribe([] { ServiceLinks::ResetLevelPlayTimer(); });
  initToken_ = ev.sdkInitialized.Subscribe([self] {
    if (!self) return;
    self->isAdsReady = true;
    self->ShowInterstitialAndBannerAds(AdvertisingTypes::Banner);
  });
  // The service starts once per run; a manager of a later scene finds it ready.
  if (s.ads->IsInitialized()) {
    isAdsReady = true;
    ShowInterstitialAndBannerAds(AdvertisingTypes::Banner);
  } else {
    // Init comes after the subscriptions, so even a completion raised during this call is heard.
    s.ads->Init(settings.adAppKey);
  }
}

void TavikGamesManager::Start() {
  // Read in Start rather than Awake because the links are wired while the managers wake, and this
  // one may wake before the link is set.
  if (ServiceLinks::isTestModeOn) testMode = ServiceLinks::isTestModeOn();
}

void TavikGamesManager::OnDestroy() { Unsubscribe(); }

void TavikGamesManager::Unsubscribe() {
  // Only from the service we subscribed to, if it is still the one in use.
  if (!subscribedAds_ || !GameServices::IsSet() || GameServices::Get().ads.get() != subscribedAds_) return;
  auto& ev = subscribedAds_->Events();
  ev.rewardedResult.Unsubscribe(rewardedToken_);
  ev.interstitialClosed.Unsubscribe(closedToken_);
  ev.sdkInitialized.Unsubscribe(initToken_);
  rewardedToken_ = closedToken_ = initToken_ = 0;
  subscribedAds_ = nullptr;
}

void TavikGamesManager::Pay(int value) {
  // Take the callback out first: a result pays its request once, and a callback that starts
  // the next request keeps the new one.
  AdsCallDelegate then = std::move(setAdsReward);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly; otherwise a
  // later result might call it again.
  setAdsReward = nullptr;
  if (then) then(value);
}

void TavikGamesManager::ShowAds(AdvertisingTypes type, AdsCallDelegate then) {
  // Stored before any branch because Pay takes the callback from here. In the two shortcut
  // branches it runs before ShowAds returns.
  setAdsReward = std::move(then);
  if (testMode) {
    Pay(1);
    return;
  }
  // The testers' "no ads" switch pays at once, but only while the administrator mode is on: a
  // store left with the switch set by a test build must not hand out free rewards.
  if (PlayerPrefs::GetInt("Ads_Status", 0) == 1 && ServiceLinks::isAdminModeOn && ServiceLinks::isAdminModeOn()) {
    Pay(1);
    return;
  }
  platform::Services& s = GameServices::Get();
  if (s.ads && s.ads->IsRewardedVideoAvailable()) s.ads->ShowRewardedVideo();
  // Otherwise nothing happens; the caller's screen stays as it was.
}

void TavikGamesManager::ShowInterstitialAndBannerAds(AdvertisingTypes type) {}

void TavikGamesManager::DisableAllAds() {
  platform::Services& s = GameServices::Get();
  if (!s.ads) return;
  s.ads->HideBanner();
  s.ads->DestroyBanner();
}

namespace {
void SendEvent(const std::string& name) {
  platform::Services& s = GameServices::Get();
  // The active level is zero-based and analytics counts from one, so level 0 is reported as 1, as
  // it also is when the link is unwired.
  if (s.analytics) s.analytics->Event(name, ServiceLinks::ActiveLevel() + 1);
}
}  // namespace

void TavikGamesManager::OnRewardedResult(int result) {
  switch (result) {
    case 2: {  // Finished
      Pay(1);
      ServiceLinks::ResetLevelPlayTimer();
      ServiceLinks::SetRewardedWatched();
      platform::Services& s = GameServices::Get();
      if (s.appEvents) s.appEvents->LogEvent("RW_Finished");
      switch (RewardedType) {
        case RewardedTypes::DynamicRewarded:
          SendEvent("Dynamic_Reward_Completed");
          break;
        case RewardedTypes::Skip_Normal_Level:
          SendEvent("Skip_Normal_Level_Rewarded_Completed");
          break;
        case RewardedTypes::Valentines_Day:
        case RewardedTypes::Battle_Event:
          // The caller's customMessage forms the start of the event name: "Race" gives
          // "Race_Completed".
          SendEvent(customMessage + "_Completed");
          break;
        case RewardedTypes::Unlock_Garage_Label:
          SendEvent(customMessage + "_Unlocked_Garage_Label_Rewarded_Completed");
          break;
        // Rewardedx3, DailyRewarded, ShopRewarded and None send no completion event of their own;
        // the first three do send one when the video is skipped.
        default:
          break;
      }
      break;
    }
    case 1: {  // Skipped
      switch (RewardedType) {
        case RewardedTypes::Rewardedx3:
          SendEvent("Rewardedx3_Exit");
          break;
        case RewardedTypes::DailyRewarded:
          SendEvent("Daily_Reward_Exit");
          break;
        case RewardedTypes::DynamicRewarded:
          SendEvent("Dynamic_Reward_Exit");
          break;
        case RewardedTypes::ShopRewarded:
          SendEvent("Shop_Reward_Exit");
          break;
        case RewardedTypes::Skip_Normal_Level:
          SendEvent("Skip_Normal_Level_Reward_Exit");
          break;
        case RewardedTypes::Unlock_Garage_Label:
          SendEvent(customMessage + "_Unlocked_Garage_Label_Rewarded_Exit");
          break;
        case RewardedTypes::Valentines_Day:
        case RewardedTypes::Battle_Event:
          SendEvent(customMessage + "_Exit");
          break;
        case RewardedTypes::None:
          break;
      }
      // Paid after the event is sent, so the event describes the skipped request even if the
      // callback sets up a new one.
      Pay(0);
      break;
    }
    case 0:  // Failed: the reward is granted
      // Pays and resets the timer like a finished video, but sends no events.
      Pay(1);
      ServiceLinks::SetRewardedWatched();
      ServiceLinks::ResetLevelPlayTimer();
      break;
    default:
      // An unknown result still answers the request, so the caller is not left waiting.
      Pay(0);
      break;
  }
}

void TavikGamesManager::gameStateEvent(EventTypes type, int level) {
  platform::Services& s = GameServices::Get();
  if (!s.analytics) return;
  // While a special level is active, the standard level events are left out and a challenge event
  // with the selected ID goes instead, keeping the two kinds of play apart in the reports.
  if (!ServiceLinks::IsSpecialActive()) {
    switch (type) {
      case EventTypes::Start:
        s.analytics->LevelStarted(level);
        break;
      case EventTypes::Complete:
        s.analytics->LevelCompleted(level);
        break;
      case EventTypes::Fail:
        s.analytics->LevelFailed(level);
        break;
    }
    return;
  }
  const char* name = type == EventTypes::Start      ? "Challenge_Level_Started"
                     : type == EventTypes::Complete ? "Challenge_Level_Completed"
                                                    : "Challenge_Level_Failed";
  platform::AnalyticsParams params;
  params.Set("Special_Level_ID", ServiceLinks::SelectedChallengesLevel());
  s.analytics->Event(name, level, params);
}

void TavikGamesManager::vibrationType(VibrateTypes type) {
  // A missing preference reads as 0, so haptics stay off until a nonzero value is stored.
  if (PlayerPrefs::GetInt("Vibration", 0) == 0) return;
  platform::Services& s = GameServices::Get();
  if (!s.haptics) return;
  using platform::HapticPreset;
  // The starting value also covers a number outside the enum, which would match no case below.
  HapticPreset preset = HapticPreset::LightImpact;
  switch (type) {
    case VibrateTypes::Light:
      preset = HapticPreset::LightImpact;
      break;
    case VibrateTypes::Medium:
      preset = HapticPreset::MediumImpact;
      break;
    case VibrateTypes::Heavy:
      preset = HapticPreset::HeavyImpact;
      break;
    case VibrateTypes::Rigid:
      preset = HapticPreset::RigidImpact;
      break;
    case VibrateTypes::Soft:
      preset = HapticPreset::SoftImpact;
      break;
    case VibrateTypes::Fail:
      preset = HapticPreset::Failure;
      break;
    case VibrateTypes::Success:
      preset = HapticPreset::Success;
      break;
  }
  s.haptics->Play(preset);
}
