#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

class TractionSystemController;
class AI_TractionSystem;
class PlayerUpgradedBoost;

// The looks of the match's vehicles: a distinct low-poly model for every player car (pickup,
// muscle car, jeep, buggy, tractor, monster truck, bus, ...), the opponents in their red-and-black
// scheme, wheels that turn with the vehicle's wheels, the back part with its tow hitch, exhaust
// smoke, the twelve engine visuals on the hood, the garage's cosmetic parts, and the pulled loads.
// Only adds meshes, effects and visual helpers to the hierarchies the match templates build.
class CarModels {
 public:
  enum class Kind {
    Tractor,
    Jeep,
    Buggy,
    Muscle,
    Coupe,
    Hummer,
    Monster,
    Luxury,
    Crossover,
    Suv,
    Pickup,
    Sports,
    Rally,
    Wedge,
    Bus
  };
  struct Look {
    Kind kind = Kind::Pickup;
    engine::Color body, accent;
    float frontWheelR = 0.42f, rearWheelR = 0.42f;
  };
  // The look of a car by its template name ("T100", "AI_COUPE", ...); `index` picks one when the
  // name is unknown.
  static Look LookFor(const std::string& name, int index, bool opponent);

  // The cosmetic part objects a car model dresses (the match car's or the garage car's lists); a
  // null list is skipped. Part i of a kind always gets the same model, whichever car wears it.
  struct PartLists {
    std::vector<engine::Ref<engine::GameObject>>*spoilers = nullptr, *hood = nullptr, *door = nullptr,
    *frontBumpers = nullptr, *horns = nullptr, *roofLights = nullptr;
    std::vector<std::vector<engine::Ref<engine::GameObject>>*> wheelSets;
  };

  // A car model without physics for the garage platform, built under `root` (its frame is the car
  // frame of the match car, the ground at kDisplayGroundY): body, turning-free wheels and the
  // given part objects (already made under `root`). With `silhouette` every mesh is drawn in that
  // one material instead (the locked car).
  static void BuildDisplayCar(engine::GameObject* root, const std::string& name, int index, float length, float width,
                              float height, float wheelRadius, const PartLists& parts,
                              const std::shared_ptr<engine::Material>& silhouette);
  static constexpr float kDisplayGroundY = -0.56f;

  // Dresses a player car built by the match templates (car root with `playerCar`, wheels, back part).
  static void DressPlayerCar(engine::GameObject* car, TractionSystemController* t, const std::string& name, int index,
                             float length, float width, float height, float physicsWheelRadius);
  static void DressAICar(engine::GameObject* car, AI_TractionSystem* ai, const std::string& name, int index,
                         float length, float width, float height, float physicsWheelRadius);
  // Dresses a boss level's car (the player's boss car with `engines` and `parts`, or a boss opponent
  // with neither): the match car's body on big wheels, with armour, a spiked bull bar and a roof
  // cage; the opponents also wear horns and a glowing visor.
  static void DressBossCar(engine::GameObject* car, engine::GameObject* visual,
                           std::vector<engine::Ref<engine::GameObject>>& smoke,
                           std::vector<engine::Ref<PlayerUpgradedBoost>>* engines, const PartLists* parts,
                           const std::string& name, int index, bool opponent, float length, float width, float height,
                           float physicsWheelRadius);
  // Dresses a pulled load (index into the load templates: crates, barrels, logs, a boat, a safe, ...).
  static void DressLoad(engine::GameObject* load, int index);
  static int LoadDesignCount();
};
