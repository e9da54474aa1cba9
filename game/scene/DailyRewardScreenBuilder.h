#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"

class DailyRewardManager;

// The daily gift in the game scene: the gift button with its countdown inside `dailyRewardObject`
// (top left, under the garage button), the gift-box screen over the whole canvas, and the
// DailyRewardManager that drives both. Build after the garage, whose legend cells give the prize
// pictures' counts.
class DailyRewardScreenBuilder {
 public:
  static DailyRewardManager* Build(engine::GameObject* canvas, engine::GameObject* dailyRewardObject);
  // The console's `state` "daily" field: available, counting, networkTime (pending | known |
  // failed), timerText, buttonInteractable, screenOpen, waitSeconds, lastPrize; null without one.
  static nlohmann::json StateReport();
};
