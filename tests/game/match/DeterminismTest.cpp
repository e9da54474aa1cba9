// The same level played twice in one process from the same seed and the same input gives the same
// game, bit for bit: every frame's poses of the cars and the loads, the state report, the stored
// preferences and the analytics calls.
#include <cstring>
#include <string>
#include <vector>

#include "MatchSceneFixture.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/scene/GameScene.h"

namespace {

struct Play {
  std::vector<uint32_t> poses;  // the float bits of every tracked position, frame after frame
  std::string state, prefs, calls;
  int result = 0;
};

void PushBits(std::vector<uint32_t>& out, const engine::Vector3& v) {
  for (float f : {v.x, v.y, v.z}) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    out.push_back(b);
  }
}

class Determinism : public MatchSceneFixture {
 protected:
  // Level 2 with a rhythm thumb (hold 3 s, let go 0.5 s) to the result and the panel after it.
  Play PlayLevel() {
    TearDown();
    SetUp();
    engine::PlayerPrefs::SetInt("LevelCounter", 1);
    LoadGame();
    GameManager::Instance->StartGame();
    Play p;
    std::vector<engine::GameObject*> tracked;
    for (auto* o : {Player() ? Player()->gameObject() : nullptr, AI() ? AI()->gameObject() : nullptr,
                    Match()->playerPulledRB.get(), Match()->AIPulledRB.get()})
      if (o) tracked.push_back(o);
    EXPECT_EQ(tracked.size(), 4u);
    int frame = 0;
    auto perFrame = [&] {
      TouchInput::SetPointer(frame % 210 < 180);
      ++frame;
      for (auto* o : tracked) PushBits(p.poses, o->transform()->position());
    };
    p.result = PlayUntilResult(120.f, perFrame);
    for (int i = 0; i < 240; ++i) {
      perFrame();
      Frames(1);
    }
    p.state = GameStateReport().dump();
    p.prefs = engine::PlayerPrefs::SnapshotJson();
    for (auto& c : services->services().DrainCalls()) p.calls += c.dump() + "\n";
    return p;
  }
};

}  // namespace

TEST_F(Determinism, ALevelPlayedTwiceIsTheSameBitForBit) {
  const Play a = PlayLevel();
  const Play b = PlayLevel();
  ASSERT_NE(a.result, 0) << "the level must reach a result within the time limit";
  EXPECT_EQ(a.result, b.result);
  ASSERT_EQ(a.poses.size(), b.poses.size());
  size_t firstDiff = a.poses.size();
  for (size_t i = 0; i < a.poses.size() && firstDiff == a.poses.size(); ++i)
    if (a.poses[i] != b.poses[i]) firstDiff = i;
  EXPECT_EQ(firstDiff, a.poses.size()) << "first differing pose value at frame " << firstDiff / 12;
  EXPECT_EQ(a.state, b.state);
  EXPECT_EQ(a.prefs, b.prefs);
  EXPECT_EQ(a.calls, b.calls);
}
