/*
 * Sorts the custom items into two tabs by what LoadData returns, giving each cell its tab's
 * background and parent. LoadItems counts the items as it places them, then has LoadDummyItems
 * fill up each tab with the number of spare cells GarageRules asks for.
 */
#include "game/economy/ItemPool.h"

#include "engine/ui/Image.h"
#include "game/economy/CustomItem.h"
#include "game/economy/GarageRules.h"

using namespace engine;

void ItemPool::Dress(GameObject* cell, int tab) {
  Image* bg = nullptr;
  if (auto* item = cell->GetComponent<CustomItem>()) bg = item->_background.get();
  // A cell without a CustomItem background, such as a plain spare, falls back to its own Image.
  if (!bg) bg = cell->GetComponent<Image>();
  if (!bg) return;
  if (static_cast<size_t>(tab) < _tabSprites.size()) bg->sprite = _tabSprites[static_cast<size_t>(tab)];
  if (static_cast<size_t>(tab) < _tabColors.size()) bg->color = _tabColors[static_cast<size_t>(tab)];
}

void ItemPool::LoadItems() {
  counts_[0] = counts_[1] = 0;
  spares_[0] = spares_[1] = 0;
  for (auto& ref : _customItems) {
    CustomItem* item = ref.get();
    if (!item) continue;
    const int tab = item->LoadData() ? 1 : 0;
    Dress(item->gameObject(), tab);
    if (static_cast<size_t>(tab) < _itemTabs.size() && _itemTabs[static_cast<size_t>(tab)])
      item->transform()->SetParent(_itemTabs[static_cast<size_t>(tab)]->transform(), false);
    ++counts_[tab];
  }
  for (int tab = 0; tab < 2; ++tab) LoadDummyItems(GarageRules::SpareCells(counts_[tab]), tab);
}

void ItemPool::LoadDummyItems(int count, int tab) {
  // Both tabs draw from the same run of spares, so padding stops early when they are used up.
  for (int k = 0; k < count && nextDummy_ < _dummyItems.size(); ++k) {
    GameObject* cell = _dummyItems[nextDummy_++].get();
    if (!cell) continue;
    Dress(cell, tab);
    if (static_cast<size_t>(tab) < _itemTabs.size() && _itemTabs[static_cast<size_t>(tab)])
      cell->transform()->SetParent(_itemTabs[static_cast<size_t>(tab)]->transform(), false);
    cell->SetActive(true);
    if (tab >= 0 && tab < 2) ++spares_[tab];
  }
}
