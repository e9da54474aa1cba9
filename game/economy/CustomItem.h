#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/GarageMenuItem.h"

// A cell of the front-bumper, horn and roof-light lists, and the buying part of a door-sticker
// cell. Its value is a number of rewarded ads (below 100) or a price in coins (100 and more).
class CustomItem : public engine::Component {
 public:
  bool canBuyWithRewarded = false;
  GarageMenuItem::ItemType _itemType = GarageMenuItem::ItemType::F_Bumper;
  int _itemID = 0;
  engine::Ref<engine::GameObject> _buyButton, _videoIcon, _edgeObject;
  engine::Ref<engine::Text> _itemPriceText, _videoCounterText;
  engine::Ref<engine::Image> _myItemImage, _background;
  int _myValue = 0;

  // A tap on the cell: the garage's select operation of its kind.
  void SelectItem();
  // The selection frame.
  void SelectItem(bool selected);
  // Reads the value from the kind's remote list and shows the status; returns whether it is
  // unlocked by ads.
  bool LoadData();
  void SetStatus(const std::string& prefix);
  void SetPrice(int price);
  void SetVideoText(int watched);
  // After the last paid ad: the video icon and the counter go.
  void RewardedUnlock();
  void HideBuyButton();
  // The buy button: the same as a tap (the garage opens the buy popup for a locked coin item).
  void BuyItem() { SelectItem(); }
  int GetValue() const { return _myValue; }

  // The lock prefix and the remote list of this item's kind.
  const char* Prefix() const;
  std::string RemoteList() const;

 private:
  static void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (g) g->SetActive(on);
  }
};
