/*
 * Creates the start screen's overlays in code and hands the resulting widgets to the components
 * that run them. Small helpers make canvases, labels and buttons; one function per panel then
 * builds its tree, stores the widgets in the component's fields and hides what must not show yet.
 * Build runs these functions in dependency order, since the testers' panel needs the popup and its
 * assets. Clicks travel from a button through a weakly held component reference to a method of
 * that component. The canvases stack by sort order: admin 15, settings 30, popup 50, loading 100.
 */
#include "game/scene/StartMenuBuilder.h"

#include <map>
#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/ui/AdminPanel.h"
#include "game/ui/CustomPopup.h"
#include "game/ui/CustomPopupAssets.h"
#include "game/ui/ProgressBarController.h"
#include "game/ui/StartScreenPanels.h"
#include "game/ui/UIManager.h"

using namespace engine;

namespace {
const Color kGreen = Color::FromRGBA8(64, 196, 92);
const Color kGrey = Color::FromRGBA8(120, 128, 140);
const Color kBlue = Color::FromRGBA8(52, 140, 235);
const Color kRed = Color::FromRGBA8(230, 70, 70);
const Color kGold = Color::FromRGBA8(255, 206, 64);
const Color kCard = Color::FromRGBA8(36, 52, 92);

// Text shrinks to fit its box, from the requested size down to 40 percent of it: a label of size
// 60 may drop to 24, so longer wording needs no new layout.
Text* Label(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, const std::string& text,
            float fontSize, Color color = Color::white()) {
  Text* t = UI::CreateText(name, parent, pos, size, text, fontSize, color, true);
  t->outline = true;
  t->shadow = true;
  t->bestFit = true;
  t->maxSize = fontSize;
  t->minSize = fontSize * 0.4f;
  return t;
}

// Returns the full-size child of the canvas, not the canvas itself, so content parented to it
// follows the safe area when there is one. Pass false for safe where the picture must reach the
// physical screen edges, as the loading screen does.
GameObject* Root(const std::string& canvasName, int order, bool safe = true) {
  Canvas* c = UI::CreateCanvas(canvasName, order, 0.5f);
  c->screenMatchMode = ScreenMatchMode::Expand;
  GameObject* root =
      UI::CreateRect(canvasName + "SafeArea", c->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0})->gameObject();
  if (safe) root->AddComponent<SafeArea>();
  return root;
}

// A plain rectangle stretched over its parent. Its Image is left as a raycast target by this
// helper, so a caller that wants taps to pass through has to switch that off.
GameObject* FullScreen(const std::string& name, GameObject* parent, Color c) {
  RectTransform* rt = UI::CreateRect(name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* img = rt->gameObject()->AddComponent<Image>();
  img->shape = ImageShape::Rect;
  img->color = c;
  return rt->gameObject();
}

Button* TextButton(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, const std::string& label,
                   Color color, float fontSize) {
  Button* b = UI::CreateButton(name, parent, pos, size, label, color, fontSize);
  // The caption is taken to be the button's first child, so anything added to a button must come
  // after it. The same limits as in Label apply, letting long captions shrink inside the button.
  if (Transform* l = b->gameObject()->transform()->GetChild(0))
    if (auto* t = l->gameObject()->GetComponent<Text>()) {
      t->bestFit = true;
      t->maxSize = fontSize;
      t->minSize = fontSize * 0.4f;
    }
  return b;
}

// Null when the button has no child or its first child carries no Text; callers must allow for
// that before using the result.
Text* Caption(Button* b) {
  Transform* l = b->gameObject()->transform()->GetChild(0);
  return l ? l->gameObject()->GetComponent<Text>() : nullptr;
}

void BuildSettings(StartScreenPanels* panels, GameObject* menuCanvas, GameObject* garageButton) {
  // The click handlers capture this reference and test it before use, so a tap after the panels
  // are gone does nothing instead of following a dead pointer.
  Ref<StartScreenPanels> P = panels;
  // The gear above the garage button at the top-left corner; it steps aside with that button (for
  // the garage and the level).
  GameObject* anchor = garageButton ? garageButton : menuCanvas;
  // Being a child of the garage button, the gear is hidden and shown together with it. Without
  // that button it hangs on the menu canvas, with the same offset.
  Button* open = TextButton("settingsButton", anchor, {-45.f, 160.f}, {120, 120}, "", kGrey, 40.f);
  Image* gear = UI::CreateImage("settingsIcon", open->gameObject(), {0, 0}, {80, 80}, Color::white());
  gear->SetIcon(IconId::Star);
  // The icon lies over the button, so it must let taps through to it.
  gear->raycastTarget = false;
  open->onClick.Add([P] {
    if (P) P->SettingsHandler(true);
  });

  GameObject* root = Root("SettingsCanvas", 30);
  GameObject* panel = FullScreen("panelSettings", root, Color(0, 0, 0, 0.6f));
  GameObject* card = UI::CreateImage("settingsCard", panel, {0, 0}, {860, 900}, kCard, 60.f)->gameObject();
  card->GetComponent<Image>()->shadow = true;
  Label("settingsTitle", card, {0, 350}, {700, 120}, "SETTINGS", 84.f, kGold);
  struct Row {
    const char* label;
    const char* on;
    const char* off;
    float y;
  } rows[2] = {{"SOUND", "buttonSoundOn", "buttonSoundOff", 170.f},
               {"VIBRATION", "buttonVibrationOn", "buttonVibrationOff", 0.f}};
  // Filled in pairs, ON at 2 * i and OFF at 2 * i + 1: the sound row gives 0 and 1, the vibration
  // row 2 and 3. The field assignments and handlers below rely on this order.
  Button* made[4] = {};
  for (int i = 0; i < 2; ++i) {
    Label(std::string("settings") + rows[i].label, card, {-170, rows[i].y}, {380, 100}, rows[i].label, 60.f);
    made[2 * i] = TextButton(rows[i].on, card, {220, rows[i].y}, {260, 120}, "ON", kGreen, 60.f);
    // Both buttons of a row share one position and size, so they are alternatives to swap, not
    // neighbours.
    made[2 * i + 1] = TextButton(rows[i].off, card, {220, rows[i].y}, {260, 120}, "OFF", kRed, 60.f);
  }
  panels->buttonSoundOn = made[0];
  panels->buttonSoundOff = made[1];
  panels->buttonVibrationOn = made[2];
  panels->buttonVibrationOff = made[3];
  // ON passes 0 and OFF passes 1, here and for vibration below; the numbers run against the usual
  // reading of a boolean.
  made[0]->onClick.Add([P] {
    if (P) P->SoundValue(0);
  });
  made[1]->onClick.Add([P] {
    if (P) P->SoundValue(1);
  });
  made[2]->onClick.Add([P] {
    if (P) P->VibrationValue(0);
  });
  made[3]->onClick.Add([P] {
    if (P) P->VibrationValue(1);
  });
  Button* privacy = TextButton("privacyButton", card, {0, -170}, {500, 110}, "PRIVACY", kBlue, 52.f);
  privacy->onClick.Add([P] {
    if (P) P->PrivacyButtonFunction();
  });
  Button* close = TextButton("settingsCloseButton", card, {0, -330}, {420, 130}, "CLOSE", kGreen, 60.f);
  close->onClick.Add([P] {
    if (P) P->SettingsHandler(false);
  });
  // Only the panel is switched off; its canvas and safe area stay active, so enabling this one
  // object is enough to bring the settings up.
  panel->SetActive(false);
  panels->panelSettings = panel;
}

void BuildLoading(StartScreenPanels* panels) {
  GameObject* root = Root("LoadingCanvas", 100, false);
  GameObject* loading = FullScreen("loadingCanvas", root, Color::FromRGBA8(28, 44, 84));
  // It covers the screen but takes no taps: the start screen under it works from the first frame.
  loading->GetComponent<Image>()->raycastTarget = false;
  Label("loadingTitle", loading, {0, 250}, {900, 220}, "CHAIN TUG", 150.f, kGold);
  Image* chain = UI::CreateImage("loadingChain", loading, {0, 0}, {260, 260}, Color::white());
  chain->SetIcon(IconId::Chain);
  chain->raycastTarget = false;
  UI::CreateImage("loadingBarBG", loading, {0, -300}, {760, 70}, Color(0, 0, 0, 0.45f), 35.f)->raycastTarget = false;
  Image* fill = UI::CreateImage("loadingInImage", loading, {0, -300}, {760, 70}, kGreen, 35.f);
  // Starts empty; progress is shown by raising the horizontal fill amount of this image, which
  // lies exactly over the bar's background.
  fill->SetFill(FillMethod::Horizontal, 0.f);
  fill->raycastTarget = false;
  fill->gradient = 0.2f;
  Label("loadingText", loading, {0, -400}, {700, 90}, "LOADING...", 56.f);
  loading->SetActive(false);
  panels->loadingCanvas = loading;
  panels->loadingInImage = fill;
}

// The component lives on the host, not on the panel, so it stays active while its panel is hidden.
// The popup and the assets are needed only by the preview button.
AdminPanel* BuildAdmin(GameObject* host, const Ref<CustomPopup>& popup,
                       std::shared_ptr<std::map<std::string, std::shared_ptr<CustomPopupData>>> assets,
                       GameObject* tractionCamera, GameObject* bossCamera) {
  auto* admin = host->AddComponent<AdminPanel>();
  Ref<AdminPanel> A = admin;
  // Under the offers (20) and the popup: a tester sees what a player sees over it.
  GameObject* root = Root("AdminCanvas", 15);
  // A narrow column at the left edge, between the menus at the top and the upgrade strip.
  GameObject* panel =
      UI::CreateImage("adminPanelObject", root, {0, 0}, {330, 880}, Color(0, 0, 0, 0.55f), 24.f)->gameObject();
  // Replaces the centred placement with anchors and pivot at the middle of the left edge: the
  // panel then spans 12 to 342 units from that edge, with its centre 40 above the middle.
  panel->GetComponent<RectTransform>()->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12.f, 40.f}, {330.f, 880.f});
  Label("adminTitle", panel, {0, 405}, {300, 50}, "ADMIN", 40.f, kGold);
  Button* cars = TextButton("carStatusButton", panel, {0, 330}, {300, 90}, "Tüm araçları aç", kBlue, 34.f);
  Button* ads = TextButton("adStatusButton", panel, {0, 230}, {300, 90}, "reklamları kapat", kBlue, 34.f);
  Button* green = TextButton("greenScreenButton", panel, {0, 130}, {300, 90}, "green screeni aç", kBlue, 34.f);
  // The component gets the captions themselves, so it can change the wording of a button to match
  // its state.
  admin->carStatusText = Caption(cars);
  admin->adStatusText = Caption(ads);
  admin->greenScreenStatusText = Caption(green);
  cars->onClick.Add([A] {
    if (A) A->UnlockAllCars();
  });
  ads->onClick.Add([A] {
    if (A) A->DeactivateAds();
  });
  green->onClick.Add([A] {
    if (A) A->GetGreenScreen();
  });

  // The level field and its button.
  Image* fieldBg = UI::CreateImage("customLevel", panel, {-55, 35}, {190, 80}, Color::white(), 16.f);
  auto* field = fieldBg->gameObject()->AddComponent<InputField>();
  field->contentType = InputField::ContentType::Standard;
  // Nine digits reach at most 999999999, which still fits a 32-bit int.
  field->characterLimit = 9;
  Text* typed =
      UI::CreateText("customLevelText", fieldBg->gameObject(), {0, 0}, {170, 70}, "", 40.f, Color::black(), true);
  Text* hint = UI::CreateText("customLevelPlaceholder", fieldBg->gameObject(), {0, 0}, {170, 70}, "level", 34.f,
                              Color(0.4f, 0.4f, 0.45f, 1.f), false);
  // The field needs both texts: one for what is typed and one for the hint, laid over each other
  // in the same box.
  field->textComponent = typed;
  field->placeholder = hint;
  admin->customLevel = field;
  Button* go = TextButton("customLevelButton", panel, {100, 35}, {110, 80}, "GO", kGreen, 40.f);
  go->onClick.Add([A] {
    if (A) A->GoCustomLevel();
  });
  admin->customLevelMessage = Label("customLevelMessage", panel, {0, -30}, {300, 44}, "", 26.f, kGold);

  // The announcement popup for a look at the assets.
  Button* show = TextButton("adminPopupButton", panel, {0, -95}, {300, 80}, "popup", kGrey, 34.f);
  // The shared pointer keeps the asset map alive after Build has returned. A map is ordered by
  // key, so begin() is the asset whose name sorts first; with an empty map the button does
  // nothing.
  show->onClick.Add([popup, assets] {
    if (popup && assets && !assets->empty()) popup->LoadPopup(assets->begin()->second);
  });

  GameObject* upgrades =
      UI::CreateRect("_adminUpgadePanel", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -165}, {300, 50})->gameObject();
  Text* levels = Label("adminUpgradeLevels", upgrades, {0, 0}, {300, 50}, "", 28.f);
  // The three levels are read from the preferences once, at build time, and written as one line
  // such as "Upgrades 3 / 1 / 2".
  levels->text = "Upgrades " + std::to_string(PrefKeys::UpgradeLevel(0).Get()) + " / " +
                 std::to_string(PrefKeys::UpgradeLevel(1).Get()) + " / " +
                 std::to_string(PrefKeys::UpgradeLevel(2).Get());
  upgrades->SetActive(false);
  admin->_adminUpgadePanel = upgrades;

  GameObject* stats =
      UI::CreateRect("_AICarStatsPanel", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -310}, {310, 230})->gameObject();
  // Seven rows, 32 units apart and centred on the stats area: y runs from 96 for index 0 down to
  // -96 for index 6. The index in the vector is the row.
  for (int i = 0; i < 7; ++i) {
    Text* t = UI::CreateText("_carStatTexts[" + std::to_string(i) + "]", stats,
                             {0, 96.f - 32.f * static_cast<float>(i)}, {300, 30}, "", 24.f, Color::white(), false);
    t->alignment = TextAnchor::MiddleLeft;
    t->bestFit = true;
    t->maxSize = 24.f;
    t->minSize = 12.f;
    admin->_carStatTexts.emplace_back(t);
  }
  stats->SetActive(false);
  admin->_AICarStatsPanel = stats;
  panel->SetActive(false);
  admin->adminPanelObject = panel;
  admin->mainCam = tractionCamera;
  admin->mainCam2 = bossCamera;
  return admin;
}

CustomPopup* BuildPopup(GameObject* host) {
  // Made first because the dimming colour below is read from the component's own field.
  auto* popup = host->AddComponent<CustomPopup>();
  GameObject* root = Root("PopupCanvas", 50);
  GameObject* dim = FullScreen("popupBackground", root, popup->_targetBackgroundColor);
  // The panel is a child of this background and also starts at zero scale, so an opening has to
  // activate the background and then scale the panel up.
  dim->SetActive(false);
  popup->_popupBackground = dim->GetComponent<Image>();
  GameObject* panel = UI::CreateImage("popupPanel", dim, {0, 0}, {900, 1300}, kCard, 60.f)->gameObject();
  panel->GetComponent<Image>()->shadow = true;
  panel->transform()->SetLocalScale(Vector3::zero());
  popup->_panel = panel;
  // Border, mask and background share one centre and shrink by 20 units a step (760, 740, 720
  // wide), so each leaves a rim of 10 units of the one before. The content image comes last, on
  // top.
  popup->_borderImage = UI::CreateImage("popupBorder", panel, {0, 160}, {760, 460}, kGold, 40.f);
  popup->_maskImage = UI::CreateImage("popupMask", panel, {0, 160}, {740, 440}, Color(0, 0, 0, 0.35f), 34.f);
  popup->_contentBackgroundImage = UI::CreateImage("popupContentBackground", panel, {0, 160}, {720, 420}, kBlue, 30.f);
  Image* content = UI::CreateImage("popupContent", panel, {0, 160}, {300, 300}, kGold);
  content->SetIcon(IconId::Star);
  popup->_contentImage = content;
  for (Image* i : {popup->_borderImage.get(), popup->_maskImage.get(), popup->_contentBackgroundImage.get(), content})
    i->raycastTarget = false;
  popup->_titleText = Label("popupTitle", panel, {0, 480}, {760, 120}, "", 84.f, kGold);
  popup->_subtitleText = Label("popupSubtitle", panel, {0, -110}, {760, 80}, "", 52.f);
  popup->_descriptionText = Label("popupDescription", panel, {0, -230}, {720, 150}, "", 40.f);
  Button* action = TextButton("popupExecuteButton", panel, {0, -420}, {560, 160}, "OK", kGreen, 60.f);
  action->interactable = false;  // until an opening ends
  popup->_executeButton = action;
  // Image and caption are passed separately from the button, so the look of the button can change
  // without searching its children.
  popup->_executeButtonImage = action->gameObject()->GetComponent<Image>();
  popup->_executeButtonText = Caption(action);
  // The label takes the asset's size around the button's centre.
  if (auto* rt =
          popup->_executeButtonText ? popup->_executeButtonText->gameObject()->GetComponent<RectTransform>() : nullptr)
    rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {520, 140});
  Button* close = TextButton("popupCloseButton", panel, {380, 580}, {110, 110}, "", kRed, 40.f);
  Image* x = UI::CreateImage("popupCloseIcon", close->gameObject(), {0, 0}, {60, 60}, Color::white());
  x->SetIcon(IconId::Cross);
  x->raycastTarget = false;
  popup->_exitButton = close;
  return popup;
}

// Moves the strip's object under a new safe area inside the menu canvas, so the strip appears and
// disappears with the menu. The component must already be on its object.
void BuildStrip(ProgressBarController* strip, GameObject* menuCanvas) {
  GameObject* safe = UI::CreateRect("levelStripSafeArea", menuCanvas, {0, 0}, {1, 1}, {0, 0}, {0, 0})->gameObject();
  safe->AddComponent<SafeArea>();
  GameObject* bar = strip->gameObject();
  // False keeps the local values instead of preserving the world position; the rectangle is set
  // afterwards anyway.
  bar->transform()->SetParent(safe->transform(), false);
  auto* rt =
      bar->GetComponent<RectTransform>() ? bar->GetComponent<RectTransform>() : bar->AddComponent<RectTransform>();
  // Under the level label at the top centre.
  // Between the garage button on the left and the map list on the right.
  rt->Set({0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 0.5f}, {-20.f, -300.f}, {470.f, 110.f});
  UI::CreateImage("levelStripBG", bar, {0, 0}, {470, 110}, Color(0, 0, 0, 0.35f), 36.f)->raycastTarget = false;
  for (int k = 0; k < 5; ++k) {
    // Five boxes with centres at -180, -90, 0, 90 and 180; at 70 units wide they leave gaps of 20.
    const float x = -180.f + 90.f * static_cast<float>(k);
    Image* shadow =
        UI::CreateImage("_shadowBoxes[" + std::to_string(k) + "]", bar, {x, -5}, {70, 70}, Color(0, 0, 0, 0.35f), 16.f);
    shadow->raycastTarget = false;
    Image* box = UI::CreateImage("_levelBoxes[" + std::to_string(k) + "]", bar, {x, 0}, {70, 70},
                                 strip->_upcomingLevelColor, 16.f);
    box->raycastTarget = false;
    box->gradient = 0.2f;
    // Shadow, box and text are appended together, so index k means the same box in the three
    // vectors.
    strip->_shadowBoxes.emplace_back(shadow);
    strip->_levelBoxes.emplace_back(box);
    strip->_levelTexts.emplace_back(
        Label("_levelTexts[" + std::to_string(k) + "]", box->gameObject(), {0, 0}, {66, 60}, "", 40.f));
  }
  // Sits above the last box, whose centre is also at x 180, and stays hidden until it is switched
  // on.
  Image* chest = UI::CreateImage("_shiningObject", bar, {180, 52}, {56, 56}, kGold);
  chest->SetIcon(IconId::Chest);
  chest->raycastTarget = false;
  chest->gameObject()->SetActive(false);
  strip->_shiningObject = chest->gameObject();
}
}  // namespace

// Without a menu canvas the settings and the strip are skipped and the returned strip stays null,
// so callers must check it. The panels, popup and testers' component are created in either case.
StartMenuBuilder::Built StartMenuBuilder::Build(const Options& o) {
  Built b;
  GameObject* host = GameObject::Create("StartScreenPanels");
  auto* panels = host->AddComponent<StartScreenPanels>();
  b.panels = panels;
  if (o.menuCanvas) BuildSettings(panels, o.menuCanvas, o.garageButton);
  BuildLoading(panels);
  if (o.results) {
    // The result panels are made elsewhere; only their references are shared here, so they must
    // exist before this call.
    panels->panelGame = o.results->panelGame;
    panels->panelSuccess = o.results->panelSuccess;
    panels->panelFail = o.results->panelFail;
  }
  panels->mainCanvas = o.menuCanvas;

  b.popup = BuildPopup(host);
  Ref<GameManager> gm = o.gm;
  Ref<CustomPopup> popup = b.popup;
  // Named actions handed to the asset loader. The garage opens only while no level is being
  // played, and the manager is checked when the action runs, not when it is registered.
  std::map<std::string, std::function<void()>> actions = {
      {"open_garage",
       [gm] {
         if (gm && !gm->isPlaying) gm->OpenGarageUI(0);
       }},
  };
  // Held by shared pointer because the testers' popup button keeps using the map after this
  // function ends.
  auto assets =
      std::make_shared<std::map<std::string, std::shared_ptr<CustomPopupData>>>(CustomPopupAssets::Load(actions));
  b.admin = BuildAdmin(host, popup, assets, o.tractionCamera, o.bossCamera);

  if (o.menuCanvas) {
    GameObject* stripObj = GameObject::Create("levelProgressStrip");
    stripObj->AddComponent<RectTransform>();
    b.strip = stripObj->AddComponent<ProgressBarController>();
    BuildStrip(b.strip, o.menuCanvas);
  }
  return b;
}
