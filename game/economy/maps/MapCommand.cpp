/*
 * Registers the environment's map type on waking, then at Start runs the subclass command and may
 * place one obstacle layout. The choice itself is made by ThemeRules::ChooseLayout; the code here
 * gathers its input from preferences, remote config and random rolls, stores the counters it
 * returns, and poses the obstacles held by ThemeController. A missing manager or empty reference
 * skips the step that needs it.
 */
#include "game/economy/maps/MapCommand.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/ThemeController.h"
#include "game/economy/ThemeRules.h"
#include "game/services/GameServices.h"

using namespace engine;

void MapCommand::LoadMapSettings() {
  GameManager::currentMapType = _mapType;
  const RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
  ThemeController* theme = ThemeController::Instance.get();
  if (rc && rc->isNewEnvironmentsEnable && theme && theme->finishObject) {
    Transform* f = theme->finishObject->transform();
    Vector3 p = f->position();
    p.y = _finishLineYPos;
    f->SetPosition(p);
  }
}

void MapCommand::Start() {
  Execute();
  const RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
  if (rc && rc->isLevelObstaclesEnable && rc->isNewEnvironmentsEnable) CheckLevelObstacles();
}

void MapCommand::CheckLevelObstacles() {
  const RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
  const std::string mapName = GameManager::MapTypeName(_mapType);
  ThemeRules::ObstacleInput in;
  in.levelCounter = PrefKeys::LevelCounter.Get();
  in.layoutCount = static_cast<int>(_mapObstacleDatas.size());
  // The stored counter is zero-based: 4 means level 5, which gets no layout, like every fifth
  // level.
  const int level = in.levelCounter + 1;
  if (in.layoutCount == 0 || level % 5 == 0) return;
  if (level >= ThemeRules::kRandomLayoutsFrom) {
    in.roll = Random::Range(0, 100);
    // A roll below kNoLayoutPercent leaves randomLayout at its default.
    if (in.roll >= ThemeRules::kNoLayoutPercent) in.randomLayout = Random::Range(0, in.layoutCount);
  } else {
    in.listedLevels = ThemeRules::IntList(rc ? rc->firstObstacleLevels : std::string());
    // This counter is kept per map name, while LastObstacleLevel is shared by all maps.
    in.mapCounter = PrefKeys::ObstacleCounter(mapName).Get();
    in.lastObstacleLevel = PrefKeys::LastObstacleLevel.Get();
  }
  const ThemeRules::ObstacleChoice choice = ThemeRules::ChooseLayout(in);
  // Saved before the layout is checked, so the counters advance even when the choice places
  // nothing.
  if (choice.storeCounters) {
    PrefKeys::LastObstacleLevel.Set(choice.lastObstacleLevel);
    PrefKeys::ObstacleCounter(mapName).Set(choice.mapCounter);
  }
  if (choice.layout < 0) return;
  const LevelObstacleData* data = _mapObstacleDatas[static_cast<size_t>(choice.layout)].get();
  if (!data) return;
  ThemeController* theme = ThemeController::Instance.get();
  for (size_t i = 0; i < data->_enabledObstaclesID.size(); ++i) {
    const int id = data->_enabledObstaclesID[i];
    // Each listed id from 13 on adds its own shift: ids 13 and 14 together move the second road
    // part 34 units along z.
    if (id >= kFirstSecondPartId && _secondRoadPart) {
      Transform* s = _secondRoadPart->transform();
      s->SetPosition(s->position() + Vector3{0.f, 0.f, kSecondRoadShift});
    }
    if (!theme || id < 0 || id >= static_cast<int>(theme->levelObstacles.size()) ||
        !theme->levelObstacles[static_cast<size_t>(id)]) {
      Debug::LogWarning("obstacle layout " + data->name + " names obstacle " + std::to_string(id) +
                        ", which the scene lacks");
      continue;
    }
    // Placed before it shows, so its shapes and its movement start where the layout puts it.
    GameObject* o = theme->levelObstacles[static_cast<size_t>(id)].get();
    Transform* t = o->transform();
    // A list shorter than the id list leaves the obstacle's own position, rotation or scale in
    // place.
    if (i < data->_obstaclePositions.size()) t->SetPosition(data->_obstaclePositions[i]);
    if (i < data->_obstacleRotations.size()) t->SetLocalRotation(Quaternion::Euler(data->_obstacleRotations[i]));
    if (i < data->_obstacleScales.size()) t->SetLocalScale(data->_obstacleScales[i]);
    o->SetActive(true);
  }
  // Set only when a layout was really applied, so -1 also covers skipped levels and empty layout
  // entries.
  placedLayout = choice.layout;
  placedLayoutName = data->name;
  if (auto* a = GameServices::Get().analytics.get()) a->Event(data->name, level, {});
}
