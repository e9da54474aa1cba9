/*
 * Computes the choices for a level's environment, roads, fog and obstacles from the arguments
 * alone. Remote strings are split into indices or integers, unlock levels become a position in the
 * cycle, and ChooseLayout returns the counters to be saved instead of writing them.
 */
#include "game/economy/ThemeRules.h"

#include <algorithm>

#include "game/core/RemoteConfigManager.h"

namespace {
constexpr const char* kNames[ThemeRules::kEnvironmentCount] = {"City",    "Desert",    "Bridge",  "Winter", "Forest",
                                                               "Railway", "Hollywood", "Funfair", "Japan"};
}

const char* ThemeRules::EnvironmentName(int fixedIndex) {
  return fixedIndex >= 0 && fixedIndex < kEnvironmentCount ? kNames[fixedIndex] : "City";
}

int ThemeRules::FixedIndex(const std::string& name) {
  for (int i = 0; i < kEnvironmentCount; ++i)
    if (name == kNames[i]) return i;
  return -1;
}

std::vector<int> ThemeRules::CycleOrder(const std::string& sort) {
  std::vector<int> order;
  // FixedIndex returns -1 for an unknown name and max lifts it to 0, so "Desert-Mars-Japan" gives
  // {1, 0, 8} and no position is dropped.
  for (const std::string& name : RemoteConfigManager::SplitList(sort, '-'))
    order.push_back(std::max(0, FixedIndex(name)));
  return order;
}

std::vector<int> ThemeRules::IntList(const std::string& list) {
  std::vector<int> out;
  for (const std::string& item : RemoteConfigManager::SplitList(list))
    if (auto v = RemoteConfigManager::ParseInt(item)) out.push_back(*v);
  return out;
}

bool ThemeRules::ListHasLevel(const std::string& list, int level) {
  const std::vector<int> v = IntList(list);
  return std::find(v.begin(), v.end(), level) != v.end();
}

int ThemeRules::CycleLength(const std::vector<int>& u) {
  if (u.size() < 2) return 0;
  return u.back() + u[1] - 2;
}

int ThemeRules::ThemePosition(int L, const std::vector<int>& u, int positions) {
  const int c = CycleLength(u);
  if (c <= 0) return 0;
  // With unlocks {1, 6, 11} the cycle is 11 + 6 - 2 = 15 levels: L = 12 gives x = 13 and position
  // 2, L = 15 wraps to x = 1 and position 0. Adding c before the second modulo keeps a negative L
  // in range.
  const int x = ((L % c) + c) % c + 1;
  int theme = 0;
  for (size_t i = 1; i < u.size(); ++i)
    if (x >= u[i]) ++theme;
  return std::clamp(theme, 0, std::max(0, positions - 1));
}

int ThemeRules::RoadIndexOfPosition(int position) {
  switch (position) {
    case 1:
      return 0;
    case 3:
      return 1;
    case 4:
      return 2;
    default:
      return -1;
  }
}

bool ThemeRules::MudRoadShown(const MudInput& in) {
  return in.isMudRoad && !in.android && (in.zeroBasedLevel + 1) % 3 == 0 && !in.bossLevel && !in.newEnvironments &&
         !in.runnerMode;
}

ThemeRules::Fog ThemeRules::FogFor(int env, bool newEnvironments) {
  Fog f;
  switch (env) {
    case 0:
      f = {FogKind::ExponentialSquared, 0.002f, 0.f, 0.f, 0};
      break;
    case 1:
      f = {FogKind::ExponentialSquared, 0.003f, 0.f, 0.f, 1};
      break;
    case 2:
      f = {FogKind::Linear, 0.f, 50.f, 930.f, 2};
      break;
    case 3:
      // With new environments f keeps its default kind None, which turns the fog off.
      if (!newEnvironments) f = {FogKind::Linear, 0.f, 50.f, 390.f, 0};
      break;
    default:
      break;
  }
  return f;
}

ThemeRules::ObstacleChoice ThemeRules::ChooseLayout(const ObstacleInput& in) {
  ObstacleChoice out;
  const int level = in.levelCounter + 1;
  const int count = in.layoutCount;
  if (count <= 0 || level % 5 == 0) return out;
  if (level >= kRandomLayoutsFrom) {
    if (in.roll < kNoLayoutPercent) return out;
    out.layout = in.randomLayout;
  } else {
    if (std::find(in.listedLevels.begin(), in.listedLevels.end(), level) == in.listedLevels.end()) return out;
    const int c = in.mapCounter;
    // mapCounter was already advanced on the first visit: with 4 layouts and counter 1 that visit
    // takes layout 1 and stores 2, so a replay uses 2 - 1 = 1.
    if (level == in.lastObstacleLevel) {
      // The same level again: the layout it had.
      out.layout = c == count ? count - 1 : std::clamp(c - 1, 0, count - 1);
    } else {
      out.storeCounters = true;
      out.lastObstacleLevel = level;
      out.mapCounter = c + 1;
      out.layout = c;
    }
  }
  if (out.layout < 0 || out.layout >= count) out.layout = -1;
  return out;
}
