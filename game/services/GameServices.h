#pragma once
#include "platform/services/Services.h"

// The game's one access point to the platform services. The app sets them at start-up (tests set
// their own, see ScopedLocalServices); the game never reaches a service any other way.
class GameServices {
 public:
  // The current services. When none were set, local ones in a temporary data folder are made
  // (and a warning logged), so a forgotten Set never crashes.
  static platform::Services& Get();
  // Not owned; null unsets. The app ticks its services itself (a FrameStart hook); with
  // `tickWithEngine` GameServices adds that tick instead (tests, tools), once a frame at the
  // start of the engine's frame, so ad results arrive on a later frame.
  static void Set(platform::Services* services, bool tickWithEngine = false);
  static bool IsSet();
};
