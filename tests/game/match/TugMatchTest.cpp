/*
 * Plays whole tug matches at a fixed 60 frames a second and checks how they end. Level builds
 * settings from two torques, a TugMatch is made from them and released, and Play then feeds it a
 * bot's hold or let-go frame by frame until a result appears. The random generator is seeded
 * before the match is built, so a played match repeats exactly.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/match/TugMatch.h"

namespace {
TugMatch::Settings Level(float aiTorque, float playerTorque) {
  TugMatch::Settings s;
  s.player.torque = playerTorque;
  s.ai.torque = aiTorque;
  s.finishZ = 14.f;
  s.tyreDamping = 2500.f;
  s.loadRolling = 0.06f;
  s.windows.gasTimeMin = 1.5f;
  s.windows.gasTimeMax = 2.5f;
  s.windows.freeTimeMin = 2.5f;
  s.windows.freeTimeMax = 3.5f;
  return s;
}
enum class Bot { Careful, Greedy, Idle };
// Gives up after 9000 frames, which is 150 seconds of match time. A match still undecided then
// returns Playing, so a test that expects a winner fails instead of hanging.
TugMatch::Result Play(TugMatch& m, Bot bot) {
  bool hold = bot != Bot::Idle;
  for (int i = 0; i < 60 * 150 && m.result() == TugMatch::Result::Playing; ++i) {
    if (bot == Bot::Careful) {
      // Two thresholds: the warning ends the pull, and pulling resumes only below half the
      // resistance. In between, hold keeps its last value.
      if (m.warningShown()) hold = false;
      else if (m.tension() < 0.5f * m.resistance()) hold = true;
    }
    m.Frame(1.f / 60.f, hold);
  }
  return m.result();
}
}  // namespace

TEST(TugMatchTest, TouchBeforeTheReleaseGivesNoGas) {
  TugMatch m(Level(300, 300));
  // Two seconds of holding before Release; the load must still be at its starting 2.
  for (int i = 0; i < 120; ++i) m.Frame(1.f / 60.f, true);
  EXPECT_EQ(m.playerGas(), 0.f);
  EXPECT_EQ(m.aiGas(), 0.f);
  EXPECT_FLOAT_EQ(m.playerLoadZ(), 2.f);
  m.Release();
  m.Frame(1.f / 60.f, true);
  EXPECT_EQ(m.playerGas(), 1.f);
}

TEST(TugMatchTest, CarefulPullingBeatsAnEvenOpponent) {
  engine::Random::InitState(11);
  TugMatch m(Level(300, 320));
  m.Release();
  EXPECT_EQ(Play(m, Bot::Careful), TugMatch::Result::PlayerWon);
  EXPECT_GT(m.time(), 10.f);
}

TEST(TugMatchTest, OverPullingAStrongOpponentTearsTheChain) {
  engine::Random::InitState(11);
  TugMatch m(Level(560, 560));
  m.Release();
  EXPECT_EQ(Play(m, Bot::Greedy), TugMatch::Result::Torn);
}

TEST(TugMatchTest, AnIdlePlayerIsDraggedToTheOpponentsFinish) {
  engine::Random::InitState(11);
  TugMatch m(Level(300, 300));
  m.Release();
  EXPECT_EQ(Play(m, Bot::Idle), TugMatch::Result::OpponentWon);
  EXPECT_LE(m.aiLoadZ(), -14.f);
}

TEST(TugMatchTest, TearingOffNeverTears) {
  engine::Random::InitState(11);
  auto s = Level(560, 560);
  s.tearingEnabled = false;
  TugMatch m(s);
  m.Release();
  EXPECT_NE(Play(m, Bot::Greedy), TugMatch::Result::Torn);
}
