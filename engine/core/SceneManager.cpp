/*
 * Keeps a table of scene builders and swaps the active scene on request. LoadScene only records an
 * index, and ProcessPending later performs the load through LoadSceneNow. A load unloads the old
 * scene first, then builds the new one between BeginBuild and EndBuild, with events sent around
 * these steps.
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/Debug.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct Entry {
  std::string name;
  SceneManager::Builder builder;
};
// Created on first use, so registration during static initialization works too.
std::map<int, Entry>& Scenes() {
  static std::map<int, Entry> s;
  return s;
}
int g_pending = -1;
// Stays false until the first load, which therefore skips the unload step and its events.
bool g_loadedAny = false;
}  // namespace

void SceneManager::Register(int buildIndex, const std::string& name, Builder builder) {
  Scenes()[buildIndex] = {name, std::move(builder)};
}

void SceneManager::LoadScene(int buildIndex) {
  if (!Scenes().count(buildIndex)) {
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " is not registered");
    return;
  }
  g_pending = buildIndex;
}

void SceneManager::LoadSceneNow(int buildIndex) {
  auto it = Scenes().find(buildIndex);
  if (it == Scenes().end()) {
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " is not registered");
    return;
  }
  if (g_loadedAny) {
    const int old = World::activeScene();
    sceneUnloading.Invoke(old);
    World::UnloadScene(old);
    sceneUnloaded.Invoke(old);
  }
  // The index changes before the builder runs, so the builder already sees the new scene as
  // active.
  World::SetActiveScene(buildIndex);
  g_loadedAny = true;
  World::BeginBuild();
  if (it->second.builder) it->second.builder();
  World::EndBuild();
  sceneLoaded.Invoke(buildIndex);
}

Scene SceneManager::GetActiveScene() {
  int i = World::activeScene();
  auto it = Scenes().find(i);
  return {i, it == Scenes().end() ? std::string() : it->second.name};
}

bool SceneManager::HasPending() { return g_pending >= 0; }

void SceneManager::ProcessPending() {
  // A builder may request another load; handle them in turn.
  int guard = 0;
  while (g_pending >= 0 && guard++ < 8) {
    int i = g_pending;
    // Cleared before loading, so that a request made by the builder survives and is picked up by
    // the next turn. Eight turns is the limit per call.
    g_pending = -1;
    LoadSceneNow(i);
  }
}

void SceneManager::ResetPending() {
  g_pending = -1;
  g_loadedAny = false;
}

}  // namespace engine
