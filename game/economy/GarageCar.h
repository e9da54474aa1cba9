#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// One wheel set: the objects shown together (one part per wheel).
struct WheelCosmetic {
  std::string cosmeticName;
  std::vector<engine::Ref<engine::GameObject>> cosmeticItems;
};

// The cosmetic part objects of one garage car model, each list indexed by the equipped index of
// its kind (spoilers and wheel sets: the normal ones first, then the legend ones).
struct GarageCars {
  std::vector<engine::Ref<engine::GameObject>> carSpoilers;
  std::vector<WheelCosmetic> wheelCosmetics;
  std::vector<engine::Ref<engine::GameObject>> hoodStickers, doorStickers, frontBumpers, horns, roofLights;
};

// On every car model of the garage platform: shows one part of each kind.
class GarageCar : public engine::Component {
 public:
  GarageCars garageCars;

  // Hide every part of the kind, then show part `index` (none for -1 or an index past the list).
  void ChangeSpoiler(int index) { ShowOne(garageCars.carSpoilers, index); }
  void ChangeCosmetic(int index);
  void ChangeHoodSticker(int index) { ShowOne(garageCars.hoodStickers, index); }
  void ChangeDoorSticker(int index) { ShowOne(garageCars.doorStickers, index); }
  void ChangeFrontBumper(int index) { ShowOne(garageCars.frontBumpers, index); }
  void ChangeHorn(int index) { ShowOne(garageCars.horns, index); }
  void ChangeRoofLight(int index) { ShowOne(garageCars.roofLights, index); }

  // The part of a kind shown now, -1 for none (tests, the console).
  static int Shown(const std::vector<engine::Ref<engine::GameObject>>& list);
  int shownCosmetic() const;

 private:
  static void ShowOne(std::vector<engine::Ref<engine::GameObject>>& list, int index);
};
