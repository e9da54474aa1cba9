#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"

class GarageCar;

// The garage's 3D display: shows the car at a garage position (its model through the car order),
// or its silhouette while it is locked, and the toy cars; plays the unlock effect. Every shown
// model is created once and kept for the life of the scene.
class CarPlatform : public engine::Component {
 public:
  // One normal and one silhouette template per car model (and per toy car).
  std::vector<engine::Template> cars, blackCars, _toyCars, _blackToyCars;
  engine::Ref<engine::GameObject> carT, blackCarT, _toyCarT, _blackToyCarT;
  engine::Ref<engine::GameObject> lockedBubble, confetti;
  // The silhouettes' shared material and its colour.
  std::shared_ptr<engine::Material> blackMat;
  engine::Color blackMatDefaultColor{0.04f, 0.04f, 0.06f, 1.f};

  std::map<int, engine::Ref<engine::GameObject>> spawnedCarList, spawnedBlackCarList, _toyCarList, _blackToyCarList;
  int carIndex = 0;
  int _toyCarIndex = 0;
  bool showingToys = false;
  std::vector<int> _carSortArray;

  void Awake() override;

  void ChangeCar(int carIndex, bool isUnlockedCar);
  void ChangeToyCar(int index, bool isUnlocked);
  // The unlock effect over the car shown now.
  void UnlockCar();
  // The garage car of a position when its model was created, else none.
  GarageCar* GetGarageCar(int carIndex);
  void SetGarageCars();
  void ResetUnlockSettings();

  // The model template of a garage position (the position itself when the order has no valid
  // entry for it).
  int ModelOf(int position) const;
  bool silhouetteShown() const;

 private:
  engine::GameObject* Spawn(std::map<int, engine::Ref<engine::GameObject>>& cache,
                            const std::vector<engine::Template>& list, int key, int model, engine::GameObject* anchor);
  void HideAll();
  uint64_t confettiCall_ = 0;
};
