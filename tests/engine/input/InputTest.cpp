/*
 * Feeds pointer and key events and checks the state that game code reads from them. Events wait in
 * a queue until Input::ApplyQueued turns them into held state and one-frame edges, and
 * Input::ClearEdges drops the edges again. Engine::Tick does both around a frame's updates, while
 * some tests call the two directly to look at the state in between. The last test records the
 * reported pointer changes and replays them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

using namespace engine;

namespace {
// What one frame's Update could read from the pointer.
struct Seen {
  bool down, held, up;
  int touches;
};
class Probe : public Component {
 public:
  // Points at the test's own vector and has no default, so it must be set before the first Tick.
  std::vector<Seen>* log;
  void Update() override {
    // Sampled during Update because the edges are gone again once Tick returns.
    log->push_back(
        {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0), Input::touchCount()});
  }
};
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
};
}  // namespace

TEST_F(InputTest, EdgesLastExactlyOneFrameAndHoldSpansTheFramesBetween) {
  std::vector<Seen> log;
  GameObject::Create("p")->AddComponent<Probe>()->log = &log;
  Input::SimulatePress(100, 200);
  EXPECT_FALSE(Input::GetMouseButton(0)) << "queued events wait for the next frame";
  Engine::Tick(0.016);
  Engine::Tick(0.016);
  // Queued after two frames, so the third is the first to see the release: down and held, held,
  // up, then nothing.
  Input::SimulateRelease();
  Engine::Tick(0.016);
  Engine::Tick(0.016);
  ASSERT_EQ(log.size(), 4u);
  EXPECT_TRUE(log[0].down && log[0].held && !log[0].up);
  EXPECT_TRUE(!log[1].down && log[1].held && !log[1].up);
  EXPECT_TRUE(!log[2].down && !log[2].held && log[2].up);
  // The touch still counts in the frame that reports its end, and drops out in the next.
  EXPECT_EQ(log[2].touches, 1);
  EXPECT_TRUE(!log[3].down && !log[3].held && !log[3].up);
  EXPECT_EQ(log[3].touches, 0);
  EXPECT_EQ(Input::mousePosition(), (Vector2{100, 200}));
  // Between frames the edge flags are already cleared.
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, PressAndReleaseInOneFrameShowBothEdges) {
  Input::SimulatePress(5, 5);
  Input::SimulateRelease();
  // Both events fall into one batch: each leaves its edge, while the held state shows only the
  // outcome, released.
  Input::ApplyQueued();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, PointerStaysHeldUntilEverySourceLetsGo) {
  Input::FeedPointerDown(Input::Mouse, 10, 10);
  Input::FeedPointerDown(Input::Keyboard, 10, 10);  // space bar
  // Lets go without giving a position. The keyboard still holds the pointer, so no up edge may
  // appear yet.
  Input::FeedPointerUpHere(Input::Mouse);
  Input::ApplyQueued();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  // Drops the down edge of the first batch, so the next checks see only what the last release
  // causes.
  Input::ClearEdges();
  Input::FeedPointerUpHere(Input::Keyboard);
  Input::ApplyQueued();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // A release from a source that never pressed changes nothing.
  Input::ClearEdges();
  Input::FeedPointerUpHere(Input::Touch);
  Input::ApplyQueued();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, EscapeKeyAndResetClearEverything) {
  Input::SimulateKeyDown(KeyCode::Escape);
  Engine::Tick(0.016);
  // EndOfFrame cleared the edge but the key is still down.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  // Up and down in one batch: the key ends held as before, yet the new press must show as a fresh
  // down edge.
  Input::SimulateKeyUp(KeyCode::Escape);
  Input::SimulateKeyDown(KeyCode::Escape);
  Input::ApplyQueued();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  // Still queued when the reset comes, so the checks cover waiting events as well as the key
  // already held.
  Input::SimulatePress(1, 1);
  Engine::Reset();
  Engine::Tick(0.016);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST(ScreenTest, SizeIsClampedAndResets) {
  Screen::SetSize(0, -5);
  EXPECT_EQ(Screen::width(), 1);
  EXPECT_EQ(Screen::height(), 1);
  // Brings back the default size, which also keeps the 1 by 1 screen from reaching later tests.
  Screen::Reset();
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(Screen::height(), 960);
}

// The pointer changes are what a recorder writes: fed back in order through the script alone, they
// give every frame the same edges, hold and position as the devices did, however many sources held.
TEST_F(InputTest, PointerChangesReplayedThroughOneSourceGiveTheSamePointer) {
  // Everything a frame shows of the pointer; the defaulted comparison is exact, floats included.
  struct FrameSeen {
    bool down, held, up;
    Vector2 pos;
    bool operator==(const FrameSeen&) const = default;
  };
  using Feed = std::function<void()>;
  // Each inner list is one frame's events, fed in order before the queue is applied. The empty
  // last frame checks that no edge is left over.
  const std::vector<std::vector<Feed>> frames = {
      {[] { Input::FeedPointerMove(5, 5); }},
      {[] { Input::FeedPointerDown(Input::Mouse, 10, 20); }},
      {[] { Input::FeedPointerDown(Input::Keyboard, 10, 20); }, [] { Input::FeedPointerMove(11, 22); }},
      {[] { Input::FeedPointerUp(Input::Mouse, 12, 23); }},  // the space bar still holds
      {[] { Input::FeedPointerUpHere(Input::Keyboard); }},
      {[] { Input::FeedPointerDown(Input::Touch, 30.5f, 40.25f); }, [] { Input::FeedPointerUp(Input::Touch, 31, 41); }},
      {[] { Input::SimulatePress(); }},
      {[] { Input::FeedPointerMove(31, 41); }, [] { Input::SimulateRelease(); }},
      {},
  };
  auto sample = [] {
    return FrameSeen{Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                     Input::mousePosition()};
  };

  // Sized up front, one list per frame, because the listener writes by index.
  std::vector<std::vector<std::pair<Input::PointerChange, Vector2>>> changes(frames.size());
  // The listener captures this variable, and the loop below must advance this same one; a separate
  // loop counter would file every change under frame 0.
  size_t frame = 0;
  uint64_t sub = Input::onPointerChange.Add([&](Input::PointerChange c, Vector2 p) {
    changes[frame].push_back({c, p});
  });
  std::vector<FrameSeen> live;
  for (frame = 0; frame < frames.size(); ++frame) {
    for (auto& f : frames[frame]) f();
    Input::ApplyQueued();
    live.push_back(sample());
    Input::ClearEdges();
  }
  // Must come before the replay: frame now equals frames.size(), so a listener still attached
  // would write past the end of changes while the replay loop walks it.
  Input::onPointerChange.Remove(sub);
  EXPECT_EQ(changes[2].size(), 1u) << "a second holder adds no press, only its move";
  EXPECT_EQ(changes[3].size(), 1u) << "the mouse letting go while the space bar holds is a move, no release";

  // The replay has to start from the same untouched state as the live run.
  Input::ResetAll();
  std::vector<FrameSeen> replayed;
  for (auto& list : changes) {
    for (auto& [c, p] : list) {
      if (c == Input::PointerChange::Press) Input::SimulatePress(p.x, p.y);
      if (c == Input::PointerChange::Move) Input::SimulateMove(p.x, p.y);
      // Carries no position. The touch that lands at (30.5, 40.25) and lifts at (31, 41) therefore
      // matches only because a move is reported ahead of its release.
      if (c == Input::PointerChange::Release) Input::SimulateRelease();
    }
    Input::ApplyQueued();
    replayed.push_back(sample());
    Input::ClearEdges();
  }
  ASSERT_EQ(replayed.size(), live.size());
  for (size_t i = 0; i < live.size(); ++i) EXPECT_TRUE(replayed[i] == live[i]) << "frame " << i;
}
