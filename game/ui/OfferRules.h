#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The rules of the car offers and of the start screen's small displays, free of scene objects:
// the progression toward the next car, the new-car badge, the statistics bars of the offer, the
// level strip and the administrator's level field. The components gather the inputs and show the
// result.
class OfferRules {
 public:
  static constexpr int kLevelsPerCar = 5;
  static constexpr float kOfferFill = 0.9f;  // the offer opens once the fill reaches this

  // One level's step toward the next progression car.
  struct Progression {
    bool hasCar = false;  // false: no locked car is left in the list from this group on
    int car = -1;         // the legend index being earned ("CurrentProgressionCar")
    float fill = 0.f;     // where the bar starts: (design level mod 5) fifths
    float target = 0.f;   // where it grows to: fill + one fifth
    bool won = false;     // the fifth level of a group: the car is won and offered
  };
  // `order` is "SpecialOfferCars"; `legendLock(k)` reads "Legend_LockStatus" + k.
  static Progression ProgressionFor(int tmpActiveLevel, const std::vector<int>& order,
                                    const std::function<int(int)>& legendLock);
  // The percent label: "%" and the truncated percentage.
  static std::string PercentLabel(float fill);

  // The new-car badge: how many of the indices 0..imageCount (inclusive) have "CarCheckStatus"
  // 0 (an absent key reads -1 and is not new).
  static int NewCarCount(int imageCount, const std::function<int(int)>& checkStatus);

  // The offer's statistics bars for the car stats s (s[0] torque, s[1] mass, s[2] speed) and the
  // strength upgrade level L: three bars, their labels, and the bonus bar the upgrades add.
  struct StatBars {
    float bars[3] = {0, 0, 0};
    std::string labels[3];
    float bonusBar = 0.f;
  };
  static StatBars StatBarsFor(const float s[3], int strengthLevel);

  // The five boxes of the level strip for the stored 0-based level counter a.
  struct Strip {
    int first = 1;       // the number of box 0
    int current = 1;     // the current 1-based level
    bool chest = false;  // the fifth level of a group: the shining chest shows
  };
  static Strip StripFor(int storedLevel);

  // The administrator's level field: the "LevelCounter" to store for a typed level (a whole
  // number of 1 or more, blanks around it allowed), or nothing.
  static std::optional<int> CustomLevelCounter(const std::string& typed);

  // The decals popup is due (the sticker shop is live, it never showed, its level is reached).
  static bool DecalsPopupDue(bool decalsShopLive, bool firstEnteredExists, int stickerLevel, int storedLevel);
};
