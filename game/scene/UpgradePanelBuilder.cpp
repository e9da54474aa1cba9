/*
 * Builds the three upgrade buttons and the coin balance, and fills the fields of UpgradeSystem
 * with the parts it drives. Each pass of the main loop creates one button with its alternative
 * faces and overlays, and appends the parts to vectors, so an upgrade's number is also its index
 * in them. A tap goes from the button to UpgradeCar with that number. Build is meant to run once
 * per UpgradeSystem: a second call would append further entries behind the first ones.
 */
#include "game/scene/UpgradePanelBuilder.h"

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/economy/CoinBalanceText.h"
#include "game/economy/UpgradeSystem.h"

using namespace engine;

namespace {

// Canvas units of the portrait reference screen (1080 wide): three buttons side by side near the
// bottom, the coin balance at the top right.
constexpr Vector2 kButtonSize{300.f, 380.f};
// Centre to centre: buttons 300 wide leave gaps of 30, and the row spans 960 of the 1080 units.
constexpr float kButtonSpacing = 330.f;
constexpr float kButtonRowY = 330.f;  // centre above the bottom edge
constexpr Vector2 kCenter{0.5f, 0.5f};

const Color kGreen{0.22f, 0.72f, 0.33f, 1.f};
const Color kGreenDark{0.13f, 0.5f, 0.22f, 1.f};
const Color kGold{1.f, 0.8f, 0.1f, 1.f};

// Names a widget after its field and index, for example "lvlText[2]".
std::string Indexed(const char* field, int i) { return std::string(field) + "[" + std::to_string(i) + "]"; }

// Gives `go` and every ancestor a rectangle filling its parent where it has none, and the root a
// canvas, so that widgets under it are laid out, drawn and hit.
void EnsureUiChain(GameObject* go) {
  // Climbs from the object to its root; a null object ends the loop at once. Existing rectangles
  // and canvases are kept as they are, so calling this again for a shared ancestor changes
  // nothing.
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    GameObject* g = t->gameObject();
    if (!g->GetComponent<RectTransform>()) {
      auto* rt = g->AddComponent<RectTransform>();
      rt->Set({0.f, 0.f}, {1.f, 1.f}, kCenter, {0.f, 0.f}, {0.f, 0.f});
    }
    if (!t->parent() && !g->GetComponent<Canvas>()) g->AddComponent<Canvas>();
  }
}

RectTransform* Stretch(const std::string& name, GameObject* parent) {
  return UI::CreateRect(name, parent, {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
}

// An image covering its parent. It ignores taps unless asked otherwise, because overlays made with
// it lie over a button that must still be pressed.
Image* Fill(const std::string& name, GameObject* parent, Color color, float radius, bool raycast = false) {
  auto* img = Stretch(name, parent)->gameObject()->AddComponent<Image>();
  img->color = color;
  img->shape = ImageShape::RoundedRect;
  img->cornerRadius = radius;
  img->raycastTarget = raycast;
  return img;
}

Image* Icon(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, IconId icon, Color color) {
  Image* img = UI::CreateImage(name, parent, pos, size, color);
  img->SetIcon(icon);
  img->raycastTarget = false;
  return img;
}

Text* Label(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, const std::string& text,
            float fontSize) {
  Text* t = UI::CreateText(name, parent, pos, size, text, fontSize);
  t->outline = true;
  t->bestFit = true;
  t->maxSize = fontSize;
  t->minSize = fontSize * 0.4f;
  return t;
}

// The rising sparkle over an upgraded part.
const Template& ParticleTemplate() {
  // The builder accepts a null parent and leaves the new object inactive, so a copy has to be
  // activated before it is seen.
  static const Template t{UpgradePanelBuilder::kParticleTemplate, [](Transform* parent) {
                            Image* img = UI::CreateImage("upgradeParticle", parent ? parent->gameObject() : nullptr,
                                                         {0.f, 0.f}, {90.f, 90.f}, kGold);
                            img->SetIcon(IconId::Star);
                            img->raycastTarget = false;
                            img->gameObject()->SetActive(false);
                            return img->gameObject();
                          }};
  return t;
}

struct Face {
  const char* title;
  IconId icon;
};
// The order must follow the upgrade numbers, since the loop in Build reads kFaces[i]: the turned
// arrow belongs to kStrength and the battery swap to kEarning.
constexpr Face kFaces[UpgradeSystem::kUpgradeCount] = {
    {"STRENGTH", IconId::Arrow}, {"CHAIN", IconId::Chain}, {"EARNING", IconId::Coin}};

// A battery drawn from two rectangles, upright.
GameObject* Battery(GameObject* parent, Vector2 pos) {
  RectTransform* root = UI::CreateRect("_earnUpgradeToBatteryImage", parent, kCenter, kCenter, pos, {70.f, 110.f});
  Image* body = Fill("batteryBody", root->gameObject(), Color{0.95f, 0.95f, 0.95f, 1.f}, 10.f);
  body->rectTransform()->Set({0.f, 0.f}, {1.f, 0.9f}, kCenter, {0.f, 0.f}, {0.f, 0.f});
  Image* charge = Fill("batteryCharge", root->gameObject(), Color{0.3f, 0.9f, 0.3f, 1.f}, 6.f);
  // Anchors are fractions of the 70 by 110 root, so the charge is 49 wide (0.7 of 70) and about 57
  // high (0.52 of 110), inside the body.
  charge->rectTransform()->Set({0.15f, 0.08f}, {0.85f, 0.6f}, kCenter, {0.f, 0.f}, {0.f, 0.f});
  Image* tip =
      UI::CreateImage("batteryTip", root->gameObject(), {0.f, 52.f}, {30.f, 12.f}, Color{0.95f, 0.95f, 0.95f, 1.f});
  tip->raycastTarget = false;
  return root->gameObject();
}

}  // namespace

void UpgradePanelBuilder::Build(UpgradeSystem* upgrades, GameObject* panel, GameObject* moneyPanel) {
  // The system and its panel are required; the money panel may be null, and then no balance is
  // built.
  if (!upgrades || !panel) return;
  EnsureUiChain(panel);
  UpgradeSystem& u = *upgrades;
  u.blueBindSprite = "upgradeBindBlue";
  u.blueButtonSprite = "upgradeButtonBlue";
  u.grayBindSprite = "upgradeBindGray";
  u.grayButtonSprite = "upgradeButtonGray";
  u._strengthButtonAnimationSpeed = 1.5f;
  u._strengthButtonScaleAfterStartGame = {1.f, 1.f};
  u.upgradeParticleObj = ParticleTemplate();
  Templates::Register(ParticleTemplate());

  for (int i = 0; i < UpgradeSystem::kUpgradeCount; ++i) {
    // Puts the buttons at -330, 0 and 330 from the centre of the panel.
    const float x = (static_cast<float>(i) - 1.f) * kButtonSpacing;
    RectTransform* rect =
        UI::CreateRect(Indexed("upgradeButtons", i), panel, {0.5f, 0.f}, {0.5f, 0.f}, {x, kButtonRowY}, kButtonSize);
    GameObject* button = rect->gameObject();
    auto* b = button->AddComponent<Button>();
    Ref<UpgradeSystem> target = upgrades;
    // The index is captured by value, so each button keeps its own number, and the reference is
    // tested in case the system is gone when the tap comes.
    b->onClick.Add([target, i] {
      if (target) target->UpgradeCar(i);
    });
    u.upgradeButtons.emplace_back(b);

    // The button object has no image of its own. This child fills it, takes the taps and serves as
    // the target graphic; the other images made here let taps pass.
    Image* bind = Fill(Indexed("allBG", i), button, kGreen, 44.f, true);
    bind->sprite = "upgradeBindGreen";
    bind->shadow = true;
    bind->gradient = 0.18f;
    b->SetTargetGraphic(bind);
    u.allBG.emplace_back(bind);
    Image* band = UI::CreateImage(Indexed("buttonBgImages", i), button, {0.f, -130.f}, {264.f, 92.f}, kGreenDark, 30.f);
    band->sprite = "upgradeButtonGreen";
    band->raycastTarget = false;
    u.buttonBgImages.emplace_back(band);

    Text* title = Label("title", button, {0.f, 148.f}, {280.f, 56.f}, kFaces[i].title, 40.f);
    GameObject* icon = Icon("icon", button, {0.f, 68.f}, {110.f, 110.f}, kFaces[i].icon, Color::white())->gameObject();
    if (i == UpgradeSystem::kStrength) icon->transform()->SetLocalRotation(Quaternion::Euler(0.f, 0.f, 90.f));
    if (i == UpgradeSystem::kEarning) {
      icon->SetName("_earnUpgradeDefaultImage");
      u._earnUpgradeDefaultImage = icon;
      // Takes the same place as the coin icon and starts hidden, so the two can be swapped by
      // toggling them.
      GameObject* battery = Battery(button, {0.f, 68.f});
      battery->SetActive(false);
      u._earnUpgradeToBatteryImage = battery;
      title->gameObject()->SetName("_earnUpgradeText");
      u._earnUpgradeText = title;
    }

    Label("levelCaption", button, {0.f, -2.f}, {260.f, 36.f}, "LEVEL", 28.f);
    u.lvlText.emplace_back(Label(Indexed("lvlText", i), button, {0.f, -44.f}, {260.f, 52.f}, "1", 46.f));

    // The coin face and the video face below occupy the same rectangle over the band. The video
    // face starts hidden, so the button first shows a price.
    RectTransform* coinFace =
        UI::CreateRect(Indexed("upgradeMoneyButtons", i), button, kCenter, kCenter, {0.f, -130.f}, {264.f, 92.f});
    Icon("coinIcon", coinFace->gameObject(), {-88.f, 0.f}, {60.f, 60.f}, IconId::Coin, Color::white());
    // The price label rests at half scale: its punch starts from there.
    Text* price = Label(Indexed("moneyText", i), coinFace->gameObject(), {28.f, 0.f}, {360.f, 150.f}, "100", 96.f);
    // At this scale the 360 by 150 box appears as 180 by 75 and size 96 as 48. Setting the scale
    // to one would make the price spill over the band.
    price->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    u.moneyText.emplace_back(price);
    u.upgradeMoneyButtons.emplace_back(coinFace->gameObject());

    RectTransform* videoFace =
        UI::CreateRect(Indexed("upgradeVideoButtons", i), button, kCenter, kCenter, {0.f, -130.f}, {264.f, 92.f});
    Icon("videoIcon", videoFace->gameObject(), {-80.f, 0.f}, {70.f, 60.f}, IconId::Video, Color::white());
    Label("freeText", videoFace->gameObject(), {30.f, 0.f}, {150.f, 70.f}, "FREE", 44.f);
    videoFace->gameObject()->SetActive(false);
    u.upgradeVideoButtons.emplace_back(videoFace->gameObject());

    // Created after the faces so that it dims them as well; it starts hidden.
    Image* grey = Fill(Indexed("grayFilterObjects", i), button, Color{0.15f, 0.15f, 0.15f, 0.6f}, 44.f);
    grey->gameObject()->SetActive(false);
    u.grayFilterObjects.emplace_back(grey->gameObject());

    if (i == UpgradeSystem::kStrength) {
      Image* mask = Fill("_maskOnStrengthButton", button, Color{1.f, 1.f, 1.f, 0.3f}, 44.f);
      mask->gameObject()->SetActive(false);
      u._maskOnStrengthButton = mask->gameObject();
    }
  }

  // Where the strength button goes once the level has started: a one-cell grid at the bottom left.
  GameObject* screen = panel->transform()->parent() ? panel->transform()->parent()->gameObject() : panel;
  // The centre lies 200 right of and 250 above the corner, so the 300 by 380 cell covers 50 to 350
  // across and 60 to 440 up. It hangs on the panel's parent, if there is one, and so does not
  // depend on the panel staying visible.
  RectTransform* grid =
      UI::CreateRect("_strengthButtonParent", screen, {0.f, 0.f}, {0.f, 0.f}, {200.f, 250.f}, kButtonSize);
  grid->gameObject()->AddComponent<GridLayoutGroup>()->cellSize = kButtonSize;
  u._strengthButtonParent = grid->gameObject();

  // Particle anchors over the buttons.
  const auto anchor = [&](const char* name, float x, float y) {
    return UI::CreateRect(name, panel, {0.5f, 0.f}, {0.5f, 0.f}, {x, y}, {10.f, 10.f})->gameObject();
  };
  // A button's top edge is at 330 + 190 = 520, so the first two anchors, at 590, float 70 above
  // it; the boss one is 60 higher still.
  u.upgradeParticlePosTorque = anchor("upgradeParticlePosTorque", -kButtonSpacing, kButtonRowY + 260.f);
  u.upgradeParticlePosChain = anchor("upgradeParticlePosChain", 0.f, kButtonRowY + 260.f);
  u.upgradeParticlePosChainBoss = anchor("upgradeParticlePosChainBoss", 0.f, kButtonRowY + 320.f);

  // Anchored to the top right corner: the box is 300 by 96 around (-190, -90), which leaves 40
  // units to the right edge and 42 to the top.
  if (moneyPanel) {
    EnsureUiChain(moneyPanel);
    RectTransform* box =
        UI::CreateRect("coinBalance", moneyPanel, {1.f, 1.f}, {1.f, 1.f}, {-190.f, -90.f}, {300.f, 96.f});
    Fill("coinBalanceBG", box->gameObject(), Color{0.f, 0.f, 0.f, 0.45f}, 48.f);
    Icon("coinBalanceIcon", box->gameObject(), {-105.f, 0.f}, {70.f, 70.f}, IconId::Coin, Color::white());
    Text* balance = Label("coinBalanceText", box->gameObject(), {35.f, 0.f}, {200.f, 80.f}, "0", 52.f);
    balance->color = kGold;
    // Goes on the same object as the Text it belongs to; the "0" is just the starting wording.
    balance->gameObject()->AddComponent<CoinBalanceText>();
  }
}
