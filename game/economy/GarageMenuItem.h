#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Text.h"

class CustomItem;

// One cell of a garage list: a car, a spoiler, a wheel set, a sticker, or the "none" cell that
// removes a part. Shows its item's lock status (lock overlay, selection frame, video icon and ad
// counter) and forwards a tap to the garage.
class GarageMenuItem : public engine::Component {
 public:
  enum class ItemType {
    RareCar = 0,
    EpicCar = 1,
    LegendCar = 2,
    Spoiler = 3,
    Cosmetic = 4,
    LegendSpoiler = 5,
    LegendCosmetic = 6,
    SpoilerNone = 7,
    CosmeticNone = 8,
    HoodNone = 9,
    DoorNone = 10,
    HoodSticker = 11,
    DoorSticker = 12,
    ToyCar = 13,
    F_BumperNone = 14,
    F_Bumper = 15,
    HornNone = 16,
    Horn = 17,
    RoofLightNone = 18,
    RoofLight = 19
  };

  ItemType itemType = ItemType::RareCar;
  int itemIndex = 0;
  engine::Ref<engine::GameObject> unlockedBG, lockedBG, edgeObject, videoIcon;
  engine::Ref<engine::Text> videoCounterText;
  // The buying part of a door-sticker cell.
  engine::Ref<CustomItem> customItem;
  // Reference picture size and positions (scene values) and the two pictures they place.
  engine::Vector2 myOriginalItemImageResolution{160.f, 100.f};
  engine::Vector2 myOriginalItemImagePosition1{0.f, 0.f}, myOriginalItemImagePosition2{0.f, 0.f};
  engine::Ref<engine::GameObject> itemImage1, itemImage2;

  // The cell's tap: tap sound, then the garage operation of its type.
  void ButtonFunction();
  // Shows the status stored under prefix + "_LockStatus" + index.
  void SetStatus(const std::string& prefsID, int index);
  // Reveals a won cell: the lock overlay off at once, and faded out over 0.25 s.
  void SetEnable();
  // Hides the buying part of the cell (its buy button).
  void HideCustomItem();
  void SetPriceText(int price);
  void SetImagesResolutions(engine::Vector2 size, engine::Vector2 position1, engine::Vector2 position2);

  bool lockShown() const { return lockedBG && lockedBG->activeSelf(); }
  bool frameShown() const { return edgeObject && edgeObject->activeSelf(); }
  void ShowFrame(bool on) {
    if (edgeObject) edgeObject->SetActive(on);
  }
  void ShowVideoIcon(bool on) {
    if (videoIcon) videoIcon->SetActive(on);
  }
  void SetCounter(const std::string& text);

 private:
  static void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (g) g->SetActive(on);
  }
};
