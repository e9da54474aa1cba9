#pragma once

// The shared play-clock asset of the level flow.
class GameStatus {
 public:
  float gameTimer = 0.f;  // seconds
};
