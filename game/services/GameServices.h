#pragma once
#include "platform/services/Services.h"

// The game's one access point to the platform services. The app sets them at start-up (tests set
// their own, see ScopedLocalServices); the game never reaches a service any other way.
class GameServices {
 public:
  // The current services. When none were set, local ones in a temporary data folder are made
  // (and a warning logged), so a forgotten Set never crashes.
  static platform::Services& Get();
  // Not owned; null unsets. With `tickWithEngine` the services are ticked once a frame at the
  // start of the engine's frame (ad results then arrive on a later frame); the app that ticks
  // them itself passes false.
  static void Set(platform::Services* services, bool tickWithEngine = true);
  static bool IsSet();
};
