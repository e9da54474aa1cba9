#pragma once
#include <functional>
#include <string>
#include <vector>

// The rules of the chest room, free of scene objects: the prize order's entry coding, the choice
// of a visit's best prize, which chest holds it and the coins of the other chests.
class ChestRoomRules {
 public:
  enum class PrizeKind { None, RareCar, LegendCar, Spoiler, LegendSpoiler, Wheel, LegendWheel, Coins };
  struct Prize {
    PrizeKind kind = PrizeKind::None;
    int index = 0;  // item index within its family
    int coins = 0;  // with Coins
  };
  static constexpr int kUnlimitedCoins = 10000;  // a coin prize that stays the best prize of every visit

  // One entry of "Chest_Room_Reward_Sort": 0-7 rare car, 8-19 legend car, 30-37 spoiler, 40-47
  // legend spoiler, 50-57 wheel set, 60-67 legend wheel set, 68 and above coins; anything else
  // (20-29, 38-39, 48-49, 58-59, negative) names no prize.
  static Prize Decode(int entry);
  // The preference family of a prize kind ("Rare", "Legend", "Spoiler", ...), empty for coins.
  static const char* Family(PrizeKind kind);

  // What the best-prize walk needs to know of the garage.
  struct Garage {
    std::function<int(PrizeKind, int)> status;  // lock status of an item (0 locked)
    std::function<int(PrizeKind)> count;        // items of a family (an index past it is no prize)
    int currentProgressionCar = 0;              // "CurrentProgressionCar": never offered as a legend car
  };
  // Walks the order from position `start` ("RewardSort"): the first locked item or any coin
  // entry. Returns its position (-1 when the list ends without one) and fills `out`.
  static int ChooseBest(const std::vector<int>& order, int start, const Garage& garage, Prize& out);
  // "RewardSort" once the best prize at `position` was handed out (an unlimited coin prize stays).
  static int NextRewardSort(int position, const Prize& p, int current);

  // The chest (counting every chest opened in the visit, from 1) of zero-based visit v that holds
  // the best prize: item v of "Chest_SpecialReward_Count", its last item past the end; 3 (the
  // last key of the first batch) when the list is empty.
  static int TargetChest(const std::vector<int>& counts, int visit);
  // Which coin list (10, 20, 30, 40, 50) serves visit v.
  static int MoneyListFor(int visit);
  // The range of visit v within its list: item v mod 10 (the last item of a shorter list).
  static std::string RangeFor(const std::vector<std::string>& list, int visit);
  // A range "m-M": the lowest amount and the number of 5-coin steps above it. False when the text
  // is no range.
  static bool ParseRange(const std::string& range, int& minimum, int& steps);
  // The coins for step r of a range: m + 5r.
  static int Amount(int minimum, int step) { return minimum + 5 * step; }
};
