/*
 * Simulates an ad service in game time. The Show calls store a video in playing_, and Tick
 * announces it, counts it down and hands it to End, which raises the closing events. Init and
 * LoadBanner put their answers in posted_, so those events come from a later Tick and not from
 * inside the call. Rewarded videos and interstitials share the playing_ slot, so neither can start
 * while the other runs.
 */
#include "platform/publisher/LocalAdService.h"

#include <algorithm>
#include <cmath>

namespace platform {

std::optional<AdScript> ParseAdScript(std::string_view word) {
  if (word == "finished") return AdScript::Finished;
  if (word == "skipped") return AdScript::Skipped;
  if (word == "failed") return AdScript::Failed;
  if (word == "unavailable") return AdScript::Unavailable;
  return std::nullopt;
}

namespace {
// Negative, infinite and NaN settings become 0, so a duration of -2 ends the video at its first
// countdown step instead of upsetting the countdown.
float Seconds(float value) { return std::isfinite(value) ? std::max(0.0f, value) : 0.0f; }
}  // namespace

LocalAdService::LocalAdService(PublisherSettings settings, std::shared_ptr<ImpressionFeed> impressions)
    : settings_(std::move(settings)), impressions_(std::move(impressions)) {}

void LocalAdService::Init(std::string_view appKey) {
  appKey_ = std::string(appKey);
  // A repeated call replaces the key but does not raise sdkInitialized again.
  if (initRequested_) return;
  initRequested_ = true;
  Post([this] {
    initialized_ = true;
    events_.sdkInitialized.Raise();
  });
}

bool LocalAdService::IsRewardedVideoAvailable() const { return initialized_ && rewardedAvailable_ && !playing_; }

bool LocalAdService::ShowRewardedVideo() {
  if (!IsRewardedVideoAvailable()) return false;
  RewardedResult result = RewardedResult::Finished;
  if (!script_.empty()) {
    result = script_.front();
    // The last entry is kept, not popped. With Skipped and Finished queued, the first video pops
    // Skipped, and the second and all later ones read Finished.
    if (script_.size() > 1) script_.pop_front();
    else lastScriptUsed_ = true;
  }
  Playing playing;
  playing.kind = AdKind::Rewarded;
  playing.result = result;
  switch (result) {
    case RewardedResult::Finished:
      playing.duration = Seconds(settings_.rewardedVideoSeconds);
      break;
    case RewardedResult::Skipped:
      playing.duration = Seconds(settings_.rewardedSkipSeconds);
      break;
    default:
      playing.duration = 0.0f;
      break;
  }
  // Counts accepted calls, so a video that goes on to fail is included.
  ++rewardedShows_;
  Start(playing);
  return true;
}

void LocalAdService::LoadBanner() {
  Post([this] {
    bannerLoaded_ = true;
    events_.bannerLoaded.Raise();
  });
}

// Showing a banner before its load has been delivered leaves it hidden, and the load arriving
// later does not reveal it.
void LocalAdService::ShowBanner() { bannerVisible_ = bannerLoaded_; }

void LocalAdService::DestroyBanner() {
  bannerLoaded_ = false;
  bannerVisible_ = false;
}

bool LocalAdService::IsInterstitialReady() const { return initialized_ && interstitialReady_ && !playing_; }

bool LocalAdService::ShowInterstitial() {
  if (!IsInterstitialReady()) return false;
  Playing playing;
  playing.kind = AdKind::Interstitial;
  playing.duration = Seconds(settings_.interstitialSeconds);
  Start(playing);
  return true;
}

void LocalAdService::Start(const Playing& playing) {
  playing_ = playing;
  playing_->remaining = playing_->duration;
}

void LocalAdService::Script(AdScript script) {
  // The entry left in force by earlier videos gives way to the new script.
  if (lastScriptUsed_) script_.clear();
  // Entries scripted before the next video now queue up behind each other instead of replacing one
  // another.
  lastScriptUsed_ = false;
  switch (script) {
    case AdScript::Unavailable:
      rewardedAvailable_ = false;
      script_.clear();
      return;
    case AdScript::Finished:
      script_.push_back(RewardedResult::Finished);
      break;
    case AdScript::Skipped:
      script_.push_back(RewardedResult::Skipped);
      break;
    case AdScript::Failed:
      script_.push_back(RewardedResult::Failed);
      break;
  }
  rewardedAvailable_ = true;
}

void LocalAdService::ClearScript() {
  script_.clear();
  lastScriptUsed_ = false;
  rewardedAvailable_ = true;
}

void LocalAdService::End() {
  // Copied because the reset below destroys the stored video while its kind and result are still
  // needed.
  Playing ended = *playing_;
  playing_.reset();  // before raising, so a handler may show the next ad at once
  if (ended.kind == AdKind::Rewarded) {
    events_.rewardedResult.Raise(ended.result);
    // A failed video was never shown, so it reports its result without a closed event.
    if (ended.result != RewardedResult::Failed) events_.rewardedVideoClosed.Raise();
  } else if (ended.kind == AdKind::Interstitial) {
    events_.interstitialDismissed.Raise();
    events_.interstitialClosed.Raise();
  }
}

void LocalAdService::Tick(float dt) {
  // The queue is moved out first because an action's handler may post again, for example through
  // LoadBanner. The new action then waits for the next Tick and does not disturb this loop.
  auto posted = std::move(posted_);
  posted_.clear();
  for (auto& action : posted) action();

  if (!playing_) return;
  if (!playing_->started) {
    playing_->started = true;
    bool failed = playing_->kind == AdKind::Rewarded && playing_->result == RewardedResult::Failed;
    // No impression is raised for a failure. Its duration is 0, so the next Tick ends it.
    if (failed) return;
    ImpressionData impression;
    impression.adPlatform = settings_.impressionPlatform;
    impression.adNetwork = settings_.impressionNetwork;
    if (playing_->kind == AdKind::Rewarded) {
      impression.instanceName = settings_.rewardedInstanceName;
      impression.adUnit = "rewarded_video";
      impression.revenue = settings_.rewardedRevenue;
      events_.rewardedVideoShown.Raise();
    } else {
      impression.instanceName = settings_.interstitialInstanceName;
      impression.adUnit = "interstitial";
      impression.revenue = settings_.interstitialRevenue;
      events_.interstitialShown.Raise();
    }
    if (impressions_) impressions_->Raise(impression);
    return;
  }
  // A negative or non-finite dt is ignored, so the remaining time never grows or turns into NaN.
  if (std::isfinite(dt) && dt > 0.0f) playing_->remaining = std::max(0.0f, playing_->remaining - dt);
  if (playing_->remaining <= 1e-4f) End();  // absorbs float drift of many frame steps
}

}  // namespace platform
