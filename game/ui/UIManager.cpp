// UIManager: lifecycle, countdown, result panels, reward computation, texts, keys and feedback.
// The claims, the payment and the routing after it are in UIManagerClaims.cpp.
#include "game/ui/UIManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/locale/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/levels/BossFightManager.h"
#include "game/modes/SpecialLevelController.h"
#include "game/services/GameServices.h"
#include "game/services/ServiceLinks.h"
#include "game/ui/ResultLinks.h"
#include "game/ui/SuccessPanelAnimations.h"
#include "game/ui/UIAnimations.h"

using namespace engine;

namespace {
const RemoteConfigManager* Rc() { return RemoteConfigManager::Instance.get(); }
GameManager* Gm() { return GameManager::Instance.get(); }
// Level indices count from 0, so callers add 1 before comparing with configured level numbers.
// Without a GameManager both helpers answer 0, the same as the first level.
int ActiveLevel() { return Gm() ? Gm()->activeLevel : 0; }
int TmpActiveLevel() { return Gm() ? Gm()->tmpActiveLevel : 0; }
bool IsBattleEventMode() { return GameManager::IsBattleEventMode(); }
// Uses the anchored position where the object has a RectTransform; otherwise the same numbers
// become a local position with z reset to 0.
void SetAnchored(GameObject* go, Vector2 p) {
  if (!go) return;
  if (auto* rt = go->GetComponent<RectTransform>()) rt->SetAnchoredPosition(p);
  else go->transform()->SetLocalPosition({p.x, p.y, 0.f});
}
}  // namespace

// ---- helpers ----

void UIManager::Show(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

GameObject* UIManager::Go(const Ref<Button>& b) { return b ? b->gameObject() : nullptr; }

void UIManager::SetInteractable(const Ref<Button>& b, bool on) {
  if (b) b->interactable = on;
}

// The label is the Text on the button's first child, so the child order matters: a button with no
// child, or with another kind of object first, is left unchanged.
void UIManager::SetClaimLabel(const Ref<Button>& b, const std::string& text) {
  if (!b || b->gameObject()->transform()->childCount() == 0) return;
  if (auto* t = b->gameObject()->transform()->GetChild(0)->gameObject()->GetComponent<Text>()) t->text = text;
}

void UIManager::PunchUIElement(Transform* target, float punchPower, float duration, int vibrato, float elasticity) {
  UIAnimations::PunchUIElement(target, punchPower, duration, vibrato, elasticity);
}

void UIManager::CustomButtonAnimation(GameObject* _target, bool isPunch, float _multiplier) {
  UIAnimations::CustomButtonAnimation(_target, isPunch, _multiplier);
}

// Special levels are not excluded here, unlike in IsMultiplierBarUsed. Both can be true for one
// level because they share the start level and rate; PanelSuccessOpen asks for the needle first,
// so the needle wins.
bool UIManager::IsNeedleUsed() const {
  const RemoteConfigManager* rc = Rc();
  return rc && rc->dynamicClaimButton &&
         LevelRewards::IsDueUnbounded(ActiveLevel() + 1, rc->dynamicBarStartLevel, rc->dynamicBarRate);
}

bool UIManager::IsMultiplierBarUsed() const {
  const RemoteConfigManager* rc = Rc();
  return rc && !GameManager::IsSpecialActive() && rc->isDynamicRewardedBarActive &&
         LevelRewards::IsDueUnbounded(ActiveLevel() + 1, rc->dynamicBarStartLevel, rc->dynamicBarRate);
}

// Reads the number back from the label, so the result is what the player sees at this moment and
// may differ from the stored balance. Text that does not parse counts as 0; with no label the last
// target set is used.
int UIManager::ShownGold() const {
  if (!gameScoreText) return _displayTarget;
  const auto v = RemoteConfigManager::ParseInt(gameScoreText->text);
  return v ? *v : 0;
}

// ---- lifecycle ----

void UIManager::Awake() {
  Instance = this;
  // The links look the manager up through Instance on each call instead of capturing this, so a
  // call made while there is no manager gets 0 or a null list.
  ServiceLinks::selectedChallengesLevel = [] { return Instance ? Instance->selectedChallengesLevel : 0; };
  ServiceLinks::winnerSentences = []() -> std::vector<std::string>* {
    return Instance ? &Instance->winnerSentences : nullptr;
  };
  ServiceLinks::loserSentences = []() -> std::vector<std::string>* {
    return Instance ? &Instance->loserSentences : nullptr;
  };
}

void UIManager::Start() {
  _goldsPoint.clear();
  // A null coin still adds a zero entry, which keeps _goldsPoint index for index in step with
  // golds.
  for (const Ref<GameObject>& g : golds) _goldsPoint.push_back(g ? g->transform()->localPosition() : Vector3::zero());
  UpdateGoldText(false);
  // Every fifth level moves the feedback text: indices 4, 9, 14 and so on. Countdown hides the
  // racing bar by the same test, outside battle mode.
  if ((TmpActiveLevel() + 1) % 5 == 0 && feedBackText) SetAnchored(feedBackText->gameObject(), {0.f, -300.f});
  StartCoroutine(LocalizeFeedbacks());
}

void UIManager::OnDestroy() {
  // If another UIManager has already taken over Instance, the links now serve that one and must
  // stay in place.
  if (Instance.get() == this) {
    Instance = nullptr;
    ServiceLinks::selectedChallengesLevel = nullptr;
    ServiceLinks::winnerSentences = nullptr;
    ServiceLinks::loserSentences = nullptr;
  }
}

// Waits a frame at a time until the first winner key resolves, which shows that the texts are
// loaded. After that a missing key just keeps the sentence already in the list, and the list sizes
// never change.
Routine UIManager::LocalizeFeedbacks() {
  std::string probe;
  while (!Localization::TryGet("Feedbacks_Winner_0", probe)) co_await NextFrame();
  for (size_t i = 0; i < winnerSentences.size(); ++i) {
    std::string s;
    if (Localization::TryGet("Feedbacks_Winner_" + std::to_string(i), s)) winnerSentences[i] = s;
  }
  for (size_t i = 0; i < loserSentences.size(); ++i) {
    std::string s;
    if (Localization::TryGet("Feedbacks_Loser_" + std::to_string(i), s)) loserSentences[i] = s;
  }
  // pullString is replaced only once the lookup succeeds, so a countdown that finishes earlier
  // shows the value it had before.
  std::string pull;
  while (!Localization::TryGet("Pull", pull)) co_await NextFrame();
  pullString = pull;
}

void UIManager::SetLevelCounter(int number) {
  levelCounterNumber = number;
  if (levelCounterLabel) {
    std::string word = "LEVEL";
    Localization::TryGet("Level", word);
    // Languages that put the number inside the words ("第 3 关") have a suffix too.
    std::string suffix;
    Localization::TryGet("Level_Suffix", suffix);
    // With the default word and no suffix, number 7 gives "LEVEL 7".
    levelCounterLabel->text = word + " " + std::to_string(number) + (suffix.empty() ? "" : " " + suffix);
  }
}

// ---- the countdown ----

void UIManager::LevelStart() {
  Show(garagePanel, false);
  Show(panelStart, true);
  Show(moneyPanel, false);
  StartCoroutine(Countdown());
}

// Takes one second per count plus one more for the start word, and only then shows the game panel
// and calls StartGameSystem. The waits use WaitForSeconds, unlike the result panel's reveal, which
// waits in real time.
Routine UIManager::Countdown() {
  int counter = kCountdownFrom;
  if (startCounterText) {
    startCounterText->text = std::to_string(counter);
    startCounterText->gameObject()->transform()->SetLocalScale(Vector3::one());
  }
  Transform* t = startCounterText ? startCounterText->gameObject()->transform() : nullptr;
  while (counter > 0) {
    // t may be null when there is no counter text; the punch then returns at once, and the sounds
    // and the timing go on unchanged.
    PunchUIElement(t, 0.25f, 1.f, 10, 1.f);
    ResultLinks::PlaySound("countdown");
    co_await WaitForSeconds(1.f);
    --counter;
    if (startCounterText) startCounterText->text = std::to_string(counter);
  }
  // The runner race starts together with the start word, one second before StartGameSystem runs.
  if (GameManager::IsRunnerMode() && ResultLinks::startRunnerRace) ResultLinks::startRunnerRace();
  const bool battle = IsBattleEventMode();
  if (startCounterText) startCounterText->text = battle ? "GO!" : pullString;
  ResultLinks::PlaySound("go");
  if (t) {
    UIAnimations::PunchUIElement(t, 0.25f, 0.5f, 10, 1.f).OnComplete([t] { Tween::Scale(t, 0.f, 0.3f); });
  }
  co_await WaitForSeconds(1.f);
  Show(panelStart, false);
  Show(panelGame, true);
  const bool chest = Gm() && Gm()->isChestLevel;
  if (battle && ResultLinks::setNitroPanelVisible) ResultLinks::setNitroPanelVisible(true);
  if (chest && feedBackText) feedBackText->gameObject()->SetActive(false);
  // Battle mode keeps the bar even on a fifth level, but a chest level hides it in either case.
  // For example index 4 hides it outside battle mode, and index 5 shows it unless there is a
  // chest.
  Show(racingBar, (battle || (TmpActiveLevel() + 1) % 5 != 0) && !chest);
  if (Gm()) Gm()->StartGameSystem();
}

// ---- opening the panels ----

void UIManager::LevelEnd() {
  GameManager* gm = Gm();
  const RemoteConfigManager* rc = Rc();
  // isPlaying is cleared below, so a second call for the same level stops here and does not open
  // the panel twice. The Valentine setting lets the call through even when no level is playing.
  if (!(gm && gm->isPlaying) && !(rc && rc->isValentinesDayActive)) return;
  if (gm && gm->activeLevel == 0) {
    Invoke(
        [] {
          const RemoteConfigManager* r = Rc();
          // Checked again when the delay is over, because the level or the configuration may have
          // changed during that second.
          if (ActiveLevel() != 0 || !r || !r->isLevelEndActive || !r->isLevelEndTutorialActive) return;
          bool english = true;
          if (r->isOnlyEnglishUser) {
            const auto* device = GameServices::Get().device.get();
            const std::string lang = device ? device->Language() : std::string();
            // A prefix test: "en" and "en-US" pass, while "de" and the empty string used when
            // there is no device service do not.
            english = lang.rfind("en", 0) == 0;
          }
          if (english && ResultLinks::callLevelEndTutorial) ResultLinks::callLevelEndTutorial();
        },
        1.f);
  }
  // A ready Valentine prize opens the panel without the usual delay.
  Invoke([this] { PanelSuccessOpen(); }, _isValentineMoneyPrizeIsReady ? 0.f : kSuccessPanelDelay);
  if (gm) gm->isPlaying = false;
}

void UIManager::LevelFail() {
  Invoke([this] { PanelFailOpen(); }, kFailPanelDelay);
  if (Gm()) Gm()->isPlaying = false;
}

// Opens the panel, starts the reward animation, then chooses one multiplier control. LevelEnd
// calls it through Invoke, so isPlaying is already false by then.
void UIManager::PanelSuccessOpen() {
  const RemoteConfigManager* rc = Rc();
  GameManager::isPlayerWon = 1;
  if (rc && rc->isLevelEndV2Active && ResultLinks::toyLevelEndPanelClosed) ResultLinks::toyLevelEndPanelClosed();
  Show(moneyPanel, true);
  Show(panelSuccess, true);
  Show(panelGame, false);
  GameObject* successHost = successPanel ? successPanel.get() : panelSuccess.get();
  auto* reveal = successHost ? successHost->GetComponent<SuccessPanelAnimations>() : nullptr;
  // Reveal calls BonusGoldsAnim itself, so it is called directly only when the panel has no reveal
  // component; doing both would work out the reward and schedule the buttons twice.
  if (reveal) reveal->StartSystem();
  else BonusGoldsAnim(true);
  if (ResultLinks::clearSpecialLevel) ResultLinks::clearSpecialLevel();
  if (IsNeedleUsed()) {
    _levelEndCor = StartCoroutine(LevelEndPanel(true));
  } else if (IsMultiplierBarUsed()) {
    if (rc && rc->isOnlyNoThanks) Show(_moneyImage, false);
    if (buttonNext) SetAnchored(buttonNext->gameObject(), {0.f, -690.f});
    Show(_dynamicRewardBar, true);
  }
  if (!GameManager::IsSpecialActive() && !_isValentineMoneyPrizeIsReady) {
    const int cars = ResultLinks::progressionCarCount ? ResultLinks::progressionCarCount() : 0;
    // The offer covers five levels per car: with 3 cars, indices 0 to 14. Without the link the
    // count is 0, so no level qualifies.
    if (TmpActiveLevel() < 5 * cars && Gm() && Gm()->isSpecialOfferOpen && ResultLinks::startProgressionCarOffer)
      ResultLinks::startProgressionCarOffer();
  }
  OnSuccessPanelEvent.Invoke(TmpActiveLevel());
  if (rc && TmpActiveLevel() + 1 >= rc->rateShowLevel && Gm()) Gm()->RateThisApp();
  ResultLinks::PlaySound("success");
}

// Mirrors the success path with -1 as the result. The multiplier bar has no part here; only the
// needle can replace the fixed X3.
void UIManager::PanelFailOpen() {
  GameManager::isPlayerWon = -1;
  Show(moneyPanel, true);
  Show(panelFail, true);
  Show(panelGame, false);
  GameObject* failHost = failPanel ? failPanel.get() : panelFail.get();
  auto* reveal = failHost ? failHost->GetComponent<SuccessPanelAnimations>() : nullptr;
  if (reveal) reveal->StartSystem();
  else BonusGoldsAnim(false);
  if (IsNeedleUsed()) _levelEndCor = StartCoroutine(LevelEndPanel(false));
  ResultLinks::PlaySound("fail");
}

// ---- the reward ----

LevelRewards::SuccessInput UIManager::GatherSuccessInput() const {
  // Collects everything SuccessReward needs into one plain struct, so the calculation itself does
  // not touch the managers. Values whose source is absent are either given a fallback here or keep
  // the struct's own defaults.
  const RemoteConfigManager* rc = Rc();
  const GameManager* gm = Gm();
  LevelRewards::SuccessInput in;
  in.bossBonusGolds = BossFightManager::Instance ? ResultLinks::BossCollectedBonusGolds() : 0;
  in.bonus = PrefKeys::Bonus.Get();
  if (gm) {
    in.successEarningVal = gm->successEarningVal;
    in.failEarningVal = gm->failEarningVal;
    in.tmpActiveLevel = gm->tmpActiveLevel;
  }
  in.toyCarLevelEnd = rc && rc->isLevelEndV2Active;
  in.myMultiplier = _myMultiplier;
  // An empty optional means that no boss multiplier applies; the bonus line's multiplier is then
  // used, and bossTractionSystem records which of the two it was.
  const std::optional<int> bossMultiplier = ResultLinks::BossBonusMultiplier();
  in.bossTractionSystem = bossMultiplier.has_value();
  in.bonusLineMultiplier = bossMultiplier ? *bossMultiplier : ResultLinks::BonusMultiplier();
  if (GameManager::IsSpecialActive()) {
    // A controller whose activeSpecial is negative counts as having none, and the level picked in
    // the challenge list is used.
    const int index = SpecialLevelController::instance && SpecialLevelController::instance->activeSpecial >= 0
                          ? SpecialLevelController::instance->activeSpecial
                          : selectedChallengesLevel;
    const std::vector<int> rewards =
        RemoteConfigManager::IntList(rc ? rc->challengeLevelReward : std::string(), "Challenge_Level_Reward");
    // The sign is tested before the cast, since a negative index would become a huge unsigned
    // number. An index outside the list leaves challengeReward at its default and logs a warning.
    if (index >= 0 && static_cast<size_t>(index) < rewards.size()) in.challengeReward = rewards[index];
    else Debug::LogWarning("Challenge_Level_Reward has no entry for challenge " + std::to_string(index));
  }
  in.bossLevelMoney = rc ? rc->toyLevelEndBossMoneyMultiplier : 0;
  in.storedLevelCounter = PrefKeys::LevelCounter.Get();
  in.valentinePrize = _isValentineMoneyPrizeIsReady;
  in.runnerMode = GameManager::IsRunnerMode();
  if (ResultLinks::runnerMoney) {
    const auto [mx, got] = ResultLinks::runnerMoney();
    in.runnerMaxMoney = mx;
    in.runnerCollectedMoney = got;
  }
  return in;
}

void UIManager::BonusGoldsAnim(bool isSuccessPanel) {
  // The coins are shrunk before their parent is shown, so they do not appear at full size first.
  for (const Ref<GameObject>& g : golds)
    if (g) g->transform()->SetLocalScale(Vector3::zero());
  Show(goldsParent, true);
  BonusAnimRoutine(isSuccessPanel);
}

// Works out the reward once, stores it in _finishGoldAmount and writes the claim labels. A win
// schedules its buttons for later, a failed special level offers only the challenge buttons, and
// an ordinary fail shows its buttons here.
void UIManager::BonusAnimRoutine(bool isSuccessPanel) {
  const RemoteConfigManager* rc = Rc();
  const float buttonDelay = rc ? rc->getButtonDelay : 0.f;
  _levelPassed = isSuccessPanel;
  if (isSuccessPanel) {
    const int r = LevelRewards::SuccessReward(GatherSuccessInput());
    _finishGoldAmount = r;
    if (rc && rc->isOnlyNoThanks && IsMultiplierBarUsed()) {
      // In this mode the plain claim shows the no-thanks text in place of its amount, so its label
      // child is hidden.
      if (buttonNext && buttonNext->gameObject()->transform()->childCount() > 0)
        buttonNext->gameObject()->transform()->GetChild(0)->gameObject()->SetActive(false);
      Show(_noThanksText, true);
    } else {
      SetClaimLabel(buttonNext, "+" + std::to_string(r));
    }
    _collectedGetMultiplier = 3;
    if (buttonNextXText) buttonNextXText->text = "X3";
    // The product is made in 64 bits and then clamped, because three times a large reward can
    // exceed an int. A reward of 50 gives "+50" on the plain button and "+150" here.
    const std::string x = "+" + std::to_string(LevelRewards::ClampCoins(3LL * r));
    SetClaimLabel(buttonNextX3, x);
    SetClaimLabel(_dynamicBarButton, x);
    Invoke([this] { SuccessPanelButtons(); }, kSuccessButtonsDelay);
    return;
  }
  if (GameManager::IsSpecialActive()) {
    if (buttonChallengeRw) {
      UIAnimations::ScaleIn(buttonChallengeRw->gameObject());
      UIAnimations::AttentionPunch(buttonChallengeRw->gameObject()->transform());
    }
    UIAnimations::ShowAfter(Go(buttonChallengeNoThanks), buttonDelay);
    // Leaves before the fail reward is worked out, so _finishGoldAmount is not updated for a
    // failed special level.
    return;
  }
  // 20 stands in for the base earning when there is no GameManager.
  const int r = LevelRewards::FailReward(Gm() ? Gm()->failEarningVal : 20, TmpActiveLevel());
  _finishGoldAmount = r;
  SetClaimLabel(buttonAgain, "+" + std::to_string(r));
  // With the needle in use, LevelEndPanel writes the caption and the amount, so the fixed X3 is
  // set only without it.
  if (!IsNeedleUsed()) {
    _collectedGetMultiplier = 3;
    if (buttonAgainXText) buttonAgainXText->text = "X3";
    SetClaimLabel(buttonAgainX3, "+" + std::to_string(LevelRewards::ClampCoins(3LL * r)));
  } else {
    UIAnimations::ScaleIn(failPanelCounterObj);
  }
  if (buttonAgainX3) {
    UIAnimations::ScaleIn(buttonAgainX3->gameObject());
    UIAnimations::AttentionPunch(buttonAgainX3->gameObject()->transform());
  }
  UIAnimations::ShowAfter(Go(buttonAgain), buttonDelay);
}

// Runs kSuccessButtonsDelay after the labels are set. Special levels get no multiplier button,
// only buttonNext after a fixed 0.3 s; the others wait for the configured delay.
void UIManager::SuccessPanelButtons() {
  const RemoteConfigManager* rc = Rc();
  const bool special = GameManager::IsSpecialActive();
  if (!special) {
    if (IsNeedleUsed()) UIAnimations::ScaleIn(successPanelCounterObj);
    // The bar's own claim button only with the bar on screen: where the needle is used as well it
    // owns the multiplier (the bar stays hidden), and its claim is buttonNextX3, whose label it keeps.
    const bool barShown = _dynamicRewardBar && _dynamicRewardBar->activeInHierarchy();
    GameObject* x = barShown ? Go(_dynamicBarButton) : Go(buttonNextX3);
    if (x) {
      UIAnimations::ScaleIn(x);
      UIAnimations::AttentionPunch(x->transform());
    }
  }
  UIAnimations::ShowAfter(Go(buttonNext), special ? 0.3f : (rc ? rc->getButtonDelay : 0.f));
  if (rc && rc->challengeLevelStatus) {
    const std::vector<int> unlock = RemoteConfigManager::IntList(rc->challengeUnlockLevels, "Challenge_Unlock_Levels");
    for (size_t i = 0; i < unlock.size() && i < 4; ++i)
      if (ActiveLevel() + 2 == unlock[i]) PrefKeys::ChallengeIndicator.Set(1);
  }
}

// Samples the needle's x position every kNeedleStep and turns it into the current multiplier,
// caption and amounts. The loop has no end of its own; StopNeedle ends it through _levelEndCor.
Routine UIManager::LevelEndPanel(bool isSuccessPanel) {
  _collectedGetMultiplier = 3;
  for (;;) {
    const Ref<GameObject>& needle = isSuccessPanel ? successPanelIndicators : failPanelIndicators;
    const float x = needle ? needle->transform()->localPosition().x : 0.f;
    const int m = LevelRewards::NeedleMultiplier(x);
    _collectedGetMultiplier = m;
    const std::string caption = "X" + std::to_string(m);
    if (buttonNextXText) buttonNextXText->text = caption;
    if (buttonAgainXText) buttonAgainXText->text = caption;
    // _finishGoldAmount is read afresh on each pass, so a reward set after this coroutine began
    // still reaches the labels. With 50 and a multiplier of 4 they read "+200".
    const std::string label = "+" + std::to_string(LevelRewards::ClampCoins(1LL * _finishGoldAmount * m));
    // Every x-claim button carries the amount its claim pays, whichever of them is shown.
    SetClaimLabel(buttonNextX3, label);
    SetClaimLabel(_dynamicBarButton, label);
    SetClaimLabel(buttonAgainX3, label);
    co_await WaitForSeconds(kNeedleStep);
  }
}

// The last sampled multiplier stays in _collectedGetMultiplier, so it still matches the labels. An
// id of 0 means nothing is running, which makes a repeated call harmless.
void UIManager::StopNeedle() {
  if (_levelEndCor) StopCoroutine(_levelEndCor);
  _levelEndCor = 0;
}

// Sets the multiplier and the success labels together, so that the amount shown agrees with the
// stored value. The fail panel's buttons are not touched.
void UIManager::UpdateMultiplierTexts(int _multiplierValue) {
  _collectedGetMultiplier = _multiplierValue;
  if (buttonNextXText) buttonNextXText->text = "X" + std::to_string(_multiplierValue);
  const std::string label = "+" + std::to_string(LevelRewards::ClampCoins(1LL * _finishGoldAmount * _multiplierValue));
  SetClaimLabel(buttonNextX3, label);
  SetClaimLabel(_dynamicBarButton, label);
}

void UIManager::SetGold(float _multiplier) {
  // The value reaches the reward through GatherSuccessInput, so it has to be set before
  // BonusAnimRoutine runs; a later call does not change labels already written.
  if (Rc() && Rc()->isLevelEndV2Active) _myMultiplier = _multiplier;
}

// ---- balance, keys, feedback ----

void UIManager::UpdateGoldText(bool isAnim) {
  const int stored = PrefKeys::GoldCounter.Get();
  // A count still in progress is stopped first, otherwise its next step would overwrite the stored
  // balance just written.
  _countTween.Kill();
  _displayTarget = stored;
  if (gameScoreText) gameScoreText->text = std::to_string(stored);
  if (gameScoreTextInUpgradeScreen && gameScoreText) gameScoreTextInUpgradeScreen->text = gameScoreText->text;
  if (!isAnim) return;
  for (Text* t : {gameScoreText.get(), gameScoreTextInUpgradeScreen.get()}) {
    if (!t) continue;
    Transform* tr = t->gameObject()->transform();
    // Ending the old punch and returning to scale 1 keeps quick repeated updates from leaving the
    // text at a wrong size.
    Tween::Kill(tr);
    tr->SetLocalScale(Vector3::one());
    Tween::PunchScale(tr, Vector3::one() * 0.25f, 0.3f, 10, 1.f);
  }
}

// Three keys make a chest. The stored count normally runs 0, 1, 2; the next key sets
// IsChestAvailable and stores 0 again.
void UIManager::GiveKey() {
  int count = PrefKeys::ChestKeyCounter.Get() + 1;
  if (chestKeyPanel) {
    Transform* panel = chestKeyPanel->transform();
    // Painted from the count before it wraps, so the third key is seen too. The child count limits
    // the loop when the panel has fewer icons.
    for (int i = 0; i < count && i < panel->childCount(); ++i) {
      if (auto* img = panel->GetChild(i)->gameObject()->GetComponent<Image>()) {
        if (!gatheredKeySprite.empty()) {
          img->shape = ImageShape::Sprite;
          img->sprite = gatheredKeySprite;
        }
        img->color = Color::white();
      }
    }
    if (auto* group = chestKeyPanel->GetComponent<CanvasGroup>()) {
      Ref<CanvasGroup> g(group);
      auto get = [g] { return g ? g->alpha : 0.f; };
      auto set = [g](float a) {
        if (g) g->alpha = a;
      };
      // Fades in for 0.5 s, holds for 1.5 s and fades out for 1 s, about 3 s in all.
      Tween::Float(group, get, set, 1.f, 0.5f).OnComplete([group, get, set] {
        Tween::Float(group, get, set, 0.f, 1.f).SetDelay(1.5f);
      });
    }
  }
  if (count > 2) {
    PrefKeys::IsChestAvailable.Set(1);
    count = 0;
  }
  PrefKeys::ChestKeyCounter.Set(count);
}

void UIManager::ShowFeedback(const std::string& sentence) {
  if (!feedBackText) return;
  feedBackText->text = sentence;
  Transform* t = feedBackText->gameObject()->transform();
  // Stops the earlier sentence's delayed shrink, which would otherwise hide the new one too soon.
  Tween::Kill(t);
  t->SetLocalScale(Vector3::zero());
  Tween::Scale(t, 1.f, 0.25f).SetEase(Ease::OutBack).OnComplete([t] {
    // The delay holds the sentence for 2 s, so with both scale steps it is on screen for about 2.5
    // s.
    Tween::Scale(t, 0.f, 0.25f).SetEase(Ease::InBack).SetDelay(2.f);
  });
}

void UIManager::GiveFeedBackOnRace(bool isPlayerWinner) {
  const std::vector<std::string>& pool = isPlayerWinner ? winnerSentences : loserSentences;
  const int n = static_cast<int>(pool.size());
  if (n == 0) return;
  int i = 0;
  // The first three winner sentences are kept for isAlmostThere: with ten, it draws from 0 to 2
  // and other wins from 3 to 9. A list of three or fewer is shared by both cases, and losers draw
  // from their whole list.
  if (!isPlayerWinner) i = Random::Range(0, n);
  else if (isAlmostThere) i = Random::Range(0, std::min(3, n));
  else i = n > 3 ? Random::Range(3, n) : Random::Range(0, n);
  ShowFeedback(pool[i]);
}
