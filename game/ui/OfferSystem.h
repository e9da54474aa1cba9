#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/CustomCarStats.h"

class CircleParticle;

// The offers of new cars on top of the success panel and the start screen's car prompts:
// - the progression car: each level fills the bar toward the next car of "SpecialOfferCars" by a
//   fifth; the fifth level of a group wins the car (status 3) and offers it; a finished rewarded
//   video equips it (status 2) and the reveal stage presents it;
// - the toy-car offer (pending after OpenToyCarSpecial) and the epic car of the Valentine event
//   (granted at once; a second cycle pays the 1000-coin prize instead);
// - at the first frame: the decals popup (once), the new-car badge, the Valentine button and the
//   statistics layout of the offer.
// The success panel starts NewCarSystemm through ResultLinks; the buttons are bound in the scene.
class OfferSystem : public engine::Component {
 public:
  static inline engine::Ref<OfferSystem> Instance;

  // What the toy-car level end answers (unwired: toy car 0 of the map, no prize index, no popup).
  static inline std::function<int()> currentToyCarIndexInMap;
  static inline std::function<void()> calculatePrizeCarIndex;
  static inline std::function<void()> checkEventPopUpVisible;

  // ---- progression offer ----
  engine::Ref<engine::GameObject> specialOfferPanel, _specialOfferWithStats;
  engine::Ref<engine::Button> buttonSpecialOffer, buttonSpecialNoThanks, buttonSpecialOfferOk, buttonNext;
  engine::Ref<engine::Text> textSpecialTitle, textSpecialReward;
  engine::Ref<engine::Image> specialUnlockCarImage, unlockShineImage, unlockShineImageForStatPanel1,
      unlockShineImageForStatPanel2;
  engine::Ref<engine::GameObject> newCarPanel;
  engine::Ref<engine::Text> newCarNameText, percentText;
  // One progress picture per car model; its first child is the fill image.
  std::vector<engine::Ref<engine::Image>> carUnlockImages;
  std::vector<int> _carSortArray;  // "car_unlock_sort"
  std::vector<std::shared_ptr<CustomCarStats>> _allCarStats;
  std::vector<engine::Ref<engine::Image>> _statBars, _additionalStatBars;
  std::vector<engine::Ref<engine::Text>> _statTexts;

  // ---- toy-car offer ----
  engine::Ref<engine::GameObject> _toySpecialOffer, newToyCarPanel;
  engine::Ref<engine::Button> buttonToySpecialOffer, buttonToySpecialNoThanks, buttonToySpecialOfferOk;
  engine::Ref<engine::Text> textToySpecialTitle, textToySpecialReward;
  engine::Ref<engine::Image> toySpecialUnlockCarImage, unlockToyShineImage;
  std::vector<std::string> _toyCarSprites;  // names of the toy cars' pictures, by toy index

  // ---- epic-car offer ----
  engine::Ref<engine::GameObject> _epicCarOffer;
  engine::Ref<engine::Button> _buttonEpicOffer, _buttonEpicOfferOk;
  engine::Ref<engine::Text> _textEpicCarTitle, _textEpicReward;
  engine::Ref<engine::Image> _epicCarUnlockImage, unlockEpicCarShineImage;

  engine::Ref<CircleParticle> circleParticle, toyCircleParticle, epicCarCircleParticle;
  engine::Ref<engine::GameObject> confettiObject;
  // The garage's showroom, woken while the reveal stage presents a car and put away after it.
  engine::Ref<engine::GameObject> revealRoot;

  // ---- Valentine's day ----
  engine::Ref<engine::GameObject> _valentinesDayScreen, _upgradeScreen, _valentinesDayTapToStartText, _lockIcon,
      _rewardedIcon;
  engine::Ref<engine::Button> _valentindesDayEventButton;
  engine::Ref<engine::Text> _valentindesDayEventUnlockLevelText;

  // ---- decals popup and new-car badge ----
  engine::Ref<engine::GameObject> _decalsPopup, _decalsContentScreen;
  engine::Ref<engine::Image> _decalsBackground;
  engine::Color _decalsBGColor{0.f, 0.f, 0.f, 0.7f};
  engine::Ref<engine::GameObject> carCheckImage;
  engine::Ref<engine::Text> carCheckText;

  // ---- statistics layout ----
  engine::Ref<engine::GameObject> _addToGarageButtonPoint, _noThanksButtonPoint, _okButtonPoint, _newBadgeObject,
      _statsObject;
  engine::Ref<engine::Text> _addToGarageText;

  // ---- runtime ----
  bool _isToySpecialReady = false;
  int _isVCarUnlocked = 0;
  bool isCarScrollModeActive = false;  // "car_stats_mode"
  float progressFill = 0.f;            // the bar's fill now (console, tests)
  bool isOfferOpen = false;            // an offer panel is on screen

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // ---- started by the success panel ----
  engine::Routine NewCarSystemm();
  void StartProgression();
  void ShowToySpecialOffer();
  void OpenToyCarSpecial() { _isToySpecialReady = true; }
  engine::Routine ShowEpicCarOffer(int _epicCarIndex);

  // ---- buttons ----
  void GetSpecialOfferCarFromLevelEnd();
  void GetSpecialOfferNoThanks();
  void GetSpecialOfferOkButton();
  void GetToySpecialOfferCarFromLevelEnd();
  void GetToySpecialOfferNoThanks();
  void GetToySpecialOfferOkButton();
  void GetEpicCarOffer();
  void GetEpicOfferOkButton();
  void CloseDecalPopup();

  // ---- rewarded callbacks ----
  void GiveSpecialOfferCarAfterAds(int val);
  void GiveToySpecialOfferCarAfterAds(int val);

  // ---- first frame ----
  void CheckDecalsPopup();
  void CheckGarageCars();
  void CheckValentinesDay();
  void CheckScrollCarPanel();

  // Number of cars the reveal stage can present (bounds the progression).
  int ProgressionCarCount() const;

 private:
  engine::Image* ProgressPicture(int car) const;
  void ShowStats(int car);
  void OpenOfferPanel(engine::GameObject* panel, engine::Image* picture, engine::Image* shine, CircleParticle* rings,
                      float ringDelay);
  void ClaimedLayout(engine::Button* get, engine::Button* noThanks, engine::Button* ok, engine::Text* title,
                     engine::Text* reward, engine::Image* picture);
  void CloseOffer(engine::GameObject* panel, engine::Button* ok, CircleParticle* rings, bool canvasBack);
  void Decline(engine::GameObject* panel, engine::Button* get, engine::Button* noThanks);
  void RequestVideo(const std::string& started, std::function<void(int)> then);
  void Reveal(const std::function<void()>& present);
  void EndReveal();
  void ShowConfetti();
  void SendEvent(const std::string& name) const;
  void PlayOfferSound() const;
  engine::Routine LoopPunch(engine::GameObject* go);
  engine::Image* FillOf(engine::Image* picture) const;
};
