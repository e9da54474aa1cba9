/*
 * Holds shared tag strings as inline static members, so every source file including the header
 * uses the same string objects without a separate definition.
 */
#pragma once
#include <string>

// Tag names of the game's scene objects.
struct TAGS {
  static inline const std::string Player = "Player";
  static inline const std::string SnowBullet = "SnowBullet";
  static inline const std::string SnowMan = "SnowMan";
  static inline const std::string SkiMan = "SkiMan";
  static inline const std::string EnemyCarAi = "EnemyCarAi";
  static inline const std::string FinishLine = "FinishLine";
  static inline const std::string PlayerPulled = "PlayerPulled";
};
