/*
 * Pins the match arithmetic to worked numbers: what upgrades add, which opponent, load and visuals
 * a level gets, when a chain warns or tears, and how remote tables shape the opponent. Inputs are
 * plain numbers or star-separated text, so no scene is needed. Two parts keep state between calls,
 * which makes their order matter: the opponent draw, in the preferences, and the window timer, in
 * its own fields.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/PrefKeys.h"
#include "game/match/cars/AIDifficulty.h"
#include "game/match/cars/AIWindowTimer.h"
#include "game/match/MatchLists.h"
#include "game/match/MatchTables.h"
#include "game/match/cars/TractionStats.h"

using engine::PlayerPrefs;

namespace {
const TractionStats::Factors kStrength{5, 5, 5};
const TractionStats::Factors kChain{25, 6, 3};
const TractionStats::FixMode kNoFix{};

std::array<std::vector<int>, 5> DefaultLists() {
  std::array<std::vector<int>, 5> l;
  l[0] = MatchLists::ParseInts("13500*10000*10000*10000*10000*10000*10000*10000*10000*10000");
  for (int i = 1; i < 5; ++i) l[static_cast<size_t>(i)] = std::vector<int>(10, 10000);
  return l;
}
}  // namespace

TEST(TractionStatsTest, StrengthIncrementsOfTheDefaultFactors) {
  // A level adds its own number times its factor, and the range includes both ends: levels 1 to 3
  // give 5 * (1 + 2 + 3) = 30.
  EXPECT_EQ(TractionStats::RangeSum(1, 1, kStrength, kNoFix), 5);
  EXPECT_EQ(TractionStats::RangeSum(1, 3, kStrength, kNoFix), 30);
  EXPECT_EQ(TractionStats::RangeSum(4, 4, kStrength, kNoFix), 20);  // the next purchase adds only level 4
  EXPECT_EQ(TractionStats::RangeSum(5, 4, kStrength, kNoFix), 0);
}

TEST(TractionStatsTest, ChainIncrementAtLevelSeven) {
  // Levels 1 to 5 use the first factor (their sum is 15), 6 and 7 the second (6 + 7 = 13); level
  // 11 is on the third, 11 * 3 = 33.
  EXPECT_EQ(TractionStats::RangeSum(1, 7, kChain, kNoFix), 25 * 15 + 6 * 13);
  EXPECT_EQ(TractionStats::RangeSum(1, 7, kChain, kNoFix), 453);
  EXPECT_EQ(TractionStats::RangeSum(11, 11, kChain, kNoFix), 33);
}

TEST(TractionStatsTest, FixModeFactorAfterTwentyAndItsFloor) {
  // Frequency 2, rate 3: level 23 is three past 20, which holds one whole step of two, so 5 + 3 =
  // 8. A rate of -10 would give -5 and is raised to 1.
  TractionStats::FixMode fix{true, 2, 3};
  EXPECT_EQ(TractionStats::Factor(23, kStrength, fix), 8);
  fix.rate = -10;
  EXPECT_EQ(TractionStats::Factor(23, kStrength, fix), 1);
  fix.frequency = 0;  // no steps at all
  EXPECT_EQ(TractionStats::Factor(23, kStrength, fix), 5);
  EXPECT_EQ(TractionStats::Factor(20, kStrength, TractionStats::FixMode{true, 1, 100}), 5);
  EXPECT_EQ(TractionStats::Factor(23, kStrength, TractionStats::FixMode{false, 2, 3}), 5);
}

TEST(TractionStatsTest, BaseResistanceByDesignIndexAndAfterFifty) {
  auto lists = DefaultLists();
  // Below 50 the tens digit picks the list and the units digit the entry, so 25 reads entry 5 of
  // list 2.
  EXPECT_EQ(TractionStats::BaseResistance(0, 0, lists, false, 0, 0), 13500.f);
  for (int t : {1, 9, 10, 25, 49}) EXPECT_EQ(TractionStats::BaseResistance(t, t, lists, false, 0, 0), 10000.f) << t;
  lists[4][9] = 12000;
  // Past 50 the last entry, 12000, is the base. Steps count from the second argument: (60 - 50) /
  // 5 = 2, and 2 * 200 adds 400. A step length of 0, or the mode switched off, adds nothing.
  EXPECT_EQ(TractionStats::BaseResistance(55, 60, lists, true, 5, 200), 12400.f);
  EXPECT_EQ(TractionStats::BaseResistance(55, 60, lists, false, 5, 200), 12000.f);
  EXPECT_EQ(TractionStats::BaseResistance(55, 60, lists, true, 0, 200), 12000.f);
  lists[2].resize(3);  // a short list falls back to the default resistance
  EXPECT_EQ(TractionStats::BaseResistance(25, 25, lists, false, 0, 0), TractionStats::kDefaultBaseResistance);
}

TEST(TractionStatsTest, FactorListFallbacks) {
  auto f = TractionStats::ParseFactors("7*x", kChain);
  EXPECT_EQ(f.f0, 7);
  EXPECT_EQ(f.f1, 6);
  EXPECT_EQ(f.f2, 3);
}

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::OpenInMemory(); }
  void TearDown() override { PlayerPrefs::OpenInMemory(); }
};

TEST_F(PrefsTest, OpponentTemplateTableWithTenTemplates) {
  // Templates go by blocks of five: block 0 gives 1 and block 8 gives 9. Block 9 would give 10,
  // past the ten templates, so index 45 draws at random.
  for (int t = 0; t <= 4; ++t) EXPECT_EQ(MatchTables::AICarIndex(t, 10), 1) << t;
  for (int t = 40; t <= 44; ++t) EXPECT_EQ(MatchTables::AICarIndex(t, 10), 9) << t;
  engine::Random::InitState(7);
  int drawn = MatchTables::AICarIndex(45, 10);
  EXPECT_GE(drawn, 0);
  EXPECT_LT(drawn, 10);
  EXPECT_EQ(PrefKeys::IsAIChangable.Get(), 0);
  // A retry of the block's first level keeps the drawn opponent.
  EXPECT_EQ(MatchTables::AICarIndex(45, 10), drawn);
  for (int t = 46; t <= 49; ++t) EXPECT_EQ(MatchTables::AICarIndex(t, 10), drawn) << t;
  EXPECT_EQ(PrefKeys::IsAIChangable.Get(), 1);
  // Index 50 draws again: with a fresh draw the stored value is rewritten.
  PrefKeys::AIAfterGameEnd.Set(-1);
  // -1 is no template, so a result of 0 or more proves a new draw rather than the stored value
  // handed back.
  int next = MatchTables::AICarIndex(50, 10);
  EXPECT_EQ(PrefKeys::AIAfterGameEnd.Get(), next);
  EXPECT_GE(next, 0);
  EXPECT_EQ(PrefKeys::IsAIChangable.Get(), 0);
}

TEST(MatchTablesTest, PulledLoadIndex) {
  // 7 wraps around 5 to 2; with the last flag set the result is 7 * 5 = 35. A 0 in second place
  // must not reach the remainder, so 7 comes back as it is.
  EXPECT_EQ(MatchTables::PulledLoadIndex(7, 5, true, false), 2);
  EXPECT_EQ(MatchTables::PulledLoadIndex(7, 5, false, true), 35);
  EXPECT_EQ(MatchTables::PulledLoadIndex(7, 5, false, false), 2);
  EXPECT_EQ(MatchTables::PulledLoadIndex(7, 0, false, false), 7);
}

TEST(MatchTablesTest, ChainVisualsAndLinkSizes) {
  struct Row {
    int l, d, c;
    float h, m;
  };
  // The end size is the start size plus 2.25 per level, up to level 20: 50 + 7 * 2.25 = 65.75, and
  // level 25 gives the same 68 as level 20.
  for (const Row& r :
       {Row{0, 0, -1, 30, 30}, Row{1, 0, -1, 30, 32.25f}, Row{7, 4, -1, 50, 65.75f}, Row{11, 8, 0, 8, 32.75f},
        Row{17, 13, 6, 23, 61.25f}, Row{20, 13, 7, 23, 68}, Row{25, 13, -1, 23, 68}}) {
    auto t = MatchTables::ChainTypeFor(r.l);
    EXPECT_EQ(t.d, r.d) << r.l;
    EXPECT_EQ(t.c, r.c) << r.l;
    EXPECT_FLOAT_EQ(MatchTables::LinkStartSize(t.d), r.h) << r.l;
    EXPECT_FLOAT_EQ(MatchTables::LinkEndSize(t.d, r.l), r.m) << r.l;
  }
}

TEST(MatchTablesTest, EngineVisualsCosmeticsAndBoosts) {
  // From 2 to 6 each step brings a new visual, after that every second one does: 6 and 7 share 4,
  // 8 and 9 share 5. 25 stays at the last, 11.
  const int want[] = {-1, -1, 0, 1, 2, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11};
  for (int s = 0; s < 22; ++s) EXPECT_EQ(MatchTables::EngineVisualFor(s), want[s]) << s;
  EXPECT_EQ(MatchTables::EngineVisualFor(25), 11);
  bool past = false;
  EXPECT_EQ(MatchTables::CosmeticIndex(9, 5, &past), 4);
  EXPECT_TRUE(past);
  EXPECT_EQ(MatchTables::CosmeticIndex(-1, 5, &past), -1);
  EXPECT_EQ(MatchTables::CosmeticIndex(2, 5, &past), 2);
  EXPECT_FALSE(past);
  EXPECT_EQ(MatchTables::CosmeticIndex(0, 0), -1);
  EXPECT_EQ(MatchTables::BoostDuration(1.f), 4.f);
  EXPECT_EQ(MatchTables::BoostDuration(0.25f), 1.f);
  // 0.6 gives 0 and not 2.4, so the result is not simply the value times 4.
  EXPECT_EQ(MatchTables::BoostDuration(0.6f), 0.f);
}

TEST(MatchTablesTest, WarningHysteresis) {
  // 7501 switches the warning on and 6999 switches it off; in between, the last argument, its
  // present state, decides.
  const float r = 10000;
  EXPECT_TRUE(MatchTables::WarningShown(7501, r, false));
  EXPECT_TRUE(MatchTables::WarningShown(7200, r, true));    // between: stays on
  EXPECT_FALSE(MatchTables::WarningShown(7200, r, false));  // between: stays off
  EXPECT_FALSE(MatchTables::WarningShown(6999, r, true));
}

TEST(MatchTablesTest, ElementEventsAgainstTheResistance) {
  const float r = 10000;
  // Exactly half the resistance is not yet over it, so forceMax comes at 5001. The tint is tension
  // / resistance, held within 0 and 1.
  auto e = MatchTables::EvaluateElement(5000, r, false);
  EXPECT_FALSE(e.forceMax);
  EXPECT_TRUE(e.chestMax);
  EXPECT_FALSE(e.tear);
  EXPECT_FLOAT_EQ(e.tintT, 0.5f);
  EXPECT_TRUE(MatchTables::EvaluateElement(5001, r, false).forceMax);
  e = MatchTables::EvaluateElement(10001, r, false);
  EXPECT_TRUE(e.tear);
  EXPECT_FLOAT_EQ(e.tintT, 1.f);
  e = MatchTables::EvaluateElement(10001, r, true);  // the no-tear layer: force events only
  EXPECT_FALSE(e.tear);
  EXPECT_FALSE(e.tint);
  EXPECT_TRUE(e.forceMax);
  EXPECT_FALSE(MatchTables::EvaluateElement(1250, r, false).chestMax);
  EXPECT_FLOAT_EQ(MatchTables::EvaluateElement(-300, r, false).tintT, 0.f);  // slack chain stays white
}

TEST(AIDifficultyTest, WindowBoundsAndStretch) {
  AIDifficulty::Stats s;
  AIDifficulty::Tables t;
  t.gasMinMax = "3-1";
  t.forceMultipliers = "1";
  AIDifficulty::ApplyTables(s, t, 0);
  EXPECT_EQ(s.gasMin, 1.f);
  EXPECT_EQ(s.gasMax, 3.f);
  AIDifficulty::Stats st = s;
  st.forceMultiplier = 1.5f;
  // Difficulty 2 times force multiplier 1.5 stretches both bounds by 3: 1 to 3 becomes 3 to 9.
  // Difficulty 0 leaves the window as it is instead of shrinking it to nothing.
  AIDifficulty::ApplyDifficulty(st, 1, 2, 1.f);
  EXPECT_FLOAT_EQ(st.gasMin, 3.f);
  EXPECT_FLOAT_EQ(st.gasMax, 9.f);
  for (int d : {0, 1}) {
    AIDifficulty::Stats u = s;
    AIDifficulty::ApplyDifficulty(u, 1, d, 1.f);
    EXPECT_EQ(u.gasMin, 1.f) << d;
    EXPECT_EQ(u.gasMax, 3.f) << d;
  }
}

TEST(AIDifficultyTest, TableIndicesAndMissingEntries) {
  EXPECT_EQ(AIDifficulty::CarIndex(120), 19);
  EXPECT_EQ(AIDifficulty::WindowIndex(120), 9);
  EXPECT_EQ(AIDifficulty::CarIndex(37), 7);
  EXPECT_EQ(AIDifficulty::WindowIndex(37), 3);
  AIDifficulty::Stats s;
  s.torque = 400;
  AIDifficulty::Tables t;
  t.torque = "100*200*300";
  AIDifficulty::ApplyTables(s, t, 12);  // entry 2
  EXPECT_EQ(s.torque, 300.f);
  AIDifficulty::ApplyTables(s, t, 120);  // entry 19 is missing: keeps what it has
  EXPECT_EQ(s.torque, 300.f);
}

TEST(AIDifficultyTest, BossMultiplierOnlyOnBossNumberedLevels) {
  struct Row {
    int t;
    float mul, want;
  };
  // Indices start at 0, so 4 and 9 are levels 5 and 10, while 5 is level 6. A multiplier of 0 or
  // less is ignored; applied, it would make the torque zero or negative.
  for (const Row& r : {Row{4, 1.5f, 300}, Row{9, 2.f, 400}, Row{5, 2.f, 200}, Row{4, 0.f, 200}, Row{4, -3.f, 200}}) {
    AIDifficulty::Stats s;
    s.torque = 200;
    AIDifficulty::ApplyDifficulty(s, r.t, 1, r.mul);
    EXPECT_FLOAT_EQ(s.torque, r.want) << r.t << " " << r.mul;
  }
}

TEST(AIWindowTimerTest, AlternatesGasAndFreeWindows) {
  engine::Random::InitState(3);
  AIWindowTimer w;
  w.gasTimeMin = w.gasTimeMax = 1.f;
  w.freeTimeMin = w.freeTimeMax = 0.5f;
  // Release: one frame without gas, then the first gas window.
  EXPECT_EQ(w.Tick(0.1f, 0), 0.f);
  EXPECT_TRUE(w.AI_GasEnabled);
  float gasTime = 0, freeTime = 0;
  // Equal bounds fix the window lengths: 1 s of gas and 0.5 s free. Three seconds hold two such
  // rounds, so gas takes about two thirds of the time.
  for (int i = 0; i < 300; ++i) (w.Tick(0.01f, 0) > 0 ? gasTime : freeTime) += 0.01f;
  EXPECT_NEAR(gasTime / (gasTime + freeTime), 1.f / 1.5f, 0.03f);
}

TEST(AIWindowTimerTest, LoserMode) {
  AIWindowTimer w;
  w.isLoserMode = true;
  EXPECT_EQ(w.Tick(1.2f, 0), 1.f);
  // After the opening gas the second argument decides in these steps: 25 gives gas, 5 and 19 do
  // not, even with 10 s passed at once.
  EXPECT_EQ(w.Tick(0.1f, 5), 0.f);
  EXPECT_EQ(w.Tick(0.1f, 25), 1.f);
  EXPECT_EQ(w.Tick(10.f, 19), 0.f);
}

namespace {

// A remote list of floats with "inf", "nan" or a number beyond float range: the entry is refused with
// a data-safety warning (heard although the game switched its log off) and the template's value
// stays, so an "AI_Force_Multiplier" of inf entries cannot make a level unwinnable.
TEST(MatchListsTest, NonFiniteFloatsAreRefusedWithAWarning) {
  struct Case {
    const char* text;
    bool accepted;
    int warnings;  // ToFloat leaves malformed text to its caller, ParseFloats warns of both
  } cases[] = {{"1.5", true, 0},  {" 2e3 ", true, 0}, {"inf", false, 2},   {"-INF", false, 2},
               {"nan", false, 2}, {"1e40", false, 2}, {"-1e39", false, 2}, {"1.5x", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int warnings = 0;
    const int id = engine::Debug::AddListener(
        engine::Debug::ChannelListener([&](engine::LogLevel, engine::LogChannel ch, const std::string&) {
          warnings += ch == engine::LogChannel::DataSafety;
        }));
    float v = -7.f;
    EXPECT_EQ(MatchLists::ToFloat(c.text, v), c.accepted);
    EXPECT_EQ(MatchLists::ParseFloats(std::string("1*") + c.text + "*3").size(), c.accepted ? 3u : 2u);
    // The listener writes to this round's counter by reference, so it has to go before the round
    // ends; the EXPECT lines above do not return early and cannot skip this.
    engine::Debug::RemoveListener(id);
    EXPECT_EQ(warnings, c.warnings);
    if (!c.accepted) {
      EXPECT_EQ(v, -7.f);
    }
  }
  AIDifficulty::Stats s;
  s.forceMultiplier = 1.25f;
  AIDifficulty::Tables t;
  t.forceMultipliers = "inf*inf*inf";
  AIDifficulty::ApplyTables(s, t, 12);  // level 13
  EXPECT_EQ(s.forceMultiplier, 1.25f);
}

}  // namespace
