/*
 * Tests the boss fight's rules as plain functions, without loading a scene: which opponent and
 * player template to use, what a tap is worth, how the gauge is divided, and the engine visual and
 * constraint bit helpers. Only the choice of opponent touches stored preferences, so an in-memory
 * store is opened around each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/PrefKeys.h"
#include "game/levels/BossRules.h"

using engine::PlayerPrefs;

namespace {
class BossRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::OpenInMemory(); }
  void TearDown() override { PlayerPrefs::OpenInMemory(); }
};
}  // namespace

// The index is (design index + 1) / 5, so 4 gives 1 and 94 gives 19, the last of 20. 99 would give
// 20, past the list, and with nothing stored the answer is 5.
TEST_F(BossRulesTest, OpponentIndexByDesignIndex) {
  struct Case {
    int l, n, expected;
  };
  const Case cases[] = {{4, 20, 1}, {9, 20, 2}, {94, 20, 19}, {99, 20, 5}, {104, 20, 5}};
  for (const Case& c : cases) EXPECT_EQ(BossRules::OpponentIndex(c.l, c.n), c.expected) << "design index " << c.l;
}

TEST_F(BossRulesTest, PastTheListTheStoredOpponentIsTakenAndClamped) {
  PrefKeys::AIAfterGameEnd.Set(7);
  EXPECT_EQ(BossRules::OpponentIndex(99, 20), 7);
  EXPECT_EQ(PrefKeys::IsAIChangable.Get(), 1);  // a boss level marks the next block's opponent as changeable
  // The stored index is held within the current list, so 35 becomes 19 and -3 becomes 0. An empty
  // list has no valid entry and gives -1.
  PrefKeys::AIAfterGameEnd.Set(35);             // stored by a longer list, or corrupt
  EXPECT_EQ(BossRules::OpponentIndex(99, 20), 19);
  PrefKeys::AIAfterGameEnd.Set(-3);
  EXPECT_EQ(BossRules::OpponentIndex(99, 20), 0);
  EXPECT_EQ(BossRules::OpponentIndex(4, 0), -1);
}

// The order maps the car index first and the result is limited afterwards, which is why an entry
// of 50 still ends at 19.
TEST_F(BossRulesTest, PlayerTemplateThroughTheGarageOrderStaysInTheList) {
  const std::vector<int> sort{0, 3, 1, 2};
  EXPECT_EQ(BossRules::PlayerTemplateIndex(1, sort, 20), 3);
  EXPECT_EQ(BossRules::PlayerTemplateIndex(6, sort, 20), 6);  // no entry: its own index
  EXPECT_EQ(BossRules::PlayerTemplateIndex(30, {}, 20), 19);  // past the templates
  EXPECT_EQ(BossRules::PlayerTemplateIndex(-2, {}, 20), 0);
  EXPECT_EQ(BossRules::PlayerTemplateIndex(0, {50}, 20), 19);  // a remote order past the templates
}

// A full tap adds the torque to the player, a half tap adds none, and a miss takes it from the
// player and gives it to the opponent. An amount between the steps, such as 0.7, opens no window.
TEST_F(BossRulesTest, TapResults) {
  const auto perfect = BossRules::BoostFor(1.f, true, 150.f);
  EXPECT_EQ(perfect.golds, 25);
  EXPECT_FLOAT_EQ(perfect.playerTorque, 150.f);
  EXPECT_FLOAT_EQ(perfect.opponentTorque, 0.f);
  EXPECT_FLOAT_EQ(perfect.window, 2.5f);
  const auto middle = BossRules::BoostFor(0.5f, true, 150.f);
  EXPECT_FLOAT_EQ(middle.playerTorque, 0.f);
  EXPECT_FLOAT_EQ(middle.window, 2.5f);
  const auto missed = BossRules::BoostFor(0.f, true, 150.f);
  EXPECT_FLOAT_EQ(missed.playerTorque, -150.f);
  EXPECT_FLOAT_EQ(missed.opponentTorque, 150.f);
  EXPECT_FLOAT_EQ(missed.opponentBoost, 1.f);
  EXPECT_FLOAT_EQ(BossRules::BoostFor(0.7f, true, 150.f).window, 0.f);
  EXPECT_FLOAT_EQ(BossRules::BoostFor(1.f, false, 150.f).playerTorque, 0.f);
}

// Quarter steps last four seconds times the amount, so 0.75 gives 3. Other amounts are not scaled:
// 0.3 gives 0, not 1.2.
TEST_F(BossRulesTest, BonusBoostLengths) {
  const float amounts[] = {1.f, 0.75f, 0.5f, 0.25f, 0.3f};
  const float seconds[] = {4.f, 3.f, 2.f, 1.f, 0.f};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(BossRules::BonusBoostSeconds(amounts[i]), seconds[i]);
}

TEST_F(BossRulesTest, GaugeZones) {
  const BossRules::GaugeAngles a;  // 0, -30, -62, -98, -130, -160
  using Z = BossRules::Zone;
  struct Case {
    float r;
    Z zone;
  };
  // A boundary angle belongs to the zone nearer zero: -30 is still red and -30.1 is yellow. Angles
  // outside 0 to -160 give None.
  const Case cases[] = {{0.f, Z::Red},       {-29.9f, Z::Red},   {-30.f, Z::Red},   {-30.1f, Z::Yellow},
                        {-62.f, Z::Yellow},  {-62.1f, Z::Green}, {-98.f, Z::Green}, {-98.1f, Z::Yellow},
                        {-130.f, Z::Yellow}, {-130.1f, Z::Red},  {-160.f, Z::Red},  {-161.f, Z::None},
                        {5.f, Z::None}};
  for (const Case& c : cases) EXPECT_EQ(BossRules::ZoneAt(c.r, a), c.zone) << c.r;
  EXPECT_STREQ(BossRules::ZoneText(Z::Green), "HIGH");
  EXPECT_EQ(BossRules::ChineseLabel("LOW"), "低的");
  EXPECT_EQ(BossRules::ChineseLabel("MIDDLE"), "中间");
  EXPECT_EQ(BossRules::ChineseLabel("HIGH"), "高的");
  // A label without a translation is returned unchanged.
  EXPECT_EQ(BossRules::ChineseLabel("FAST"), "FAST");
}

TEST_F(BossRulesTest, EngineVisualsAndConstraintBits) {
  // Neighbouring inputs can share a visual, as 6 and 7 both give 4. Inputs 0 and 1 have none, and
  // from 20 to 40 the result stays at 11.
  const int s[] = {0, 1, 2, 5, 6, 7, 8, 11, 18, 19, 20, 40};
  const int e[] = {-1, -1, 0, 3, 4, 4, 5, 6, 10, 10, 11, 11};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(BossRules::EngineVisualFor(s[i]), e[i]) << s[i];
  // 114 is 64 + 32 + 16 + 2, so clearing 16 leaves 98. Plain subtraction would turn the 2 below
  // into -14, so the bit has to be masked out.
  EXPECT_EQ(BossRules::Without(114, 16), 98);
  EXPECT_EQ(BossRules::Without(2, 16), 2);  // no negative bit set when the pitch was already free
  EXPECT_EQ(BossRules::With(2, 16), 18);
}
