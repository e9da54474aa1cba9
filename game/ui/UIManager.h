#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/LevelRewards.h"

// The screens around a level: the 3-2-1 countdown, the success and fail panels with their coin
// reward, the multipliers (needle, bar, fixed x3), the claims (plain or through a rewarded video),
// the coin count-up and flight, and where the game goes after a claim. Other Parts pay coins
// through GiveScore / GiveScoreForChest, add chest keys with GiveKey and refresh the balance with
// UpdateGoldText.
class UIManager : public engine::Component {
 public:
  static inline engine::Ref<UIManager> Instance;
  // The plain claim or the success x-claim was pressed (stops the multiplier bar).
  static inline engine::Event<> OnRewardedButtonPress;
  // The success panel opened, with the design level.
  engine::Event<int> OnSuccessPanelEvent;

  static constexpr float kSuccessPanelDelay = 2.f;
  static constexpr float kFailPanelDelay = 3.f;
  static constexpr float kCountUpSeconds = 2.f;
  static constexpr float kSuccessButtonsDelay = 1.5f;
  static constexpr float kNeedleStep = 0.01f;
  static constexpr int kCountdownFrom = 3;
  static constexpr int kGameScene = 1;

  // Where a claim stands. A claim pays once: a second tap while it pays, or a video result that
  // arrives after the plain claim paid, does nothing.
  enum class ClaimState { Open, WaitingForVideo, Paid };

  // ---- state of the level's result ----
  int _finishGoldAmount = 0;
  int _collectedGetMultiplier = 3;
  float _myMultiplier = 1.f;
  bool _levelPassed = false;
  uint64_t _levelEndCor = 0;  // the running needle routine, 0 when none
  bool isAlmostThere = false;
  bool _isValentineMoneyPrizeIsReady = false;
  std::vector<std::string> winnerSentences = {
      "So close! Great pull!", "Just made it!", "What a finish!", "Unstoppable!",
      "Too strong for them!",  "Pure power!",   "Easy win!",      "They never had a chance!"};
  std::vector<std::string> loserSentences = {"Pull harder!", "They are stronger... for now", "Upgrade and retry!",
                                             "Almost had it!"};
  std::string pullString = "PULL!";
  std::vector<engine::Ref<engine::GameObject>> golds;
  std::vector<engine::Vector3> _goldsPoint;
  ClaimState claimState = ClaimState::Open;
  int selectedChallengesLevel = 0;
  int levelCounterNumber = 1;  // the number the level counter label shows

  // ---- scene references ----
  engine::Ref<engine::GameObject> garagePanel, panelStart, panelGame, panelSuccess, panelFail, moneyPanel;
  engine::Ref<engine::GameObject> highlightBG, bossLevelText, chestLevelText, levelCounterText;
  engine::Ref<engine::Text> startCounterText, gameScoreText, gameScoreTextInUpgradeScreen, feedBackText,
      buttonNextXText, buttonAgainXText, levelCounterLabel;
  engine::Ref<engine::Button> buttonNext, buttonNextX3, _dynamicBarButton, buttonAgain, buttonAgainX3,
      buttonChallengeRw, buttonChallengeNoThanks, _nextLevelButton, _retryLevelButton, _skipLevelButton, _homeButton;
  engine::Ref<engine::GameObject> _upgradeLayout, _failUpgradePoint;
  engine::Ref<engine::GameObject> successPanelIndicators, failPanelIndicators, successPanelCounterObj,
      failPanelCounterObj;
  engine::Ref<engine::GameObject> _dynamicRewardBar, _moneyImage, _noThanksText;
  engine::Ref<engine::GameObject> goldsParent, targetGold;
  engine::Ref<engine::GameObject> chestKeyPanel;  // a CanvasGroup; its first three children are key images
  std::string gatheredKeySprite;                  // empty: the key image keeps its shape, turns white
  engine::Ref<engine::GameObject> _upgradePanelOnWallFail, racingBar;
  engine::Ref<engine::GameObject> successPanel, failPanel;  // the SuccessPanelAnimations hosts (default: the panels)

  // ---- lifecycle ----
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // ---- called by other Parts ----
  void LevelStart();
  void LevelEnd();
  void LevelFail();
  void GiveScore(int givenAmount, bool isAnimated, bool _isDaily);
  void GiveScoreForChest(int givenAmount);
  void GiveKey();
  void UpdateGoldText(bool isAnim);
  void GiveFeedBackOnRace(bool isPlayerWinner);
  void BonusGoldsAnim(bool isSuccessPanel);
  void UpdateMultiplierTexts(int _multiplierValue);
  void SetGold(float _multiplier);
  void SetLevelCounter(int number);

  // ---- bound to buttons ----
  void GetLevelEndNormalReward();
  void GetSuccessPanelX3Reward();
  void GetFailPanelX3Reward();
  void SkipLevelButton();
  void ResetGame();
  void WatchRewardedFromChallengeFail();
  void ChallengeLevelEndNoThanks();

  // ---- called after a delay or by the ads hub ----
  void PanelSuccessOpen();
  void PanelFailOpen();
  void SuccessPanelButtons();
  void GiveSuccessX3RewardAfterAds(int val);
  void GiveFailX3RewardAfterAds(int val);
  void WatchVideoCallback(int val);
  void SkipLevelCallback(int _result);
  void CallSuccessLayer();
  void CallFailLayer();
  // Reloads the game scene (build index 1).
  void LoadScene();

  // ---- shared animation steps ----
  static void PunchUIElement(engine::Transform* target, float punchPower, float duration, int vibrato,
                             float elasticity);
  static void CustomButtonAnimation(engine::GameObject* _target, bool isPunch, float _multiplier);

  // ---- decisions ----
  bool IsNeedleUsed() const;
  bool IsMultiplierBarUsed() const;
  // The reward inputs of the success panel, read from the scene and the store.
  LevelRewards::SuccessInput GatherSuccessInput() const;
  // The balance the count-up is heading for (what the texts show once it ends).
  int displayTarget() const { return _displayTarget; }
  // The integer the game balance text shows.
  int ShownGold() const;

 private:
  void BonusAnimRoutine(bool isSuccessPanel);
  void StartCountUp(int target, float punchPower);
  void RouteAfterPayment(bool isDaily);
  void StopNeedle();
  void SetClaimLabel(const engine::Ref<engine::Button>& b, const std::string& text);
  void RecordTransaction(long long change, long long balance, const char* source);
  void SendEvent(const std::string& name);
  void SendEvent(const std::string& name, const std::string& key, int value);
  void SetIndicatorsAnimating(bool on);
  void ShowFeedback(const std::string& sentence);
  static void Show(const engine::Ref<engine::GameObject>& go, bool on);
  static void SetInteractable(const engine::Ref<engine::Button>& b, bool on);
  static engine::GameObject* Go(const engine::Ref<engine::Button>& b);

  engine::Routine Countdown();
  engine::Routine LevelEndPanel(bool isSuccessPanel);
  engine::Routine GoldRewardAnimRoutine();
  engine::Routine LocalizeFeedbacks();

  int _displayTarget = 0;
  engine::TweenHandle _countTween;
};
