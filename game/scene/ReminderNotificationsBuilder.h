#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "platform/services/Services.h"

class RemoteConfigManager;

// The reminder notifications in the game scene: the daily scheduler, the older milestone scheduler
// (inactive unless the daily one hands over) and its texts.
class ReminderNotificationsBuilder {
 public:
  static void Build(RemoteConfigManager* rc);
  // The console's `notifications`: {"notifications":[{"id","channel","status","time","title","body"},...]}
  // by id, times in ISO 8601 UTC.
  static nlohmann::json Report(const platform::Services& services);
};
