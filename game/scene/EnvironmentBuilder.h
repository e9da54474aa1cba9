#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

class ThemeController;

// Builds what the theme controller switches: the nine environment objects with their map
// components and light, the road variants (mud, hole road, bridge), the start characters, the
// fog colours and the road obstacles, and wires them into the controller.
class EnvironmentBuilder {
 public:
  // `road` is the match's ground object (its one collider is laid out again in stretches, so
  // that the hole roads can open their pits); `finish` the player's finish line.
  static void Build(ThemeController* theme, engine::GameObject* road, engine::GameObject* finish);

  // The pits of hole road j (0..2): centre depths along the road.
  static std::vector<float> PitsOf(int j);
  static constexpr float kPitLength = 2.f;
  static constexpr float kPitDepth = 0.35f;
  // A start character: the flag girl dressed for environment `fixedIndex`; `cheer` gives the
  // second look (pom-poms) that "race_starting_girl_type" picks.
  static engine::Template StartGirl(int fixedIndex, bool cheer);
};
