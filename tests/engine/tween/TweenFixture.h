/*
 * Shared base for the tween tests: it resets the engine around each test, seeds the random
 * generator, and advances simulated time in fixed frames.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

namespace tweentest {

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Random::InitState(7);
  }
  void TearDown() override { engine::Engine::Reset(); }

  // Runs `seconds` of frames of `dt` real seconds.
  static void Run(double seconds, double dt = 1.0 / 60.0) {
    // Adding a half rounds to the nearest frame count. 0.3 / 0.1 comes out just under 3 in
    // floating point, and plain truncation would lose a frame.
    int n = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < n; ++i) engine::Engine::Tick(dt);
  }
  static engine::Transform* NewTransform(const char* name = "t") {
    return engine::GameObject::Create(name)->transform();
  }
};

inline void ExpectVec(const engine::Vector3& a, const engine::Vector3& b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Angle between two orientations, in degrees.
inline float AngleBetween(const engine::Quaternion& a, const engine::Quaternion& b) {
  return engine::Quaternion::Angle(a, b);
}

}  // namespace tweentest
