#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

class GameManager;
class TractionFightManager;

// The match part of the game scene: the road, the two pulled loads and their coupling, the
// chains, the finish, AI finish and bonus lines, the warning icon, the tutorial finger, the tap
// hint, the wrecking balls, and the templates of the twenty player cars, the opponents and the
// loads (data/cars.json). Builds physics and hierarchy; meshes come with the renderer.
class MatchTemplates {
 public:
  // Fills the match manager on `matchRoot` and wires it to the game manager's finish line and
  // camera (either may be null in tests).
  static void Build(TractionFightManager* match, GameManager* gm);

  static const nlohmann::json& Data();  // data/cars.json (built-in values when missing)
  static engine::Template PlayerCar(int index);
  static engine::Template AICar(int index);
  static engine::Template Load(int index);
  static int PlayerCarCount();
  static int AICarCount();
  static int LoadCount();
};
