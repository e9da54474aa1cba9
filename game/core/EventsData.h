#pragma once
#include <functional>
#include <string>

// Base of every game event asset (e.g. the battle event). An event's mode is on while the
// preference named by `eventModeKey` holds 1.
class EventsData {
 public:
  virtual ~EventsData() = default;

  std::string eventModeKey;                 // preference key; 1 = this event's mode is on
  bool isRopeEnable = false;                // the rope solver may stay active while the event runs
  bool isDefaultUIEnable = false;           // the default menus may stay visible while the event runs
  std::function<void()> OnCallCustomEvent;  // the event's scene set-up

  virtual void GetRemotes() {}  // read the event's remote values
  virtual void ResetDatas() {}  // clear the event's stored state
  virtual void Execute() {}
};
