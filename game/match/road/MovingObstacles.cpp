// The moving scenery of the road: ramps, walls, textures, patrols, spinners, followers.
#include <cmath>

#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "game/match/chain/HandleFollower.h"
#include "game/match/road/MovingRamp.h"
#include "game/match/road/MovingTexture.h"
#include "game/match/road/MovingWall.h"
#include "game/match/road/PatrolableObject.h"
#include "game/match/road/RotateSystem.h"

using namespace engine;

void MovingRamp::ExecuteObstacle() { Tilt(-1.f); }

void MovingRamp::Tilt(float sign) {
  // A speed of 5 gives 10 / 5 = 2 seconds a swing; a speed of 0 falls back to 1 second instead of
  // dividing by it.
  const float seconds = _speed != 0.f ? 10.f / _speed : 1.f;
  // The target is relative to the present angles. With a right axis of (1, 0, 0), x changes by -15
  // and then by +15, so the ramp swings between its start and one side.
  Vector3 e = transform()->localEulerAngles() + transform()->right() * (sign * _angle * static_cast<float>(_direction));
  Tween::LocalRotate(transform(), e, seconds).SetDelay(_delay).SetUpdate(TweenUpdate::Physics).OnComplete([this, sign] {
    Tilt(-sign);
  });
}

void MovingWall::ExecuteObstacle() { Move(1.f); }

void MovingWall::Move(float sign) {
  const float seconds = _movingSpeed != 0.f ? 10.f / _movingSpeed : 1.f;
  // As with the ramp, the step is relative: from y 0 the wall goes to 2 and then back to 0.
  const float y = transform()->localPosition().y + sign * _moveDistance * static_cast<float>(_direction);
  Tween::LocalMoveY(transform(), y, seconds).SetDelay(_delay).SetUpdate(TweenUpdate::Physics).OnComplete([this, sign] {
    Move(-sign);
  });
}

void MovingTexture::FixedUpdate() {
  offset.x += _speedX * Time::fixedDeltaTime;
  offset.y += _speedY * Time::fixedDeltaTime;
}

void PatrolableObject::Start() {
  startPosition = transform()->position();
  Leg();
}

void PatrolableObject::Leg() {
  // The target's position is read once per leg. With no target the leg ends where it began, and
  // just the turns remain.
  const Vector3 to =
      isComeBackTime ? startPosition : (patrolTarget ? patrolTarget->transform()->position() : startPosition);
  Tween::Move(transform(), to, patrolTime).SetEase(Ease::Linear).OnComplete([this] {
    Vector3 e = transform()->localEulerAngles();
    e.y += 180.f;
    // The flag flips after the two-second turn, so Leg then picks the other end.
    Tween::LocalRotate(transform(), e, 2.f, RotateMode::FastBeyond360).OnComplete([this] {
      isComeBackTime = !isComeBackTime;
      Leg();
    });
  });
}

void RotateSystem::Update() { transform()->Rotate(rotateDirection * (rotateSpeed * Time::deltaTime)); }

void HandleFollower::Update() {
  if (!targetPivot) return;
  Vector3 p = transform()->position();
  const Vector3 t = targetPivot->transform()->position();
  transform()->SetPosition({t.x, t.y, p.z});
}
