/*
 * Moves a transform along a list of offsets, or along a straight line with hops, from eased
 * progress values. The two path builders produce offset lists that end in zero, and a generator
 * run in Startup() supplies the list a tween plays. Startup() also records the start value, so it
 * must run before Apply(). Each Apply() works from that record and not from the current value, so
 * rounding does not build up over frames, and other writes to the same channel are overwritten.
 */
#include "engine/tween/OffsetTweener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace engine::detail {

namespace {
// The minimum of 2 keeps the divisor n - 1 in the path builders above zero. The product is
// truncated: 10 per second over 0.35 s gives 3.
int Steps(float duration, int vibrato) { return std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration)); }

// A random unit vector with zero components where `mask` is zero.
Vector3 RandomDirection(const Vector3& mask) {
  for (int tries = 0; tries < 8; ++tries) {
    Vector3 v{mask.x != 0.f ? Random::Range(-1.f, 1.f) : 0.f, mask.y != 0.f ? Random::Range(-1.f, 1.f) : 0.f,
              mask.z != 0.f ? Random::Range(-1.f, 1.f) : 0.f};
    // Very short draws are rejected, since normalizing them would magnify rounding.
    if (v.sqrMagnitude() > 1e-4f) return v.normalized();
  }
  // An all-zero mask ends up here too, and gets the z axis; ShakePath() then scales it by zero
  // strength.
  if (mask.x != 0.f) return {1, 0, 0};
  if (mask.y != 0.f) return {0, 1, 0};
  return {0, 0, 1};
}
}  // namespace

OffsetTweener::OffsetTweener(Transform* t, Channel channel, Generator gen)
    : t_(t), channel_(channel), gen_(std::move(gen)) {}

std::vector<Vector3> OffsetTweener::PunchPath(const Vector3& punch, float duration, int vibrato, float elasticity) {
  const int n = Steps(duration, vibrato);
  elasticity = std::clamp(elasticity, 0.f, 1.f);
  std::vector<Vector3> out;
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n - 1; ++i) {
    // With 5 steps and elasticity 0.5 the factors are 1, -0.375, 0.5, -0.125 and the closing 0.
    // Elasticity 0 turns the odd steps into returns to the start.
    const float decay = 1.f - static_cast<float>(i) / static_cast<float>(n - 1);
    if (i == 0) {
      out.push_back(punch);
    } else if (i % 2 == 1) {
      out.push_back(punch * (-decay * elasticity));
    } else {
      out.push_back(punch * decay);
    }
  }
  out.push_back(Vector3::zero());
  return out;
}

std::vector<Vector3> OffsetTweener::ShakePath(const Vector3& strength, float duration, int vibrato, float randomness,
                                              bool fadeOut) {
  const int n = Steps(duration, vibrato);
  std::vector<Vector3> out;
  out.reserve(static_cast<size_t>(n));
  Vector3 dir = RandomDirection(strength);
  for (int i = 0; i < n - 1; ++i) {
    if (i > 0) {
      Vector3 next = -dir;
      if (randomness > 0.f) {
        Vector3 axis = Vector3::Cross(next, RandomDirection({1, 1, 1}));
        // A random direction parallel to `next` gives no usable axis, so the turn is skipped.
        if (axis.sqrMagnitude() > 1e-6f) {
          next = Quaternion::AngleAxis(Random::Range(-randomness, randomness), axis.normalized()) * next;
        }
        // The turn can lead out of the allowed axes, so those parts are dropped and the rest is
        // brought back to unit length. If almost nothing remains, the plain reversal is used.
        next = Vector3{strength.x != 0.f ? next.x : 0.f, strength.y != 0.f ? next.y : 0.f,
                       strength.z != 0.f ? next.z : 0.f};
        next = next.sqrMagnitude() > 1e-6f ? next.normalized() : -dir;
      }
      dir = next;
    }
    const float amp = fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(n - 1) : 1.f;
    out.push_back(Vector3::Scale(dir, strength) * amp);
  }
  out.push_back(Vector3::zero());
  return out;
}

void OffsetTweener::Startup() {
  path_ = gen_ ? gen_() : std::vector<Vector3>{Vector3::zero()};
  // Apply() computes size() - 1, which would wrap around on an empty path.
  if (path_.empty()) path_.push_back(Vector3::zero());
  switch (channel_) {
    case Channel::LocalPosition:
      startVec_ = t_->localPosition();
      break;
    case Channel::LocalScale:
      startVec_ = t_->localScale();
      break;
    case Channel::LocalRotation:
      startRot_ = t_->localRotation();
      break;
  }
}

void OffsetTweener::Apply(float e) {
  Vector3 off{};
  if (e > 0.f && e < 1.f) {
    // With 4 offsets, e = 0.625 gives f = 2.5: halfway from path_[1] to path_[2]. The min() is
    // needed because rounding can lift `f` to the full size when `e` is just below 1.
    const float f = e * static_cast<float>(path_.size());
    const size_t seg = std::min(static_cast<size_t>(f), path_.size() - 1);
    const Vector3 from = seg == 0 ? Vector3::zero() : path_[seg - 1];
    off = Vector3::LerpUnclamped(from, path_[seg], f - static_cast<float>(seg));
  }
  // Progress outside (0, 1), as overshooting eases produce, also counts as rest and writes the
  // stored start unchanged.
  const bool atRest = !(e > 0.f && e < 1.f);
  switch (channel_) {
    case Channel::LocalPosition:
      t_->SetLocalPosition(atRest ? startVec_ : startVec_ + off);
      break;
    case Channel::LocalScale:
      t_->SetLocalScale(atRest ? startVec_ : startVec_ + off);
      break;
    case Channel::LocalRotation:
      t_->SetLocalRotation(atRest ? startRot_ : startRot_ * Quaternion::Euler(off));
      break;
  }
}

JumpTweener::JumpTweener(Transform* t, const Vector3& end, float power, int jumps, bool local)
    : t_(t), endParam_(end), power_(power), jumps_(std::max(1, jumps)), local_(local) {}

void JumpTweener::Startup() {
  start_ = local_ ? t_->localPosition() : t_->position();
  // A relative end is resolved here and not in the constructor, so it counts from where the
  // transform is when the tween starts.
  end_ = relative ? start_ + endParam_ : endParam_;
}

void JumpTweener::Apply(float e) {
  Vector3 p;
  if (e == 1.f) {
    p = end_;
  } else if (e == 0.f) {
    p = start_;
  } else {
    p = Vector3::LerpUnclamped(start_, end_, e);
    // The fraction within the current hop; 4h(1 - h) is 0 at both ends and 1 in the middle. With 2
    // jumps, e = 0.25 gives 0.5, the full height. floor() keeps the fraction non-negative even
    // when `e` is below 0.
    float hop = e * static_cast<float>(jumps_);
    hop -= std::floor(hop);
    p.y += power_ * 4.f * hop * (1.f - hop);
  }
  if (local_) {
    t_->SetLocalPosition(p);
  } else {
    t_->SetPosition(p);
  }
}

}  // namespace engine::detail
