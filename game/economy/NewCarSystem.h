#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Vector3.h"

// The reveal stage that presents a newly won car: the car grows out of the stage in front of the
// camera. Called by the offers and the toy-car level end.
class NewCarSystem : public engine::Component {
 public:
  static inline engine::Ref<NewCarSystem> instance;

  engine::Ref<engine::GameObject> cameraObject;            // the camera the stage poses
  engine::Ref<engine::GameObject> stageObjects;            // shown while a car is presented
  engine::Ref<engine::GameObject> stageParent;             // the presented car's parent, scaled in and out
  engine::Ref<engine::GameObject> prizePoint, eventPoint;  // camera poses of the epic reveals
  std::vector<engine::Template> cars, toyCars, epicCars;
  engine::Ref<engine::GameObject> _epicCar;
  std::vector<int> _carSortArray;
  // Index of the toy car shown by SetNewToyCarEffect (the toy-car level end's current car).
  int currentToyCarIndexInMap = 0;

  void Awake() override;
  void OnDestroy() override;

  void SetNewCarEffect();
  void SetNewToyCarEffect();
  void SetNewEpicCarEffect();
  void SetCustomEpicCarEffect(int index, engine::Vector3 targetScale);
  void DisableNewCarEffect();

  engine::GameObject* presented() const { return presented_.get(); }

 private:
  void RestoreCamera();
  void PoseCamera(engine::GameObject* point);
  void Present(const std::vector<engine::Template>& list, int index);
  void Grow(engine::Vector3 scale, float seconds);
  engine::Vector3 camLocalPosition_, camLocalEuler_;
  engine::Ref<engine::GameObject> presented_;
};
