#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One chest of the chest room (on its button): the closed chest and the two prize faces.
class ChestButtonHandler : public engine::Component {
 public:
  engine::Ref<engine::GameObject> chestIcon;      // the closed chest
  engine::Ref<engine::GameObject> goldRewardObj;  // coin prize face
  engine::Ref<engine::Text> goldRewardAmountText;
  engine::Ref<engine::GameObject> carRewardObj;  // item prize face
  engine::Ref<engine::Image> carRewardIconImage;
  engine::Ref<engine::Text> carRewardLabel;  // what the item is
  bool isOpened = false;
  int paidCoins = 0;  // what this chest paid (0 for an item)
};
