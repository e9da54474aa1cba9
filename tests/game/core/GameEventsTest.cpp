/*
 * Tests the manager of the game events, the device classes worked out from screen metrics, and the
 * tag strings. For the manager, ProbeEvent objects count the calls they receive in a Calls struct
 * held by the test, and MakeManager hands them over before the manager's object is activated.
 * Engine and preferences are renewed around each manager test, because both the first-instance
 * pointer and the stored event modes would otherwise carry over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/CustomGameEventsManager.h"
#include "game/core/SystemControlManager.h"
#include "game/core/TAGS.h"

using namespace engine;

namespace {
struct Calls {
  int remotes = 0, resets = 0, scenes = 0;
};

class ProbeEvent : public EventsData {
 public:
  // The callback captures this, so a copied probe would still count through the original. The
  // tests share one probe by shared_ptr instead.
  explicit ProbeEvent(std::string key, Calls* c) : calls(c) {
    eventModeKey = std::move(key);
    OnCallCustomEvent = [this] { ++calls->scenes; };
  }
  void GetRemotes() override { ++calls->remotes; }
  void ResetDatas() override { ++calls->resets; }
  Calls* calls;
};

class GameEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    PlayerPrefs::OpenInMemory();
  }
  void TearDown() override {
    Engine::Reset();
    PlayerPrefs::Close();
  }
  // The list is moved in while the object is inactive, so it is complete when activation starts
  // the component. It may be empty or contain null entries.
  CustomGameEventsManager* MakeManager(std::vector<std::shared_ptr<EventsData>> events) {
    auto* go = GameObject::Create("CustomGameEventsManager");
    go->SetActive(false);
    auto* m = go->AddComponent<CustomGameEventsManager>();
    m->_allGameEventDatas = std::move(events);
    go->SetActive(true);
    return m;
  }
};
}  // namespace

// In the row {1, 0, true, false} the first event is on, so its own flags decide: rope allowed,
// default UI refused. In {0, 1, false, false} only the second is on, so events exist but there is
// no event mode, and rope and UI stay allowed despite the false flags.
TEST_F(GameEventsTest, EventModeTruthTable) {
  struct Case {
    int first, second;
    bool rope, ui;  // the first event's permissions
    bool mode, events, ropeOk, uiOk;
  } cases[] = {
      {0, 0, false, false, false, false, true, true}, {1, 0, false, false, true, true, false, false},
      {1, 0, true, false, true, true, true, false},   {1, 1, false, true, true, true, false, true},
      {0, 1, false, false, false, true, true, true},  // only the first event decides the mode
  };
  for (const auto& c : cases) {
    // Without this reset the manager of the previous row would still be the first instance, and
    // without deleting the keys its modes would still be set.
    Engine::Reset();
    PlayerPrefs::DeleteAll();
    Calls a, b;
    auto first = std::make_shared<ProbeEvent>("BATTLE_EVENT_MODE", &a);
    first->isRopeEnable = c.rope;
    first->isDefaultUIEnable = c.ui;
    auto second = std::make_shared<ProbeEvent>("OTHER_EVENT_MODE", &b);
    auto* m = MakeManager({first, second});
    m->SetEventMode("BATTLE_EVENT_MODE", c.first);
    m->SetEventMode("OTHER_EVENT_MODE", c.second);
    SCOPED_TRACE(testing::Message() << c.first << "," << c.second << " rope " << c.rope << " ui " << c.ui);
    EXPECT_EQ(m->GetEventMode(), c.mode);
    EXPECT_EQ(m->CheckRopeConditions(), c.ropeOk);
    EXPECT_EQ(m->CheckUIConditions(), c.uiOk);
    EXPECT_EQ(m->CheckEvents(), c.events);
    // Running the event scenes calls every event's set-up.
    EXPECT_EQ(a.scenes, c.events ? 1 : 0);
    // Both callbacks run as soon as one event is on: the row {1, 0} expects 1 here too, although
    // the second event's mode is 0.
    EXPECT_EQ(b.scenes, c.events ? 1 : 0);
  }
}

TEST_F(GameEventsTest, LifecycleAndFirstInstance) {
  Calls a;
  // The null entry makes sure that the first frame and the quit step cope with an empty slot.
  auto* m = MakeManager({std::make_shared<ProbeEvent>("BATTLE_EVENT_MODE", &a), nullptr});
  auto* other = MakeManager({});
  EXPECT_EQ(CustomGameEventsManager::Instance.get(), m);
  EXPECT_NE(other, m);
  EXPECT_EQ(a.remotes, 0);
  Engine::Tick(0.02);
  EXPECT_EQ(a.remotes, 1);  // at the first frame
  Engine::Quit();
  EXPECT_EQ(a.resets, 1);

  // An empty list: no event mode, everything allowed.
  EXPECT_FALSE(other->GetEventMode());
  EXPECT_FALSE(other->CheckEvents());
  EXPECT_TRUE(other->CheckRopeConditions());
  EXPECT_TRUE(other->CheckUIConditions());
}

TEST(SystemControlManagerTest, DeviceClasses) {
  using S = SystemControlManager::ScreenMetrics;
  EXPECT_FALSE(SystemControlManager::AboveIphone8(S{1080, 1920, 401}));  // 16:9, 1.78
  EXPECT_TRUE(SystemControlManager::AboveIphone8(S{1125, 2436, 458}));
  // A 4:3 screen has a ratio of only 1.33 and still answers true, so the result is not simply
  // "taller than 16:9".
  EXPECT_TRUE(SystemControlManager::AboveIphone8(S{1536, 2048, 264}));

  // The diagonal is sqrt(1536² + 2048²) = 2560 pixels, and 2560 / 264 dpi gives 9.697 inches.
  EXPECT_NEAR(SystemControlManager::DeviceDiagonalSizeInInches(S{1536, 2048, 264}), 9.697f, 1e-2f);
  EXPECT_TRUE(SystemControlManager::IsIpad(S{1536, 2048, 264}));
  EXPECT_TRUE(SystemControlManager::IsIpad(S{2048, 1536, 264}));   // landscape too
  EXPECT_FALSE(SystemControlManager::IsIpad(S{1125, 2436, 458}));  // small phone
  // The diagonal is about 3220 pixels, or 16.1 inches at 200 dpi, so size alone would accept it;
  // the 2:1 shape rules it out.
  EXPECT_FALSE(SystemControlManager::IsIpad(S{1440, 2880, 200}));  // large but 2:1

  // No dpi or no screen: defined answers instead of inf / NaN / a division by zero.
  EXPECT_EQ(SystemControlManager::DeviceDiagonalSizeInInches(S{1080, 1920, 0}), 0.f);
  EXPECT_FALSE(SystemControlManager::IsIpad(S{1080, 1920, 0}));
  EXPECT_EQ(SystemControlManager::DeviceDiagonalSizeInInches(S{0, 0, 300}), 0.f);
  EXPECT_FALSE(SystemControlManager::IsIpad(S{0, 0, 300}));
  EXPECT_FALSE(SystemControlManager::IsIpad(S{0, 2048, 300}));
  EXPECT_TRUE(SystemControlManager::AboveIphone8(S{0, 0, 0}));
  SystemControlManager asset(S{1080, 1920, 401});
  EXPECT_FALSE(asset.AboveIphone8());
}

TEST(TagsTest, Names) {
  EXPECT_EQ(TAGS::Player, "Player");
  EXPECT_EQ(TAGS::EnemyCarAi, "EnemyCarAi");
  EXPECT_EQ(TAGS::FinishLine, "FinishLine");
}
