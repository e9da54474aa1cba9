#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The texts of the milestone reminders: English ones from the remote lists, the Chinese set, and
// the pair in use for the device's language.
class NotificationTexts : public engine::Component {
 public:
  static inline engine::Ref<NotificationTexts> instance;

  // The remote lists (`*`-separated), set before the component wakes: RemoteConfigManager's
  // notificationHeaderLists and notificationBodyLists.
  std::string notificationHeaderLists, notificationBodyLists;

  std::array<std::string, 3> TITLE_ENG, TEXT_ENG, TITLE_CH, TEXT_CH, TITLE_SELECTED, TEXT_SELECTED;

  void Awake() override;
  void OnDestroy() override;
};
