/*
 * Answers which game features the active event permits and runs the events' set-up callbacks,
 * reading each event's mode afresh from the preferences, so a change through SetEventMode counts
 * at the next query.
 */
#include "game/core/CustomGameEventsManager.h"

#include "engine/prefs/PlayerPrefs.h"

using namespace engine;

namespace {
bool ModeOn(const EventsData& e) { return PlayerPrefs::GetInt(e.eventModeKey) == 1; }
}  // namespace

void CustomGameEventsManager::Awake() {
  // The first manager to wake keeps the role; a later one does not replace it while Instance is
  // set.
  if (!Instance) Instance = this;
}

void CustomGameEventsManager::Start() {
  for (auto& e : _allGameEventDatas)
    if (e) e->GetRemotes();
}

void CustomGameEventsManager::OnApplicationQuit() {
  for (auto& e : _allGameEventDatas)
    if (e) e->ResetDatas();
}

const EventsData* CustomGameEventsManager::First() const {
  return _allGameEventDatas.empty() ? nullptr : _allGameEventDatas.front().get();
}

bool CustomGameEventsManager::GetEventMode() const {
  const EventsData* first = First();
  return first && ModeOn(*first);
}

void CustomGameEventsManager::SetEventMode(const std::string& key, int status) { PlayerPrefs::SetInt(key, status); }

bool CustomGameEventsManager::CheckEvents() {
  for (auto& e : _allGameEventDatas) {
    if (e && ModeOn(*e)) {
      // Runs the callbacks of the whole list, not just of the event found, and returns so that
      // they run once.
      ExecuteEventScene();
      return true;
    }
  }
  return false;
}

void CustomGameEventsManager::ExecuteEventScene() {
  // Copy: an event's set-up may change the list.
  auto events = _allGameEventDatas;
  for (auto& e : events)
    if (e && e->OnCallCustomEvent) e->OnCallCustomEvent();
}

bool CustomGameEventsManager::CheckRopeConditions() const {
  if (!GetEventMode()) return true;
  // GetEventMode is true only with a first event, so First() cannot be null here.
  return First()->isRopeEnable;
}

bool CustomGameEventsManager::CheckUIConditions() const {
  if (!GetEventMode()) return true;
  return First()->isDefaultUIEnable;
}
