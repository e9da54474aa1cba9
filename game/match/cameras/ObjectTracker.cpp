/*
 * Moves a match camera from its resting anchor to the start view and then after its target.
 * GoToStartPos starts two tweens, and the end of the move tween calls OnStartGlideDone, which
 * measures the follow distance and turns tracking on. From then on FixedUpdate picks a goal by
 * mode and eases towards it. The level-end and battle flags are shared by these methods, so they
 * must be set before a glide starts. DisableCameraFollow ends the following by enabling the orbit
 * camera and disabling this component.
 */
#include "game/match/cameras/ObjectTracker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/match/cameras/CustomCameraSettings.h"
#include "game/match/cameras/ObjectTrackerSeams.h"
#include "game/match/cameras/OrbitScriptForBodyGuard.h"

using namespace engine;

namespace {

bool IsChestLevel() { return GameManager::Instance && GameManager::Instance->isChestLevel; }

}  // namespace

void ObjectTracker::Awake() {
  Instance = this;
  myCamera = GetComponent<Camera>();
  orbitCamera = GetComponent<OrbitScriptForBodyGuard>();
}

void ObjectTracker::Start() {
  // A non-zero _offset counts as set by hand and is kept.
  if (_offset == Vector3{} && CustomCameraSettings::Instance)
    _offset = CustomCameraSettings::Instance->GetCameraOffset();
  if (GameManager::IsBattleEventMode()) {
    _battleEventMode = true;
    // Obstacles between the camera and the car fade when this box touches them.
    auto* box = gameObject()->AddComponent<BoxCollider>();
    box->size = {4.f, 8.f, 4.f};
    // As a trigger the box reports contacts without pushing anything.
    box->SetTrigger(true);
  }
}

void ObjectTracker::OnEnable() {
  camera_seams::JoinDisableCameraFollower(this, [this] { DisableCameraFollow(); });
}

void ObjectTracker::OnDisable() { camera_seams::LeaveDisableCameraFollower(this); }

void ObjectTracker::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void ObjectTracker::FixedUpdate() {
  if (!targetObj || !isTrackingEnabled) return;
  Transform* self = transform();
  Transform* target = targetObj->transform();
  const Vector3 own = self->position();
  const Vector3 tp = target->position();
  // Snaps to the target's x and z at its own height, ahead of the level-end and battle modes.
  if (isTrackingFixed) {
    self->SetPosition({tp.x, own.y, tp.z});
    return;
  }
  const float dt = Time::fixedDeltaTime;
  Vector3 goal;
  if (_isReadyForToyLevelEnd) {
    goal = tp + _OffsetForLevelEndV2;
  } else if (_battleEventMode) {
    // The base is the target's parent, normally the car, so the offset is measured from the car
    // and not from the camera target riding on it.
    const Vector3 base = target->parent() ? target->parent()->position() : tp;
    goal = base + _battleEventOffset;
    self->SetPosition(Vector3::Lerp(own, goal, Mathf::Clamp01(dt * _battleEventFollowingSpeed)));
    if (_hardLockMode) self->LookAt(base);
    return;
  } else {
    goal = {own.x, own.y, tp.z + followDistance.z};  // the camera only travels along the road
  }
  // At a 0.02 s step, trackSpeed 2 closes 4% of the remaining gap per step and 6 closes 12%. The
  // clamp keeps a large product from overshooting the goal.
  self->SetPosition(Vector3::Lerp(own, goal, Mathf::Clamp01(dt * trackSpeed)));
}

void ObjectTracker::SetDefaultPlacement(GameObject* anchor) {
  Transform* self = transform();
  if (IsChestLevel() && chestCamTs) {
    defaultPlacement = chestCamTs.get();
    // The chest anchor is copied in world space, whereas the ordinary anchor below is copied as a
    // local pose and so matches its world pose only if both parents share the same frame.
    self->SetPositionAndRotation(chestCamTs->transform()->position(), chestCamTs->transform()->rotation());
    return;
  }
  defaultPlacement = anchor;
  if (!anchor) return;
  self->SetLocalPosition(anchor->transform()->localPosition());
  self->SetLocalRotation(anchor->transform()->localRotation());
}

void ObjectTracker::GoToStartPos(GameObject* anchor) {
  Transform* self = transform();
  if (IsChestLevel()) {
    // The chest room starts following from where the camera stands.
    if (targetObj) followDistance = self->position() - targetObj->transform()->position();
    isTrackingEnabled = true;
    return;
  }
  // In a battle race the camera glides to its own target, whatever anchor was passed.
  if (_battleEventMode && targetObj) anchor = targetObj.get();
  if (!anchor) return;
  startPos = anchor;
  if (_isReadyForToyLevelEnd) {
    const GameObject* car = camera_seams::MatchPlayerCar();
    // The pattern starts 20 units beyond the player car, so a car at z 40 puts it at 60. Without a
    // car the target's z is used, and without either, 0.
    const float carZ = car ? car->transform()->position().z : (targetObj ? targetObj->transform()->position().z : 0.f);
    camera_seams::SpawnLevelEndPattern(carZ + 20.f);
  }
  // Older glides are stopped first, so that two tweens never write the same transform.
  glideMove_.Kill();
  glideTurn_.Kill();
  Transform* at = anchor->transform();
  glideTurn_ = Tween::LocalRotate(self, at->localRotation(), kStartGlideSeconds).SetUpdate(TweenUpdate::Physics);
  Ref<GameObject> keep = anchor;
  glideMove_ = Tween::LocalMove(self, at->localPosition(), kStartGlideSeconds)
                   .SetUpdate(TweenUpdate::Physics)
                   .OnComplete([this, keep] { OnStartGlideDone(keep.get()); });
}

void ObjectTracker::OnStartGlideDone(GameObject* anchor) {
  Transform* self = transform();
  if (_battleEventMode && anchor) {
    // The camera target rides with the car again; the camera keeps its offset from the car.
    if (GameObject* car = camera_seams::MatchPlayerCar()) anchor->transform()->SetParent(car->transform(), true);
    Transform* t = anchor->transform();
    // Read after the re-parenting, so base is the car where there is one. FixedUpdate adds the
    // offset to the same base, which makes its first goal the target's own position.
    const Vector3 base = t->parent() ? t->parent()->position() : t->position();
    _battleEventOffset = _battleEventDefaultOffset = t->position() - base;
    _battleEventDefaultAngle = self->localEulerAngles();
  }
  // Measured on arrival, so following starts without a jump: a camera at z -10 and a target at 2
  // give -12, and a target at 5 then gives a goal of -7.
  if (targetObj) followDistance = self->position() - targetObj->transform()->position();
  isTrackingEnabled = true;
  if (_isReadyForToyLevelEnd) {
    camera_seams::FadeMatchEngineSounds(1.f);
    if (GameObject* solver = RopeSolverObject()) solver->SetActive(false);
    followDistance = Vector3::forward() * -3.f;
    camera_seams::SpawnToyCar();
    _OffsetForLevelEndV2 = {0.f, 2.5f, -4.f};
  }
}

GameObject* ObjectTracker::LevelEndAnchor() const {
  GameManager* gm = GameManager::Instance.get();
  // Slot 8 needs at least nine entries; callers also have to handle an empty slot, which gives
  // null too.
  if (!gm || gm->tractionCamTs.size() <= 8) return nullptr;
  return gm->tractionCamTs[8].get();
}

GameObject* ObjectTracker::RopeSolverObject() const {
  if (ropeSolver) return ropeSolver.get();
  return camera_seams::MatchRopeSolverObject();
}

void ObjectTracker::ReadyForLevelEndCamera() {
  // Set before GoToStartPos, which reads it to spawn the end pattern, as OnStartGlideDone does to
  // spawn the toy car.
  _isReadyForToyLevelEnd = true;
  isLevelEndCameraReady = true;
  GameObject* anchor = LevelEndAnchor();
  if (!anchor) {
    Debug::LogWarning("ObjectTracker: no level-end camera anchor (tractionCamTs[8])");
    return;
  }
  const GameObject* car = camera_seams::MatchPlayerCar();
  if (!car) car = targetObj.get();
  if (car) {
    Transform* a = anchor->transform();
    Vector3 p = a->position();
    // Only z moves, so the anchor keeps its height and sideways place. This has to precede the
    // glide, which reads the anchor's local position when it starts.
    p.z = car->transform()->position().z;
    a->SetPosition(p);
  }
  GoToStartPos(anchor);
}

void ObjectTracker::SetCameraForValentinesDay(const Vector3& point) {
  isValentinesDayCamera = true;
  valentinesDayPoint = point;
  _OffsetForLevelEndV2 = _offsetValentinesDayCamera;
  if (GameObject* anchor = LevelEndAnchor()) transform()->SetLocalRotation(anchor->transform()->localRotation());
  // Places the camera at once, with no glide, so no pattern or toy car is spawned. After this
  // FixedUpdate follows targetObj with the same offset, not the point.
  transform()->SetLocalPosition(point + _OffsetForLevelEndV2);
  _isReadyForToyLevelEnd = true;
  isTrackingEnabled = true;
}

void ObjectTracker::GoToTarget() {
  if (!targetObj) return;
  const Vector3 tp = targetObj->transform()->position();
  Tween::Move(transform(), {tp.x, transform()->position().y, tp.z}, 1.f);
}

void ObjectTracker::DisableCameraFollow() {
  // Looked up again in case the orbit component was added after Awake.
  if (!orbitCamera) orbitCamera = GetComponent<OrbitScriptForBodyGuard>();
  if (orbitCamera) {
    orbitCamera->SetEnabled(true);
  } else {
    Debug::LogWarning("ObjectTracker: no orbit camera on " + gameObject()->name());
  }
  SetEnabled(false);
}

void ObjectTracker::SetBattleEventCameraAngle(const Vector3& offset) {
  if (!targetObj) return;
  Transform* t = targetObj->transform();
  const Vector3 base = t->parent() ? t->parent()->position() : t->position();
  const Vector3 dir = base - transform()->position();
  // A direction shorter than 0.0001 units is too small to give a look rotation.
  if (dir.sqrMagnitude() < 1e-8f) return;
  battleTurn_.Kill();
  // The new offset and the lock apply only when the 0.5 s turn completes; until then FixedUpdate
  // follows with the old offset.
  battleTurn_ =
      Tween::Rotate(transform(), Quaternion::LookRotation(dir), 0.5f).SetEase(Ease::Linear).OnComplete([this, offset] {
        _hardLockMode = true;
        _battleEventOffset = offset;
      });
}

void ObjectTracker::ResetBattleEventCameraAngle() {
  // The offset returns at once, but the view stays locked for 2 s. The lock must be off before the
  // turn back, or LookAt would overwrite the rotation at every physics step. With its 0.5 s delay
  // and 0.5 s length, the turn ends about 3 s after the call.
  _battleEventOffset = _battleEventDefaultOffset;
  Invoke(
      [this] {
        _hardLockMode = false;
        battleTurn_.Kill();
        battleTurn_ = Tween::LocalRotate(transform(), _battleEventDefaultAngle, 0.5f).SetDelay(0.5f);
      },
      2.f);
}

void ObjectTracker::AdjustTrackSpeed(float gas, float velocityZ, float dt) {
  // Gas must be exactly 1; 0.99 already counts as letting go. At 7 m/s and 0.02 s a call adds
  // 0.02, so going from 2 to 6 takes about 200 calls, or 4 s.
  if (gas == 1.f && velocityZ > 0.f) {
    if (trackSpeed < kMaxTrackSpeed) trackSpeed += std::fabs(velocityZ) * dt / 7.f;
  } else if (trackSpeed > kMinTrackSpeed) {
    trackSpeed -= std::fabs(velocityZ) * dt / 7.f;
  }
  // A step taken just inside a limit can pass it, so the result is clamped.
  trackSpeed = std::clamp(trackSpeed, kMinTrackSpeed, kMaxTrackSpeed);
}
