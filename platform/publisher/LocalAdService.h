#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/publisher/IAdService.h"
#include "platform/publisher/ImpressionFeed.h"
#include "platform/publisher/PublisherSettings.h"

namespace platform {

// What the following rewarded videos do (the console's `ad finished|skipped|failed|unavailable`).
enum class AdScript { Finished, Skipped, Failed, Unavailable };
std::optional<AdScript> ParseAdScript(std::string_view word);

// A simulated ad service. A rewarded video "plays" for a short time (settings) and then reports
// its result; the window draws an overlay while IsVideoPlaying().
//
// Scripting: Finished / Skipped / Failed entries queue the results of the next videos, one per
// video; the last entry stays in force for every later video until another entry is scripted.
// Unavailable clears the queue and makes rewarded videos unavailable until the next scripted
// result. With nothing scripted every video finishes.
//
// Timing: the Tick() in which a video starts only raises its "shown" event and impression; the
// time counts from the next Tick, so a result always arrives on a later frame than the Show call,
// whichever order the game loop runs the service and the game in. A Failed video is never shown:
// its result arrives on the second Tick after the call.
class LocalAdService : public IAdService {
 public:
  enum class AdKind { None, Rewarded, Interstitial };

  LocalAdService(PublisherSettings settings, std::shared_ptr<ImpressionFeed> impressions);

  void Init(std::string_view appKey) override;
  bool IsInitialized() const override { return initialized_; }
  bool IsRewardedVideoAvailable() const override;
  bool ShowRewardedVideo() override;
  void LoadBanner() override;
  void ShowBanner() override;
  void HideBanner() override { bannerVisible_ = false; }
  void DestroyBanner() override;
  bool IsInterstitialReady() const override;
  bool ShowInterstitial() override;
  void Tick(float dt) override;

  void Script(AdScript script);
  void ClearScript();
  void SetInterstitialReady(bool ready) { interstitialReady_ = ready; }

  bool IsVideoPlaying() const { return playing_.has_value(); }
  AdKind PlayingKind() const { return playing_ ? playing_->kind : AdKind::None; }
  float VideoRemainingSeconds() const { return playing_ ? playing_->remaining : 0.0f; }
  float VideoDurationSeconds() const { return playing_ ? playing_->duration : 0.0f; }

  const std::string& AppKey() const { return appKey_; }
  bool IsBannerLoaded() const { return bannerLoaded_; }
  bool IsBannerVisible() const { return bannerVisible_; }
  int RewardedShowCount() const { return rewardedShows_; }
  const PublisherSettings& Settings() const { return settings_; }

 private:
  struct Playing {
    AdKind kind = AdKind::None;
    RewardedResult result = RewardedResult::Finished;
    float duration = 0.0f;
    float remaining = 0.0f;
    bool started = false;
  };

  void Post(std::function<void()> action) { posted_.push_back(std::move(action)); }
  void Start(const Playing& playing);
  void End();

  PublisherSettings settings_;
  std::shared_ptr<ImpressionFeed> impressions_;
  std::string appKey_;
  bool initialized_ = false;
  bool initRequested_ = false;
  bool rewardedAvailable_ = true;
  bool interstitialReady_ = true;
  bool bannerLoaded_ = false;
  bool bannerVisible_ = false;
  int rewardedShows_ = 0;
  std::deque<RewardedResult> script_;
  bool lastScriptUsed_ = false;  // the single entry left has served a video already
  std::optional<Playing> playing_;
  std::vector<std::function<void()>> posted_;
};

}  // namespace platform
