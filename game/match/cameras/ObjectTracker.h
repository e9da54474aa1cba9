#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Camera;
}
class OrbitScriptForBodyGuard;

// The follower of a match camera (a second one follows the boss-fight camera). It rests at a camera
// anchor before play, glides to the start view when play begins (on the physics update), then follows
// the player car's camera target along the road at `trackSpeed`, which the car adjusts. It also has
// the toy-car level end, Valentine's-day and battle race views, and hands over to the orbit camera
// at the level-end walls.
class ObjectTracker : public engine::Component {
 public:
  static inline engine::Ref<ObjectTracker> Instance;

  static constexpr float kStartGlideSeconds = 1.5f;
  static constexpr float kMinTrackSpeed = 2.f, kMaxTrackSpeed = 6.f;

  engine::Ref<engine::Camera> myCamera;
  engine::Ref<engine::GameObject> targetObj;
  bool isTrackingEnabled = false;
  bool isTrackingFixed = false;  // scene value: follow x and z at once, without smoothing
  float trackSpeed = kMinTrackSpeed;
  engine::Ref<engine::GameObject> chestCamTs;
  engine::Vector3 followDistance;
  engine::Vector3 _offset;
  float _levelEndTrackSpeed = 4.f;
  engine::Vector3 _offsetValentinesDayCamera{0.f, 2.5f, -4.f};
  engine::Vector3 _OffsetForLevelEndV2;
  bool _isReadyForToyLevelEnd = false;
  engine::Ref<engine::GameObject> ropeSolver;  // the match's rope solver object when not set
  engine::Ref<OrbitScriptForBodyGuard> orbitCamera;

  // Battle race.
  bool _battleEventMode = false;
  float _battleEventFollowingSpeed = 5.f;
  bool _hardLockMode = false;
  engine::Vector3 _battleEventOffset, _battleEventDefaultOffset, _battleEventDefaultAngle;

  // The anchors last used and the level-end views asked for (read by tests and bug reports).
  engine::Ref<engine::GameObject> defaultPlacement, startPos;
  bool isLevelEndCameraReady = false;
  bool isValentinesDayCamera = false;
  engine::Vector3 valentinesDayPoint;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void FixedUpdate() override;

  // Rests at once at the anchor (at the chest anchor on a chest level, whatever is passed).
  void SetDefaultPlacement(engine::GameObject* anchor);
  // Glides to the anchor's local pose in 1.5 s on the physics update, then follows the target.
  void GoToStartPos(engine::GameObject* anchor);
  // The toy-car level end: anchor 8 moved to the player car's z, then the glide to it.
  void ReadyForLevelEndCamera();
  void SetCameraForValentinesDay(const engine::Vector3& point);
  void SetTargetForToyLevelEnd(engine::GameObject* target) { targetObj = target; }
  // Moves to (target x, own y, target z) in 1 s.
  void GoToTarget();
  // The level-end walls' slow motion: the orbit camera takes over.
  void DisableCameraFollow();
  void SetBattleEventCameraAngle(const engine::Vector3& offset);
  void ResetBattleEventCameraAngle();

  // The car's follow-speed rule: with full gas while driving forward the speed grows by |v|·dt/7
  // (while below 6), otherwise it shrinks by the same (while above 2); then it is kept in [2, 6].
  void AdjustTrackSpeed(float gas, float velocityZ, float dt);

  bool isGliding() const { return glideMove_.IsActive(); }

 private:
  void OnStartGlideDone(engine::GameObject* anchor);
  engine::GameObject* LevelEndAnchor() const;
  engine::GameObject* RopeSolverObject() const;
  engine::TweenHandle glideMove_, glideTurn_, battleTurn_;
};
