/*
 * Starts one long upward tween per balloon, skipping empty references.
 */
#include "game/economy/maps/Hollywood.h"

#include "engine/tween/Tween.h"

void Hollywood::Execute() {
  for (auto& b : _ballons)
    if (b) engine::Tween::MoveY(b->transform(), kBalloonHeight, _ballonSlowValue);
}
