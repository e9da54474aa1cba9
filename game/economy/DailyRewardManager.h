#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/TimeCalculator.h"

// The daily gift: the main-screen button with its countdown and the gift-box screen. Once a period
// (24 h / "daily_reward_frequency") the box opens for a rewarded video and pays the tier's coins,
// or with the remote odds a legend spoiler or legend wheel set the player does not own yet.
//
// All of its time is network time: at its first frame it asks TimeCalculator, and from the answer
// on it counts real seconds; the device clock is never read. Until the time is known, and when it
// cannot be had, the box does not open and the button says so.
class DailyRewardManager : public engine::Component {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  enum class NetworkTimeState { Pending, Known, Failed };

  static inline engine::Ref<DailyRewardManager> Instance;

  // The button's labels while the time is unknown.
  static constexpr const char* kWaitingText = "...";
  static constexpr const char* kOfflineText = "OFFLINE";

  // ---- scene references ----
  engine::Ref<engine::Button> _dailyRewardButton;
  engine::Ref<engine::Text> _timerText;
  engine::Ref<engine::GameObject> _dailyRewardScreen, _mainPanel;
  engine::Ref<engine::Image> _backgroundImage;
  engine::Ref<engine::Text> _titleText, _rewardText;
  std::vector<engine::Ref<engine::Text>> _possibleRewardTexts;
  engine::Ref<engine::GameObject> _rewardsInfoObject, _closedChest, _openedChest, _openChestButton,
      _getMoneyRewardButton, _getLegendRewardButton, _loseItButton, _spoilerRewardImage, _wheelRewardImage, _wheelMask;
  std::vector<engine::Ref<engine::GameObject>> _legendSpoilers, _legendWheels;

  // Pays coins: UIManager.GiveScore(amount, true, true) in the game scene. Unset (tests without
  // the result screens) the coins go straight to the balance.
  std::function<void(int)> giveScore;

  // ---- state ----
  std::optional<TimePoint> _lastDailyTime, _nextDailyTime;
  long long _difference = 0;  // seconds still to wait
  bool _haveDailyReward = false;
  bool _isCounterStarted = false;
  float _accTime = 0.f;
  std::vector<std::string> _possibilityAndRewards;
  std::vector<float> _possibilites;
  std::vector<int> _rewards;
  int _currentRewardIndex = 0;
  int _currentMoneyReward = 0;
  engine::Color _bgColor{0.f, 0.f, 0.f, 0.7f};
  bool isScreenOpen = false;
  std::string lastPrize;  // "coins", "legend_spoiler k", "legend_wheels k" (the console's state)

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- scene buttons ----
  void SetVisibleDailyRewardScreen(bool open);
  void OpenChestButton();
  void LoseItButtonAnimation();

  // ---- callbacks ----
  void ControllDailyRewardTime(TimePoint now);
  void OnFailed();
  void ShowReward(int val);

  // The network time now (no value while it is unknown).
  std::optional<TimePoint> NetworkNow() const;
  NetworkTimeState networkTimeState() const { return _timeState; }

  void GetDailyRewardRemotes();
  void CheckTime(std::function<void(TimePoint)> onSuccess, std::function<void()> onFailed);
  void UpdateTimer();
  void StopCountdown();
  void ClaimRewardButton();
  void CalculateReward();
  int GetPossibilityIndex();
  bool GetLegendSpoilerReward();
  bool GetLegendWheelReward();
  void GiveScore();
  void CloseChest(float delay);
  void CloseDailyRewardScreen(float delay);

 private:
  engine::Routine LoseItAnimation();
  bool GetLegendReward(bool wheels);
  void SetButton(bool interactable, const std::string& label);
  static void SendEvent(const std::string& name);

  TimeCalculator _timeCalculator;
  NetworkTimeState _timeState = NetworkTimeState::Pending;
  TimePoint _networkTime{};
  double _networkTimeAt = 0.0;  // Time::unscaledTime when it arrived
  uint64_t _loseItRoutine = 0;
  bool _waitingForVideo = false;
};
