#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

enum class ProgressionBoxType { LevelNotCompleted = 0, LevelCompleted = 1, BossLevel = 2, ChestLevel = 3 };

// The row of level boxes for the current block of levels, ending in the boss level with the car
// that can be won there. Each box has five children: 0 the level number, 1 the prize picture, 2 a
// further decoration, 3 and 4 boss decorations (4 the prize's fill image).
class UIMapProgression : public engine::Component {
 public:
  int bossLevelStep = 5;
  std::vector<ProgressionBoxType> progressionBoxList;
  std::vector<engine::Ref<engine::GameObject>> boxList;
  engine::Color levelCompletedSprite{0.35f, 0.8f, 0.35f, 1.f}, levelNotCompletedSprite{1.f, 1.f, 1.f, 1.f};
  engine::Color bossLevelCarImage{0.9f, 0.3f, 0.3f, 1.f}, bossLevelCarFillImage{1.f, 0.85f, 0.2f, 1.f},
      moneyImage{1.f, 0.8f, 0.1f, 1.f};

  // What a row shows for a zero-based level L with `boxes` boxes.
  struct Row {
    std::vector<ProgressionBoxType> types;
    std::vector<int> levels;  // the one-based level each box shows
    int current = 0;          // the box of the current level
    float fill = 0.f;         // how far the boss prize has filled
    int prizeCar = -1;        // the legend car of the boss box, -1: the coin prize
  };
  // `specialOfferCars` is "SpecialOfferCars"; `locked(i)` tells whether legend car i is still to win.
  static Row RowFor(int L, int boxes, int bossStep, const std::vector<int>& specialOfferCars, bool (*locked)(int));

  void OnEnable() override;
  void OnDisable() override;
  void UiBoxSet(int level);
  void UiBoxDefaultSet();

 private:
  uint64_t subscription_ = 0;
};
