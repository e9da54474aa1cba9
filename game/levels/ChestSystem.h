#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

// The chest of a chest level: stuck under rocks, cracked by the player's hard pulls (SetPulse),
// free after as many pulls as its difficulty; then the camera flies to it, it opens and the chest
// room is shown. At its first frame it takes the difficulty from the remote configuration and
// switches on the rocks and ground of the environment; every frame while released it keeps the
// ground dust under the chest.
class ChestSystem : public engine::Component {
 public:
  static inline engine::Ref<ChestSystem> Instance;

  // Environment variants (entries 0..3), one of each switched on.
  std::vector<engine::Ref<engine::GameObject>> bottomObstacleTypes, topObstacleTypes, groundTypes, pulseParticles,
      trailParticle;
  // The rocks that hold the chest, removed one per pull (entries 0 and 1).
  std::vector<engine::Ref<engine::GameObject>> obstacles;
  // The chest body: child 0 the chest model (its child 0 the camera point of the opening, child 1
  // the contents shown when open).
  engine::Ref<engine::GameObject> chestsParent;
  engine::Ref<engine::GameObject> chestLid;  // the model's lid: the opening animation turns it
  engine::Ref<engine::GameObject> dustParticles, trailDustParticle;
  engine::Ref<engine::GameObject> gameCamera, chestLevelPanel;
  uint32_t rayLayer = 0xffffffffu;

  int pulseCounter = 0;
  int chestDifficulty = 1;
  float chestReleaseMultiplier = 0.27f;
  bool isReleased = false;
  bool hasGroundHit = false;
  engine::Vector3 lastGroundHit;
  int activeVariant = -1;
  bool isFinishStarted = false;  // the opening sequence runs once
  bool isOpened = false;         // the lid is open

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // One pull that cracks the rocks (the player's car).
  void SetPulse();
  // The chest crossed the finish line: hide the race feedback and open it.
  void SetFinishAnimation();
  void ResetSettings();
  // Makes the chest body dynamic and settles its mass (not started by the level itself).
  engine::Routine ChestReleaseSystem();

 private:
  engine::Routine FinishSequence();
  void StartFinishSequence();
  uint64_t resetInvoke_ = 0;
};
