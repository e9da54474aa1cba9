#pragma once
#include <string_view>

#include "platform/publisher/Signal.h"

namespace platform {

// Result of a rewarded video, as the ad service reports it.
enum class RewardedResult : int { Failed = 0, Skipped = 1, Finished = 2 };

// The events of the ad service the game subscribes to. Every event is raised from Tick(), never
// from inside the call that caused it.
struct AdEvents {
  Signal<> sdkInitialized;
  Signal<> bannerLoaded;
  Signal<> interstitialShown;
  Signal<> interstitialDismissed;
  Signal<> interstitialClosed;
  Signal<> rewardedVideoShown;
  Signal<> rewardedVideoClosed;
  Signal<RewardedResult> rewardedResult;
};

// The publisher's ad service (one shared instance). Exactly one rewardedResult follows each
// ShowRewardedVideo() that returned true; none follows one that returned false.
class IAdService {
 public:
  virtual ~IAdService() = default;

  virtual void Init(std::string_view appKey) = 0;
  virtual bool IsInitialized() const = 0;

  virtual bool IsRewardedVideoAvailable() const = 0;
  // True when a video started; false when none was available (nothing follows then).
  virtual bool ShowRewardedVideo() = 0;

  virtual void LoadBanner() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;

  virtual bool IsInterstitialReady() const = 0;
  virtual bool ShowInterstitial() = 0;

  // Called by the game loop once a frame with the frame's unscaled length; delivers the events.
  virtual void Tick(float dt) = 0;

  AdEvents& Events() { return events_; }

 protected:
  AdEvents events_;
};

}  // namespace platform
