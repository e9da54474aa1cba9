#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/EventsData.h"

// The switchboard of the game events (battle event mode). Only the first event of the list
// decides the event mode; any event whose mode flag is set runs the event scenes.
class CustomGameEventsManager : public engine::Component {
 public:
  static inline engine::Ref<CustomGameEventsManager> Instance;

  std::vector<std::shared_ptr<EventsData>> _allGameEventDatas;  // scene value

  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;

  // The first event's mode preference is 1.
  bool GetEventMode() const;
  void SetEventMode(const std::string& key, int status);
  // Any event's mode preference is 1: runs the event scenes and answers true.
  bool CheckEvents();
  void ExecuteEventScene();
  // The rope solver may stay on: the mode is off or the first event allows it.
  bool CheckRopeConditions() const;
  // The default menus may stay: the mode is off or the first event allows them.
  bool CheckUIConditions() const;

 private:
  const EventsData* First() const;
};
