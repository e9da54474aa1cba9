#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"

class TractionSystemController;
class AI_TractionSystem;

// The looks of the match's vehicles: a distinct low-poly model for every player car (pickup,
// muscle car, jeep, buggy, tractor, monster truck, bus, ...), the opponents in their red-and-black
// scheme, wheels that turn with the vehicle's wheels, the back part with its tow hitch, exhaust
// smoke, the twelve engine visuals on the hood, the garage's cosmetic parts, and the pulled loads.
// Only adds meshes, effects and visual helpers to the hierarchies the match templates build.
class CarModels {
 public:
  enum class Kind { Tractor, Jeep, Buggy, Muscle, Coupe, Hummer, Monster, Luxury, Crossover, Suv, Pickup, Sports, Rally, Wedge, Bus };
  struct Look {
    Kind kind = Kind::Pickup;
    engine::Color body, accent;
    float frontWheelR = 0.42f, rearWheelR = 0.42f;
  };
  // The look of a car by its template name ("T100", "AI_COUPE", ...); `index` picks one when the
  // name is unknown.
  static Look LookFor(const std::string& name, int index, bool opponent);

  // Dresses a player car built by the match templates (car root with `playerCar`, wheels, back part).
  static void DressPlayerCar(engine::GameObject* car, TractionSystemController* t, const std::string& name, int index,
                             float length, float width, float height, float physicsWheelRadius);
  static void DressAICar(engine::GameObject* car, AI_TractionSystem* ai, const std::string& name, int index, float length,
                         float width, float height, float physicsWheelRadius);
  // Dresses a pulled load (index into the load templates: crates, barrels, logs, a boat, a safe, ...).
  static void DressLoad(engine::GameObject* load, int index);
  static int LoadDesignCount();
};
