/*
 * Builds small object trees, runs frames by hand and checks which lifecycle callbacks ran and in
 * what order. Probe components write to one shared log, so the order across several objects can be
 * compared with an exact list. Engine::Tick advances one frame by the given real seconds; a zero
 * length gives a frame of updates without a physics step. The engine is reached through static
 * calls, so the fixture resets it on both sides of each test. The later tests turn to scene
 * loading, templates, transform math and the update lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {
// Shared by all probes of a test; entries from different objects land here in the order the engine
// called them.
std::vector<std::string> g_log;

// The tag tells probes apart in the log. Callbacks only record, except Update, which can also run
// an action supplied by the test.
class Probe : public Component {
 public:
  explicit Probe(std::string tag) : tag_(std::move(tag)) {}
  void Awake() override { g_log.push_back(tag_ + ".Awake"); }
  void OnEnable() override { g_log.push_back(tag_ + ".OnEnable"); }
  void Start() override { g_log.push_back(tag_ + ".Start"); }
  void FixedUpdate() override { g_log.push_back(tag_ + ".FixedUpdate"); }
  void Update() override {
    g_log.push_back(tag_ + ".Update");
    // Runs after the entry is logged, so whatever the action triggers at once appears behind this
    // probe's ".Update".
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { g_log.push_back(tag_ + ".LateUpdate"); }
  void OnDisable() override { g_log.push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(tag_ + ".OnDestroy"); }
  std::function<void()> onUpdate;
  std::string tag_;
};

// Overrides no callback, which makes it filler for the update-list test.
class Idle : public Component {};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    // Cleared after the reset, so entries written while old objects are torn down cannot reach the
    // new test.
    g_log.clear();
  }
  void TearDown() override { Engine::Reset(); }
};
}  // namespace

TEST_F(CoreTest, LifecycleOrderWithinOneFrame) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Probe>("a");
  Engine::Tick(0.02);
  // Only marks the object: it still gets Update and LateUpdate in the next frame, and OnDisable
  // and OnDestroy follow at that frame's end.
  Destroy(go);
  Engine::Tick(0.0);  // no fixed step in a zero-length frame
  std::vector<std::string> want = {"a.Awake",      "a.OnEnable", "a.Start",      "a.FixedUpdate", "a.Update",
                                   "a.LateUpdate", "a.Update",   "a.LateUpdate", "a.OnDisable",   "a.OnDestroy"};
  EXPECT_EQ(g_log, want);
}

TEST_F(CoreTest, HierarchyActivationWakesChildrenAndDeactivationDisablesThem) {
  auto* parent = GameObject::Create("p");
  parent->SetActive(false);
  auto* child = GameObject::Create("c", parent->transform());
  // The child's probe is added before the parent's, so the expected parent-first order below comes
  // from the hierarchy and not from the order of adding.
  child->AddComponent<Probe>("c");
  parent->AddComponent<Probe>("p");
  EXPECT_TRUE(g_log.empty());  // nothing wakes while inactive
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
  g_log.clear();
  parent->SetActive(false);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
  g_log.clear();
  parent->SetActive(true);  // Awake only once
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(CoreTest, DisabledComponentAwakesButGetsNoEnableOrStart) {
  auto* go = GameObject::Create("a");
  go->SetActive(false);
  auto* p = go->AddComponent<Probe>("a");
  // Disabled while the object is still inactive, before anything could wake. Awake depends on the
  // object being active; OnEnable and Start also need the component to be enabled.
  p->SetEnabled(false);
  go->SetActive(true);
  Engine::Tick(0.0);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake"}));
  p->SetEnabled(true);
  Engine::Tick(0.0);
  // Start was held back through the earlier frame and runs in the first frame that finds the
  // component enabled, just before its Update.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(CoreTest, DestroyMidFrameHappensAtFrameEnd) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  auto* pa = a->AddComponent<Probe>("a");
  b->AddComponent<Probe>("b");
  Ref<GameObject> rb = b;
  // Going through the Ref keeps the action valid if it runs again after b is gone, when rb.get()
  // gives null.
  pa->onUpdate = [&] { Destroy(rb.get()); };
  Engine::Tick(0.0);
  // b still updated this frame, then destroyed at the end of it.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
                                             "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "b.OnDisable",
                                             "b.OnDestroy"}));
  // The Ref turns false by itself, although nobody assigned to it.
  EXPECT_FALSE(rb);
  EXPECT_EQ(GameObject::Find("b"), nullptr);
}

TEST_F(CoreTest, DestroyImmediateInsideUpdateSkipsTheVictim) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  Ref<GameObject> rb = b;
  auto* killer = a->AddComponent<Probe>("a");
  b->AddComponent<Probe>("b");  // updates after the killer
  // Gets Awake, OnEnable and Start out of the way, so the log of the second frame holds only what
  // the kill changes.
  Engine::Tick(0.0);
  g_log.clear();
  killer->onUpdate = [rb] { DestroyImmediate(rb.get()); };
  Engine::Tick(0.0);
  EXPECT_FALSE(rb);
  // Both of b's closing callbacks run inside a's Update. Neither b.Update nor b.LateUpdate
  // follows, though b was still due in this frame.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Update", "b.OnDisable", "b.OnDestroy", "a.LateUpdate"}));
}

TEST_F(CoreTest, DelayedDestroyUsesScaledTime) {
  auto* a = GameObject::Create("a");
  Ref<GameObject> r = a;
  Destroy(a, 1.0f);
  Time::timeScale = 0.5f;
  for (int i = 0; i < 30; ++i) Engine::Tick(0.05);  // 1.5 s real = 0.75 s scaled
  EXPECT_TRUE(r);
  // 41 frames of 0.05 s at half speed make 1.025 s of scaled time, just past the 1 s delay.
  for (int i = 0; i < 11; ++i) Engine::Tick(0.05);
  EXPECT_FALSE(r);
}

TEST_F(CoreTest, RefsReadNullAfterDestroyAndAfterSceneReload) {
  Ref<Probe> comp;
  Ref<GameObject> persistent;
  // The builder runs on each load and points comp at the newest probe, which is why the first one
  // is copied to old before reloading.
  SceneManager::Register(1, "game", [&] {
    auto* go = GameObject::Create("scene_obj");
    comp = go->AddComponent<Probe>("s");
  });
  SceneManager::LoadSceneNow(1);
  auto* keep = GameObject::Create("keeper");
  // Takes the object out of the scene's fate; without this call the reload would destroy it along
  // with scene_obj.
  DontDestroyOnLoad(keep);
  persistent = keep;
  Ref<Probe> old = comp;
  ASSERT_TRUE(old);
  // Only requests the load, unlike LoadSceneNow, which has built the scene by the time it returns.
  // The swap happens during the next Tick.
  SceneManager::LoadScene(1);
  EXPECT_TRUE(old);  // not before the frame ends
  Engine::Tick(0.0);
  EXPECT_FALSE(old);
  EXPECT_TRUE(comp);  // the rebuilt scene's instance
  EXPECT_TRUE(persistent);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

TEST_F(CoreTest, SceneObjectsWakeAfterTheWholeSceneExists) {
  // A manager's Awake can reach an object created after it in the same scene.
  struct Finder : Component {
    bool found = false;
    void Awake() override { found = GameObject::Find("late") != nullptr; }
  };
  Finder* f = nullptr;
  SceneManager::Register(2, "s", [&] {
    // Outside a scene load, AddComponent on an active object would wake it at once. Here Awake
    // waits until the builder returns, so "late" can be found.
    f = GameObject::Create("first")->AddComponent<Finder>();
    GameObject::Create("late");
  });
  SceneManager::LoadSceneNow(2);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->found);
}

TEST_F(CoreTest, TemplateInstantiateBuildsUnderParentAndWakes) {
  // The builder creates the tree under the parent it is handed and returns the root, which
  // Instantiate passes back to the caller.
  Template t{"box", [](Transform* parent) {
               auto* root = GameObject::Create("box", parent);
               GameObject::Create("lid", root->transform())->AddComponent<Probe>("lid");
               root->transform()->SetLocalPosition({1, 0, 0});
               return root;
             }};
  auto* p = GameObject::Create("holder");
  p->transform()->SetPosition({10, 0, 0});
  auto* inst = Instantiate(t, p->transform());
  EXPECT_EQ(inst->transform()->parent(), p->transform());
  // The root's local x of 1 is added to the holder's 10.
  EXPECT_FLOAT_EQ(inst->transform()->position().x, 11.f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"lid.Awake", "lid.OnEnable"}));
  // The path is relative to the holder and names one child per step, so the holder's own name is
  // not part of it.
  EXPECT_NE(p->transform()->Find("box/lid"), nullptr);
}

TEST_F(CoreTest, TransformHierarchyAndSiblings) {
  auto* p = GameObject::Create("p");
  p->transform()->SetPosition({0, 0, 5});
  p->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  p->transform()->SetLocalScale({2, 2, 2});
  auto* c = GameObject::Create("c", p->transform());
  c->transform()->SetLocalPosition({0, 0, 1});
  // Scale applies first, then rotation, then position: (0,0,1) doubles to (0,0,2), the 90 degree
  // yaw turns it to (2,0,0), and adding (0,0,5) gives (2,0,5).
  Vector3 w = c->transform()->position();
  EXPECT_NEAR(w.x, 2.f, 1e-5);
  EXPECT_NEAR(w.z, 5.f, 1e-5);
  // Reparent keeping the world position.
  c->transform()->SetParent(nullptr);
  EXPECT_NEAR(c->transform()->position().x, 2.f, 1e-5);
  // The parent's scale of 2 moves into the child's local scale, so its size in the world stays the
  // same too.
  EXPECT_NEAR(c->transform()->localScale().x, 2.f, 1e-5);
  auto* a = GameObject::Create("a", p->transform());
  auto* b = GameObject::Create("b", p->transform());
  // Moving b to the front pushes a from index 0 to 1.
  b->transform()->SetSiblingIndex(0);
  EXPECT_EQ(p->transform()->GetChild(0), b->transform());
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
}

TEST_F(CoreTest, EulerRoundTripAndKnownRotations) {
  struct Case {
    Vector3 euler;
  } cases[] = {{{10, 20, 30}}, {{0, 270, 0}}, {{45, 0, 0}}, {{350, 10, 5}}};
  for (auto& c : cases) {
    Vector3 back = Quaternion::Euler(c.euler).eulerAngles();
    Quaternion q1 = Quaternion::Euler(c.euler), q2 = Quaternion::Euler(back);
    // Compares the rotations, not the angles, since different Euler triples can describe one
    // rotation: a pitch of 350 equals one of -10.
    EXPECT_LT(Quaternion::Angle(q1, q2), 0.05f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
  }
  Vector3 f = Quaternion::Euler(0, 90, 0) * Vector3::forward();
  EXPECT_NEAR(f.x, 1.f, 1e-6);  // yaw 90 turns forward (z) to the right (x)
  Vector3 d = Quaternion::Euler(90, 0, 0) * Vector3::forward();
  EXPECT_NEAR(d.y, -1.f, 1e-6);  // pitch 90 looks down
}

TEST_F(CoreTest, UpdateListsSkipDisabledAndIdleComponents) {
  auto* go = GameObject::Create("a");
  for (int i = 0; i < 10; ++i) go->AddComponent<Idle>();
  auto* p = go->AddComponent<Probe>("p");
  Engine::Tick(0.0);
  p->SetEnabled(false);
  // Cleared after disabling, so the probe's OnDisable entry does not count against the silence
  // expected from the next frame.
  g_log.clear();
  Engine::Tick(0.0);
  EXPECT_TRUE(g_log.empty());
}
