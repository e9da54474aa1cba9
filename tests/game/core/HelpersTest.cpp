/*
 * Tests the small helpers for clamping transforms, handling lists, destroying or switching scene
 * objects, and keeping a single instance. Pure calculations run as plain tests, while those that
 * need scene objects use HelpersTest, which resets the engine before and after. Destruction and
 * coroutines only show their effect as frames pass, so these tests call Engine::Tick before they
 * look at the result. Random results are checked by properties that hold for any draw, or by
 * counts over many runs from a fixed seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "game/core/ClampHelper.h"
#include "game/core/ListHelper.h"
#include "game/core/SceneObjectHelper.h"
#include "game/core/Singleton.h"

using namespace engine;

namespace {
class HelpersTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
};

// Returns the message of an out_of_range error. The fixed text for "no error" makes a missing
// throw show up in the comparison, and an exception of another type passes through and fails the
// test.
template <class F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const std::out_of_range& e) {
    return e.what();
  }
  return "(no error)";
}
}  // namespace

// Whole turns are taken off until the angle is at most 180: 270 - 360 = -90, and 540 - 360 = 180,
// which stays as it is. Negative input keeps its sign, so -390 becomes -30 and not 330.
TEST(ClampHelperTest, InspectorAngleKeepsSignAndWrapsAbove180) {
  struct Case {
    float in, out;
  } cases[] = {{270, -90}, {180, 180}, {-30, -30}, {181, -179}, {0, 0}, {360, 0}, {540, 180}, {725, 5}, {-390, -30}};
  for (auto c : cases) EXPECT_FLOAT_EQ(ClampHelper::GetInspectorRotaValue(c.in), c.out) << c.in;
}

TEST_F(HelpersTest, RotationClampWorksOnTheSignedAngleAndKeepsOtherAxes) {
  auto* go = GameObject::Create("car");
  Transform* t = go->transform();
  t->SetLocalEulerAngles({350.f, 20.f, 0.f});  // x reads 350 = -10 degrees
  ClampHelper::ClamperRotaX(t, -5.f, 5.f);
  Vector3 e = t->localEulerAngles();
  // The raw angle may read 355 after the clamp, so it is turned into its signed form before
  // comparing.
  EXPECT_NEAR(ClampHelper::GetInspectorRotaValue(e.x), -5.f, 1e-3f);
  EXPECT_NEAR(e.y, 20.f, 1e-3f);
  EXPECT_NEAR(ClampHelper::GetInspectorRotaValue(e.z), 0.f, 1e-3f);

  // Inside the range nothing moves; a naive clamp of the raw 0..360 angle would push 350 to 5.
  t->SetLocalEulerAngles({0.f, 350.f, 0.f});
  ClampHelper::ClamperRotaY(t, -30.f, 30.f);
  EXPECT_NEAR(ClampHelper::GetInspectorRotaValue(t->localEulerAngles().y), -10.f, 1e-3f);

  // x goes from -4 up to -1 and y from 9 down to 3, while z = 2 already lies within 0 to 3 and
  // must not move.
  t->SetLocalPosition({-4.f, 9.f, 2.f});
  ClampHelper::ClamperPosX(t, -1.f, 1.f);
  ClampHelper::ClamperPosY(t, 0.f, 3.f);
  ClampHelper::ClamperPosZ(t, 0.f, 3.f);
  EXPECT_EQ(t->localPosition(), Vector3(-1.f, 3.f, 2.f));
  ClampHelper::ClamperPosX(nullptr, 0.f, 1.f);  // no object: nothing to do
}

TEST(ListHelperTest, EmptyListsRaiseTheirErrors) {
  std::vector<int> empty;
  EXPECT_EQ(ErrorOf([&] { ListHelper::RandomItem(empty); }), "Cannot select a random item from an empty list");
  EXPECT_EQ(ErrorOf([&] { ListHelper::RemoveRandom(empty); }), "Cannot remove a random item from an empty list");
}

TEST(ListHelperTest, CountRandomAndRemove) {
  std::vector<std::string> words = {"a", "b", "a", "c", "a"};
  EXPECT_EQ(ListHelper::CountTimes(words, std::string("a")), 3);
  EXPECT_EQ(ListHelper::CountTimes(words, std::string("z")), 0);

  Random::InitState(7);
  std::vector<int> v = {1, 2, 3, 4};
  std::vector<int> removed;
  // Each pass must take out exactly one element, which also ends the loop. The sorted comparison
  // afterwards shows that no value was lost or returned twice.
  while (!v.empty()) {
    int before = static_cast<int>(v.size());
    removed.push_back(ListHelper::RemoveRandom(v));
    EXPECT_EQ(static_cast<int>(v.size()), before - 1);
  }
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<int>{1, 2, 3, 4}));

  std::vector<int> one = {42};
  EXPECT_EQ(ListHelper::RandomItem(one), 42);
}

TEST(ListHelperTest, ShuffleIsAUniformPermutation) {
  std::vector<int> single = {5};
  ListHelper::Shuffle(single);
  EXPECT_EQ(single, std::vector<int>{5});
  std::vector<int> none;
  ListHelper::Shuffle(none);
  EXPECT_TRUE(none.empty());

  // Every order of three elements comes up about equally often (an off-by-one in the pick
  // range would never produce some of them).
  Random::InitState(1234);
  std::map<std::vector<int>, int> seen;
  const int runs = 6000;
  for (int i = 0; i < runs; ++i) {
    std::vector<int> v = {0, 1, 2};
    ListHelper::Shuffle(v);
    ++seen[v];
  }
  // Three elements have 3! = 6 orders, so 6000 runs give about 1000 each. The standard deviation
  // is near 29, which makes the margin of 200 wide enough for a fair shuffle.
  ASSERT_EQ(seen.size(), 6u);
  for (auto& [order, n] : seen) {
    EXPECT_GT(n, runs / 6 - 200);
    EXPECT_LT(n, runs / 6 + 200);
  }
}

TEST_F(HelpersTest, DestroyHelpersRemoveSceneObjects) {
  std::vector<GameObject*> list;
  for (int i = 0; i < 4; ++i) list.push_back(GameObject::Create("item" + std::to_string(i)));
  // The handles turn empty once their object is destroyed, so they can be tested afterwards, when
  // the raw pointers may no longer be used.
  std::vector<Ref<GameObject>> handles(list.begin(), list.end());

  ListHelper::IndexDestroyAndRemove(list, 1);
  EXPECT_EQ(list.size(), 3u);
  EXPECT_TRUE(ListHelper::IndexDestroyAndRemove(list, handles[3].get()));
  EXPECT_FALSE(ListHelper::IndexDestroyAndRemove(list, handles[3].get()));  // already gone from the list
  ListHelper::IndexDestroyAndRemove(list, 9);                               // past the end: nothing changes
  // Four items lost index 1 and then item 3, which leaves items 0 and 2 for ListDestroyAndClear.
  EXPECT_EQ(list.size(), 2u);
  Engine::Tick(0.0);
  EXPECT_FALSE(handles[1]);
  EXPECT_FALSE(handles[3]);
  EXPECT_TRUE(handles[0]);

  ListHelper::ListDestroyAndClear(list);
  EXPECT_TRUE(list.empty());
  Engine::Tick(0.0);
  EXPECT_FALSE(handles[0]);
  EXPECT_FALSE(handles[2]);
}

namespace {
class Runner : public Singleton<Runner> {};
// An empty component, needed only because a coroutine is started on one.
class Host : public Component {};
}  // namespace

TEST_F(HelpersTest, SingletonKeepsTheFirstInstance) {
  auto* first = GameObject::Create("first")->AddComponent<Runner>();
  auto* secondGo = GameObject::Create("second");
  secondGo->AddComponent<Runner>();
  EXPECT_EQ(Runner::Instance.get(), first);
  Engine::Tick(0.02);
  EXPECT_TRUE(secondGo->alive());  // the later one stays in the scene
  Destroy(first->gameObject());
  Engine::Tick(0.0);
  // The second Runner is still alive here but does not move up: the instance stays null once the
  // first is destroyed.
  EXPECT_EQ(Runner::Instance.get(), nullptr);
}

TEST_F(HelpersTest, EnableFalserSwitchesAfterScaledDelay) {
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  auto* target = GameObject::Create("target");
  host->StartCoroutine(SceneObjectHelper::EnableFalser(target, false, 1.f));
  for (int i = 0; i < 45; ++i) Engine::Tick(0.02);  // 0.9 s
  EXPECT_TRUE(target->activeSelf());
  // Ten more frames bring the total to 1.1 s, past the delay of 1 s.
  for (int i = 0; i < 10; ++i) Engine::Tick(0.02);
  EXPECT_FALSE(target->activeSelf());

  // Activation, and an object destroyed while waiting.
  host->StartCoroutine(SceneObjectHelper::EnableFalser(target, true, 0.1f));
  auto* doomed = GameObject::Create("doomed");
  host->StartCoroutine(SceneObjectHelper::EnableFalser(doomed, false, 0.1f));
  Destroy(doomed);
  // These 0.2 s outlast both delays of 0.1 s, so the second coroutine resumes after its target is
  // gone and must get through that.
  for (int i = 0; i < 10; ++i) Engine::Tick(0.02);
  EXPECT_TRUE(target->activeSelf());
}
