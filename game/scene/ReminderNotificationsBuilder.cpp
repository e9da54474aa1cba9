/*
 * Creates three objects, for the texts, the older scheduler and the daily scheduler, and connects
 * them; Report lists what the platform's notification service holds. The daily scheduler keeps a
 * reference to the older one's object, which stays inactive here.
 */
#include "game/scene/ReminderNotificationsBuilder.h"

#include "engine/core/Ref.h"
#include "game/core/RemoteConfigManager.h"
#include "game/services/MobileNotificationManager.h"
#include "game/services/NotificationTexts.h"
#include "game/services/PushNotificationManager.h"
#include "game/services/StoredTime.h"

using namespace engine;

void ReminderNotificationsBuilder::Build(RemoteConfigManager* rc) {
  // The texts wake once the remote lists are in.
  GameObject* textsObj = GameObject::Create("NotificationTexts");
  textsObj->SetActive(false);
  auto* texts = textsObj->AddComponent<NotificationTexts>();
  // Without a configuration the lists keep the component's own initial values.
  if (rc) {
    texts->notificationHeaderLists = rc->notificationHeaderLists;
    texts->notificationBodyLists = rc->notificationBodyLists;
  }
  textsObj->SetActive(true);

  GameObject* old = GameObject::Create("oldNotificationSystemObject");
  // Switched off before the component is added, so the older scheduler doesn't start on its own.
  old->SetActive(false);
  old->AddComponent<MobileNotificationManager>();

  GameObject* pushObj = GameObject::Create("PushNotificationManager");
  auto* push = pushObj->AddComponent<PushNotificationManager>();
  push->oldNotificationSystemObject = old;
  // The scene's texts: the same lists the remote configuration's defaults hold, so a player without
  // remote values still reads something.
  if (rc) {
    push->defaultHeaderTexts = rc->notificationHeaderLists;
    push->defaultBodyTexts = rc->notificationBodyLists;
  }
  // Both settings are functions that look up the configuration at each call, so values that arrive
  // later are picked up. With no configuration, local pushes are off and the frequency is 1.
  push->isLocalPushActive = [] {
    return RemoteConfigManager::Instance && RemoteConfigManager::Instance->isLocalPushActive;
  };
  push->localPushNotificationFrequency = [] {
    return RemoteConfigManager::Instance ? RemoteConfigManager::Instance->localPushNotificationFrequency : 1;
  };
}

nlohmann::json ReminderNotificationsBuilder::Report(const platform::Services& services) {
  nlohmann::json list = nlohmann::json::array();
  // Without a notification service the result is an empty array, not null.
  if (services.notifications)
    for (const platform::ScheduledNotification& n : services.notifications->All())
      list.push_back({{"id", n.id},
                      {"channel", n.channel},
                      {"status", std::string(platform::ToString(n.status))},
                      {"time", StoredTime::Format(n.content.fireTime)},
                      {"title", n.content.title},
                      {"body", n.content.text}});
  return list;
}
