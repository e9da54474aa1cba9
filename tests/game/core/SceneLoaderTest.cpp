/*
 * Tests how SceneLoader turns loading progress into a bar value and how it moves from the start-up
 * scene to scene 2. The scenes are small builder functions registered with SceneManager, so a load
 * runs the matching builder. Log listeners record what the loader reports on the way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/core/SceneLoader.h"

using namespace engine;

namespace {
class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override {
    // The builders capture locals of the test by reference. Replacing them with null ones keeps a
    // later load from calling into variables that no longer exist.
    Engine::Reset();
    SceneManager::Register(0, "Startup", nullptr);
    SceneManager::Register(2, "Next", nullptr);
  }
};
}  // namespace

TEST(SceneLoaderBar, ProgressToBarValue) {
  EXPECT_FLOAT_EQ(SceneLoader::BarValue(0.f), 0.f);
  // Progress is divided by 0.9: 0.45 / 0.9 = 0.5. Full progress would give 1.11 and is held at 1.
  EXPECT_FLOAT_EQ(SceneLoader::BarValue(0.45f), 0.5f);
  EXPECT_FLOAT_EQ(SceneLoader::BarValue(0.9f), 1.f);
  EXPECT_FLOAT_EQ(SceneLoader::BarValue(1.f), 1.f);
}

TEST_F(SceneLoaderTest, FirstFrameLoadsSceneTwoBehindTheLoadingScreen) {
  Ref<Slider> slider;
  Ref<GameObject> screen;
  SceneManager::Register(0, "Startup", [&] {
    auto* loaderGo = GameObject::Create("SceneLoader");
    auto* loader = loaderGo->AddComponent<SceneLoader>();
    auto* s = GameObject::Create("loadingScreen");
    s->SetActive(false);
    auto* bar = GameObject::Create("slider", s->transform());
    bar->AddComponent<RectTransform>();
    slider = bar->AddComponent<Slider>();
    screen = s;
    loader->loadingScreen = s;
    loader->slider = slider.get();
  });
  int nextBuilt = 0;
  SceneManager::Register(2, "Next", [&] {
    ++nextBuilt;
    GameObject::Create("next");
  });
  std::vector<std::string> logs;
  int id = Debug::AddListener([&](LogLevel l, const std::string& m) {
    if (l == LogLevel::Info) logs.push_back(m);
  });
  // Builds the start-up scene at once; the single tick after it must be enough for the loader to
  // reach scene 2.
  SceneManager::LoadSceneNow(0);
  Engine::Tick(0.02);
  Debug::RemoveListener(id);
  EXPECT_EQ(nextBuilt, 1);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
  EXPECT_EQ(logs, std::vector<std::string>{"1"});
  EXPECT_FALSE(screen);  // the start-up scene is gone
}

TEST_F(SceneLoaderTest, UnknownSceneEndsTheRoutine) {
  auto* loader = GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();
  Engine::Tick(0.02);  // tries scene 2, which nobody registered
  loader->LoadLevel(42);
  int infos = 0;
  int id = Debug::AddListener([&](LogLevel l, const std::string&) { infos += l == LogLevel::Info; });
  // Five frames give a routine that had not ended the chance to log, which would raise the count
  // above zero.
  for (int i = 0; i < 5; ++i) Engine::Tick(0.02);
  Debug::RemoveListener(id);
  EXPECT_EQ(infos, 0);
}
