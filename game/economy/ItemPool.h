#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class CustomItem;

// A two-tab list of custom items: tab 0 holds the items bought with coins, tab 1 those unlocked
// by rewarded ads. Each tab is padded with spare empty cells so it shows at least seven.
class ItemPool : public engine::Component {
 public:
  std::vector<engine::Ref<CustomItem>> _customItems;
  std::vector<engine::Ref<engine::GameObject>> _dummyItems;
  std::vector<engine::Ref<engine::GameObject>> _itemTabs;  // 0 coins, 1 rewarded
  std::vector<std::string> _tabSprites;                    // one cell background per tab
  std::vector<engine::Color> _tabColors;                   // how each background is drawn

  void LoadItems();
  // Moves `count` spare cells from the front of the unused ones under tab `tab`.
  void LoadDummyItems(int count, int tab);
  // Items under each tab after the last LoadItems.
  int countInTab(int tab) const { return tab >= 0 && tab < 2 ? counts_[tab] : 0; }
  int sparesInTab(int tab) const { return tab >= 0 && tab < 2 ? spares_[tab] : 0; }

 private:
  void Dress(engine::GameObject* cell, int tab);
  size_t nextDummy_ = 0;
  int counts_[2] = {0, 0};
  int spares_[2] = {0, 0};
};
