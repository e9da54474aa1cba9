#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/common/WarningSink.h"
#include "platform/device/IDeviceInfo.h"
#include "platform/device/LocalDeviceInfo.h"
#include "platform/haptics/IHaptics.h"
#include "platform/haptics/LocalHaptics.h"
#include "platform/http/NetworkTimeClient.h"
#include "platform/notifications/INotificationService.h"
#include "platform/notifications/LocalNotificationService.h"
#include "platform/publisher/IAdService.h"
#include "platform/publisher/IAnalytics.h"
#include "platform/publisher/IAppAnalytics.h"
#include "platform/publisher/IAppEvents.h"
#include "platform/publisher/IAttribution.h"
#include "platform/publisher/IRemoteConfig.h"
#include "platform/publisher/ImpressionFeed.h"
#include "platform/publisher/LocalAdService.h"
#include "platform/publisher/LocalAppAnalytics.h"
#include "platform/publisher/LocalRemoteConfig.h"
#include "platform/publisher/PublisherSettings.h"
#include "platform/publisher/ServiceCallLog.h"

namespace platform {

// Every outside service the game reaches, behind its interface. The `local*` pointers view the
// same objects as their local implementations (for the console, the window's ad overlay and tests)
// and are null when a real service is plugged in. Movable; the services live on the heap, so
// pointers to them stay valid across a move.
struct Services {
  PublisherSettings settings;
  std::shared_ptr<ServiceCallLog> callLog;
  std::shared_ptr<ImpressionFeed> impressions;

  std::unique_ptr<IRemoteConfig> remoteConfig;
  std::unique_ptr<IAnalytics> analytics;
  std::unique_ptr<IAppEvents> appEvents;
  std::unique_ptr<IAttribution> attribution;
  std::unique_ptr<IAppAnalytics> appAnalytics;
  std::unique_ptr<IAdService> ads;
  std::unique_ptr<IHaptics> haptics;
  std::unique_ptr<IDeviceInfo> device;
  std::unique_ptr<INotificationService> notifications;
  std::unique_ptr<NetworkTimeClient> networkTime;

  LocalRemoteConfig* localRemoteConfig = nullptr;
  LocalAdService* localAds = nullptr;
  LocalAppAnalytics* localAppAnalytics = nullptr;
  LocalHaptics* localHaptics = nullptr;
  LocalDeviceInfo* localDevice = nullptr;
  LocalNotificationService* localNotifications = nullptr;

  // Once a frame from the game loop, with the unscaled frame length: delivers ad events.
  void Tick(float dt);
  // Every call the analytics, app-event, attribution and second analytics services received
  // since the last drain, oldest first (the console's `events`).
  std::vector<ServiceCall> DrainCalls();
};

// The local services: remote values from `remoteFile` (missing = none), the service log in
// DATA/analytics.jsonl, the notification schedule in DATA/notifications.json, a desktop device,
// logged haptics, simulated ads and the network time client on settings.timeUrl. `warn` receives
// recovered problems (malformed files), `info` the haptic log lines; both may be empty.
Services MakeLocalServices(const std::filesystem::path& dataDir, const std::filesystem::path& remoteFile,
                           const PublisherSettings& settings = {}, WarningSink warn = {}, WarningSink info = {});

}  // namespace platform
