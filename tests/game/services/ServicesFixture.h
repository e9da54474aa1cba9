#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/ScopedLocalServices.h"
#include "game/services/ServiceLinks.h"

// Fresh engine, local services and a preference store in a temporary data folder.
class ServicesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    ServiceLinks::Clear();
    services = std::make_unique<ScopedLocalServices>();
    engine::PlayerPrefs::Open(services->dataDir());
  }
  void TearDown() override {
    engine::Engine::Reset();
    ServiceLinks::Clear();
    engine::PlayerPrefs::Close();
    services.reset();
  }
  platform::Services& S() { return services->services(); }
  void Frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) engine::Engine::Tick(dt);
  }
  // Calls of one service since the last drain, as "call:name" (or just the call).
  std::vector<std::string> Calls(const std::string& service) {
    std::vector<std::string> out;
    for (auto& c : S().DrainCalls()) {
      if (c.value("service", "") != service) continue;
      std::string s = c.value("call", "");
      if (c.contains("name")) s += ":" + c["name"].get<std::string>();
      out.push_back(s);
    }
    return out;
  }
  std::unique_ptr<ScopedLocalServices> services;
};
