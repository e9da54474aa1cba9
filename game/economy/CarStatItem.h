#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/CustomCarStats.h"

// A car's statistics card: three bars with their values (maximum speed, acceleration, weight),
// the acceleration the strength upgrades add, and "???/???" while the car is locked.
class CarStatItem : public engine::Component {
 public:
  std::shared_ptr<CustomCarStats> _carGarageStat;
  std::vector<engine::Ref<engine::Image>> _statBars;            // 3
  std::vector<engine::Ref<engine::Image>> _additionalStatBars;  // [1]: the upgraded acceleration
  std::vector<engine::Ref<engine::Text>> _statText, _statNames;
  std::vector<engine::Ref<engine::GameObject>> _selectedBarImage;

  void Start() override { CheckSelected(); }

  void SetData(std::shared_ptr<CustomCarStats> stats);
  void GetStatsData();
  void SetAdditionalStat();
  void CheckSelected();
  void SetVisibleSelectedBars(bool on);

  int Status() const;
};
