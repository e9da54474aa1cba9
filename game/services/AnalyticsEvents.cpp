/*
 * Passes ad impressions from the shared feed to the app analytics service and reports chosen level
 * milestones there. The first instance to wake claims Instance, survives scene loads and
 * subscribes; OnDestroy ends that subscription. The intended services must be set before Awake,
 * because the feed is fetched there once, while the event methods look the service up on each
 * call.
 */
#include "game/services/AnalyticsEvents.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/services/GameServices.h"

using namespace engine;

void AnalyticsEvents::Awake() {
  if (!Instance) {
    Instance = this;
    DontDestroyOnLoad(gameObject());
  } else {
    // A copy from a later scene load: the first one keeps forwarding. Returning here keeps the
    // copy from subscribing too, which would count every impression twice.
    gameObject()->SetActive(false);
    Destroy(gameObject());
    return;
  }

  platform::Services& s = GameServices::Get();
  if (platform::IAppAnalytics* app = s.appAnalytics.get()) {
    app->CheckDependencies([app](platform::DependencyStatus status) {
      app->SetCollectionEnabled(true);
      if (status == platform::DependencyStatus::Available) {
        app->FetchDefaultApp();
      } else {
        Debug::LogError("Could not resolve all analytics dependencies: " + std::string(platform::ToString(status)));
      }
    });
  }

  feed_ = s.impressions;
  if (feed_) {
    // The callback tests a Ref instead of using a bare this, so an impression that arrives after
    // the component is gone is dropped.
    Ref<AnalyticsEvents> self(this);
    token_ = feed_->Subscribe([self](const platform::ImpressionData& d) {
      if (self) self->OnImpression(d);
    });
  }
}

void AnalyticsEvents::OnDestroy() {
  // A copy that returned early from Awake never set feed_, so it has nothing to unsubscribe.
  if (feed_) feed_->Unsubscribe(token_);
  feed_.reset();
  token_ = 0;
}

void AnalyticsEvents::OnImpression(const platform::ImpressionData& d) {
  platform::Services& s = GameServices::Get();
  if (!s.appAnalytics) return;
  platform::AnalyticsParams params;
  params.Set("ad_platform", d.adPlatform)
      .Set("ad_source", d.adNetwork)
      .Set("ad_unit_name", d.instanceName)
      .Set("ad_format", d.adUnit)
      .Set("value", d.revenue)
      .Set("currency", "USD");
  s.appAnalytics->LogEvent("ad_impression", params);
  s.appAnalytics->LogEvent("custom_ad_impression", params);
}

void AnalyticsEvents::SendCompletedEvent(int level) {
  switch (level) {
    case 5:
    case 10:
    case 15:
    case 20:
    case 30:
    case 40:
    case 50:
      break;
    default:
      return;
  }
  platform::Services& s = GameServices::Get();
  if (s.appAnalytics) s.appAnalytics->LogEvent("level_complete_" + std::to_string(level));
}
