// OfferSystem: the progression car with its offer, the toy-car and epic-car offers, and the
// start screen's car prompts (decals popup, new-car badge, Valentine button, statistics layout).
#include "game/ui/OfferSystem.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/GarageSystem.h"
#include "game/economy/NewCarSystem.h"
#include "game/services/GameServices.h"
#include "game/services/LocalizedText.h"
#include "game/services/SFXMenager.h"
#include "game/services/TavikGamesManager.h"
#include "game/ui/CircleParticle.h"
#include "game/ui/OfferRules.h"
#include "game/ui/ResultLinks.h"
#include "game/ui/StartScreenPanels.h"
#include "game/ui/UIAnimations.h"
#include "game/ui/UIManager.h"

using namespace engine;

namespace {
const RemoteConfigManager* Rc() { return RemoteConfigManager::Instance.get(); }
int TmpActiveLevel() { return GameManager::Instance ? GameManager::Instance->tmpActiveLevel : 0; }
GameObject* Go(const Ref<Button>& b) { return b ? b->gameObject() : nullptr; }
void SetInteractable(const Ref<Button>& b, bool on) {
  if (b) b->interactable = on;
}
void Show(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
// Scale 0, activate, scale to 1 over 0.5 s (out-back) after `delay`.
void PopIn(GameObject* go, float delay, float seconds = 0.5f) {
  if (!go) return;
  Transform* t = go->transform();
  // An earlier tween on this transform would go on writing the scale while the new one runs, so it
  // is stopped before the reset to zero.
  Tween::Kill(t);
  t->SetLocalScale(Vector3::zero());
  go->SetActive(true);
  Tween::Scale(t, 1.f, seconds).SetEase(Ease::OutBack).SetDelay(delay);
}
void Spin(Image* img, float degrees) {
  if (!img) return;
  Transform* t = img->gameObject()->transform();
  // The loop never ends by itself; stopping the previous one keeps a reopened panel from turning
  // under two tweens at once.
  Tween::Kill(t);
  Tween::LocalRotate(t, Vector3{0.f, 0.f, degrees}, 15.f, RotateMode::FastBeyond360)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
}
// The claim handlers of the special and epic cars switch to camera mode before the reveal, and
// CloseOffer switches back to overlay; the toy offer does neither.
void SwitchCanvas(bool camera, float delay) {
  if (StartScreenPanels::Instance)
    StartScreenPanels::Instance->SetMainCanvasRenderMode(
        camera ? StartScreenPanels::RenderMode::ScreenSpaceCamera : StartScreenPanels::RenderMode::ScreenSpaceOverlay,
        delay);
}
}  // namespace

// Other code reaches this object through the two ResultLinks callbacks set here. Both capture a
// Ref and test it, so a call after the object is gone yields 0 or does nothing. The scroll mode is
// read once: Start moves the widgets by it and the special-offer methods choose their panel by it,
// so changing it later would open a panel that does not hold the widgets.
void OfferSystem::Awake() {
  Instance = this;
  const RemoteConfigManager* rc = Rc();
  if (_carSortArray.empty())
    _carSortArray = RemoteConfigManager::IntList(rc ? rc->carSortArray : "", "car_unlock_sort");
  isCarScrollModeActive = rc && rc->isCarScrollModeActive;
  Ref<OfferSystem> self = this;
  ResultLinks::progressionCarCount = [self] { return self ? self->ProgressionCarCount() : 0; };
  ResultLinks::startProgressionCarOffer = [self] {
    if (self) self->StartProgression();
  };
}

void OfferSystem::OnDestroy() {
  // A newer instance may have taken over Instance and the links in its own Awake; clearing them
  // here would cut it off.
  if (Instance.get() != this) return;
  Instance = nullptr;
  ResultLinks::progressionCarCount = nullptr;
  ResultLinks::startProgressionCarOffer = nullptr;
}

void OfferSystem::Start() {
  if (_allCarStats.empty() && GarageSystem::Instance) _allCarStats = GarageSystem::Instance->_allCarStats;
  CheckDecalsPopup();
  CheckGarageCars();
  CheckValentinesDay();
  CheckScrollCarPanel();
}

int OfferSystem::ProgressionCarCount() const {
  return NewCarSystem::instance ? static_cast<int>(NewCarSystem::instance->cars.size())
                                : static_cast<int>(carUnlockImages.size());
}

void OfferSystem::SendEvent(const std::string& name) const {
  platform::Services& s = GameServices::Get();
  const int level = GameManager::Instance ? GameManager::Instance->activeLevel + 1 : 1;
  if (s.analytics) s.analytics->Event(name, level);
}

void OfferSystem::PlayOfferSound() const {
  if (SFXMenager::instance) SFXMenager::instance->PlaySpecialOfferSound();
}

Image* OfferSystem::FillOf(Image* picture) const {
  if (!picture || picture->gameObject()->transform()->childCount() == 0) return nullptr;
  return picture->gameObject()->transform()->GetChild(0)->gameObject()->GetComponent<Image>();
}

// The slot car + 8 is looked up in _carSortArray to get the model, and car + 8 itself is the model
// when the array is too short. Car 3 reads slot 11, or is model 11 if there are only ten entries.
// ShowStats repeats this mapping, so change both together or picture and figures will belong to
// different cars.
Image* OfferSystem::ProgressPicture(int car) const {
  const size_t p = static_cast<size_t>(car + 8);
  const int model = car >= 0 && p < _carSortArray.size() ? _carSortArray[p] : car + 8;
  if (model < 0 || static_cast<size_t>(model) >= carUnlockImages.size()) {
    Debug::LogWarning("no progress picture for car model " + std::to_string(model));
    return nullptr;
  }
  return carUnlockImages[static_cast<size_t>(model)].get();
}

// ---- the progression car ----

void OfferSystem::StartProgression() { StartCoroutine(NewCarSystemm()); }

// Plays one level's step of the progression bar and opens the offer after the fifth step. The
// stored state is written before the first wait, so a won car is recorded even when the animation
// is cut short. CurrentProgressionCar matters beyond this coroutine: GiveSpecialOfferCarAfterAds
// reads it to learn which car to hand out.
Routine OfferSystem::NewCarSystemm() {
  const RemoteConfigManager* rc = Rc();
  const int level = TmpActiveLevel();
  const std::vector<int> order = RemoteConfigManager::IntList(rc ? rc->specialOfferCars : "", "SpecialOfferCars");
  const OfferRules::Progression step =
      OfferRules::ProgressionFor(level, order, [](int k) { return PrefKeys::LockStatus(PrefKeys::kLegend, k).Get(); });
  if (!step.hasCar) co_return;
  float fill = step.fill;
  const int k = step.car;
  PrefKeys::CurrentProgressionCar.Set(k);
  if (step.won) {
    PrefKeys::LockStatus(PrefKeys::kLegend, k).Set(PrefKeys::kWonUnclaimed);
    PrefKeys::CarCheckStatus(k).Set(0);
    Show(Go(buttonNext), false);
  }
  co_await WaitForSeconds(0.2f);

  Image* picture = ProgressPicture(k);
  Image* fillImage = FillOf(picture);
  progressFill = fill;
  if (fillImage) fillImage->fillAmount = fill;
  if (percentText) percentText->text = OfferRules::PercentLabel(fill);
  if (newCarNameText && picture) newCarNameText->text = picture->gameObject()->name();
  for (const Ref<Image>& other : carUnlockImages)
    if (other && other.get() != picture) other->gameObject()->SetActive(false);
  if (picture) picture->gameObject()->SetActive(true);
  if (newCarPanel) {
    newCarPanel->SetActive(true);
    Tween::Scale(newCarPanel->transform(), 0.82f, 0.6f).SetEase(Ease::OutBack);
  }
  const float target = (fillImage ? fillImage->fillAmount : fill) + 0.2f;
  co_await WaitForSeconds(0.25f);
  // Twenty steps of 0.01, about a second in all. The margin of 1e-4 absorbs float error, which
  // could otherwise leave the sum just below the target and add a twenty-first step.
  while (fill < target - 1e-4f) {
    fill += 0.01f;
    progressFill = fill;
    if (fillImage) fillImage->fillAmount = fill;
    if (percentText) percentText->text = OfferRules::PercentLabel(fill);
    co_await WaitForSeconds(0.05f);
  }
  co_await WaitForSeconds(0.1f);
  // A bar that began at 0.8 ends near 1.0 and gets past this; one that began at 0.6 stops at 0.8.
  // That is the same level for which step.won was set, so an offered car has already been stored
  // as won.
  if (fill < OfferRules::kOfferFill) co_return;

  // The offer.
  if (specialUnlockCarImage && picture) {
    specialUnlockCarImage->sprite = picture->sprite;
    specialUnlockCarImage->shape = picture->shape;
    // The offered car in its own colours: those of the picture's fill.
    Image* fillLook = FillOf(picture);
    specialUnlockCarImage->color = fillLook ? fillLook->color : picture->color;
  }
  GameObject* panel = specialOfferPanel.get();
  // In scroll mode the same picture and buttons sit inside the statistics panel, where
  // CheckScrollCarPanel moved them, so the code below can treat them alike. The rings are left out
  // there, and a second shine turns the opposite way.
  if (isCarScrollModeActive) {
    ShowStats(k);
    panel = _specialOfferWithStats.get();
  }
  OpenOfferPanel(panel, specialUnlockCarImage.get(), unlockShineImage.get(),
                 isCarScrollModeActive ? nullptr : circleParticle.get(), 0.f);
  if (isCarScrollModeActive) Spin(unlockShineImageForStatPanel1.get(), 360.f);
  // A previous claim or refusal leaves buttons disabled or hidden and may leave the reward text
  // showing, so the layout is put back to its unclaimed state.
  SetInteractable(buttonSpecialOffer, true);
  SetInteractable(buttonSpecialNoThanks, true);
  Show(Go(buttonSpecialOffer), true);
  Show(Go(buttonSpecialNoThanks), true);
  Show(Go(buttonSpecialOfferOk), false);
  if (textSpecialTitle) textSpecialTitle->gameObject()->SetActive(true);
  if (textSpecialReward) textSpecialReward->gameObject()->SetActive(false);
  if (buttonSpecialOffer) UIAnimations::AttentionPunch(buttonSpecialOffer->gameObject()->transform());
}

// Fills the three bars and labels from the model's carStats. With no entry for the model it only
// logs, so bars and labels keep what they showed before.
void OfferSystem::ShowStats(int car) {
  const size_t p = static_cast<size_t>(car + 8);
  const int model = car >= 0 && p < _carSortArray.size() ? _carSortArray[p] : car + 8;
  if (model < 0 || static_cast<size_t>(model) >= _allCarStats.size() || !_allCarStats[static_cast<size_t>(model)]) {
    Debug::LogWarning("no car statistics for car model " + std::to_string(model));
    return;
  }
  const auto& s = _allCarStats[static_cast<size_t>(model)]->carStats;
  const float stats[3] = {s[0], s[1], s[2]};
  const OfferRules::StatBars bars = OfferRules::StatBarsFor(stats, PrefKeys::UpgradeLevel(0).Get());
  for (size_t i = 0; i < 3; ++i) {
    if (i < _statBars.size() && _statBars[i]) _statBars[i]->fillAmount = bars.bars[i];
    if (i < _statTexts.size() && _statTexts[i]) _statTexts[i]->text = bars.labels[i];
  }
  if (_additionalStatBars.size() > 1 && _additionalStatBars[1]) _additionalStatBars[1]->fillAmount = bars.bonusBar;
}

// Shared opening of the three offers. isOfferOpen is set here and cleared by CloseOffer or at the
// end of Decline's shrink; with no panel nothing is touched, so the flag is not raised for an
// offer that never appeared.
void OfferSystem::OpenOfferPanel(GameObject* panel, Image* picture, Image* shine, CircleParticle* rings,
                                 float ringDelay) {
  if (!panel) return;
  isOfferOpen = true;
  PopIn(panel, 0.3f);
  if (rings) {
    Ref<CircleParticle> r = rings;
    if (ringDelay <= 0.f) rings->StartParticle();
    else
      Invoke(
          [r] {
            if (r) r->StartParticle();
          },
          ringDelay);
  }
  Spin(shine, -360.f);
  if (picture) PopIn(picture->gameObject(), 0.3f);
}

// The start event goes out before the ad manager is looked up, so it also counts requests made
// without one. `then` is handed to ShowAds, and the handlers passed in here treat 1 as a reward
// earned.
void OfferSystem::RequestVideo(const std::string& started, std::function<void(int)> then) {
  SendEvent(started);
  TavikGamesManager* ads = TavikGamesManager::instance.get();
  if (!ads) return;
  ads->customMessage.clear();
  ads->RewardedType = TavikGames::RewardedTypes::None;
  ads->ShowAds(TavikGames::AdvertisingTypes::RewardedAds, std::move(then));
}

void OfferSystem::GetSpecialOfferCarFromLevelEnd() {
  // Stops the attention animation begun when the offer opened and locks the button, so a second
  // tap cannot request another video.
  if (buttonSpecialOffer) {
    Tween::Kill(buttonSpecialOffer->gameObject()->transform());
    buttonSpecialOffer->interactable = false;
    UIAnimations::PunchButton(buttonSpecialOffer->gameObject()->transform());
  }
  Ref<OfferSystem> self = this;
  RequestVideo("RW_SpecialOffer_Started", [self](int v) {
    if (self) self->GiveSpecialOfferCarAfterAds(v);
  });
}

// The title gives way to the reward text and the picture shrinks to zero, since the car is about
// to be shown on the reveal stage. The picture needs no restoring: PopIn starts it from zero at
// the next opening.
void OfferSystem::ClaimedLayout(Button* get, Button* noThanks, Button* ok, Text* title, Text* reward, Image* picture) {
  if (get) get->gameObject()->SetActive(false);
  if (noThanks) noThanks->gameObject()->SetActive(false);
  if (ok) {
    ok->interactable = true;
    ok->gameObject()->transform()->SetLocalScale(Vector3::one());
    ok->gameObject()->SetActive(true);
  }
  if (title) title->gameObject()->SetActive(false);
  if (reward) PopIn(reward->gameObject(), 0.2f);
  if (picture) Tween::Scale(picture->gameObject()->transform(), 0.f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f);
}

void OfferSystem::Reveal(const std::function<void()>& present) {
  // The showroom holds the reveal stage: wake it (the stage's manager wakes with it) for the car.
  if (revealRoot) revealRoot->SetActive(true);
  ShowConfetti();
  // Runs after the root is active, so that the callback can find a NewCarSystem that exists only
  // once the stage has woken.
  if (present) present();
}

void OfferSystem::ShowConfetti() {
  if (!confettiObject) return;
  confettiObject->SetActive(true);
  Ref<GameObject> c = confettiObject;
  Invoke(
      [c] {
        if (c) c->SetActive(false);
      },
      2.5f);
}

void OfferSystem::EndReveal() {
  if (NewCarSystem::instance) NewCarSystem::instance->DisableNewCarEffect();
  Ref<GameObject> root = revealRoot;
  const bool garageOpen = GarageSystem::Instance && GarageSystem::Instance->isOpen;
  // The root is switched off only while the garage is closed. That is tested now and again after
  // 0.55 s, because the garage may be opened in between.
  if (root && !garageOpen)
    Invoke(
        [root] {
          if (root && !(GarageSystem::Instance && GarageSystem::Instance->isOpen)) root->SetActive(false);
        },
        0.55f);
}

// Any value other than 1 grants nothing and just makes the refusal available. On success the old
// selection is reset before the new car is written as equipped; keep that order, or the reset
// could undo the write.
void OfferSystem::GiveSpecialOfferCarAfterAds(int val) {
  if (val != 1) {
    SetInteractable(buttonSpecialNoThanks, true);
    return;
  }
  SwitchCanvas(true, 0.1f);
  if (GarageSystem::Instance) GarageSystem::Instance->ResetSelectStatus();
  const int k = PrefKeys::CurrentProgressionCar.Get();
  const int special = GarageSystem::Instance ? GarageSystem::Instance->GetSpecialIndex() : 8;
  PrefKeys::LockStatus(PrefKeys::kLegend, k).Set(PrefKeys::kEquipped);
  // ActiveCar holds the legend index shifted by the special index: 3 with 8 is stored as 11, while
  // the lock and check keys use the plain 3.
  PrefKeys::ActiveCar.Set(k + special);
  PrefKeys::CarCheckStatus(k).Set(1);
  SendEvent("RW_SpecialOffer_Car" + std::to_string(k));
  SendEvent("RW_SpecialOffer");
  if (!isCarScrollModeActive && circleParticle) circleParticle->SetGreen();
  ClaimedLayout(buttonSpecialOffer.get(), buttonSpecialNoThanks.get(), buttonSpecialOfferOk.get(),
                textSpecialTitle.get(), textSpecialReward.get(), specialUnlockCarImage.get());
  Ref<OfferSystem> self = this;
  // The reveal waits until newCarPanel has shrunk away, and starts at once where there is no such
  // panel. The callback looks NewCarSystem up when it runs, not here, because Reveal may be what
  // wakes it.
  if (newCarPanel)
    Tween::Scale(newCarPanel->transform(), 0.f, 0.1f).OnComplete([self] {
      if (self)
        self->Reveal([] {
          if (NewCarSystem::instance) NewCarSystem::instance->SetNewCarEffect();
        });
    });
  else
    Reveal([] {
      if (NewCarSystem::instance) NewCarSystem::instance->SetNewCarEffect();
    });
  PlayOfferSound();
}

// Both buttons are locked at once so that the car cannot be claimed while the panel closes.
// isOfferOpen stays true through the 0.1 s delay and the 0.5 s shrink, and falls only when the
// panel is hidden. Refusing writes no keys, so a won car stays stored as it was.
void OfferSystem::Decline(GameObject* panel, Button* get, Button* noThanks) {
  if (get) get->interactable = false;
  if (noThanks) {
    noThanks->interactable = false;
    UIAnimations::PunchButton(noThanks->gameObject()->transform());
  }
  if (!panel) return;
  Ref<GameObject> p = panel;
  Ref<OfferSystem> self = this;
  Tween::Scale(panel->transform(), 0.f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete([p, self] {
    if (p) p->SetActive(false);
    if (self) self->isOfferOpen = false;
  });
}

void OfferSystem::GetSpecialOfferNoThanks() {
  Decline(isCarScrollModeActive ? _specialOfferWithStats.get() : specialOfferPanel.get(), buttonSpecialOffer.get(),
          buttonSpecialNoThanks.get());
  if (circleParticle) circleParticle->isParticle = false;
}

// Ends a claimed offer. Unlike Decline it hides the panel at once, then repeats the confetti and
// lets EndReveal clear the stage. canvasBack is true for the callers whose claim had switched the
// canvas to camera mode.
void OfferSystem::CloseOffer(GameObject* panel, Button* ok, CircleParticle* rings, bool canvasBack) {
  if (ok) UIAnimations::PunchUIElement(ok->gameObject()->transform(), 0.45f, 0.15f, 1, 1.f);
  if (canvasBack) SwitchCanvas(false, 0.15f);
  Show(panel, false);
  isOfferOpen = false;
  if (rings) rings->isParticle = false;
  ShowConfetti();
  EndReveal();
}

void OfferSystem::GetSpecialOfferOkButton() {
  CloseOffer(isCarScrollModeActive ? _specialOfferWithStats.get() : specialOfferPanel.get(), buttonSpecialOfferOk.get(),
             isCarScrollModeActive ? nullptr : circleParticle.get(), true);
}

// ---- the toy-car offer ----

void OfferSystem::ShowToySpecialOffer() {
  // The prize is the car after the current map index: index 2 offers car 3, and without the
  // callback the offer is car 1. Sprite and title stay as they were when n has no entry.
  const int n = (currentToyCarIndexInMap ? currentToyCarIndexInMap() : 0) + 1;
  if (toySpecialUnlockCarImage && n >= 0 && static_cast<size_t>(n) < _toyCarSprites.size())
    toySpecialUnlockCarImage->sprite = _toyCarSprites[static_cast<size_t>(n)];
  if (textToySpecialTitle && n >= 0 && static_cast<size_t>(n) < _toyCarSprites.size())
    textToySpecialTitle->text = _toyCarSprites[static_cast<size_t>(n)];
  SetInteractable(buttonToySpecialOffer, true);
  SetInteractable(buttonToySpecialNoThanks, true);
  Show(Go(buttonToySpecialOffer), true);
  Show(Go(buttonToySpecialNoThanks), true);
  Show(Go(buttonToySpecialOfferOk), false);
  if (textToySpecialReward) textToySpecialReward->gameObject()->SetActive(false);
  if (textToySpecialTitle) textToySpecialTitle->gameObject()->SetActive(true);
  OpenOfferPanel(_toySpecialOffer.get(), toySpecialUnlockCarImage.get(), unlockToyShineImage.get(),
                 toyCircleParticle.get(), 0.45f);
  _isToySpecialReady = false;
}

void OfferSystem::GetToySpecialOfferCarFromLevelEnd() {
  if (buttonToySpecialOffer) {
    Tween::Kill(buttonToySpecialOffer->gameObject()->transform());
    buttonToySpecialOffer->interactable = false;
    UIAnimations::PunchButton(buttonToySpecialOffer->gameObject()->transform());
  }
  Ref<OfferSystem> self = this;
  RequestVideo("RW_Toy_SpecialOffer_Started", [self](int v) {
    if (self) self->GiveToySpecialOfferCarAfterAds(v);
  });
}

// Same course as GiveSpecialOfferCarAfterAds, with the toy keys and no canvas switch.
// calculatePrizeCarIndex runs before the map index is read, so a change it makes is already in n.
void OfferSystem::GiveToySpecialOfferCarAfterAds(int val) {
  if (val != 1) {
    SetInteractable(buttonToySpecialNoThanks, true);
    return;
  }
  if (GarageSystem::Instance) GarageSystem::Instance->ResetToyCarSelectStatus();
  if (calculatePrizeCarIndex) calculatePrizeCarIndex();
  const int n = (currentToyCarIndexInMap ? currentToyCarIndexInMap() : 0) + 1;
  PrefKeys::LockStatus(PrefKeys::kToy, n).Set(PrefKeys::kEquipped);
  PrefKeys::ActiveToyCar.Set(n);
  PrefKeys::ToyCarCheckStatus(n).Set(1);
  SendEvent("RW_SpecialOffer_Toy_Car" + std::to_string(n));
  SendEvent("RW_Toy_SpecialOffer");
  if (toyCircleParticle) toyCircleParticle->SetGreen();
  ClaimedLayout(buttonToySpecialOffer.get(), buttonToySpecialNoThanks.get(), buttonToySpecialOfferOk.get(),
                textToySpecialTitle.get(), textToySpecialReward.get(), toySpecialUnlockCarImage.get());
  Ref<OfferSystem> self = this;
  // The keys use n but the stage is given the map index, so the +1 is taken off again: n 3 is
  // shown as 2.
  const int shown = n - 1;
  auto present = [shown] {
    if (!NewCarSystem::instance) return;
    NewCarSystem::instance->currentToyCarIndexInMap = shown;
    NewCarSystem::instance->SetNewToyCarEffect();
  };
  if (newToyCarPanel)
    Tween::Scale(newToyCarPanel->transform(), 0.f, 0.1f).OnComplete([self, present] {
      if (self) self->Reveal(present);
    });
  else Reveal(present);
  PlayOfferSound();
}

void OfferSystem::GetToySpecialOfferNoThanks() {
  Decline(_toySpecialOffer.get(), buttonToySpecialOffer.get(), buttonToySpecialNoThanks.get());
  if (toyCircleParticle) toyCircleParticle->isParticle = false;
}

void OfferSystem::GetToySpecialOfferOkButton() {
  CloseOffer(_toySpecialOffer.get(), buttonToySpecialOfferOk.get(), toyCircleParticle.get(), false);
}

// ---- the epic car ----

Routine OfferSystem::ShowEpicCarOffer(int /*_epicCarIndex*/) {
  // Read afresh and kept in a member because GetEpicCarOffer, called at the end on both paths,
  // branches on it: an owned car brings the money prize, otherwise the car is granted.
  _isVCarUnlocked = PrefKeys::VCarUnlocked.Get();
  if (_isVCarUnlocked) {
    co_await WaitForSeconds(0.f);
    if (UIManager::Instance) {
      UIManager::Instance->_isValentineMoneyPrizeIsReady = true;
      UIManager::Instance->LevelEnd();
    }
  } else {
    co_await WaitForSeconds(1.f);
    OpenOfferPanel(_epicCarOffer.get(), _epicCarUnlockImage.get(), unlockEpicCarShineImage.get(),
                   epicCarCircleParticle.get(), 0.45f);
  }
  GetEpicCarOffer();
}

// Grants the epic car without a video; ShowEpicCarOffer calls it directly after opening the panel.
// With the car already unlocked the whole grant is skipped, and only the OK button and the sound
// remain.
void OfferSystem::GetEpicCarOffer() {
  if (!_isVCarUnlocked) {
    if (_buttonEpicOffer) {
      Tween::Kill(_buttonEpicOffer->gameObject()->transform());
      _buttonEpicOffer->interactable = false;
      UIAnimations::PunchButton(_buttonEpicOffer->gameObject()->transform());
    }
    SwitchCanvas(true, 0.1f);
    if (GarageSystem::Instance) GarageSystem::Instance->ResetSelectStatus();
    // Epic cars take legend indices from 12 on: epic 0 is legend 12, stored as active car 20 when
    // the special index is 8.
    const int k = PrefKeys::CurrentEpicCar.Get() + 12;
    const int special = GarageSystem::Instance ? GarageSystem::Instance->GetSpecialIndex() : 8;
    PrefKeys::LockStatus(PrefKeys::kLegend, k).Set(PrefKeys::kEquipped);
    PrefKeys::ActiveCar.Set(k + special);
    PrefKeys::CarCheckStatus(k).Set(1);
    SendEvent("RW_EpicOffer_Car" + std::to_string(k));
    SendEvent("RW_EpicOffer");
    if (!isCarScrollModeActive && circleParticle) circleParticle->SetGreen();
    if (_buttonEpicOffer) _buttonEpicOffer->gameObject()->SetActive(false);
    if (_textEpicCarTitle) _textEpicCarTitle->gameObject()->SetActive(false);
    if (_textEpicReward) PopIn(_textEpicReward->gameObject(), 0.2f);
    if (_epicCarUnlockImage)
      Tween::Scale(_epicCarUnlockImage->gameObject()->transform(), 0.f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f);
    Ref<OfferSystem> self = this;
    auto present = [] {
      if (NewCarSystem::instance) NewCarSystem::instance->SetNewEpicCarEffect();
    };
    if (newCarPanel)
      Tween::Scale(newCarPanel->transform(), 0.f, 0.4f).OnComplete([self, present] {
        if (self) self->Reveal(present);
      });
    else Reveal(present);
  }
  if (_buttonEpicOfferOk) {
    _buttonEpicOfferOk->interactable = true;
    _buttonEpicOfferOk->gameObject()->SetActive(true);
  }
  PlayOfferSound();
}

void OfferSystem::GetEpicOfferOkButton() {
  CloseOffer(_epicCarOffer.get(), _buttonEpicOfferOk.get(), epicCarCircleParticle.get(), true);
}

// ---- the start screen's prompts ----

void OfferSystem::CheckDecalsPopup() {
  const RemoteConfigManager* rc = Rc();
  if (!rc || !OfferRules::DecalsPopupDue(rc->isStickerDecalActive, PrefKeys::FirstEntered.Exists(),
                                         rc->stickerPopupStartLevel, PrefKeys::LevelCounter.Get()))
    return;
  // The key's existence is the once-only mark, so it is written before the popup is shown.
  PrefKeys::FirstEntered.Set(1);
  Show(_decalsPopup.get(), true);
  if (_decalsBackground) {
    Ref<Image> bg = _decalsBackground;
    bg->color = Color(_decalsBGColor.r, _decalsBGColor.g, _decalsBGColor.b, 0.f);
    Tween::Color(
        bg.get(), [bg] { return bg ? bg->color : Color(); },
        [bg](Color c) {
          if (bg) bg->color = c;
        },
        _decalsBGColor, 1.f)
        .SetEase(Ease::OutBack);
  }
  if (_decalsContentScreen) {
    _decalsContentScreen->transform()->SetLocalScale(Vector3::zero());
    Tween::Scale(_decalsContentScreen->transform(), 1.f, 1.f).SetEase(Ease::OutBack);
  }
}

void OfferSystem::CloseDecalPopup() {
  if (_decalsBackground) {
    Ref<Image> bg = _decalsBackground;
    Tween::Color(
        bg.get(), [bg] { return bg ? bg->color : Color(); },
        [bg](Color c) {
          if (bg) bg->color = c;
        },
        Color(0, 0, 0, 0), 1.f)
        .SetEase(Ease::OutQuart);
  }
  // The popup goes inactive only after the content has shrunk, which takes the same second as the
  // background's fade; hiding it earlier would cut both short.
  Ref<GameObject> popup = _decalsPopup;
  if (_decalsContentScreen)
    Tween::Scale(_decalsContentScreen->transform(), 0.f, 1.f).SetEase(Ease::OutQuart).OnComplete([popup] {
      if (popup) popup->SetActive(false);
    });
  else Show(popup.get(), false);
}

void OfferSystem::CheckGarageCars() {
  const int n = OfferRules::NewCarCount(static_cast<int>(carUnlockImages.size()),
                                        [](int i) { return PrefKeys::CarCheckStatus(i).Get(); });
  if (carCheckText) carCheckText->text = std::to_string(n);
  Show(carCheckImage.get(), n > 0);
}

// Puts the event button into one of two states by the stored, zero-based level c. With unlock
// levels 5 and 10, c = 3 is level 4 and shows a locked "LEVEL 5"; c = 4 shows "JOIN". The first
// list entry alone decides this, so the list has to begin with its lowest level.
void OfferSystem::CheckValentinesDay() {
  const RemoteConfigManager* rc = Rc();
  const int c = PrefKeys::LevelCounter.Get();
  if (!rc || !rc->isValentinesDayActive || c <= 0 || GameManager::IsSpecialActive()) return;
  _isVCarUnlocked = PrefKeys::VCarUnlocked.Get();
  const int a = PrefKeys::VDay.Get();
  const int b = PrefKeys::VDayUnlocked.Get();
  const std::vector<int> u = RemoteConfigManager::IntList(rc->valentinesDayUnlockLevels, "valentine_toycar_lvl_unlock");
  if (PrefKeys::AutoLevel.Get() != 1) Show(Go(_valentindesDayEventButton), true);
  if (b == 0 && _isVCarUnlocked == 0) {
    for (int level : u) {
      if (c + 1 != level) continue;
      const std::string key = std::to_string(level);
      // The level number itself is the key that marks this unlock level as handled. At level 5 the
      // key "5" is created and VPopup goes back to 0, so the popup can show again; another start
      // at the same level leaves VPopup alone.
      if (!PrefKeys::Int{key, 0}.Exists()) {
        PrefKeys::Int{key, 0}.Set(1);
        PrefKeys::VPopup.Set(0);
      }
      break;
    }
  }
  if (!u.empty() && c + 1 < u.front()) {
    if (_valentindesDayEventUnlockLevelText)
      _valentindesDayEventUnlockLevelText->text = "LEVEL " + std::to_string(u.front());
    SetInteractable(_valentindesDayEventButton, false);
    Show(_lockIcon.get(), true);
  } else {
    SetInteractable(_valentindesDayEventButton, true);
    if (_valentindesDayEventUnlockLevelText) {
      _valentindesDayEventUnlockLevelText->text = "JOIN";
      if (b != 0)
        if (auto* rt = _valentindesDayEventUnlockLevelText->gameObject()->GetComponent<RectTransform>())
          rt->SetAnchoredPosition({0.f, rt->anchoredPosition().y});
    }
    if (b == 0) Show(_rewardedIcon.get(), true);
    if (PrefKeys::VPopup.Get() != 1 && checkEventPopUpVisible) checkEventPopUpVisible();
  }
  if (a == 1 && _upgradeScreen) {
    _upgradeScreen->SetActive(true);
    _upgradeScreen->SetActive(false);
  }
  Show(_valentinesDayScreen.get(), a == 1);
  if (_valentinesDayTapToStartText)
    UIAnimations::PunchUIElement(_valentinesDayTapToStartText->transform(), 0.2f, 1.f, 1, 1.f).SetLoops(-1);
}

// Moves the widgets of the plain special offer into the statistics panel, once, from Start. The
// fields keep pointing at the same objects, so the offer code drives them unchanged in either
// mode.
void OfferSystem::CheckScrollCarPanel() {
  if (!isCarScrollModeActive || !_specialOfferWithStats) return;
  Transform* stats = _specialOfferWithStats->transform();
  auto move = [stats](GameObject* go, int sibling) {
    if (!go) return;
    go->transform()->SetParent(stats, false);
    if (sibling >= 0) go->transform()->SetSiblingIndex(sibling);
  };
  move(unlockShineImage ? unlockShineImage->gameObject() : nullptr, 0);
  move(unlockShineImageForStatPanel1 ? unlockShineImageForStatPanel1->gameObject() : nullptr, 1);
  // Inserted at 1, the picture pushes the second shine to 2 and so lies between the two shines.
  move(specialUnlockCarImage ? specialUnlockCarImage->gameObject() : nullptr, 1);
  if (unlockShineImage) unlockShineImage->gameObject()->SetActive(true);
  if (unlockShineImageForStatPanel1) unlockShineImageForStatPanel1->gameObject()->SetActive(true);
  auto place = [&](const Ref<Button>& b, const Ref<GameObject>& point) {
    if (!b) return;
    move(b->gameObject(), -1);
    if (!point) return;
    auto* rt = b->gameObject()->GetComponent<RectTransform>();
    auto* at = point->GetComponent<RectTransform>();
    if (rt && at) rt->SetAnchoredPosition(at->anchoredPosition());
  };
  place(buttonSpecialOffer, _addToGarageButtonPoint);
  place(buttonSpecialNoThanks, _noThanksButtonPoint);
  place(buttonSpecialOfferOk, _okButtonPoint);
  // The localizer is switched off so that it cannot replace the fixed text set below.
  if (buttonSpecialOffer)
    if (auto* loc = buttonSpecialOffer->gameObject()->GetComponentInChildren<LocalizedText>(true))
      loc->SetEnabled(false);
  if (_addToGarageText) _addToGarageText->text = "ADD TO\nGARAGE";
  Show(_newBadgeObject.get(), true);
  Show(_statsObject.get(), true);
}
