/*
 * Builds the result canvas with its labels, panels, buttons and coins, and hands UIManager a
 * reference to the parts it drives. Most parts start hidden, and several share one spot because
 * they are alternatives, so showing the right one is left to the manager. Small helpers make the
 * repeated pieces: full-screen panels, fixed boxes, claim buttons, the straight needle scale and
 * the arc-shaped multiplier bar. Clicks are wired last, when the button fields they read have been
 * set.
 */
#include "game/scene/ResultScreensBuilder.h"

#include <cmath>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/core/PrefKeys.h"
#include "game/ui/DynamicBarController.h"
#include "game/ui/NeedleSwing.h"
#include "game/ui/SaveStatusBanner.h"
#include "game/ui/SuccessPanelAnimations.h"
#include "game/ui/UIManager.h"

using namespace engine;

namespace {

const Color kGreen = Color::FromRGBA8(64, 196, 92);
const Color kOrange = Color::FromRGBA8(255, 152, 32);
const Color kBlue = Color::FromRGBA8(52, 140, 235);
const Color kGrey = Color::FromRGBA8(120, 128, 140);
const Color kRed = Color::FromRGBA8(230, 70, 70);
const Color kGold = Color::FromRGBA8(255, 206, 64);
const Color kDim{0.f, 0.f, 0.f, 0.62f};

// Anchors from (0, 0) to (1, 1) with no offset stretch the panel over its whole parent, so it
// follows any canvas size.
GameObject* Panel(const std::string& name, GameObject* parent, bool active) {
  RectTransform* rt = UI::CreateRect(name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  if (!active) rt->gameObject()->SetActive(false);
  return rt->gameObject();
}

// Unlike Panel, has a fixed size and is placed from the centre of its parent.
GameObject* Box(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, bool active = true) {
  RectTransform* rt = UI::CreateRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  if (!active) rt->gameObject()->SetActive(false);
  return rt->gameObject();
}

Text* Label(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, const std::string& text,
            float fontSize, Color color = Color::white()) {
  Text* t = UI::CreateText(name, parent, pos, size, text, fontSize, color, true);
  t->outline = true;
  t->shadow = true;
  return t;
}

// Icons ignore raycasts, so one that sits on a button leaves the tap to the button.
Image* Icon(const std::string& name, GameObject* parent, Vector2 pos, float size, IconId icon, Color color) {
  Image* img = UI::CreateImage(name, parent, pos, {size, size}, color);
  img->SetIcon(icon);
  img->raycastTarget = false;
  return img;
}

// A claim button: child 0 is the amount label; `badge` adds the rewarded-video badge; `caption`
// (when given) is the multiplier caption above the button.
Button* ClaimButton(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, Color color,
                    const std::string& label, bool badge, Text** caption = nullptr,
                    const std::string& captionName = {}) {
  Button* b = UI::CreateButton(name, parent, pos, size, label, color, 72.f);
  GameObject* go = b->gameObject();
  // Stretches the label over the button, less a margin, and moves it right when a badge takes the
  // left side. On a 640 by 180 button the label is 600 by 168, centred 40 to the right with a
  // badge. A button without children or a child without a rectangle is left as it is.
  if (Transform* l = go->transform()->childCount() ? go->transform()->GetChild(0) : nullptr)
    if (auto* rt = l->gameObject()->GetComponent<RectTransform>())
      rt->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, badge ? Vector2{40, 4} : Vector2{0, 4}, {-40, -12});
  if (badge) {
    // Centred 70 in from the left edge: x = -250 on a button 640 wide.
    Icon(name + "Badge", go, {-size.x / 2 + 70, 0}, 90, IconId::Video, Color::white());
  }
  // The caption is a child of the button, so it hides and shows with it. Its centre is 50 above
  // the top edge, at y = 140 for a height of 180.
  if (caption) {
    *caption = Label(captionName, go, {0, size.y / 2 + 50}, {360, 90}, "X3", 80, kGold);
  }
  // Claim buttons start hidden whatever their panel's state, so showing the panel alone doesn't
  // reveal them.
  go->SetActive(false);
  return b;
}

// The needle scale: seven segments under a swinging needle (x in canvas units, -350..350).
GameObject* NeedleScale(const std::string& counterName, const std::string& needleName, GameObject* parent, Vector2 pos,
                        Ref<GameObject>& needleOut) {
  GameObject* counter = Box(counterName, parent, pos, {720, 170}, false);
  // `mult` and `centers` run in step: entry i gives the factor and the x of segment i. The best
  // factor, 5, is in the middle and the factors fall off evenly to both sides.
  const int mult[7] = {2, 3, 4, 5, 4, 3, 2};
  const float centers[7] = {-300, -200, -100, 0, 100, 200, 300};
  // Indexed by the factor minus 2: X2 red, X3 orange, X4 blue, X5 green. A factor outside 2 to 5
  // would read past this table, so extend it along with `mult`.
  const Color colours[4] = {kRed, kOrange, kBlue, kGreen};
  for (int i = 0; i < 7; ++i) {
    const float w = (i == 0 || i == 6) ? 100.f : 100.f;
    // Segments are 94 wide on a step of 100, which leaves 6 between them.
    Image* seg = UI::CreateImage(counterName + "Segment" + std::to_string(i), counter, {centers[i], -20}, {w - 6, 90},
                                 colours[mult[i] - 2], 16);
    seg->raycastTarget = false;
    Label(counterName + "Caption" + std::to_string(i), seg->gameObject(), {0, 0}, {96, 80},
          "X" + std::to_string(mult[i]), 44);
  }
  GameObject* needle = Box(needleName, counter, {0, 30}, {24, 150});
  Image* img = needle->AddComponent<Image>();
  img->color = Color::white();
  img->cornerRadius = 10;
  img->shadow = true;
  img->raycastTarget = false;
  auto* swing = needle->AddComponent<NeedleSwing>();
  // Slightly less than the scale's half-width of 350, so the needle's centre stays over a segment
  // even at the ends of its swing.
  swing->amplitude = 340.f;
  // Hands the needle back apart from the scale, since the caller needs both: the scale to show it,
  // the needle to work with.
  needleOut = needle;
  return counter;
}

// The multiplier bar: seven highlighted pieces on an arc under a needle that turns about its foot.
GameObject* MultiplierBar(GameObject* parent, Vector2 pos) {
  GameObject* bar = Box("_dynamicRewardBar", parent, pos, {820, 420}, false);
  auto* ctrl = bar->AddComponent<DynamicBarController>();
  const float radius = 300.f;
  for (int i = 0; i < DynamicBarController::kSegments; ++i) {
    // Segment 0 sits at +90 degrees (left), segment 6 at -90 (right).
    const float deg = 90.f - 30.f * static_cast<float>(i);
    const float rad = deg * 3.14159265f / 180.f;
    // A point on a circle centred at y = -180, the same height as the needle's foot. The sine is
    // negated so that positive angles go left: segment 0 lands at (-300, -180), segment 3 at (0,
    // 120) and segment 6 at (300, -180).
    const Vector2 p{-std::sin(rad) * radius, std::cos(rad) * radius - 180.f};
    Image* back = UI::CreateImage("_valueBack" + std::to_string(i), bar, p, {118, 96}, kBlue, 18);
    back->raycastTarget = false;
    Image* piece =
        UI::CreateImage("_pieces[" + std::to_string(i) + "]", back->gameObject(), {0, 0}, {118, 96}, kGold, 18);
    piece->raycastTarget = false;
    // Only the image is switched off, not its object. Enabling it covers the blue back with gold
    // of the same size, which highlights the segment.
    piece->SetEnabled(false);
    ctrl->_pieces.emplace_back(piece);
    // The label is a child of the back, not of the gold piece, so it doesn't depend on the
    // highlight. Both lists grow once per turn, so _pieces[i] and _valueTexts[i] belong to the
    // same segment.
    Text* t = Label("_valueTexts[" + std::to_string(i) + "]", back->gameObject(), {0, 0}, {110, 90}, "x?", 46);
    ctrl->_valueTexts.emplace_back(t);
  }
  // Needles turn about their foot (pivot at the bottom).
  RectTransform* ind = UI::CreateRect("_indicator", bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -180}, {20, 250}, {0.5f, 0.f});
  Image* ii = ind->gameObject()->AddComponent<Image>();
  ii->color = Color::white();
  ii->cornerRadius = 9;
  ii->shadow = true;
  ii->raycastTarget = false;
  ctrl->_indicator = ind->gameObject();
  // A second needle with the same foot, thinner, shorter and mostly transparent.
  RectTransform* fake =
      UI::CreateRect("_fakeIndicator", bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -180}, {10, 200}, {0.5f, 0.f});
  Image* fi = fake->gameObject()->AddComponent<Image>();
  fi->color = Color{1, 1, 1, 0.35f};
  fi->raycastTarget = false;
  ctrl->_fakeIndicator = fake->gameObject();
  ctrl->_intervalCount = 6;
  return bar;
}

// Adds a click handler that goes through a Ref and checks it at the time of the click, so a click
// after the manager is gone does nothing. A null button is skipped.
template <class F>
void OnClick(Button* b, UIManager* ui, F fn) {
  if (!b) return;
  Ref<UIManager> self(ui);
  b->onClick.Add([self, fn] {
    if (self) fn(self.get());
  });
}

}  // namespace

UIManager* ResultScreensBuilder::Build(const Options& opt) {
  Canvas* canvas = UI::CreateCanvas("ResultCanvas", opt.sortingOrder, 0.5f);
  GameObject* root = canvas->gameObject();

  // The manager lives on an object of its own, outside the canvas, so hiding canvas parts doesn't
  // switch it off.
  GameObject* uiObj = GameObject::Create("UIManager");
  auto* ui = uiObj->AddComponent<UIManager>();

  // ---- always-on labels ----
  GameObject* levelCounter = Box("levelCounterText", root, {0, 840}, {600, 110});
  Text* levelLabel = levelCounter->AddComponent<Text>();
  levelLabel->text = "LEVEL 1";
  levelLabel->fontSize = 72;
  levelLabel->bold = true;
  levelLabel->outline = true;
  // The manager gets both the object, for showing and hiding, and the label, for its text.
  ui->levelCounterText = levelCounter;
  ui->levelCounterLabel = levelLabel;
  // The boss and chest labels share one position and both start hidden; they would overlap if
  // shown together.
  ui->bossLevelText = Label("bossLevelText", root, {0, 750}, {700, 110}, "BOSS LEVEL", 62, kRed)->gameObject();
  ui->bossLevelText->SetActive(false);
  ui->chestLevelText = Label("chestLevelText", root, {0, 750}, {700, 110}, "CHEST LEVEL", 62, kGold)->gameObject();
  ui->chestLevelText->SetActive(false);
  ui->highlightBG = Panel("highlightBG", root, false);
  ui->highlightBG->AddComponent<Image>()->color = Color{0, 0, 0, 0.35f};
  // Covers the whole screen, so it must not take raycasts or it would block what is beneath it.
  ui->highlightBG->GetComponent<Image>()->raycastTarget = false;
  ui->garagePanel = Panel("garagePanel", root, false);

  // ---- save status: shown only while progress cannot be saved ----
  auto* saveStatus = Box("saveStatus", root, {0, 0}, {0, 0})->AddComponent<SaveStatusBanner>();
  GameObject* banner = Box("saveStatusBanner", saveStatus->gameObject(), {0, 596}, {760, 124}, false);
  Image* bannerBack = banner->AddComponent<Image>();
  bannerBack->color = Color{0.55f, 0.08f, 0.08f, 0.88f};
  bannerBack->cornerRadius = 28;
  bannerBack->raycastTarget = false;
  Label("saveStatusTitle", banner, {0, 22}, {720, 58}, SaveStatusBanner::kTitle, 44);
  saveStatus->reasonText = Label("saveStatusReason", banner, {0, -28}, {720, 48}, "", 34, kGold);
  saveStatus->banner = banner;

  // ---- countdown and play ----
  GameObject* panelStart = Panel("panelStart", root, false);
  ui->panelStart = panelStart;
  ui->startCounterText = Label("startCounterText", panelStart, {0, 200}, {900, 420}, "3", 300);
  GameObject* panelGame = Panel("panelGame", root, false);
  ui->panelGame = panelGame;
  ui->feedBackText = Label("feedBackText", panelGame, {0, 420}, {1000, 160}, "", 80, kGold);
  // Hidden by zero scale instead of being inactive, so the object stays active and appears as soon
  // as its scale grows.
  ui->feedBackText->gameObject()->transform()->SetLocalScale(Vector3::zero());
  GameObject* racingBar = Box("racingBar", panelGame, {0, 700}, {820, 44}, false);
  Image* track = racingBar->AddComponent<Image>();
  track->color = Color{0, 0, 0, 0.45f};
  track->cornerRadius = 22;
  Image* fill = UI::CreateImage("racingBarFill", racingBar, {0, 0}, {820, 44}, kGreen, 22);
  // Starts half full, the value for a match in which neither side has gained ground.
  fill->SetFill(FillMethod::Horizontal, 0.5f);
  ui->racingBar = racingBar;

  // ---- coin balance ----
  GameObject* moneyPanel = Box("moneyPanel", root, {330, 740}, {360, 100});
  Image* moneyBack = moneyPanel->AddComponent<Image>();
  moneyBack->color = Color{0, 0, 0, 0.45f};
  moneyBack->cornerRadius = 50;
  moneyBack->raycastTarget = false;
  ui->moneyPanel = moneyPanel;
  ui->targetGold = Icon("targetGold", moneyPanel, {-130, 0}, 90, IconId::Coin, Color::white())->gameObject();
  ui->gameScoreText = Label("gameScoreText", moneyPanel, {40, 0}, {240, 90}, "0", 64);
  ui->gameScoreText->alignment = TextAnchor::MiddleRight;
  // The same balance on the upgrade screen.
  ui->gameScoreTextInUpgradeScreen = Label("gameScoreTextInUpgradeScreen", root, {330, 640}, {300, 80}, "0", 52);
  ui->gameScoreTextInUpgradeScreen->gameObject()->SetActive(false);

  // ---- success panel ----
  GameObject* panelSuccess = Panel("panelSuccess", root, false);
  ui->panelSuccess = panelSuccess;
  panelSuccess->AddComponent<Image>()->color = kDim;
  auto* successReveal = panelSuccess->AddComponent<SuccessPanelAnimations>();
  successReveal->isSuccessPanel = true;
  // The title is added to the reveal list before the coin; the list keeps that order.
  successReveal->reveal.emplace_back(
      Label("successTitle", panelSuccess, {0, 560}, {1000, 200}, "LEVEL COMPLETED!", 96, kGold)->gameObject());
  GameObject* successCoin =
      Icon("successCoin", panelSuccess, {0, 300}, 240, IconId::Coin, Color::white())->gameObject();
  successReveal->reveal.emplace_back(successCoin);
  // The needle scale and the multiplier bar are made at the same place and both start hidden: two
  // alternative ways to pick the factor, of which one should show at a time.
  ui->successPanelCounterObj = NeedleScale("successPanelCounterObj", "successPanelIndicators", panelSuccess, {0, 60},
                                           ui->successPanelIndicators);
  ui->_dynamicRewardBar = MultiplierBar(panelSuccess, {0, 60});
  Text* nextX;
  // `nextX` has no value until this call; ClaimButton fills it because a caption pointer is
  // passed.
  ui->buttonNextX3 =
      ClaimButton("buttonNextX3", panelSuccess, {0, -300}, {640, 180}, kGreen, "+0", true, &nextX, "buttonNextXText");
  ui->buttonNextXText = nextX;
  // Same place, size and colour as buttonNextX3, but without a caption.
  ui->_dynamicBarButton = ClaimButton("_dynamicBarButton", panelSuccess, {0, -300}, {640, 180}, kGreen, "+0", true);
  ui->buttonNext = ClaimButton("buttonNext", panelSuccess, {0, -520}, {460, 130}, kGrey, "+0", false);
  // Lies over the button's own amount label. The button starts with the amount and the coin
  // visible and this text hidden; showing it calls for hiding those two.
  Text* noThanks = Label("_noThanksText", ui->buttonNext->gameObject(), {0, 4}, {420, 110}, "No, thanks", 54);
  noThanks->gameObject()->SetActive(false);
  ui->_noThanksText = noThanks->gameObject();
  ui->_moneyImage =
      Icon("_moneyImage", ui->buttonNext->gameObject(), {-170, 0}, 70, IconId::Coin, Color::white())->gameObject();
  ui->_nextLevelButton = ClaimButton("_nextLevelButton", panelSuccess, {0, -360}, {560, 170}, kGreen, "NEXT", false);
  // A child of the root, not of the success panel, so it can be shown whichever panel is open.
  ui->_homeButton = ClaimButton("_homeButton", root, {-380, -760}, {200, 140}, kBlue, "HOME", false);

  // ---- fail panel ----
  GameObject* panelFail = Panel("panelFail", root, false);
  ui->panelFail = panelFail;
  panelFail->AddComponent<Image>()->color = kDim;
  auto* failReveal = panelFail->AddComponent<SuccessPanelAnimations>();
  failReveal->isSuccessPanel = false;
  failReveal->reveal.emplace_back(
      Label("failTitle", panelFail, {0, 560}, {1000, 200}, "LEVEL FAILED", 96, kRed)->gameObject());
  failReveal->reveal.emplace_back(
      Icon("failCoin", panelFail, {0, 300}, 200, IconId::Coin, Color::white())->gameObject());
  // Same layout as on the success panel, with its own needle; there is no multiplier bar here.
  ui->failPanelCounterObj =
      NeedleScale("failPanelCounterObj", "failPanelIndicators", panelFail, {0, 60}, ui->failPanelIndicators);
  Text* againX;
  ui->buttonAgainX3 =
      ClaimButton("buttonAgainX3", panelFail, {0, -300}, {640, 180}, kGreen, "+0", true, &againX, "buttonAgainXText");
  ui->buttonAgainXText = againX;
  ui->buttonAgain = ClaimButton("buttonAgain", panelFail, {0, -520}, {460, 130}, kGrey, "+0", false);
  // The fail panel has three pairs of buttons for different cases: normal reward, challenge and
  // skip or retry. The upper ones share y = -300 and the lower ones lie at -520 or -500, so only
  // one pair should be visible at once.
  ui->buttonChallengeRw =
      ClaimButton("buttonChallengeRw", panelFail, {0, -300}, {640, 180}, kOrange, "TRY AGAIN", true);
  ui->buttonChallengeNoThanks =
      ClaimButton("buttonChallengeNoThanks", panelFail, {0, -520}, {460, 130}, kGrey, "No, thanks", false);
  ui->_skipLevelButton = ClaimButton("_skipLevelButton", panelFail, {0, -300}, {600, 170}, kOrange, "SKIP LEVEL", true);
  ui->_retryLevelButton = ClaimButton("_retryLevelButton", panelFail, {0, -500}, {460, 130}, kBlue, "RETRY", false);
  ui->_failUpgradePoint = Box("_failUpgradePoint", panelFail, {0, -700}, {900, 220}, false);
  // Hangs on the root beside the fail panel, so hiding the fail panel doesn't hide it.
  ui->_upgradePanelOnWallFail = Panel("_upgradePanelOnWallFail", root, false);
  ui->_upgradePanelOnWallFail->AddComponent<Image>()->color = kDim;
  Label("upgradeOnWallFailTitle", ui->_upgradePanelOnWallFail, {0, 400}, {1000, 160}, "UPGRADE TO BREAK THE WALL", 70);
  // Built elsewhere and passed through unchanged, null included.
  ui->_upgradeLayout = opt.upgradeLayout;

  // ---- coin flight ----
  GameObject* goldsParent = Box("goldsParent", root, {0, 300}, {400, 400}, false);
  ui->goldsParent = goldsParent;
  for (int i = 0; i < opt.coinCount; ++i) {
    // Spreads the coins evenly around a circle while the radius cycles through 90, 130 and 170, so
    // they don't form a plain ring. With 12 coins, coin 1 is at 30 degrees and radius 130, about
    // (113, 65). A count of zero skips the loop, so the division isn't reached.
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(opt.coinCount);
    const float r = 90.f + 40.f * static_cast<float>(i % 3);
    Image* coin = Icon("golds[" + std::to_string(i) + "]", goldsParent, {std::cos(a) * r, std::sin(a) * r}, 80,
                       IconId::Coin, Color::white());
    // Coins are hidden one by one as well as through their parent, so both must be activated
    // before a coin is seen.
    coin->gameObject()->SetActive(false);
    ui->golds.emplace_back(coin->gameObject());
  }

  // ---- chest keys ----
  GameObject* keys = Box("chestKeyPanel", root, {0, 600}, {420, 130});
  // Invisible through alpha while the object stays active. Raycasts are switched off too, since a
  // transparent panel could otherwise still take taps.
  keys->AddComponent<CanvasGroup>()->alpha = 0.f;
  keys->GetComponent<CanvasGroup>()->blocksRaycasts = false;
  // Three keys at x = -130, 0 and 130, all starting in dark grey.
  for (int i = 0; i < 3; ++i)
    Icon("chestKey" + std::to_string(i), keys, {-130.f + 130.f * i, 0}, 110, IconId::Key,
         Color{0.2f, 0.2f, 0.2f, 0.8f});
  ui->chestKeyPanel = keys;

  // ---- buttons ----
  OnClick(ui->buttonNext, ui, [](UIManager* m) { m->GetLevelEndNormalReward(); });
  OnClick(ui->buttonAgain, ui, [](UIManager* m) { m->GetLevelEndNormalReward(); });
  OnClick(ui->buttonNextX3, ui, [](UIManager* m) { m->GetSuccessPanelX3Reward(); });
  // Both multiplier buttons of the success panel make the same call, so the manager has to know
  // which display is in use.
  OnClick(ui->_dynamicBarButton, ui, [](UIManager* m) { m->GetSuccessPanelX3Reward(); });
  OnClick(ui->buttonAgainX3, ui, [](UIManager* m) { m->GetFailPanelX3Reward(); });
  OnClick(ui->_skipLevelButton, ui, [](UIManager* m) { m->SkipLevelButton(); });
  OnClick(ui->_retryLevelButton, ui, [](UIManager* m) { m->ResetGame(); });
  OnClick(ui->buttonChallengeRw, ui, [](UIManager* m) { m->WatchRewardedFromChallengeFail(); });
  OnClick(ui->buttonChallengeNoThanks, ui, [](UIManager* m) { m->ChallengeLevelEndNoThanks(); });
  OnClick(ui->_nextLevelButton, ui, [](UIManager* m) { m->LoadScene(); });
  OnClick(ui->_homeButton, ui, [](UIManager* m) {
    // Cleared before the scene loads, so whatever reads it during the load already sees 0. The
    // NEXT button loads the scene without touching it.
    PrefKeys::AutoLevel.Set(0);
    m->LoadScene();
  });
  return ui;
}
