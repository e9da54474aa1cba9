#pragma once
#include <functional>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/tween/TweenCore.h"

namespace engine {
class Transform;
}

namespace engine::detail {

// Punches and shakes: the transform leaves its start along a list of offsets (equal time each) and
// comes back to the start exactly at the end. The offsets are made when the tween starts.
class OffsetTweener final : public TweenCore {
 public:
  enum class Channel { LocalPosition, LocalScale, LocalRotation };
  using Generator = std::function<std::vector<Vector3>()>;

  OffsetTweener(Transform* t, Channel channel, Generator gen);

  // Punch offsets: strength `punch`, `vibrato` oscillations per second, `elasticity` in [0, 1].
  static std::vector<Vector3> PunchPath(const Vector3& punch, float duration, int vibrato, float elasticity);
  // Shake offsets drawn from engine::Random; `randomness` in degrees (0 = strict back and forth).
  static std::vector<Vector3> ShakePath(const Vector3& strength, float duration, int vibrato, float randomness,
                                        bool fadeOut);

  const std::vector<Vector3>& path() const { return path_; }

 protected:
  void Startup() override;
  void Apply(float e) override;

 private:
  Transform* t_;
  Channel channel_;
  Generator gen_;
  std::vector<Vector3> path_;
  Vector3 startVec_{};
  Quaternion startRot_{};
};

// Jumps: the transform travels to an end while hopping `jumps` times `power` high (along y).
class JumpTweener final : public TweenCore {
 public:
  JumpTweener(Transform* t, const Vector3& end, float power, int jumps, bool local);

 protected:
  void Startup() override;
  void Apply(float e) override;

 private:
  Transform* t_;
  Vector3 endParam_, start_{}, end_{};
  float power_;
  int jumps_;
  bool local_;
};

}  // namespace engine::detail
