/*
 * Plays out the chest level in the scene from the numbers that ChestRules returns. Start fixes the
 * difficulty and trims the rock list, so the slots that SetPulse gets back are indexes into the
 * trimmed list. SetPulse counts pulls until the release, and both it and SetFinishAnimation lead
 * into one coroutine that stages the opening. Update looks for the ground only once isReleased is
 * set.
 */
#include "game/levels/ChestSystem.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/ThemeController.h"
#include "game/levels/ChestRules.h"
#include "game/match/cameras/ObjectTracker.h"
#include "game/match/TractionFightManager.h"
#include "game/services/SFXMenager.h"
#include "game/ui/UIManager.h"

using namespace engine;

namespace {
void Show(const Ref<GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}

// A variant of -1 matches no index, so the whole list is switched off.
void ShowVariant(const std::vector<Ref<GameObject>>& list, int variant) {
  for (size_t i = 0; i < list.size(); ++i) Show(list[i], static_cast<int>(i) == variant);
}
}  // namespace

void ChestSystem::Awake() { Instance = this; }

void ChestSystem::OnDestroy() {
  // Clear the shared reference only while it points here, so that a chest destroyed late does not
  // wipe out the registration of a newer one.
  if (Instance.get() == this) Instance = nullptr;
}

void ChestSystem::Start() {
  const int remote = RemoteConfigManager::Instance ? RemoteConfigManager::Instance->chestDifficulty : 1;
  const int rocks = static_cast<int>(obstacles.size());
  const ChestRules::Setup s = ChestRules::SetupFor(remote, rocks);
  // A remote 0 becomes 1 without a warning; a remote 7 with two rocks becomes 3 and is logged.
  if (s.difficulty != remote && remote != 0)
    Debug::LogWarning("Chest_Difficulty " + std::to_string(remote) + " does not fit the " + std::to_string(rocks) +
                      " rocks; using " + std::to_string(s.difficulty));
  chestDifficulty = s.difficulty;
  chestReleaseMultiplier = s.releaseMultiplier;
  // Erasing the hidden rocks makes slot 0 the first rock still standing. With two rocks and
  // difficulty 2, one goes and the former entry 1 becomes slot 0.
  for (int i = 0; i < s.rocksOffAtStart && !obstacles.empty(); ++i) {
    Show(obstacles.front(), false);
    obstacles.erase(obstacles.begin());
  }
  if (s.raise != 0.f && chestsParent) {
    Transform* t = chestsParent->transform();
    t->SetPosition(t->position() + Vector3{0.f, s.raise, 0.f});
  }
  // Without a theme controller variant 0 is shown; a theme outside 0 to 4 gives -1 and shows none.
  activeVariant = ThemeController::Instance ? ChestRules::VariantForTheme(ThemeController::Instance->activeTheme) : 0;
  for (const auto* list : {&bottomObstacleTypes, &topObstacleTypes, &groundTypes, &pulseParticles, &trailParticle})
    ShowVariant(*list, activeVariant);
}

void ChestSystem::SetPulse() {
  // Pulse works on this copy, so a pull that does not act leaves the component's fields as they
  // were.
  ChestRules::PulseState state{pulseCounter, chestDifficulty, isReleased};
  const ChestRules::PulseResult r = ChestRules::Pulse(state);
  if (!r.acted) return;
  Show(dustParticles, true);
  if (r.removeObstacle >= 0 && r.removeObstacle < static_cast<int>(obstacles.size())) {
    GameObject* rock = obstacles[static_cast<size_t>(r.removeObstacle)].get();
    if (rock) {
      // The rock flies off the chest before it goes.
      Ref<GameObject> ref(rock);
      Transform* t = rock->transform();
      Tween::Kill(t);
      // The sign of the local x picks the side: a rock at -1 jumps 2.5 towards negative x, one at
      // 0 or more towards positive x. The offset is added to the world position.
      Tween::Jump(t, t->position() + Vector3{t->localPosition().x < 0.f ? -2.5f : 2.5f, -1.f, 1.5f}, 1.2f, 1, 0.45f);
      // The callback runs 0.45 seconds later, so it captures the Ref, which Show tests, and not
      // the raw pointer.
      Tween::Scale(t, 0.f, 0.45f).OnComplete([ref] { Show(ref, false); });
    }
  }
  if (chestsParent) {
    Transform* t = chestsParent->transform();
    // The new target is measured from the present height, so the earlier lift is killed first to
    // keep two tweens from driving the same transform.
    Tween::Kill(t);
    Tween::MoveY(t, t->position().y + chestReleaseMultiplier, 0.65f);
  }
  pulseCounter = state.pulseCounter;
  if (r.released) {
    isReleased = true;
    StartFinishSequence();
  } else {
    // A further pull that does not free the chest restarts the 1.5 second wait, so the earlier
    // timer cannot cut its dust short.
    if (resetInvoke_) CancelInvoke(resetInvoke_);
    resetInvoke_ = Invoke(
        [this] {
          // Zero means that no call is pending, so the next pull will not try to cancel one that
          // has already run.
          resetInvoke_ = 0;
          ResetSettings();
        },
        1.5f);
  }
}

void ChestSystem::ResetSettings() { Show(dustParticles, false); }

void ChestSystem::SetFinishAnimation() {
  if (UIManager::Instance && UIManager::Instance->feedBackText)
    UIManager::Instance->feedBackText->gameObject()->SetActive(false);
  StartFinishSequence();
}

void ChestSystem::StartFinishSequence() {
  // Both the release and the finish line start it; it runs once.
  if (isFinishStarted) return;
  isFinishStarted = true;
  StartCoroutine(FinishSequence());
}

// Counted from the start, tracking stops at 0.25 seconds, the camera flight begins at 0.5, the
// cars are handled at 1.2 while the camera is still moving, the lid turns at 1.7, the contents
// appear at 2.45 and the panel at 3.45. An object that is not set skips its own step without
// shifting the later ones.
Routine ChestSystem::FinishSequence() {
  co_await WaitForSeconds(0.25f);
  if (ObjectTracker* tracker = ObjectTracker::Instance.get()) tracker->isTrackingEnabled = false;
  co_await WaitForSeconds(0.25f);
  GameObject* model = chestsParent && chestsParent->transform()->childCount() > 0
                          ? chestsParent->transform()->GetChild(0)->gameObject()
                          : nullptr;
  Transform* point = model && model->transform()->childCount() > 0 ? model->transform()->GetChild(0) : nullptr;
  if (gameCamera && point) {
    Transform* cam = gameCamera->transform();
    Tween::Kill(cam);
    // The camera is drawn between physics steps: it moves on them.
    Tween::Rotate(cam, point->rotation(), 1.f).SetUpdate(TweenUpdate::Physics);
    Tween::Move(cam, point->position(), 1.f).SetUpdate(TweenUpdate::Physics);
  }
  co_await WaitForSeconds(0.7f);
  if (TractionFightManager::Instance) TractionFightManager::Instance->SetKinematicCarsFromChest();
  co_await WaitForSeconds(0.5f);
  if (SFXMenager::instance) SFXMenager::instance->PlayOpenChestSound();
  if (chestLid) {
    Tween::Kill(chestLid->transform());
    Tween::LocalRotate(chestLid->transform(), Vector3{-115.f, 0.f, 0.f}, 0.6f).SetEase(Ease::OutBack);
  }
  if (model) Tween::PunchScale(model->transform(), Vector3::one() * 0.12f, 0.5f, 4, 1.f);
  isOpened = true;
  co_await WaitForSeconds(0.75f);
  if (model && model->transform()->childCount() > 1) {
    GameObject* contents = model->transform()->GetChild(1)->gameObject();
    contents->SetActive(true);
    Transform* c = contents->transform();
    // Read the scale before it is zeroed, because it is the size the contents grow back to.
    const Vector3 full = c->localScale();
    c->SetLocalScale(Vector3::zero());
    Tween::Scale(c, full, 0.5f).SetEase(Ease::OutBack);
  }
  co_await WaitForSeconds(1.f);
  Show(chestLevelPanel, true);
}

Routine ChestSystem::ChestReleaseSystem() {
  Rigidbody* rb = chestsParent ? chestsParent->GetComponent<Rigidbody>() : nullptr;
  if (!rb) co_return;
  // The body can be destroyed during the waits, so it is held in a Ref and tested again after each
  // one.
  Ref<Rigidbody> body(rb);
  body->SetKinematic(false);
  co_await WaitForSeconds(0.5f);
  Show(trailDustParticle, true);
  if (body) body->SetMass(1500.f);
  co_await WaitForSeconds(2.f);
  if (body) body->SetMass(670.f);
}

void ChestSystem::Update() {
  if (!isReleased || !chestsParent) return;
  RaycastHitInfo hit;
  // When nothing is hit within 10 units, lastGroundHit and the dust keep their previous values.
  if (Physics::Raycast(chestsParent->transform()->position(), Vector3::down(), &hit, 10.f, rayLayer)) {
    hasGroundHit = true;
    lastGroundHit = hit.point;
    if (trailDustParticle) trailDustParticle->transform()->SetPosition(hit.point + Vector3{0.f, 0.1f, 0.f});
  }
}
