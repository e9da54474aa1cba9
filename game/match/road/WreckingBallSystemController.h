#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

class CollidableObject;

// The swinging wrecking balls of the wrecking-ball level. Each ball rig has the children
// 0 pivot, 1 forth pose, 2 back pose, 3 warning sign; the ball's relay reports hits.
class WreckingBallSystemController : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> wreckingBalls;
  float oscillationTime = 1.5f, oscillationPeriod = 1.f;
  engine::Template selectedWBallTheme;
  engine::Ref<engine::GameObject> systemCam;
  bool isOscillationBack = false, isSystemOver = false, isWoodsHit = false;
  int failCount = 0;  // levels this system ended

  void Start() override;
  void StartWBallSystem();
  void OnBallHit(CollidableObject* co);
  void StopBallDetections();

 private:
  void Swing(engine::GameObject* rig);
  uint64_t routine_ = 0;
};
