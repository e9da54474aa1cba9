#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/publisher/IAdService.h"

namespace TavikGames {
enum class AdvertisingTypes { Banner, Interstitial, RewardedAds };
enum class RewardedTypes {
  None,
  Rewardedx3,
  DailyRewarded,
  DynamicRewarded,
  ShopRewarded,
  Valentines_Day,
  Skip_Normal_Level,
  Unlock_Garage_Label,
  Battle_Event,
};
enum class EventTypes { Start, Complete, Fail };
enum class VibrateTypes { Light, Medium, Heavy, Rigid, Soft, Fail, Success };
}  // namespace TavikGames

// The result callback of a rewarded request: 1 = reward earned, 0 = not earned.
using AdsCallDelegate = std::function<void(int)>;

// The hub through which the game shows rewarded videos, reports level start, completion and
// failure, and plays haptics.
//
// Rewarded-video call pattern: send your own "..._Started" analytics event, set `customMessage`
// and `RewardedType`, then call ShowAds(RewardedAds, callback); act only when the callback gets 1.
class TavikGamesManager : public engine::Component {
 public:
  static inline engine::Ref<TavikGamesManager> instance;

  bool isAdsReady = false;
  bool testMode = false;
  bool isChinaBuild = false;
  TavikGames::RewardedTypes RewardedType = TavikGames::RewardedTypes::None;
  std::string customMessage;
  AdsCallDelegate setAdsReward;  // the pending rewarded request's callback

  // Ad units in use (from the publisher settings).
  std::string bannerAdUnitId;
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  std::vector<std::string> richMediaRewardedAdUnitIds;  // stays empty

  TavikGamesManager();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowAds(TavikGames::AdvertisingTypes type, AdsCallDelegate then);
  // Shows nothing: no interstitial or banner is ever shown.
  void ShowInterstitialAndBannerAds(TavikGames::AdvertisingTypes type);
  void DisableAllAds();

  // Level analytics (GameManager calls these with the one-based level).
  static void gameStateEvent(TavikGames::EventTypes type, int level);
  // Haptic feedback; silent while the preference "Vibration" is 0.
  static void vibrationType(TavikGames::VibrateTypes type);

  // The ad service's rewarded result: 0 Failed, 1 Skipped, 2 Finished, anything else = no reward.
  void OnRewardedResult(int result);

 private:
  void Pay(int value);
  void Unsubscribe();

  platform::IAdService* subscribedAds_ = nullptr;
  platform::SubscriptionToken rewardedToken_ = 0, closedToken_ = 0, initToken_ = 0;
};
