#pragma once
#include "engine/core/Component.h"

// Shows the coin balance ("GoldCounter") on the label of its object, following every change of
// the balance within the frame it happened, whoever wrote it.
class CoinBalanceText : public engine::Component {
 public:
  void OnEnable() override { Refresh(); }
  void LateUpdate() override { Refresh(); }
  void Refresh();

 private:
  int shown_ = -1;
  bool hasShown_ = false;
};
