/*
 * Each frame turns the loads' z into fractions of the way between the two finish lines, which set
 * the fill and the markers' x.
 */
#include "game/scene/RacingBarProgress.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "game/match/TractionFightManager.h"

using namespace engine;

float RacingBarProgress::Fraction(float aiFinishZ, float playerFinishZ, float z) {
  const float span = playerFinishZ - aiFinishZ;
  if (std::fabs(span) < 1e-4f) return 0.5f;
  // The span keeps its sign, so either line may have the larger z. With finishes at -10 and 30, z
  // = 20 gives 0.75.
  return std::clamp((z - aiFinishZ) / span, 0.f, 1.f);
}

void RacingBarProgress::LateUpdate() {
  const TractionFightManager* m = TractionFightManager::Instance.get();
  if (!m || !m->finishObj || !m->AIFinishObj || !m->playerPulledRB) return;
  const float aiZ = m->AIFinishObj->transform()->position().z, pZ = m->finishObj->transform()->position().z;
  const float playerLoad = m->playerPulledRB->transform()->position().z;
  const float aiLoad = m->AIPulledRB ? m->AIPulledRB->transform()->position().z : playerLoad;
  if (fill) fill->fillAmount = Fraction(aiZ, pZ, 0.5f * (playerLoad + aiLoad));
  auto* bar = gameObject()->GetComponent<RectTransform>();
  const float w = bar ? bar->size().x : 0.f;
  auto place = [&](RectTransform* mark, float z) {
    if (!mark) return;
    Vector2 p = mark->anchoredPosition();
    // Measured from the bar's centre: 0.75 on a bar 820 wide gives x = 205.
    p.x = (Fraction(aiZ, pZ, z) - 0.5f) * w;
    mark->SetAnchoredPosition(p);
  };
  place(playerMark.get(), playerLoad);
  place(aiMark.get(), aiLoad);
}
