#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/vehicle/CustomInputManager.h"
#include "game/match/cars/AIWindowTimer.h"

class CollidableObject;
namespace engine {
class Rigidbody;
}
namespace engine {
class CarController;
}

// The opponent's car: alternating gas and free windows of random length, tuned by the remote
// difficulty tables, or the first level's loser behaviour; the same strain feedback as the
// player's car.
class AI_TractionSystem : public engine::Component {
 public:
  static inline engine::Ref<AI_TractionSystem> instance;

  bool AI_GasEnabled() const { return timer.AI_GasEnabled; }
  bool isControlsEnabled = false;
  bool isBossAI = false;
  bool isLoserMode() const { return timer.isLoserMode; }
  void SetLoserMode(bool on) { timer.isLoserMode = on; }
  engine::Ref<engine::Rigidbody> AIRigidBody, backPart;
  engine::Ref<engine::GameObject> AI_Vehicle, AI_ConPoint;
  engine::Ref<engine::CustomInputManager> thisInputManager;
  std::vector<engine::Ref<engine::GameObject>> smokeFXS;
  // Window bounds of the template (replaced by the remote tables); the timer holds the live ones.
  float gasTimeMin = 1.f, gasTimeMax = 3.f, freeTimeMin = 1.f, freeTimeMax = 2.f;
  float AIForceMultiplier = 1.f;
  int rearDownConstraits = 0, rearUpConstraits = 0, holeInConstraits = 0, holeOutConstraits = 0;
  bool forceMax = false;
  bool isRearUpable = true;
  AIWindowTimer timer;
  int smokeStarts = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

  void SetSmoke(bool enable);
  void EnableSmokes();
  void DisableSmokes();
  void DisableSystem();
  void DisableSystemForBonus();
  void StopCar();
  void HoleDetection(CollidableObject* co);
  void OnPassFinish(CollidableObject* co);
  void SetChallengeFail();

  engine::CarController* vehicle() const;
  // The gas given this frame.
  float gas() const { return thisInputManager ? thisInputManager->verticalSpeed : 0.f; }

 private:
  void SetConstraitsForRearingUp();
  void SetConstraitsForRearingDown();
  void TweenPitch(float deg, bool freeAfter);
};
