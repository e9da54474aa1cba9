/*
 * Runs the boss level from car selection to its end. Start hands over to a custom event, the
 * Valentine's-day scene or the normal setup, which spawns the player's car and the opponent and
 * keeps their traction systems in activePlayer and activeAI. StartBossSystem then releases both
 * cars and starts a repeating race feedback routine, which SetChallengeFail stops when either side
 * breaks down. Scene references and managers are mostly optional and checked before use.
 */
#include "game/levels/BossFightManager.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rope/RopeSolver.h"
#include "engine/core/Routine.h"
#include "game/core/CustomGameEventsManager.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/levels/BossHolderFollower.h"
#include "game/levels/BossRules.h"
#include "game/levels/BossTractionSystem.h"
#include "game/levels/ToyCarLevelEndManager.h"
#include "game/match/cars/AI_TractionSystem.h"
#include "game/match/chain/ChainAttachment.h"
#include "game/match/MatchLists.h"
#include "game/match/MatchSeams.h"
#include "game/match/cameras/ObjectTracker.h"
#include "game/services/GameServices.h"

using namespace engine;

namespace {
int ActiveLevel() { return GameManager::Instance ? GameManager::Instance->activeLevel : 0; }

// A template so that the requires test depends on T: if the class lacks either spawn method, the
// call is dropped at compile time instead of failing the build. A missing Instance ends in the
// same warning.
template <class T = ToyCarLevelEndManager>
void SpawnToyLevelEnd(float patternZ, const Vector3& car) {
  if constexpr (requires(T * t) {
                  t->SpawnLevelEndPattern(patternZ);
                  t->SpawnToyCar(car);
                }) {
    if (T::Instance) {
      T::Instance->SpawnLevelEndPattern(patternZ);
      T::Instance->SpawnToyCar(car);
      return;
    }
  }
  (void)patternZ;
  (void)car;
  Debug::LogWarning("toy-car level end unavailable; the Valentine's-day boss level shows no toy car");
}
}  // namespace

// The sort list is parsed here because SetGarageCars, reached from Start, needs it to map the car
// to a template.
void BossFightManager::Awake() {
  Instance = this;
  if (const RemoteConfigManager* rc = RemoteConfigManager::Instance.get())
    _carSortArray = MatchLists::ParseInts(rc->carSortArray);
  if (holderFollower) holderFollower->SetActive(false);
}

void BossFightManager::OnEnable() {
  for (auto& g : bossTrackObjects)
    if (g) g->SetActive(true);
  for (auto& g : matchTrackObjects)
    if (g) g->SetActive(false);
}

// Mirrors OnEnable: boss and match track objects are shown in turn, so an object belongs in one
// list only.
void BossFightManager::OnDisable() {
  for (auto& g : bossTrackObjects)
    if (g) g->SetActive(false);
  for (auto& g : matchTrackObjects)
    if (g) g->SetActive(true);
}

void BossFightManager::OnDestroy() {
  // Clears the shared pointer only if it still points here, so a newer manager that has registered
  // itself stays reachable.
  if (Instance.get() == this) Instance = nullptr;
}

void BossFightManager::Start() {
  // When CheckEvents returns true, no car is spawned here.
  if (CustomGameEventsManager::Instance && CustomGameEventsManager::Instance->CheckEvents()) return;
  if (CheckValentinesDay()) SetValentinesDay();
  else SetBossSystem();
}

bool BossFightManager::CheckValentinesDay() const { return PrefKeys::VDay.Get() == 1; }

void BossFightManager::SetGarageCars() {
  // The templates are recipes: only a car spawned before (a garage change) is taken down.
  if (spawnedPlayerCar) {
    // Hidden before it is destroyed, so the old car is out of sight whenever the destruction takes
    // effect.
    spawnedPlayerCar->SetActive(false);
    Destroy(spawnedPlayerCar.get());
    spawnedPlayerCar = nullptr;
  }
  const int car = lastSelectedCarIndex;
  int index = -1;
  if (customCar)
    index = BossRules::ClampIndex(static_cast<int>(selectedPlayerCar), static_cast<int>(allPlayerBossCars.size()),
                                  "selectedPlayerCar");
  else index = BossRules::PlayerTemplateIndex(car, _carSortArray, static_cast<int>(allPlayerBossCars.size()));
  playerTemplateIndex = index;
  // A negative index means there is no template to spawn; the warning replaces an out-of-range
  // access.
  if (index < 0) {
    Debug::LogWarning("the boss level has no player boss cars");
    return;
  }
  Transform* parent = bossCarsParent ? bossCarsParent->transform() : transform();
  spawnedPlayerCar = Instantiate(allPlayerBossCars[static_cast<size_t>(index)], parent);
  spawnedPlayerCar->SetActive(true);
  // May be null when the template has no BossTractionSystem, which is why later uses test it.
  activePlayer = spawnedPlayerCar->GetComponentInChildren<BossTractionSystem>();
}

// The order matters: lastSelectedCarIndex is set before SetGarageCars reads it, and the upgrades
// are applied only after that call has filled activePlayer.
void BossFightManager::SetBossSystem() {
  const int l = GameManager::Instance ? GameManager::Instance->tmpActiveLevel : 0;
  const int n = static_cast<int>(allAIBossCars.size());
  // 1-3.
  lastSelectedCarIndex = PrefKeys::ActiveCar.Get();
  int k = BossRules::OpponentIndex(l, n);
  // The inspector's choice replaces the level-based opponent, clamped to the list.
  if (customCar) k = BossRules::ClampIndex(static_cast<int>(selectedAICar), n, "selectedAICar");
  // 4.
  SetGarageCars();
  // 5.
  opponentIndex = k;
  if (k >= 0) {
    Transform* parent = bossCarsParent ? bossCarsParent->transform() : transform();
    spawnedAICar = Instantiate(allAIBossCars[static_cast<size_t>(k)], parent);
    spawnedAICar->SetActive(true);
    activeAI = spawnedAICar->GetComponentInChildren<AI_TractionSystem>();
  } else {
    Debug::LogWarning("the boss level has no boss opponents");
  }
  // 6.
  if (activePlayer) activePlayer->SetVehicleUpgrades();
  // 7.
  if (bossEnvironmentLines) {
    Vector3 lp = bossEnvironmentLines->transform()->localPosition();
    const int env = match_seams::ActiveEnvironment();
    // Environments 0 and 2 keep the lines at height 0; the others raise them by 0.25.
    lp.y = (env == 0 || env == 2) ? 0.f : 0.25f;
    bossEnvironmentLines->transform()->SetLocalPosition(lp);
  }
}

// Hooks one end of the chain to a car's connection point. SetChallengeFail clears the same targets
// with null.
void BossFightManager::SetVehicleConnections(GameObject* conPoint, bool isPlayer) {
  ChainAttachment* end = isPlayer ? playerConPoint.get() : AI_ConPoint.get();
  if (end) end->SetTarget(conPoint);
}

void BossFightManager::SetPlayerCar(GameObject* gameCamTarget, GameObject* holderColTarget) {
  if (gameCam) gameCam->targetObj = gameCamTarget;
  if (holderFollower)
    if (auto* f = holderFollower->GetComponent<BossHolderFollower>()) f->target = holderColTarget;
  // Ropes are switched on after the camera and holder have their targets.
  Physics::Ropes().enabled = true;
  if (ropeSolver) ropeSolver->SetActive(true);
}

void BossFightManager::StartBossSystem() {
  isBossStarted = true;
  StartFeedback();
  if (AI_TractionSystem* ai = activeAI.get()) {
    ai->isControlsEnabled = true;
    // The opponent's body is released from kinematic only now, so forces can move it once the
    // fight starts.
    if (ai->AIRigidBody) ai->AIRigidBody->SetKinematic(false);
  }
  if (BossTractionSystem* p = activePlayer.get()) p->StartBossSystem();
}

void BossFightManager::StartFeedback() {
  // Any earlier loop is stopped first, so repeated starts never give double feedback.
  StopFeedBackRoutine();
  // The manager is passed as a parameter, not captured: a coroutine copies its parameters into its
  // frame, whereas a capture would die with the temporary lambda at the first suspension.
  feedbackRoutine_ = StartCoroutine([](BossFightManager* self) -> Routine {
    for (;;) {
      // Waits in real time, so a changed time scale does not alter the rhythm. The first feedback
      // comes one full period after the start.
      co_await WaitForSecondsRealtime(self->feedBackPeriod);
      // A missing car or finish line leaves its distance at 0. With the opponent 50 away and the
      // player 30, the player counts as ahead.
      float aiDistance = 0.f, playerDistance = 0.f;
      if (self->activeAI && self->AIFinishLine)
        aiDistance =
            Vector3::Distance(self->activeAI->transform()->position(), self->AIFinishLine->transform()->position());
      if (self->activePlayer && self->playerFinishLine)
        playerDistance = Vector3::Distance(self->activePlayer->transform()->position(),
                                           self->playerFinishLine->transform()->position());
      const bool almost = playerDistance < BossRules::kAlmostThereDistance;
      match_seams::GiveFeedBackOnRace(aiDistance > playerDistance, almost);
      ++self->feedbackCount;
    }
  }(this));
}

void BossFightManager::StopFeedBackRoutine() {
  if (feedbackRoutine_) StopCoroutine(feedbackRoutine_);
  // 0 marks that no routine is running, which makes a second stop harmless.
  feedbackRoutine_ = 0;
}

void BossFightManager::SpawnExplosion(const Vector3& at) {
  if (!explosionTemplate) return;
  GameObject* fx = Instantiate(explosionTemplate, nullptr);
  fx->transform()->SetPosition(at);
  fx->transform()->SetRotation(Quaternion::identity());
  // Doubles whatever scale the template carries.
  fx->transform()->SetLocalScale(fx->transform()->localScale() * 2.f);
  fx->SetActive(true);
}

// The flag names the loser. A player failure frees the chain, ends the game and reports the level
// counted from 1; an opponent failure frees the other end and completes the level through
// BossTractionSystem. Both explosions happen at the broken car's position, and both paths stop the
// feedback.
void BossFightManager::SetChallengeFail(bool isAIFail) {
  if (!isAIFail) {
    if (playerConPoint) playerConPoint->SetTarget(nullptr);
    if (BossTractionSystem* p = activePlayer.get()) {
      p->SetChallengeFail();
      SpawnExplosion(p->transform()->position());
    }
    if (GameManager::Instance) GameManager::Instance->GameOver();
    platform::AnalyticsParams params;
    params.Set("failed_reason", "player_explosion");
    if (auto* a = GameServices::Get().analytics.get()) a->Event("Level_Failed", ActiveLevel() + 1, params);
  } else {
    if (AI_ConPoint) AI_ConPoint->SetTarget(nullptr);
    if (AI_TractionSystem* ai = activeAI.get()) {
      ai->SetChallengeFail();
      SpawnExplosion(ai->transform()->position());
    }
    if (BossTractionSystem::Instance) BossTractionSystem::Instance->LevelCompletedAfterBonus();
  }
  StopFeedBackRoutine();
}

// Places the scene relative to the player's finish line: a line at z 100 puts the toy car and
// camera point at 110 and the pattern at 130. Without a line, counting starts from 0.
void BossFightManager::SetValentinesDay() {
  const float z = (playerFinishLine ? playerFinishLine->transform()->position().z : 0.f) + 10.f;
  SpawnToyLevelEnd(z + 20.f, {1.8f, 1.f, z});
  if (gameCam) gameCam->SetCameraForValentinesDay({1.8f, 1.f, z});
}

void BossFightManager::ValentinesDayLevelComplete() {
  // Tracking is switched off before the finish is announced, so the camera no longer follows its
  // target.
  if (gameCam) gameCam->isTrackingEnabled = false;
  if (GameManager::Instance) GameManager::Instance->ValentinesDayFinish();
}
