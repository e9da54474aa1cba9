/*
 * Builds a level's surroundings from remote settings and the level number. SetTheme first turns
 * the settings into a cycle of environment objects, then picks a position in it, and the later
 * steps for roads, start character and fog depend on that position. ThemeRules makes the
 * decisions, while this code gathers the inputs and switches scene objects. cycleFixed_ and
 * themeCycle are filled in parallel, so activeTheme indexes both.
 */
#include "game/economy/ThemeController.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/ThemeRules.h"
#include "game/services/GameServices.h"

using namespace engine;

namespace {
void Show(const Ref<GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
// Bounds-checked lookup: a negative or too large index gives null, so callers can pass a road
// index of -1 or a position before the cycle is built. The pointer goes into the vector and lasts
// only until that vector changes.
template <class T>
const T* At(const std::vector<T>& v, int i) {
  return i >= 0 && i < static_cast<int>(v.size()) ? &v[static_cast<size_t>(i)] : nullptr;
}
}  // namespace

void ThemeController::Awake() { Instance = this; }

void ThemeController::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void ThemeController::SetTheme(int L) {
  themeLevel = L;
  const RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
  const bool newEnvironments = rc && rc->isNewEnvironmentsEnable;
  // 1.
  if (newEnvironments && !newGameThemes.empty()) gameThemes = newGameThemes;
  for (auto& t : gameThemes) Show(t, false);
  // 2. The cycle in the remote order; a name outside the nine takes City.
  cycleFixed_ = ThemeRules::CycleOrder(rc ? rc->environmentSort : std::string());
  if (cycleFixed_.empty()) {
    Debug::LogWarning("Environment_Sort_v4.0 names no environment; using the fixed order");
    for (int i = 0; i < static_cast<int>(gameThemes.size()); ++i) cycleFixed_.push_back(i);
  }
  themeCycle.clear();
  for (int f : cycleFixed_) {
    const Ref<GameObject>* t = At(gameThemes, f);
    // An index without a scene object still pushes an empty Ref, which keeps themeCycle and
    // cycleFixed_ aligned; skipping it would shift every later position.
    themeCycle.push_back(t ? *t : Ref<GameObject>());
  }
  // 3.
  const std::vector<int> u = ThemeRules::IntList(rc ? rc->progressionMapUnlock : std::string());
  if (u.size() < 2)
    Debug::LogWarning(
        "Progression_Unlock_Levels_v1.1 has fewer than two levels; every level uses the first environment");
  if (u.size() > cycleFixed_.size())
    Debug::LogWarning(
        "Progression_Unlock_Levels_v1.1 lists more environments than Environment_Sort_v4.0; the last one stays on");
  activeTheme = ThemeRules::ThemePosition(L, u, static_cast<int>(themeCycle.size()));
  // 4.
  if (const Ref<GameObject>* t = At(themeCycle, activeTheme)) Show(*t, true);

  GameManager* gm = GameManager::Instance.get();
  // The remote road lists count levels from 1, so an activeLevel of 11 is looked up as 12; without
  // a game manager L is used.
  const int level = (gm ? gm->activeLevel : L) + 1;
  const int road = ThemeRules::RoadIndexOfPosition(activeTheme);
  // 5. Mud road.
  ThemeRules::MudInput mud;
  mud.isMudRoad = rc && rc->isMudRoad;
  const platform::Services& s = GameServices::Get();
  mud.android = s.device && s.device->Platform() == platform::DevicePlatform::Android;
  mud.zeroBasedLevel = L;
  mud.bossLevel = gm && gm->isBossLevel;
  mud.newEnvironments = newEnvironments;
  mud.runnerMode = GameManager::IsRunnerMode();
  mudRoadShown = ThemeRules::MudRoadShown(mud) && road >= 0;
  if (mudRoadShown)
    if (const Ref<GameObject>* m = At(mudGrounds, road)) Show(*m, true);
  // 6. Hole road.
  holeRoadShown = rc && rc->isHoleRoad && road >= 0 && ThemeRules::ListHasLevel(rc->holeRoadLevels, level);
  // Runs after the mud step because it also hides the mud ground that step may have shown; the
  // hole road wins when both apply.
  if (holeRoadShown) {
    if (const Ref<GameObject>* f = At(oldFlatRoad, road)) Show(*f, false);
    if (const Ref<GameObject>* m = At(mudGrounds, road)) Show(*m, false);
    if (const Ref<GameObject>* h = At(newHoleRoad, road)) Show(*h, true);
    MoveFinishForLongRoad();
  }
  // 7. Bridge road.
  bridgeRoadShown = rc && rc->isBridgeRoad && ThemeRules::ListHasLevel(rc->bridgeRoadLevels, level);
  // Unlike the mud and hole roads this needs no road index, so it can appear at any position of
  // the cycle.
  if (bridgeRoadShown) {
    Show(bridgeGrounds, true);
    MoveFinishForLongRoad();
  }
  // 8. Chest level: the environment's chest dressing.
  if (gm && gm->isChestLevel)
    if (GameObject* t = ActiveThemeObject(); t && t->transform()->childCount() > 0)
      t->transform()->GetChild(0)->gameObject()->SetActive(true);
  // 9.
  PlaceStartGirl();
  // 10.
  activeEnvironment = activeTheme;
  SetEnvironmentFog();
}

void ThemeController::SetCustomLevel(int level) {
  // The old environment has to be found while activeTheme still points at it, before the reset.
  if (GameObject* t = ActiveThemeObject()) t->SetActive(false);
  // Each call counts the theme afresh (a second call used to start where the first one ended).
  activeTheme = 0;
  SetTheme(level);
}

void ThemeController::MoveFinishForLongRoad() {
  if (!finishObject) return;
  Transform* f = finishObject->transform();
  // A finish already beyond 48 is left alone, so a long road can push the line out but never pull
  // it in.
  if (f->localPosition().z > kLongRoadFinishZ) return;
  Tween::LocalMoveZ(f, kLongRoadFinishZ, 0.2f);
}

void ThemeController::PlaceStartGirl() {
  if (!startGirl) return;
  const RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
  const bool useNew = rc && rc->startGirlAssetIndex != 0;
  const Template* t = At(useNew ? newThemeGirls : themeGirl, activeTheme);
  if (!t || !*t) return;
  // The earlier character goes only once a usable template is found, so an empty slot leaves it
  // standing, and repeated SetTheme calls do not pile up copies.
  if (spawnedGirl) Destroy(spawnedGirl.get());
  spawnedGirl = Instantiate(*t, startGirl->transform());
  if (!spawnedGirl) return;
  spawnedGirl->SetActive(true);
  if (GameObject::FindWithTag("GIRL_STAND")) {
    Transform* g = spawnedGirl->transform();
    g->SetPosition(g->position() + Vector3{0.f, 1.15f, -4.f});
  }
}

void ThemeController::SetEnvironmentFog() {
  const RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
  const ThemeRules::Fog f = ThemeRules::FogFor(activeEnvironment, rc && rc->isNewEnvironmentsEnable);
  // FogFor gives colour indices 0 to 2, so only the upper bound is tested; a shorter palette keeps
  // the current fog colour.
  const Color c = f.colorIndex < static_cast<int>(fogColors.size()) ? fogColors[static_cast<size_t>(f.colorIndex)]
                                                                    : RenderSettings::fogColor;
  switch (f.kind) {
    case ThemeRules::FogKind::ExponentialSquared:
      SetBG(f.density, c);
      break;
    case ThemeRules::FogKind::Linear:
      SetBgFogPresets(f.start, f.end, c);
      break;
    case ThemeRules::FogKind::None:
      RenderSettings::fog = false;
      break;
  }
}

void ThemeController::SetBG(float density, Color color) {
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::ExponentialSquared;
  RenderSettings::fogDensity = density;
  RenderSettings::fogColor = color;
}

void ThemeController::SetBgFogPresets(float start, float end, Color color) {
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::Linear;
  RenderSettings::fogStartDistance = start;
  RenderSettings::fogEndDistance = end;
  RenderSettings::fogColor = color;
}

GameObject* ThemeController::ActiveThemeObject() const {
  const Ref<GameObject>* t = At(themeCycle, activeTheme);
  return t ? t->get() : nullptr;
}

// Translates the cycle position back: with the order Desert-City, cycleFixed_ is {1, 0}, so
// position 0 returns 1.
int ThemeController::ActiveFixedIndex() const {
  const int* f = At(cycleFixed_, activeTheme);
  return f ? *f : -1;
}
