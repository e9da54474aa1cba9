/*
 * Builds the local services and wires up what they share. Analytics, app events, attribution and
 * app analytics get the same call log, so one drain returns their calls in a common order, and the
 * ad service gets the impression feed. Tick and DrainCalls do nothing harmful on a default-built
 * Services, whose pointers are null.
 */
#include "platform/services/Services.h"

#include <cmath>

#include "platform/publisher/LocalAnalytics.h"
#include "platform/publisher/LocalAppEvents.h"
#include "platform/publisher/LocalAttribution.h"

namespace platform {

void Services::Tick(float dt) {
  if (ads) ads->Tick(dt);
}

std::vector<ServiceCall> Services::DrainCalls() { return callLog ? callLog->Drain() : std::vector<ServiceCall>{}; }

Services MakeLocalServices(const std::filesystem::path& dataDir, const std::filesystem::path& remoteFile,
                           const PublisherSettings& settings, WarningSink warn, WarningSink info) {
  Services s;
  s.settings = settings;
  // An empty dataDir gives the log an empty path, which keeps calls in memory only.
  s.callLog =
      std::make_shared<ServiceCallLog>(dataDir.empty() ? std::filesystem::path{} : dataDir / "analytics.jsonl", warn);
  s.impressions = std::make_shared<ImpressionFeed>();

  auto remote = std::make_unique<LocalRemoteConfig>(warn);
  if (!remoteFile.empty()) remote->LoadFile(remoteFile);
  // Taken before the move below empties `remote`; the view lasts as long as s.remoteConfig owns
  // the object.
  s.localRemoteConfig = remote.get();
  s.remoteConfig = std::move(remote);

  s.analytics = std::make_unique<LocalAnalytics>(s.callLog);
  s.appEvents = std::make_unique<LocalAppEvents>(s.callLog);
  s.attribution = std::make_unique<LocalAttribution>(s.callLog);
  auto appAnalytics = std::make_unique<LocalAppAnalytics>(s.callLog);
  s.localAppAnalytics = appAnalytics.get();
  s.appAnalytics = std::move(appAnalytics);

  auto ads = std::make_unique<LocalAdService>(settings, s.impressions);
  s.localAds = ads.get();
  s.ads = std::move(ads);

  auto haptics = std::make_unique<LocalHaptics>(info ? LocalHaptics::LogSink(info) : LocalHaptics::LogSink{});
  s.localHaptics = haptics.get();
  s.haptics = std::move(haptics);

  auto device = std::make_unique<LocalDeviceInfo>();
  s.localDevice = device.get();
  s.device = std::move(device);

  auto notifications = std::make_unique<LocalNotificationService>(
      dataDir.empty() ? std::filesystem::path{} : dataDir / LocalNotificationService::kFileName, warn);
  s.localNotifications = notifications.get();
  s.notifications = std::move(notifications);

  // Casting NaN or infinity to an integer is undefined, so both become 0 first.
  float seconds = std::isfinite(settings.timeTimeoutSeconds) ? settings.timeTimeoutSeconds : 0.0f;
  // The cast cuts fractions: 2.5 s gives 2500 ms, while 0.0004 s gives 0 and, like a negative
  // value, ends up with the default timeout.
  auto timeout = std::chrono::milliseconds(static_cast<long long>(std::max(0.0f, seconds) * 1000.0f));
  if (timeout <= std::chrono::milliseconds::zero()) timeout = NetworkTimeClient::kDefaultTimeout;
  s.networkTime = std::make_unique<NetworkTimeClient>(settings.timeUrl, timeout);
  return s;
}

}  // namespace platform
