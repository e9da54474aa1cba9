/*
 * Gives camera tests a newly reset engine and helpers to advance it frame by frame. A derived
 * fixture that overrides SetUp() must call this one first, since the reset has to come before it
 * creates objects. Warnings logged during the test collect in a list that the test can check.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"

// A fresh engine, an in-memory preference store, and the engine log's warnings.
class CameraFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::PlayerPrefs::OpenInMemory();
    engine::Debug::SetEnabled(true);
    listener = engine::Debug::AddListener([this](engine::LogLevel l, const std::string& m) {
      if (l == engine::LogLevel::Warning) warnings.push_back(m);
    });
  }
  void TearDown() override {
    // The listener captures this, so it must be removed before the fixture and its warnings list
    // are destroyed.
    engine::Debug::RemoveListener(listener);
    engine::Engine::Reset();
  }
  static void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine::Engine::Tick(dt);
  }
  // Frames that together make `seconds` of real time.
  static void Seconds(double seconds, double dt = 1.0 / 60.0) { Frames(static_cast<int>(seconds / dt + 0.5), dt); }
  static engine::GameObject* At(const char* name, engine::Vector3 p, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    // The position is relative to the parent, or a world position when there is none.
    go->transform()->SetLocalPosition(p);
    return go;
  }
  static void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
  }

  std::vector<std::string> warnings;
  int listener = 0;
};
