#include "game/scene/MatchHudBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/core/GameManager.h"
#include "game/match/TractionFightManager.h"
#include "game/scene/FollowPlayerCar.h"
#include "game/scene/KeepLayout.h"
#include "game/scene/MatchFeedback.h"
#include "game/scene/MatchSignGate.h"
#include "game/scene/RacingBarProgress.h"
#include "game/scene/VisualKit.h"
#include "game/ui/UIManager.h"

using namespace engine;

namespace {

// Canvas units from the top edge of the safe area (the reference screen is 1080 x 1920).
constexpr float kTopRowY = -70.f;     // level label, coin balance
constexpr float kBarRowY = -165.f;    // progress bar; the boss and chest labels where it is absent
constexpr float kSentenceY = -290.f;  // race sentence, then the bonus multiplier
constexpr float kSnapY = -460.f;      // the tear word
const Vector2 kTop{0.5f, 1.f}, kTopRight{1.f, 1.f}, kMid{0.5f, 0.5f};

RectTransform* RectOf(GameObject* g) {
  if (!g) return nullptr;
  auto* rt = g->GetComponent<RectTransform>();
  return rt ? rt : g->AddComponent<RectTransform>();
}

void Place(GameObject* g, Vector2 anchor, Vector2 pos, Vector2 size) {
  if (RectTransform* rt = RectOf(g)) rt->Set(anchor, anchor, kMid, pos, size);
}

void FitText(GameObject* g, float maxSize) {
  if (auto* t = g ? g->GetComponent<Text>() : nullptr) {
    t->bestFit = true;
    t->maxSize = maxSize;
    t->minSize = maxSize * 0.4f;
  }
}

void OnSafeArea(GameObject* g) {
  if (g && !g->GetComponent<SafeArea>()) g->AddComponent<SafeArea>();
}

void Expand(GameObject* g) {
  if (auto* c = g ? g->GetComponent<Canvas>() : nullptr) c->screenMatchMode = ScreenMatchMode::Expand;
}

Text* HudLabel(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, const std::string& text,
               float fontSize, Color color) {
  Text* t = UI::CreateText(name, parent, {}, size, text, fontSize, color, true);
  t->outline = true;
  t->shadow = true;
  t->bestFit = true;
  t->maxSize = fontSize;
  t->minSize = fontSize * 0.4f;
  t->raycastTarget = false;
  Place(t->gameObject(), kTop, pos, size);
  t->gameObject()->SetActive(false);
  return t;
}

// The progress bar: track, fill from the opponent's end, end caps and the two load markers.
void DressRacingBar(GameObject* bar) {
  Place(bar, kTop, {0.f, kBarRowY}, {700.f, 50.f});
  auto* track = bar->GetComponent<Image>();
  if (track) track->color = Color::FromRGBA8(220, 60, 60, 235);  // the opponent's share
  auto* progress = bar->AddComponent<RacingBarProgress>();
  if (Transform* f = bar->transform()->Find("racingBarFill")) {
    RectOf(f->gameObject())->Stretch();
    progress->fill = f->gameObject()->GetComponent<Image>();
  }
  auto mark = [&](const std::string& name, Color c, float size) {
    Image* ring = UI::CreateImage(name, bar, {0.f, 0.f}, {size, size}, Color::white());
    ring->shape = ImageShape::Circle;
    ring->shadow = true;
    ring->raycastTarget = false;
    Image* dot = UI::CreateImage(name + "Dot", ring->gameObject(), {0.f, 0.f}, {size - 16.f, size - 16.f}, c);
    dot->shape = ImageShape::Circle;
    dot->raycastTarget = false;
    return ring->rectTransform();
  };
  progress->aiMark = mark("racingBarAIMark", Color::FromRGBA8(230, 60, 60), 58.f);
  progress->playerMark = mark("racingBarPlayerMark", Color::FromRGBA8(40, 130, 255), 70.f);
  // The ends: the opponent's finish (left), the player's (right, with its flag).
  Image* flag = UI::CreateImage("racingBarFlag", bar, {372.f, 0.f}, {64.f, 64.f}, Color::white());
  flag->SetIcon(IconId::Star);
  flag->raycastTarget = false;
}

// The marker over the player's car: a glowing arrow pointing down at it and "YOU" above, bobbing.
void PlayerMarker(TractionFightManager* match) {
  GameObject* marker = VisualKit::Node(match->gameObject(), "playerMarker");
  GameObject* sign = VisualKit::Node(marker, "sign");
  const Color blue = Color::FromRGBA8(40, 140, 255);
  VisualKit::Part(sign, "arrow", VisualKit::Shape::Cone, {0.f, 0.f, 0.f}, {0.9f, 0.9f, 0.9f}, VisualKit::Glow(blue),
                  {180.f, 0.f, 0.f}, false);
  GameObject* label = VisualKit::Node(sign, "label", {0.f, 1.05f, 0.f});
  auto* t = label->AddComponent<TextMesh>();
  t->text = "YOU";
  t->characterSize = 0.75f;
  t->color = Color::FromRGBA8(120, 200, 255);
  t->outline = true;
  t->billboard = true;
  auto* follow = marker->AddComponent<FollowPlayerCar>();
  follow->offset = {0.f, 3.3f, 0.f};
  follow->pulse = 0.08f;
  auto* gate = marker->AddComponent<MatchSignGate>();
  gate->showBeforeStart = true;
  gate->hideWhile = match->exclamationMark;  // the warning takes the marker's place over the car
}

}  // namespace

void MatchHudBuilder::Build(GameManager* gm, UIManager* ui, TractionFightManager* match, GameObject* menuCanvas) {
  if (!ui || !ui->levelCounterText) return;
  // Both canvases fit the whole reference screen on every screen, in portrait and in landscape.
  Transform* resultRoot = ui->levelCounterText->transform()->parent();
  Expand(resultRoot ? resultRoot->gameObject() : nullptr);
  Expand(menuCanvas);

  // The always-on labels: on the safe area, along the top edge.
  RectTransform* hud = UI::CreateRect("hudSafeArea", resultRoot, {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
  hud->transform()->SetAsFirstSibling();
  OnSafeArea(hud->gameObject());
  for (GameObject* g :
       {ui->levelCounterText.get(), ui->bossLevelText.get(), ui->chestLevelText.get(), ui->moneyPanel.get(),
        ui->gameScoreTextInUpgradeScreen ? ui->gameScoreTextInUpgradeScreen->gameObject() : nullptr})
    if (g) g->transform()->SetParent(hud->transform(), false);
  Place(ui->levelCounterText.get(), kTop, {0.f, kTopRowY}, {280.f, 100.f});
  ui->levelCounterText->AddComponent<KeepLayout>();  // the start moves it onto the game panel
  FitText(ui->levelCounterText.get(), 72.f);
  Place(ui->bossLevelText.get(), kTop, {0.f, kBarRowY}, {560.f, 90.f});
  FitText(ui->bossLevelText.get(), 62.f);
  Place(ui->chestLevelText.get(), kTop, {0.f, kBarRowY}, {560.f, 90.f});
  FitText(ui->chestLevelText.get(), 62.f);
  Place(ui->moneyPanel.get(), kTopRight, {-200.f, kTopRowY}, {340.f, 96.f});
  if (ui->gameScoreTextInUpgradeScreen)
    Place(ui->gameScoreTextInUpgradeScreen->gameObject(), kTopRight, {-200.f, kTopRowY - 100.f}, {300.f, 80.f});

  // The menus: the start button's hint and the upgrade strip keep off the screen's edges.
  if (gm) {
    OnSafeArea(gm->gamePanel.get());
    OnSafeArea(gm->upgradeUI.get());
    OnSafeArea(gm->_moneyPanel.get());
    if (gm->startButtonText) Place(gm->startButtonText.get(), {0.5f, 0.f}, {0.f, 640.f}, {900.f, 140.f});
    if (gm->_moneyPanel)
      if (Transform* balance = gm->_moneyPanel->transform()->Find("coinBalance"))
        Place(balance->gameObject(), kTopRight, {-200.f, kTopRowY}, {340.f, 96.f});
  }

  // The match's HUD on the game panel.
  GameObject* panelGame = ui->panelGame.get();
  if (!panelGame) return;
  OnSafeArea(panelGame);
  if (ui->racingBar) DressRacingBar(ui->racingBar.get());
  if (ui->feedBackText) {
    Place(ui->feedBackText->gameObject(), kTop, {0.f, kSentenceY}, {980.f, 120.f});
    FitText(ui->feedBackText->gameObject(), 80.f);
  }
  auto* feedback = panelGame->AddComponent<MatchFeedback>();
  // The multiplier low on the left, beside the road, facing the meter on the right.
  Text* multiplier = HudLabel("bonusMultiplierText", panelGame, {}, {400.f, 130.f}, MatchFeedback::MultiplierCaption(1),
                              84.f, Color::FromRGBA8(255, 214, 64));
  Place(multiplier->gameObject(), {0.f, 0.f}, {230.f, 300.f}, {400.f, 130.f});
  Image* plate = UI::CreateImage("bonusMultiplierPlate", multiplier->gameObject(), {0.f, 0.f}, {400.f, 130.f},
                                 Color{0.f, 0.f, 0.f, 0.5f}, 40.f);
  plate->raycastTarget = false;
  plate->transform()->SetAsFirstSibling();
  feedback->multiplierText = multiplier;
  feedback->snapText = HudLabel("chainSnapText", panelGame, {0.f, kSnapY}, {980.f, 170.f}, "CHAIN SNAPPED!", 120.f,
                                Color::FromRGBA8(255, 80, 60));
  if (ui->feedBackText) feedback->feedBackText = ui->feedBackText->gameObject();

  // The signs over the cars apply only while the match is on.
  if (match) {
    PlayerMarker(match);
    if (match->tapTutorialText) match->tapTutorialText->AddComponent<MatchSignGate>();
    if (match->exclamationMark) match->exclamationMark->AddComponent<MatchSignGate>()->showInBonusStage = false;
  }
}
