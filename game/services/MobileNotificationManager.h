#pragma once
#include <array>
#include <chrono>
#include <functional>

#include "engine/core/Component.h"

// The older reminder scheduler: eight milestone notifications, 1 to 60 days after the start, with
// a random pair of NotificationTexts. Runs only while its scene object is active, which the daily
// scheduler allows when the remote "notification_v2_active" is off.
class MobileNotificationManager : public engine::Component {
 public:
  static constexpr const char* kChannelId = "default_channel";
  static constexpr std::array<int, 8> kDays = {1, 3, 5, 7, 14, 30, 45, 60};

  // The service's ids of the eight notifications (-1: none sent yet).
  std::array<int, 8> identifiers{-1, -1, -1, -1, -1, -1, -1, -1};
  // The device clock; unset = the system clock.
  std::function<std::chrono::system_clock::time_point()> clock;

  void Start() override;
};
