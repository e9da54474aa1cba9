/*
 * Two print-only runs of the loaded match: one holds the pointer down and logs forces, gas and
 * positions once a second, the other dumps the attachments and end points of both main ropes.
 * Apart from the null checks in the first, they assert nothing, so their result is the printed
 * output.
 */
#include <cstdio>

#include "MatchSceneFixture.h"

TEST_F(MatchSceneFixture, Explore) {
  LoadGame();
  ASSERT_NE(Match(), nullptr);
  ASSERT_NE(Player(), nullptr);
  GameManager::Instance->StartGame();
  TouchInput::SetPointer(true);
  // Each pass ticks 60 frames, so the cap is 40 passes or 2400 frames. A win or a loss both make
  // isPlayerWon non-zero and end the loop early.
  for (int s = 0; s < 40 && GameManager::isPlayerWon == 0; ++s) {
    Seconds(1.f);
    std::printf("t=%d load=%.2f car=%.2f ai=%.2f F=%.0f R=%.0f gas=%.0f aigas=%.1f won=%d finish=%.1f\n", s, LoadZ(),
                Player()->transform()->position().z, AI() ? AI()->transform()->position().z : 0.f,
                Match()->mainChain()->currentForceOnChain(), Match()->mainChain()->tearResistance(),
                Player()->thisInputManager->verticalSpeed, AI() ? AI()->gas() : -1.f, GameManager::isPlayerWon,
                Match()->finishObj->transform()->position().z);
  }
}

TEST_F(MatchSceneFixture, ExploreRopes) {
  LoadGame();
  ChainRope* ai = Match()->AIChain.get();
  ChainRope* pl = Match()->mainChain();
  for (ChainRope* r : {pl, ai}) {
    std::printf("rope %s laid=%d particles=%d attachments=%d active=%d\n", r->gameObject()->name().c_str(), r->isLaidOut(),
                r->rope().particleCount(), r->rope().attachmentCount(), r->rope().active);
    for (int i = 0; i < r->rope().attachmentCount(); ++i)
      std::printf("  att %d particle %d target %p\n", i, r->rope().attachment(i).particle, (void*)r->rope().attachment(i).target);
    // Particles are indexed from 0, so the far end of the rope is particleCount() - 1.
    auto p0 = r->rope().position(0), p1 = r->rope().position(r->rope().particleCount() - 1);
    std::printf("  p0 %.2f %.2f %.2f  pn %.2f %.2f %.2f\n", p0.x, p0.y, p0.z, p1.x, p1.y, p1.z);
  }
}
