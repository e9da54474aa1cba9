#pragma once
#include <string>

#include "engine/core/Component.h"

// A cover over a garage item that one rewarded ad removes for good; its preference key is set in
// the scene.
class NewGarageUnlockButton : public engine::Component {
 public:
  std::string _itemKey;
  void Awake() override { CheckItemLabel(); }
  void UnlockItemButtonFunction();
  void UnlockItemCallback(int result);
  // Hides the cover once its key holds 1.
  void CheckItemLabel();
};
