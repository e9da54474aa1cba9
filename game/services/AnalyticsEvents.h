#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/publisher/ImpressionFeed.h"

// Forwards ad-revenue impressions and a few level milestones to the second analytics service.
// Lives on a scene object that survives scene loads; a later copy removes itself.
class AnalyticsEvents : public engine::Component {
 public:
  static inline engine::Ref<AnalyticsEvents> Instance;

  void Awake() override;
  void OnDestroy() override;

  // Milestones: levels 5, 10, 15, 20, 30, 40 and 50 send "level_complete_<level>".
  void SendCompletedEvent(int level);

  void OnImpression(const platform::ImpressionData& data);

 private:
  std::shared_ptr<platform::ImpressionFeed> feed_;
  platform::SubscriptionToken token_ = 0;
};
