/*
 * Runs a level's tug-of-war from setup to result. Start leads to SetTractionSystem, which spawns
 * the cars and loads, applies the level variant, sets the pulled mass and then raises
 * OnStartSystem. StartTractionSystem later frees the car bodies and starts the periodic race
 * feedback. From there the finish triggers, the bonus stage and the chain tear decide the outcome,
 * and the win endings through the bonus timer, the finish line and the toy-car fallback meet in
 * LevelCompletedAfterBonus, which acts once. The active car references are shared by nearly all of
 * these steps and may be null, so they are tested before use.
 */
#include "game/match/TractionFightManager.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/tween/Tween.h"
#include "engine/vehicle/CustomInputManager.h"
#include "game/core/CustomGameEventsManager.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/levels/ChestSystem.h"
#include "game/levels/ToyCarLevelEndManager.h"
#include "game/match/cars/AI_TractionSystem.h"
#include "game/match/chain/ChainAttachment.h"
#include "game/match/chain/ChainRope.h"
#include "game/match/road/CollidableObject.h"
#include "game/match/road/FinishLine.h"
#include "engine/physics/Collider.h"
#include "game/match/MatchLayers.h"
#include "game/match/MatchLists.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/MatchSeams.h"
#include "game/match/MatchTables.h"
#include "game/match/cameras/ObjectTracker.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "engine/rope/RopeSolver.h"
#include "game/match/cars/PulledCar.h"
#include "game/match/cars/TractionSystemController.h"
#include "game/match/road/WreckingBallSystemController.h"
#include "game/modes/SpecialLevelController.h"
#include "game/services/GameServices.h"
#include "game/services/TavikGamesManager.h"

using namespace engine;

namespace {
constexpr float kDraggedOpponentBrake = 0.3f;  // the opponent's brake while the bonus stage drags it
const RemoteConfigManager* Rc() { return RemoteConfigManager::Instance.get(); }
int ActiveLevel() { return GameManager::Instance ? GameManager::Instance->activeLevel : 0; }
// A different index from ActiveLevel: this one picks cars, loads and first-level rules, while
// ActiveLevel drives the analytics number and the first-level finish placement. Both fall back to
// 0, so without a GameManager the match is set up as the first level.
int DesignIndex() { return GameManager::Instance ? GameManager::Instance->tmpActiveLevel : 0; }

void Show(const Ref<GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}

// Levels are reported counting from one, so activeLevel 0 is sent as 1. Does nothing when no
// analytics service is set.
void SendEvent(const std::string& name, const platform::AnalyticsParams& p = {}) {
  if (auto* a = GameServices::Get().analytics.get()) a->Event(name, ActiveLevel() + 1, p);
}

// Waits in unscaled time, so slow motion does not stretch the delay. The callable is taken by
// value because the coroutine outlives the call that started it; a reference would dangle after
// the first suspension.
Routine AfterRealtime(float seconds, std::function<void()> fn) {
  co_await WaitForSecondsRealtime(seconds);
  fn();
}

// The scaled twin of AfterRealtime: the wait grows when the time scale drops.
Routine AfterScaled(float seconds, std::function<void()> fn) {
  co_await WaitForSeconds(seconds);
  fn();
}
}  // namespace

// Parses the car sort list before Start needs it. The level flags read here are read again in
// Start, which has the last word before the match is built.
void TractionFightManager::Awake() {
  Instance = this;
  if (const RemoteConfigManager* rc = Rc()) _carSortArray = MatchLists::ParseInts(rc->carSortArray);
  if (GameManager::Instance) isChestLevel = GameManager::Instance->isChestLevel;
  if (SpecialLevelController::instance) {
    isWreckingBallLevel = SpecialLevelController::instance->isSpecial_0;
    isGateSharedLevel = SpecialLevelController::instance->isSpecial_1;
  }
}

void TractionFightManager::OnDestroy() {
  // Clears the shared pointer only if it still names this object, so a successor that has already
  // registered itself is kept.
  if (Instance.get() == this) Instance = nullptr;
}

// Once playerConPoint is set its rope is returned even if that is null; playerGeneralLink is used
// only when there is no playerConPoint.
ChainRope* TractionFightManager::mainChain() const {
  if (playerConPoint) return playerConPoint->rope();
  return playerGeneralLink.get();
}

void TractionFightManager::Start() {
  isChestLevel = GameManager::Instance && GameManager::Instance->isChestLevel;
  if (SpecialLevelController::instance) {
    isWreckingBallLevel = SpecialLevelController::instance->isSpecial_0;
    isGateSharedLevel = SpecialLevelController::instance->isSpecial_1;
  }
  // Set before any car or load is spawned, so the chest level's ropes are simulated with this
  // substep count from the beginning.
  if (isChestLevel) Physics::Ropes().substeps = 10;
  // When CheckEvents returns true, Start ends here: no cars are spawned, OnStartSystem is not
  // raised and the runner timer below is not started.
  if (CustomGameEventsManager::Instance && CustomGameEventsManager::Instance->CheckEvents()) return;
  if (PrefKeys::VDay.Get() == 1) SetValentinesDay();
  else SetTractionSystem();
  // The lambda looks the car up when it fires, three scaled seconds later, so it acts on whichever
  // car is active then and copes with there being none.
  if (GameManager::IsRunnerMode())
    StartCoroutine(AfterScaled(3.f, [this] {
      if (activePlayerTractionSystem && activePlayerTractionSystem->carRB)
        activePlayerTractionSystem->carRB->SetConstraints(0);
    }));
}

// Puts the opponent's finish at the player's finish reflected about z = 0, at the same height and
// with its own x kept. A player finish at z = 100 puts the opponent's at z = -100. It has to run
// after the last step that moves finishObj, or the two sides would pull over different distances.
void TractionFightManager::MirrorAIFinish() {
  if (!finishObj || !AIFinishObj) return;
  Vector3 p = finishObj->transform()->position();
  Vector3 a = AIFinishObj->transform()->position();
  AIFinishObj->transform()->SetPosition({a.x, p.y, -p.z});
}

// Builds the match in a fixed order: cars, loads, level variant, mass, finish mirroring, then the
// start event. Later steps depend on earlier ones, for example removing the opponent needs it
// spawned, and the mass depends on whether its load is still active.
void TractionFightManager::SetTractionSystem() {
  const bool runner = GameManager::IsRunnerMode();
  const RemoteConfigManager* rc = Rc();
  // 1-2: cars.
  int c = PrefKeys::ActiveCar.Get();
  lastSelectedCarIndex = c;
  const int t = DesignIndex();
  const int n = static_cast<int>(allAITractionCars.size());
  int a = n > 0 ? MatchTables::AICarIndex(t, n) : 0;
  // The selected enum values serve directly as template indices, so the player's choice also skips
  // the sort list below.
  if (customCar) {
    a = static_cast<int>(selectedAICar);
    c = static_cast<int>(selectedPlayerCar);
  }
  // 3.
  if (!runner) Show(tapTutorialText, t != 0);
  // 4: the player's car.
  int templateIndex = c;
  if (!customCar) {
    // The sort list turns the saved car number into a template index: with a list of 2, 0, 1, car
    // 0 uses template 2. An empty list silently leaves the number unmapped, while a list that is
    // too short warns and does the same.
    if (c >= 0 && c < static_cast<int>(_carSortArray.size())) templateIndex = _carSortArray[static_cast<size_t>(c)];
    else if (!_carSortArray.empty())
      Debug::LogWarning("car_unlock_sort has no entry " + std::to_string(c) + "; using car " + std::to_string(c));
  }
  // Guards the lookup below against a stale saved car or a bad sort entry by falling back to
  // template 0. The warning is left out when there are no templates, since then nothing is
  // spawned.
  if (templateIndex < 0 || templateIndex >= static_cast<int>(allPlayerTractionCars.size())) {
    if (!allPlayerTractionCars.empty())
      Debug::LogWarning("no player car template " + std::to_string(templateIndex) + "; using template 0");
    templateIndex = 0;
  }
  if (runner) CalculateFollowingTargetOffset(c);
  Transform* parent = tractionCarsParent ? tractionCarsParent->transform() : transform();
  if (!allPlayerTractionCars.empty()) {
    spawnedPlayerCar = Instantiate(allPlayerTractionCars[static_cast<size_t>(templateIndex)], parent);
    spawnedPlayerCar->SetActive(true);
    if (auto* tsc = spawnedPlayerCar->GetComponentInChildren<TractionSystemController>()) {
      activePlayerTractionSystem = tsc;
      tsc->SetVehicleUpgrades();
      tsc->SetRopePhysicsTrigger();
    }
  }
  // 6-7: the loads.
  const int m = static_cast<int>(allPulledVehicles.size());
  // The index is computed for the size of allPulledVehicles, yet may be used on
  // allOriginalPulledVehicles, which is why the range is checked again against the chosen list.
  int p = MatchTables::PulledLoadIndex(t, m, isGateSharedLevel, isWreckingBallLevel);
  const bool obstacles = rc && rc->isLevelObstaclesEnable;
  const std::vector<Template>& list = obstacles ? allPulledVehicles : allOriginalPulledVehicles;
  if (!list.empty() && (p < 0 || p >= static_cast<int>(list.size()))) {
    // Wraps into the list for negative values too, as C++ keeps the sign of the left operand in %.
    // With 10 templates, 12 becomes 2, and -1 becomes (-1 + 10) % 10 = 9.
    const int q = ((p % static_cast<int>(list.size())) + static_cast<int>(list.size())) % static_cast<int>(list.size());
    Debug::LogWarning("no pulled load template " + std::to_string(p) + "; using " + std::to_string(q));
    p = q;
  }
  spawnedPulledIndex = p;
  int pulledId = 0;
  if (!runner && !list.empty() && playerPulledRB) {
    // The load is a child of playerPulledRB and so moves with that body. Its pulledCarID, or 0 if
    // it has no PulledCar, selects the entry in the mass lists.
    GameObject* load = Instantiate(list[static_cast<size_t>(p)], playerPulledRB->transform());
    if (auto* pc = load->GetComponentInChildren<PulledCar>(true)) pulledId = pc->pulledCarID;
    SetPulledCars(pulledId);
  }
  // 8: chest level or the opponent.
  if (isChestLevel) {
    if (AI_ConPoint) AI_ConPoint->gameObject()->SetActive(false);
    Vector3 pos = transform()->position();
    transform()->SetPosition(pos + Vector3{-3.f, 0.f, 0.f});
    Show(chestTheme, true);
    if (!allChests.empty()) Show(allChests[0], true);
    Show(playerPulledRB, false);
    match_seams::HideStartGirl();
    for (auto& l : allPlayerLinks)
      if (l) l->gameObject()->SetActive(false);
    Show(playerChestLink, true);
    // Hiding the opponent's load also takes its share out of the mass, because ApplyPulledMass
    // counts it only while this object is active. No opponent car is spawned on this path.
    Show(AIPulledRB, false);
    if (activePlayerTractionSystem && activePlayerTractionSystem->carRB)
      activePlayerTractionSystem->carRB->SetConstraints(114);
  } else if (!runner) {
    if (AI_ConPoint) AI_ConPoint->gameObject()->SetActive(true);
    Show(chestTheme, false);
    if (n > 0) {
      if (a < 0 || a >= n) {
        Debug::LogWarning("no AI car template " + std::to_string(a) + "; using " +
                          std::to_string(std::clamp(a, 0, n - 1)));
        a = std::clamp(a, 0, n - 1);
      }
      spawnedAICar = Instantiate(allAITractionCars[static_cast<size_t>(a)], parent);
      spawnedAICar->SetActive(true);
      activeAITractionSystem = spawnedAICar->GetComponentInChildren<AI_TractionSystem>();
    }
    // The opponent gets the same load template as the player; the difference in weight comes from
    // the separate mass lists.
    if (!list.empty() && AIPulledRB) Instantiate(list[static_cast<size_t>(p)], AIPulledRB->transform());
  }
  // 9: first level.
  if (ActiveLevel() == 0 && !runner) {
    // The finish is moved here, ahead of MirrorAIFinish, so that the opponent's finish follows the
    // first level's placement.
    if (tutFingerAnimator) tutFingerAnimator->gameObject()->SetActive(true);
    if (finishObj && finishFirstLevelTr)
      finishObj->transform()->SetPosition(finishFirstLevelTr->transform()->position());
  } else if (tutFingerAnimator) {
    tutFingerAnimator->gameObject()->SetActive(false);
  }
  // 10.
  if (!runner) {
    if (tractionEnvironmentLines) {
      Vector3 lp = tractionEnvironmentLines->transform()->localPosition();
      const int env = match_seams::ActiveEnvironment();
      lp.y = (env == 0 || env == 2) ? 0.f : 0.25f;
      tractionEnvironmentLines->transform()->SetLocalPosition(lp);
    }
    SetAIStatusOnFirstLevelRemote();
  }
  // 11: wrecking-ball level.
  if (isWreckingBallLevel) {
    // Runs after the opponent has been spawned, since it switches off the objects created above.
    // The finish position set next replaces a first-level placement, keeping only the local
    // height.
    RemoveAIObjectsCompletely();
    Show(wreckingBallSystem, true);
    if (finishObj) {
      Vector3 lp = finishObj->transform()->localPosition();
      finishObj->transform()->SetLocalPosition({2.25f, lp.y, 100.f});
    }
    if (tutFingerAnimator) tutFingerAnimator->gameObject()->SetActive(false);
    if (playerGeneralLink) playerGeneralLink->SetTearingEnabled(false);
    if (activePlayerTractionSystem && activePlayerTractionSystem->thisInputManager) {
      activePlayerTractionSystem->thisInputManager->boost = 1.f;
      activePlayerTractionSystem->thisInputManager->clutch = 1.f;
    }
  } else {
    Show(wreckingBallSystem, false);
  }
  // The two loads are coupled in the middle: whoever pulls harder drags both. The scene puts both
  // loads on one body, so both chains pull the same mass within every rope substep; two separate
  // bodies fall back to a fixed joint.
  ApplyPulledMass();
  // The joint is needed only when the loads have two distinct bodies and both are in play; joining
  // a body to itself or to a hidden load would be pointless. An existing joint is reused so that a
  // second setup does not add another.
  if (_playerPulledRB && _AIPulledRB && _playerPulledRB != _AIPulledRB && AIPulledRB &&
      AIPulledRB->activeInHierarchy() && playerPulledRB && playerPulledRB->activeInHierarchy()) {
    auto* joint = _playerPulledRB->GetComponent<FixedJoint>();
    if (!joint) joint = _playerPulledRB->gameObject()->AddComponent<FixedJoint>();
    joint->Connect(_AIPulledRB.get());
  }
  MirrorAIFinish();
  // Raised last, so listeners find the cars, loads, masses and finishes already in place.
  OnStartSystem.Invoke();
}

// Picks both load masses by vehicle id, clamped to 0-18 because the remote lists are expected to
// hold 19 entries. The values are only stored and reported here; ApplyPulledMass puts them on the
// bodies.
void TractionFightManager::SetPulledCars(int index) {
  const RemoteConfigManager* rc = Rc();
  const int i = std::clamp(index, 0, 18);
  auto player = MatchLists::ParseInts(rc ? rc->pulledCarMassValue : "");
  auto ai = MatchLists::ParseInts(rc ? rc->pulledCarAIMassValue : "");
  const std::string diag = "INDEX: " + std::to_string(i) + " PLAYER REMOTE LENGTH: " + std::to_string(player.size()) +
                           " AI REMOTE LENGTH: " + std::to_string(ai.size());
  if (auto* app = GameServices::Get().appAnalytics.get()) app->LogEvent(diag, platform::AnalyticsParams{});
  if (player.size() < 19 || ai.size() < 19)
    Debug::LogWarning("pulled vehicle mass lists hold fewer than 19 entries; missing entries keep the body's mass");
  if (_playerPulledRB) {
    // A negative value means the mass has not been read yet. The body's own mass must be taken
    // before ApplyPulledMass first changes it, because on a shared body it would afterwards
    // already include the opponent's load.
    if (playerLoadMass_ < 0.f) playerLoadMass_ = _playerPulledRB->mass();
    playerLoadMass_ = static_cast<float>(MatchLists::At(player, i, static_cast<int>(playerLoadMass_)));
    platform::AnalyticsParams p;
    p.Set("Mass", playerLoadMass_);
    SendEvent("Player_Pulled_Mass", p);
  }
  if (_AIPulledRB) {
    if (aiLoadMass_ < 0.f) aiLoadMass_ = _AIPulledRB->mass();
    aiLoadMass_ = static_cast<float>(MatchLists::At(ai, i, static_cast<int>(aiLoadMass_)));
    platform::AnalyticsParams p;
    p.Set("Mass", aiLoadMass_);
    SendEvent("AI_Pulled_Mass", p);
  }
  ApplyPulledMass();
}

// Recomputes from the stored per-side masses and not from the body's current mass, so repeated
// calls do not add up. On a shared body, loads of 1200 and 1500 give 2700 while the opponent's
// load is active and 1200 once it is hidden. The result is at least 1, so a zero or negative
// remote value does not reach the body.
void TractionFightManager::ApplyPulledMass() {
  if (_playerPulledRB) {
    if (playerLoadMass_ < 0.f) playerLoadMass_ = _playerPulledRB->mass();
    float mass = playerLoadMass_;
    const bool shared = _AIPulledRB == _playerPulledRB;
    if (shared && AIPulledRB && AIPulledRB->activeSelf()) {
      // Read before SetMass below, while the shared body still has its initial mass.
      if (aiLoadMass_ < 0.f) aiLoadMass_ = _AIPulledRB->mass();
      mass += aiLoadMass_;
    }
    _playerPulledRB->SetMass(std::max(mass, 1.f));
  }
  if (_AIPulledRB && _AIPulledRB != _playerPulledRB) {
    if (aiLoadMass_ < 0.f) aiLoadMass_ = _AIPulledRB->mass();
    _AIPulledRB->SetMass(std::max(aiLoadMass_, 1.f));
  }
}

// Acts only at design index 0: status 2 removes the opponent, 1 puts it in loser mode, and other
// values, including the 0 used without remote config, leave it as spawned.
void TractionFightManager::SetAIStatusOnFirstLevelRemote() {
  if (DesignIndex() != 0) return;
  const RemoteConfigManager* rc = Rc();
  const int status = rc ? rc->firstLevelAIStatus : 0;
  if (status == 2) RemoveAIObjectsCompletely();
  else if (status == 1 && activeAITractionSystem) activeAITractionSystem->SetLoserMode(true);
}

void TractionFightManager::RemoveAIObjectsCompletely() {
  // The load is hidden before the mass is recomputed; in the reverse order the player would still
  // drag the opponent's share. Clearing activeAITractionSystem at the end makes later steps, such
  // as the release, skip the opponent.
  Show(AIPulledRB, false);
  ApplyPulledMass();
  if (AI_ConPoint) AI_ConPoint->gameObject()->SetActive(false);
  if (activeAITractionSystem) activeAITractionSystem->gameObject()->SetActive(false);
  if (spawnedAICar) spawnedAICar->SetActive(false);
  activeAITractionSystem = nullptr;
}

void TractionFightManager::CalculateFollowingTargetOffset(int activeCar) {
  // The runner steering target comes with the runner mode; the offset is read here for it.
  const RemoteConfigManager* rc = Rc();
  auto offsets = MatchLists::ParseInts(rc ? rc->vehicleTargetDistanceArray : "");
  const int idx = activeCar >= 0 && activeCar < static_cast<int>(_carSortArray.size())
                      ? _carSortArray[static_cast<size_t>(activeCar)]
                      : activeCar;
  (void)MatchLists::At(offsets, idx, 0);
}

// Takes the place of SetTractionSystem, so no cars or loads are spawned on this path. The camera
// gets a point 10 units further along z than the finish: a finish at 100 gives 110.
void TractionFightManager::SetValentinesDay() {
  if (!finishObj) return;
  const float z = finishObj->transform()->position().z + 10.f;
  if (gameCam) gameCam->SetCameraForValentinesDay({1.8f, 1.f, z});
}

void TractionFightManager::ValentinesDayLevelComplete() {
  if (gameCam) gameCam->isTrackingEnabled = false;
  if (GameManager::Instance) GameManager::Instance->ValentinesDayFinish();
}

// ---- connections ----

void TractionFightManager::SetVehicleConnections(GameObject* conPoint, bool isPlayer) {
  // Hooks a car's connection point to its side's chains and takes that side's active system from
  // the point's parents, replacing the reference set during spawning.
  if (!conPoint) return;
  if (!isPlayer) {
    if (AI_ConPoint) AI_ConPoint->SetTarget(conPoint);
    activeAITractionSystem = conPoint->GetComponentInParent<AI_TractionSystem>();
    return;
  }
  // Inactive links are retargeted too, so a link switched on later by UpgradeChainVisuals is
  // already tied to this car.
  for (auto& l : allPlayerLinks)
    if (l) l->SetTarget(conPoint);
  if (!GameManager::IsRunnerMode() && chestLinkCarPoint) chestLinkCarPoint->SetTarget(conPoint);
  activePlayerTractionSystem = conPoint->GetComponentInParent<TractionSystemController>();
}

void TractionFightManager::SetPlayerCar(GameObject* camTarget) {
  if (GameManager::IsRunnerMode()) return;
  if (gameCam) gameCam->targetObj = camTarget;
  // Ropes stay on unless an events manager exists and refuses them. The simulation and the solver
  // object get the same flag so that they cannot disagree.
  const bool ropes = !CustomGameEventsManager::Instance || CustomGameEventsManager::Instance->CheckRopeConditions();
  Physics::Ropes().enabled = ropes;
  Show(ropeSolver, ropes);
}

void TractionFightManager::SetGlobalResistanceOnMultiChain(float r) {
  for (auto& l : allPlayerLinks)
    if (l)
      if (ChainRope* rope = l->rope()) rope->SetTearResistance(r);
}

void TractionFightManager::DisablePlayerChainTearing() {
  for (auto& l : allPlayerLinks)
    if (l)
      if (ChainRope* rope = l->rope()) rope->SetTearingEnabled(false);
}

// ---- release and feedback ----

float TractionFightManager::LoadsProgress() const {
  // The z travelled since the release, with its sign flipped when the finish lies on the lower-z
  // side. From a start of 0, loads at -4 give -4 with the finish at 100, but +4 with the finish at
  // -100. Without a finish, +z is taken as forward.
  if (!playerPulledRB) return 0.f;
  const float z = playerPulledRB->transform()->position().z - loadsStartZ_;
  const bool finishAtPlusZ = !finishObj || finishObj->transform()->position().z >= loadsStartZ_;
  return finishAtPlusZ ? z : -z;
}

void TractionFightManager::StartTractionSystem() {
  isTractionStarted = true;
  // Recorded before the cars are freed, as LoadsProgress measures from here and any earlier drag
  // would shift who counts as ahead.
  if (playerPulledRB) loadsStartZ_ = playerPulledRB->transform()->position().z;
  if (!GameManager::IsBattleEventMode() && !GameManager::IsRunnerMode()) StartFeedback();
  if (AI_TractionSystem* ai = activeAITractionSystem.get()) {
    ai->isControlsEnabled = true;
    if (ai->AIRigidBody) ai->AIRigidBody->SetKinematic(false);
  }
  if (TractionSystemController* p = activePlayerTractionSystem.get()) {
    p->isControlsEnabled = true;
    if (p->carRB) p->carRB->SetKinematic(false);
  }
  if (isWreckingBallLevel && wreckingBallSystem)
    if (auto* wb = wreckingBallSystem->GetComponent<WreckingBallSystemController>()) wb->StartWBallSystem();
}

// A timer that fires once and starts itself again. Stopping the previous one first keeps at most
// one running, however often this is called.
void TractionFightManager::StartFeedback() {
  StopFeedback();
  feedbackRoutine_ = StartCoroutine(AfterRealtime(feedBackPeriod, [this] {
    // The handle is cleared first because this routine is the one it names: otherwise the
    // StartFeedback call below would go through StopFeedback and stop the coroutine in the middle
    // of its own run.
    feedbackRoutine_ = 0;
    bool almost = false;
    if (playerPulledRB && finishObj)
      almost = Vector3::Distance(playerPulledRB->transform()->position(), finishObj->transform()->position()) < 30.f;
    // Setting _canCloseFeedBack only mutes the message; the timer goes on, so clearing the flag
    // brings feedback back at the next period. A progress of exactly 0 counts as not ahead.
    if (!_canCloseFeedBack) {
      const bool ahead = LoadsProgress() > 0.f;
      match_seams::GiveFeedBackOnRace(ahead, almost);
      ++feedbackCount;
    }
    if (!GameManager::IsBattleEventMode() && !GameManager::IsRunnerMode()) StartFeedback();
  }));
}

void TractionFightManager::StopFeedback() {
  if (feedbackRoutine_) StopCoroutine(feedbackRoutine_);
  feedbackRoutine_ = 0;
}

// ---- finish and tear ----

void TractionFightManager::OnPassFinish(CollidableObject* co) {
  // The component sits on the moving load and CollidedObject is the line it touched. The layer of
  // the first tells whose load it is, the layer of the second whether this is a finish or a bonus
  // line.
  GameObject* x = co ? co->CollidedObject.get() : nullptr;
  if (!x) return;
  const RemoteConfigManager* rc = Rc();
  if (x->layer() == MatchLayers::Finish) {
    if (co->gameObject()->layer() == MatchLayers::Player_Pulled && isBonusStageStarted) {
      // Crossed during the bonus stage: the opponent already let go and is dragged along; the
      // player car's bonus timer ends the level.
      if (Collider* c = x->GetComponent<Collider>()) c->SetEnabled(false);
      // Assigned only when found, so the line already stored by OnPlayerLoadInFinishArea is not
      // lost.
      if (FinishLine* f = x->GetComponent<FinishLine>()) finishPassedByPlayer = f;
    } else if (co->gameObject()->layer() == MatchLayers::Player_Pulled) {
      if (AI_TractionSystem* ai = activeAITractionSystem.get()) {
        ai->SetSmoke(false);
        ai->DisableSystem();
      }
      // With its collider off, the finish cannot report the same win twice.
      if (Collider* c = x->GetComponent<Collider>()) c->SetEnabled(false);
      finishPassedByPlayer = x->GetComponent<FinishLine>();
      // The match is won: the stopped opponent still holds the coupled loads by its chain, and a
      // tear from that pull must not turn the win into a loss.
      DisablePlayerChainTearing();
      if (rc && rc->isLevelEndV2Active && !GameManager::IsSpecialActive()) {
        // From here OnPlayerConnectionTeared stops after freezing the load, so a late tear is no
        // longer passed to the player's car. The bodies go kinematic before the rotation tween so
        // that physics does not work against it.
        _isLevelEndStarted = true;
        if (_playerPulledRB) _playerPulledRB->SetKinematic(true);
        if (TractionSystemController* p = activePlayerTractionSystem.get()) {
          if (p->carRB) p->carRB->SetKinematic(true);
          Tween::LocalRotate(p->transform(), Vector3::zero(), 1.f).SetEase(Ease::InCubic);
        }
        PrepareToyLevelEnd();
        return;
      }
      if (activePlayerTractionSystem) activePlayerTractionSystem->DisableSmokes();
      LevelCompletedAfterBonus();
    } else if (co->gameObject()->layer() == MatchLayers::AI_Pulled) {
      // Here the load's own collider is switched off, not the line's, so the opponent's load does
      // not report a second crossing.
      co->SetColliderEnabled(false);
      if (FinishLine* f = x->GetComponent<FinishLine>()) f->OnChallengeFinished();
      // The match is lost: the player's car stops and its chain can no longer tear into a second
      // result.
      if (activePlayerTractionSystem) activePlayerTractionSystem->StopCar();
      DisablePlayerChainTearing();
      if (GameManager::Instance) GameManager::Instance->GameOver();
      platform::AnalyticsParams p;
      p.Set("failed_reason", "ai_get_finish");
      SendEvent("Level_Failed", p);
    }
    StopFeedback();
  } else if (x->layer() == MatchLayers::BonusLine) {
    int mult = 0;
    // The line's object name is its multiplier: a line named 3 stores 3. Each crossing overwrites
    // the last, so the most recent line with a numeric name counts; another name keeps the earlier
    // value.
    if (MatchLists::ToInt(x->name(), mult)) bonusMultiplierOnLevelEnd = mult;
    else Debug::LogWarning("bonus line '" + x->name() + "' is not named by its multiplier");
    if (x->transform()->childCount() > 0) x->transform()->GetChild(0)->gameObject()->SetActive(true);
    if (activePlayerTractionSystem) activePlayerTractionSystem->PlayerPassedABonusLine();
  }
}

void TractionFightManager::OnPassFinishFromChest(CollidableObject* co) {
  GameObject* x = co ? co->CollidedObject.get() : nullptr;
  // Accepts only a chest touching a finish and ignores other pairs, including bonus lines.
  if (!x || x->layer() != MatchLayers::Finish || co->gameObject()->layer() != MatchLayers::Chest) return;
  if (Collider* c = x->GetComponent<Collider>()) c->SetEnabled(false);
  finishPassedByPlayer = x->GetComponent<FinishLine>();
  if (activePlayerTractionSystem) activePlayerTractionSystem->SetSmoke(false);
  // The freeze comes one real second later, so the chest keeps moving for a moment while the
  // finish reacts. From here ChestSystem carries on, and FinishGame is not called in this method.
  FreezeAfter(1.f);
  if (finishPassedByPlayer) finishPassedByPlayer->OnChallengeFinished();
  if (playerPulledRB && playerPulledRB->transform()->childCount() > 0)
    if (auto* c = playerPulledRB->transform()->GetChild(0)->gameObject()->GetComponent<Collider>())
      c->SetEnabled(false);
  // The chest's finish animation (chest level) leads to the result from here.
  if (ChestSystem::Instance) ChestSystem::Instance->SetFinishAnimation();
}

void TractionFightManager::SetKinematicCarsFromChest() {
  if (activePlayerTractionSystem) activePlayerTractionSystem->SetSmoke(false);
  FreezeAfter(1.f);
}

// Makes the player's load body and car kinematic after a delay in real time, so slow motion does
// not postpone it. The car is looked up when the timer fires, not when it is set.
void TractionFightManager::FreezeAfter(float seconds) {
  StartCoroutine(AfterRealtime(seconds, [this] {
    if (_playerPulledRB) _playerPulledRB->SetKinematic(true);
    if (TractionSystemController* p = activePlayerTractionSystem.get())
      if (p->carRB) p->carRB->SetKinematic(true);
  }));
}

// Tearing is switched off before the boost can strain the chains. isBonusStageStarted is set only
// if the car has a bonus controller; without one it stays false and OnPassFinish ends the level at
// the line as usual.
void TractionFightManager::EnableBonusSystemOnFinishLine() {
  for (auto& l : allPlayerLinks)
    if (l)
      if (ChainRope* r = l->rope()) r->SetTearingEnabled(false);
  if (tutFingerAnimator && tutFingerAnimator->gameObject()->activeSelf())
    tutFingerAnimator->gameObject()->SetActive(false);
  TractionSystemController* p = activePlayerTractionSystem.get();
  if (p && p->playerBonusController) {
    if (tapTutorialText) tapTutorialText->SetActive(false);  // the meter says what to do now
    // The meter owns the time scale now: the first level's tutorial slow motion must not leave
    // (or start) under it.
    p->EndTutorialSlowMotion();
    p->playerBonusController->gameObject()->SetActive(true);
    isBonusStageStarted = true;
  } else {
    Debug::LogWarning("the player's car has no bonus tap controller");
  }
}

// Needs a running, undecided match and a player car that has neither torn its chain nor failed.
// The toy-car ending rules the bonus out under the same condition that OnPassFinish uses to choose
// it, so a level does not enter both.
bool TractionFightManager::CanStartBonusStage() const {
  const GameManager* gm = GameManager::Instance.get();
  if (!gm || !gm->isPlaying || gm->_isGameFinished || levelCompleted_) return false;
  const TractionSystemController* p = activePlayerTractionSystem.get();
  if (!p || p->isTeared || p->isFail) return false;
  if (isChestLevel || GameManager::IsRunnerMode() || GameManager::IsBattleEventMode()) return false;
  const RemoteConfigManager* rc = Rc();
  if (rc && rc->isLevelEndV2Active && !GameManager::IsSpecialActive()) return false;  // the toy-car ending
  return true;
}

void TractionFightManager::OnPlayerLoadInFinishArea() {
  // Repeated area events stop here once the stage runs. CanStartBonusStage also guarantees a
  // non-null player system, which is why p is used below without a test.
  if (isBonusStageStarted || !CanStartBonusStage()) return;
  const TractionSystemController* p = activePlayerTractionSystem.get();
  if (!p->playerBonusController) {
    EnableBonusSystemOnFinishLine();  // says so in the log; the finish line itself ends the level
    return;
  }
  // The match is won here. The opponent lets go and brakes (it stays a free body, so the boost
  // drags it along over the bonus lines) instead of pulling a slowed-down player back over the line.
  if (AI_TractionSystem* ai = activeAITractionSystem.get()) {
    ai->SetSmoke(false);
    ai->DisableSystemForBonus();
    // Dragged with its brakes half on: it follows the loads without rolling on into them.
    if (CustomInputManager* in = ai->thisInputManager.get()) in->brake = kDraggedOpponentBrake;
    // Drops the speed the opponent had built up in its own direction, which would otherwise go on
    // pulling against the player after its system is off.
    if (ai->AIRigidBody) ai->AIRigidBody->SetVelocity(Vector3::zero());
  }
  // Stored now because the bonus timer may end the level before the load touches the line itself,
  // and LevelCompletedAfterBonus needs it for OnChallengeFinished.
  if (finishObj)
    if (FinishLine* f = finishObj->GetComponent<FinishLine>()) finishPassedByPlayer = f;
  StopFeedback();
  EnableBonusSystemOnFinishLine();
}

void TractionFightManager::LevelCompletedAfterBonus() {
  // Once: the bonus timer and a finish line may both ask.
  if (levelCompleted_) return;
  levelCompleted_ = true;
  if (gameCam) gameCam->isTrackingEnabled = false;
  // The bodies keep moving for 2.5 real seconds behind the result before they are frozen.
  FreezeAfter(2.5f);
  if (finishPassedByPlayer) finishPassedByPlayer->OnChallengeFinished();
  if (playerPulledRB && playerPulledRB->transform()->childCount() > 0)
    if (auto* c = playerPulledRB->transform()->GetChild(0)->gameObject()->GetComponent<Collider>())
      c->SetEnabled(false);
  if (GameManager::Instance) GameManager::Instance->FinishGame();
}

void TractionFightManager::OnPlayerConnectionTeared() {
  // The load is frozen even when the tear no longer counts. On a shared body this holds the
  // opponent's load as well.
  if (_playerPulledRB) _playerPulledRB->SetKinematic(true);
  const RemoteConfigManager* rc = Rc();
  if (rc && rc->isLevelEndV2Active && _isLevelEndStarted) return;
  if (activePlayerTractionSystem) activePlayerTractionSystem->OnConnectionTeared();
}

// Ignored on chest levels, where SetPlayerVehicleSmokeForChest acts instead; exactly one of the
// two has an effect on a given level.
void TractionFightManager::SetPlayerVehicleSmoke(bool on) {
  if (!isChestLevel && activePlayerTractionSystem) activePlayerTractionSystem->SetSmoke(on);
}

void TractionFightManager::SetPlayerVehicleSmokeForChest(bool on) {
  if (isChestLevel && activePlayerTractionSystem) activePlayerTractionSystem->SetSmoke(on);
}

void TractionFightManager::SetAIVehicleSmoke(bool on) {
  if (activeAITractionSystem) activeAITractionSystem->SetSmoke(on);
}

// ---- warning icon, finger, first level ----

bool TractionFightManager::isWarningIconShown() const { return exclamationMark && exclamationMark->activeSelf(); }

void TractionFightManager::SetWarningIcon(bool on) {
  GameObject* icon = exclamationMark.get();
  if (!icon) return;
  Transform* t = icon->transform();
  const Vector3 target = markTargetScale ? markTargetScale->transform()->localScale() : Vector3::one();
  if (on) {
    // Already visible, so a caller may ask again every frame without restarting the pop-in.
    if (icon->activeSelf()) return;
    Tween::Kill(t);
    icon->SetActive(true);
    Tween::Scale(t, target, 0.1f).SetEase(Ease::OutBack);
  } else if (t->localScale() == target) {
    Tween::Scale(t, Vector3::zero(), 0.1f).SetEase(Ease::InBack).OnComplete([icon] { icon->SetActive(false); });
  }
}

void TractionFightManager::SetFingerAnimState(bool isRelease) {
  if (auto* anim = dynamic_cast<Animator*>(tutFingerAnimator.get())) anim->SetBool("isRelease", isRelease);
}

void TractionFightManager::SetSystemAsKinematic(bool on) {
  // Holding and freeing the whole system is limited to design index 0; elsewhere the call has no
  // effect. With a shared load body the two load lines simply set the same body twice.
  if (DesignIndex() != 0) return;
  if (_playerPulledRB) _playerPulledRB->SetKinematic(on);
  if (_AIPulledRB) _AIPulledRB->SetKinematic(on);
  if (activePlayerTractionSystem && activePlayerTractionSystem->carRB)
    activePlayerTractionSystem->carRB->SetKinematic(on);
  if (activeAITractionSystem && activeAITractionSystem->AIRigidBody)
    activeAITractionSystem->AIRigidBody->SetKinematic(on);
}

// ---- toy-car level end ----

void TractionFightManager::PrepareToyLevelEnd() {
  // Both cars are stopped before the camera is made ready and the toy car is placed, because
  // SpawnToyCar derives its position from where the cars stand.
  TavikGamesManager::vibrationType(TavikGames::VibrateTypes::Success);
  if (activePlayerTractionSystem) activePlayerTractionSystem->StopCar();
  if (activeAITractionSystem) activeAITractionSystem->StopCar();
  if (gameCam) gameCam->ReadyForLevelEndCamera();
  // The camera's move to the level-end view ends here at once.
  SpawnToyCar();
}

namespace {
template <class T = ToyCarLevelEndManager>
bool SpawnToyCarOn(const Vector3& p) {
  // Tests whether the manager type offers SpawnToyCar, so this compiles either way. The check has
  // to depend on T, since only in a template is the untaken branch discarded. False means there is
  // no such method or no live instance, and the caller then ends the level itself.
  if constexpr (requires(T * m) { m->SpawnToyCar(p); }) {
    if (T::Instance) {
      T::Instance->SpawnToyCar(p);
      return true;
    }
  }
  (void)p;
  return false;
}
}  // namespace

// Places the toy car 5 units along the player car's forward direction from the opponent's y and z,
// with x based on 1.8 and not on the opponent. With forward (0, 0, 1) and the opponent at (-2,
// 0.5, 40) the result is (1.8, 0.5, 45). If either car is missing, the fixed default is used.
void TractionFightManager::SpawnToyCar() {
  Vector3 pos{1.8f, 1.f, 0.f};
  if (activeAITractionSystem && activePlayerTractionSystem) {
    const Vector3 p = activeAITractionSystem->transform()->position();
    const Vector3 f = activePlayerTractionSystem->transform()->forward();
    pos = {5.f * f.x + 1.8f, p.y + 5.f * f.y, p.z + 5.f * f.z};
  }
  if (!SpawnToyCarOn(pos)) {
    // No toy-car stage in this build: the level ends as a plain success.
    Debug::LogWarning("toy-car level end unavailable; finishing the level");
    FinishLevelAfterToyLevelEnd();
  }
}

void TractionFightManager::FinishLevelAfterToyLevelEnd() {
  if (activePlayerTractionSystem) activePlayerTractionSystem->DisableSmokes();
  LevelCompletedAfterBonus();
}

// ---- chain visuals ----

void TractionFightManager::UpgradeChainVisuals() {
  // Rebuilds the chain's look for the saved upgrade level. All links are switched on with their
  // renderers off, then only the first is drawn again; SetChainsEnable later turns the surplus
  // links off.
  if (GameManager::IsRunnerMode()) return;
  const int l = PlayerPrefs::GetInt(PrefKeys::UpgradeLevel(1).key, 0);
  for (auto& link : allPlayerLinks)
    if (link) {
      link->gameObject()->SetActive(true);
      if (ChainRope* r = link->rope()) r->chainObjRenderer.enabled = false;
    }
  const MatchTables::ChainType type = MatchTables::ChainTypeFor(l);
  ChainRope* first = allPlayerLinks.empty() || !allPlayerLinks[0] ? nullptr : allPlayerLinks[0]->rope();
  if (first) {
    // Translates a type number into a model id, passing the number through unchanged when the list
    // has no entry for it.
    auto model = [](const std::vector<int>& v, int i) {
      return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : i;
    };
    const int d = model(chainTypes, type.d);
    // Both link slots start with the main model, and the second is replaced only when the type has
    // an addition. If the main model is 7, the pair is 7, 7 without an addition and 7, 11 with an
    // addition mapped to 11.
    first->chainObjRenderer.linkModels = {d, d};
    if (type.c >= 0) first->chainObjRenderer.linkModels[1] = model(additionalsToTypes, type.c);
    first->gameObject()->SetActive(true);
    // Called once the models are set and the object is active, and before the renderer is enabled,
    // so the chain is not drawn half configured.
    first->SetComponentsOnUpgrade();
    first->chainObjRenderer.enabled = true;
    first->SetDefAdditionColor(ChainRope::LinkMaterial(first->chainObjRenderer.linkModels[1]).color);
  }
  chainCountToEnable = 1;
  // The links past the first stay active for two scaled seconds before they are switched off.
  StartCoroutine(AfterScaled(2.f, [this] { SetChainsEnable(); }));
  const float h = MatchTables::LinkStartSize(type.d), end = MatchTables::LinkEndSize(type.d, l);
  lastLinkStartSize = h;
  lastLinkEndSize = end;
  for (auto& link : allPlayerLinks) {
    ChainRope* r = link ? link->rope() : nullptr;
    if (!r) continue;
    // linkScale is a plain renderer field, so a temporary object's transform carries the tween and
    // each update copies its scale over. The Ref lets the update skip a rope destroyed meanwhile,
    // and the temporary object is destroyed on completion.
    GameObject* temp = GameObject::Create("linkScale");
    temp->transform()->SetLocalScale(Vector3::one() * h);
    Ref<ChainRope> rr = r;
    Tween::Scale(temp->transform(), end, 1.f)
        .SetEase(Ease::OutBack)
        .OnUpdate([rr, temp] {
          if (!rr) return;
          Vector3 s = temp->transform()->localScale();
          rr->chainObjRenderer.linkScale = {s.x, s.y, s.z};
        })
        .OnComplete([temp] { Destroy(temp); });
    // Sets the start size at once, so the links do not show their previous size until the first
    // tween update.
    r->chainObjRenderer.linkScale = {h, h, h};
  }
  if (activePlayerTractionSystem) activePlayerTractionSystem->SetRopePhysicsTrigger();
}

void TractionFightManager::SetChainsEnable() {
  if (GameManager::IsRunnerMode()) {
    if (!allPlayerLinks.empty() && allPlayerLinks[0]) allPlayerLinks[0]->gameObject()->SetActive(false);
    return;
  }
  // Walks down from the last link and keeps the first chainCountToEnable: with 4 links and a count
  // of 1, links 3, 2 and 1 go off and link 0 stays.
  for (int i = static_cast<int>(allPlayerLinks.size()) - 1; i >= chainCountToEnable; --i)
    if (allPlayerLinks[static_cast<size_t>(i)]) allPlayerLinks[static_cast<size_t>(i)]->gameObject()->SetActive(false);
}
