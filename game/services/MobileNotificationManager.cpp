/*
 * Plans one reminder per entry of kDays when the component starts. It clears what was scheduled,
 * draws a text pair for each slot, and then updates, cancels or sends depending on the status of
 * the id remembered for that slot. NotificationTexts must have woken before, because its instance
 * supplies the texts.
 */
#include "game/services/MobileNotificationManager.h"

#include "engine/core/Random.h"
#include "game/services/GameServices.h"
#include "game/services/NotificationTexts.h"

using namespace engine;
using namespace std::chrono;

void MobileNotificationManager::Start() {
  platform::Services& services = GameServices::Get();
  platform::INotificationService* notifications = services.notifications.get();
  if (!notifications) return;
  notifications->RegisterChannel(
      {kChannelId, "Default Channel", "For Generic Notifications", platform::NotificationImportance::Default});
  notifications->CancelAllScheduled();
  const NotificationTexts* texts = NotificationTexts::instance.get();
  // By now the scheduled reminders are already cancelled, so without texts none take their place.
  if (!texts) return;
  const auto now = clock ? clock() : system_clock::now();
  for (size_t slot = 0; slot < kDays.size(); ++slot) {
    // One index serves both arrays, which keeps a title with its text. Slots draw independently,
    // so a pair can repeat.
    const int pick = Random::Range(0, static_cast<int>(texts->TITLE_SELECTED.size()));
    platform::Notification n;
    n.title = texts->TITLE_SELECTED[static_cast<size_t>(pick)];
    n.text = texts->TEXT_SELECTED[static_cast<size_t>(pick)];
    // Counts elapsed hours, not calendar days: the 7 day slot fires 168 hours from now, cut to
    // whole seconds.
    n.fireTime = floor<seconds>(now + hours(24 * kDays[slot]));
    n.smallIcon = "icon_small";
    n.largeIcon = "icon_large";
    n.style = 2;
    const int id = identifiers[slot];
    // An id of -1 counts as Unknown without asking the service, which leads to a first Send.
    switch (id < 0 ? platform::NotificationStatus::Unknown : notifications->Status(id)) {
      case platform::NotificationStatus::Scheduled: {
        notifications->Update(id, n, kChannelId);
        platform::AnalyticsParams params;
        params.Set(n.title, n.text);
        if (auto* a = services.analytics.get()) a->Event("push_notification_accepted", 0, params);
        break;
      }
      case platform::NotificationStatus::Delivered:
        // The slot's own notification, by the id the service gave it.
        notifications->Cancel(id);
        if (auto* a = services.analytics.get()) a->Event("push_notification_rejected", 0);
        break;
      case platform::NotificationStatus::Unknown:
        identifiers[slot] = notifications->Send(n, kChannelId);
        break;
    }
  }
}
