#pragma once
// The slots a driven car shows by the upgrades and the garage's choices: twelve engine visuals under
// `engineUpgradeObjects`, and as many hidden parts of each cosmetic kind as the garage offers
// (data/garage.json), named kind[i] so scripts and tests find them. The match car and the boss car
// carry the same slots in fields of the same names.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/economy/GarageCatalogue.h"
#include "game/match/cars/PlayerUpgradedBoost.h"
#include "game/match/cars/TractionSystemController.h"

namespace car_part_slots {

// A hidden child of `parent` on its layer.
inline engine::GameObject* Hidden(const std::string& name, engine::GameObject* parent) {
  engine::GameObject* g = engine::GameObject::Create(name, parent->transform());
  g->SetLayer(parent->layer());
  g->SetActive(false);
  return g;
}

// `count` hidden objects named kind[i] under `parent`.
inline std::vector<engine::Ref<engine::GameObject>> Parts(engine::GameObject* parent, const std::string& kind,
                                                          int count) {
  std::vector<engine::Ref<engine::GameObject>> out;
  for (int i = 0; i < count; ++i) out.emplace_back(Hidden(kind + "[" + std::to_string(i) + "]", parent));
  return out;
}

template <class CarSystem>
void Add(CarSystem* car, engine::GameObject* visual) {
  engine::GameObject* engines = engine::GameObject::Create("engineUpgradeObjects", visual->transform());
  engines->SetLayer(visual->layer());
  for (int i = 0; i < 12; ++i) {
    engine::GameObject* e = Hidden("engineUpgradeObjects[" + std::to_string(i) + "]", engines);
    auto* boost = e->AddComponent<PlayerUpgradedBoost>();
    boost->sparkles = Hidden("sparkles", e);
    boost->flames = Hidden("flames", e);
    car->engineUpgradeObjects.emplace_back(boost);
  }
  const GarageCatalogue& garage = GarageCatalogue::Get();
  car->spoilerObjects = Parts(visual, "spoilerObjects", garage.spoilerParts());
  car->hoodObjects = Parts(visual, "hoodObjects", garage.hoodStickers);
  car->doorObjects = Parts(visual, "doorObjects", garage.doorStickers);
  car->frontBumperObjects = Parts(visual, "frontBumperObjects", garage.frontBumpers);
  car->hornObjects = Parts(visual, "hornObjects", garage.horns);
  car->roofLightObjects = Parts(visual, "roofLightObjects", garage.roofLights);
  for (int s = 0; s < garage.wheelSets(); ++s) {
    WheelAccessory set;
    set.acessoryList = Parts(visual, "accessoryObjects[" + std::to_string(s) + "]", 4);
    car->accessoryObjects.push_back(set);
  }
}

}  // namespace car_part_slots
