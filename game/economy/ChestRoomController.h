#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/ChestRoomRules.h"

class ChestButtonHandler;

// The chest room: a row of closed chests and three keys; every tap spends a key and opens a chest.
// Most chests hold coins; the chest the remote schedule names holds the visit's best prize, shown
// at the top from the start. After the keys the player may buy three more with a rewarded ad (at
// most twice) or leave, which completes the level. Opens at its first frame (the room is shown).
class ChestRoomController : public engine::Component {
 public:
  static inline engine::Ref<ChestRoomController> Instance;

  // Scene references.
  engine::Ref<engine::GameObject> moneyUI;
  engine::Ref<engine::Image> topBestRewardIcon;      // picture of the best prize
  engine::Ref<engine::GameObject> topBestRewardObj;  // the whole picture (shown for an item prize)
  engine::Ref<engine::Text> topBestRewardLabel;      // what it is
  engine::Ref<engine::GameObject> topBestGoldReward;
  engine::Ref<engine::Text> topBestGoldRewardText;
  engine::Ref<engine::GameObject> topBestShines;
  std::vector<engine::Ref<engine::GameObject>> keyObject;  // the key pictures, three
  std::vector<engine::Ref<engine::Button>> chestRoomButtons;
  engine::Ref<engine::GameObject> getThreeMoreButton, noThanksButton;
  std::string unlockedBG = "chest_opened";  // sprite of an opened chest
  engine::Color unlockedColor{0.55f, 0.36f, 0.2f, 1.f};
  std::vector<std::string> _allCarSprites;  // one picture per car model
  // Pictures of the prize items.
  std::vector<std::string> rareCarSprites, legendCarSprites, rareSpoilerSprites, legendSpoilerSprites,
      rareCosmeticSprites, legendCosmeticSprites;
  // The tint of each item picture (pictures without a sprite are drawn in it).
  std::vector<engine::Color> carColors;

  // State.
  int _chestLevel = 0;
  int _clickCount = 0;
  int _totalClickCount = 0;
  int _rewardedCount = 0;
  std::vector<int> _chestRewardCounterArray;
  std::vector<int> _carSortArray;
  int _selectedRndRareCar = -1, _selectedRndLegendCar = -1, _selectedRareSpoiler = -1, _selectedLegendSpoiler = -1,
      _selectedRareCosmetic = -1, _selectedLegendCosmetic = -1;
  bool _isSelectedFromRareCar = false, _isSelectedFromLegendCar = false, _isSelectedFromRareSpoiler = false,
       _isSelectedFromLegendSpoiler = false, _isSelectedFromRareCosmetic = false, _isSelectedFromLegendCosmetic = false;
  ChestRoomRules::Prize bestPrize;  // kind None: the scene's coin text
  int bestPrizePosition = -1;       // its position in the prize order, -1 none
  bool isBestPrizeGiven = false;
  bool isLeaving = false;
  int lastPaid = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ButtonClicked(int val);
  void RewardAds_ForThreeMore();
  void GetThreeMoreFromRewardAds(int returnVal);
  void NoThanksButton();
  void GetAds();

  void SetReward(int buttonID);
  std::string GetRandomMoney();
  void GetRandomCar();
  void ChestIconTweenAnims();
  void SetGarageCars();

 private:
  ChestButtonHandler* Handler(int i) const;
  void StopChestIconTweens();
  void ShowEndButtons();
  void GiveBestItem(ChestButtonHandler* h);
  std::string PictureOf(ChestRoomRules::PrizeKind kind, int index) const;
  engine::Color TintOf(ChestRoomRules::PrizeKind kind, int index) const;
  uint64_t noThanksInvoke_ = 0;
};
