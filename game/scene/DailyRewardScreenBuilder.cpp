/*
 * Builds the daily gift in two places: a button with a timer on the start screen's object, and a
 * full-screen panel with the box on the canvas. The manager is added once all the pieces exist, to
 * the button's object, so hiding the panel does not switch the manager off. Build then stores the
 * pieces in it, gives it a way to pay coins and connects the clicks through a tested Ref. Most
 * prize pictures and later buttons start hidden, so showing a step means switching the right ones
 * on. StateReport only reads the manager's state.
 */
#include "game/scene/DailyRewardScreenBuilder.h"

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/core/PrefKeys.h"
#include "game/economy/DailyRewardManager.h"
#include "game/economy/GarageSystem.h"
#include "game/ui/UIManager.h"

using namespace engine;

namespace {

const Color kPanel = Color::FromRGBA8(38, 52, 92);
const Color kPanelEdge = Color::FromRGBA8(255, 206, 64);
const Color kGreen = Color::FromRGBA8(64, 196, 92);
const Color kPurple = Color::FromRGBA8(150, 80, 200);
const Color kGold = Color::FromRGBA8(255, 206, 64);
const Color kGrey = Color::FromRGBA8(120, 128, 140);
const Color kRed = Color::FromRGBA8(226, 72, 72);

// An empty rectangle centred on its parent, used to group parts that are shown or hidden together.
GameObject* Box(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, bool active = true) {
  RectTransform* rt = UI::CreateRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  if (!active) rt->gameObject()->SetActive(false);
  return rt->gameObject();
}

// Text lets clicks through, so a label on a button does not block it.
Text* Label(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, const std::string& text,
            float fontSize, Color color = Color::white()) {
  Text* t = UI::CreateText(name, parent, pos, size, text, fontSize, color, true);
  t->outline = true;
  t->shadow = true;
  t->raycastTarget = false;
  return t;
}

// Also ignores raycasts. The images that are to receive them are added directly as components
// instead.
Image* Picture(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, Color color,
               float radius = 0.f) {
  Image* img = UI::CreateImage(name, parent, pos, size, color, radius);
  img->raycastTarget = false;
  return img;
}

Image* Icon(const std::string& name, GameObject* parent, Vector2 pos, float size, IconId icon, Color color) {
  Image* img = Picture(name, parent, pos, {size, size}, color);
  img->SetIcon(icon);
  return img;
}

// A legend spoiler: a wing on two struts.
GameObject* SpoilerPicture(const std::string& name, GameObject* parent, Color wing) {
  // Starts hidden, like every legend picture, so that one of a set can be switched on alone.
  GameObject* g = Box(name, parent, {0, 0}, {300, 160}, false);
  Picture(name + "Wing", g, {0, 40}, {300, 50}, wing, 20)->shadow = true;
  // The struts reach up to y 25 and the wing down to y 15, so they overlap and no gap shows.
  Picture(name + "StrutL", g, {-80, -20}, {26, 90}, Color::FromRGBA8(40, 40, 48), 6);
  Picture(name + "StrutR", g, {80, -20}, {26, 90}, Color::FromRGBA8(40, 40, 48), 6);
  return g;
}

// A legend wheel set: a tyre with a coloured rim.
GameObject* WheelPicture(const std::string& name, GameObject* parent, Color rim) {
  GameObject* g = Box(name, parent, {0, 0}, {220, 220}, false);
  // Tyre, rim and cap share one centre and are made from the largest to the smallest, since later
  // images draw over earlier ones.
  Image* tyre = Picture(name + "Tyre", g, {0, 0}, {220, 220}, Color::FromRGBA8(30, 30, 36));
  tyre->shape = ImageShape::Circle;
  tyre->shadow = true;
  Image* hub = Picture(name + "Rim", g, {0, 0}, {140, 140}, rim);
  hub->shape = ImageShape::Circle;
  Image* cap = Picture(name + "Cap", g, {0, 0}, {44, 44}, Color::white());
  cap->shape = ImageShape::Circle;
  return g;
}

Button* ScreenButton(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, const std::string& label,
                     Color color, float fontSize, bool active) {
  Button* b = UI::CreateButton(name, parent, pos, size, label, color, fontSize);
  // A hidden button is still fully built, so its click handler can be connected before it is
  // shown.
  if (!active) b->gameObject()->SetActive(false);
  return b;
}

}  // namespace

DailyRewardManager* DailyRewardScreenBuilder::Build(GameObject* canvas, GameObject* dailyRewardObject) {
  // Tested before anything is created, so a failed call leaves no half-built screen behind.
  if (!canvas || !dailyRewardObject) return nullptr;

  // ---- the start screen's gift button, on the left under the garage button ----
  auto* holder = dailyRewardObject->GetComponent<RectTransform>();
  // The object may come without a RectTransform, and the anchors below need one.
  if (!holder) holder = dailyRewardObject->AddComponent<RectTransform>();
  // Anchored to the top left corner of the parent: the centre lies 150 to the right and 440 down,
  // so the button covers x 40 to 260 from the edge.
  holder->Set({0, 1}, {0, 1}, {0.5f, 0.5f}, {150.f, -440.f}, {220.f, 170.f});
  Button* open = UI::CreateButton("_dailyRewardButton", dailyRewardObject, {0, 0}, {220.f, 170.f}, "", kPurple, 40.f);
  Icon("_dailyRewardIcon", open->gameObject(), {0, 24}, 92, IconId::Gift, kGold);
  // Shows the waiting text from the start, before the manager has written a time.
  Text* timer = Label("_timerText", open->gameObject(), {0, -50}, {210, 56}, DailyRewardManager::kWaitingText, 40);

  // ---- the gift-box screen ----
  RectTransform* screenRect = UI::CreateRect("_dailyRewardScreen", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  // The screen stretches over the whole canvas, while the panel inside it keeps a fixed size.
  GameObject* screen = screenRect->gameObject();
  Image* background = screen->AddComponent<Image>();
  background->color = Color(0.f, 0.f, 0.f, 0.72f);  // blocks the menus behind it
  GameObject* mainPanel = Box("_mainPanel", screen, {0, 0}, {900, 1240});
  Image* frame = mainPanel->AddComponent<Image>();
  frame->color = kPanelEdge;
  frame->cornerRadius = 60;
  frame->shadow = true;
  // The face is 24 smaller than the gold frame in both directions, which leaves a border of 12 on
  // each side.
  Picture("_mainPanelFace", mainPanel, {0, 0}, {876, 1216}, kPanel, 50)->gradient = 0.2f;
  Text* title = Label("_titleText", mainPanel, {0, 520}, {820, 120}, "DAILY REWARD", 84, kGold);

  // What the box may hold and how likely each is.
  GameObject* info = Box("_rewardsInfoObject", mainPanel, {0, 300}, {820, 220});
  std::vector<Ref<Text>> odds;
  // The three arrays are read with one index, so their order must stay the same: coins, spoiler,
  // wheels. The odds texts are stored in this order too.
  const IconId icons[3] = {IconId::Coin, IconId::Star, IconId::Star};
  const char* names[3] = {"COINS", "SPOILER", "WHEELS"};
  const Color tints[3] = {kGold, kPurple, Color::FromRGBA8(90, 200, 255)};
  for (int i = 0; i < 3; ++i) {
    // Cells stand at x -270, 0 and 270; being 250 wide, they leave gaps of 20.
    const float x = -270.f + 270.f * static_cast<float>(i);
    GameObject* cell = Box("_possibleReward" + std::to_string(i), info, {x, 0}, {250, 220});
    Picture("_possibleRewardBack" + std::to_string(i), cell, {0, 0}, {250, 220}, Color(1, 1, 1, 0.12f), 30);
    Icon("_possibleRewardIcon" + std::to_string(i), cell, {0, 40}, 90, icons[i], tints[i]);
    Label("_possibleRewardName" + std::to_string(i), cell, {0, -30}, {240, 50}, names[i], 36);
    odds.emplace_back(
        Label("_possibleRewardTexts[" + std::to_string(i) + "]", cell, {0, -78}, {240, 56}, "%0", 44, kGold));
  }

  // The box, closed and opened.
  GameObject* closed = Box("_closedChest", mainPanel, {0, -60}, {420, 420});
  Icon("_closedChestIcon", closed, {0, 0}, 400, IconId::Chest, Color::FromRGBA8(196, 120, 52));
  // Lies exactly over the closed box and starts hidden, so opening means switching one off and the
  // other on.
  GameObject* opened = Box("_openedChest", mainPanel, {0, -60}, {420, 420}, false);
  Image* glow = Picture("_openedChestGlow", opened, {0, 30}, {460, 460}, Color(1.f, 0.9f, 0.4f, 0.35f));
  glow->shape = ImageShape::Circle;
  Icon("_openedChestIcon", opened, {0, -40}, 330, IconId::Gift, kGold);

  // The prizes shown over the opened box.
  GameObject* spoilerImage = Box("_spoilerRewardImage", mainPanel, {0, 250}, {320, 180}, false);
  GameObject* wheelImage = Box("_wheelRewardImage", mainPanel, {0, 240}, {240, 240}, false);
  // A wheel prize is hidden on three levels: the image holder, this mask and the wheel itself. All
  // three must be active before it shows, while a spoiler needs only two.
  GameObject* wheelMask = Box("_wheelMask", wheelImage, {0, 0}, {240, 240}, false);
  // A child of the opened box, so the text cannot show while the box is closed. The spoiler and
  // wheel holders hang on the panel and need their own switch.
  Text* reward = Label("_rewardText", opened, {0, 0}, {400, 120}, "", 96, Color::white());
  std::vector<Ref<GameObject>> spoilers, wheels;
  GarageSystem* garage = GarageSystem::Instance.get();
  // One picture is made for each legend item the garage holds at this moment, so the garage must
  // be filled before Build for the counts to match. Without a garage, or with an empty list, two
  // are made.
  const int legendSpoilers =
      garage && !garage->legendSpoilerItems.empty() ? static_cast<int>(garage->legendSpoilerItems.size()) : 2;
  const int legendWheels =
      garage && !garage->legendCosmeticItems.empty() ? static_cast<int>(garage->legendCosmeticItems.size()) : 2;
  const Color legendTints[4] = {Color::FromRGBA8(230, 60, 200), Color::FromRGBA8(60, 220, 230), kGold, kRed};
  // The four tints repeat through the remainder, so a fifth spoiler would take the colour of the
  // first.
  for (int k = 0; k < legendSpoilers; ++k)
    spoilers.emplace_back(
        SpoilerPicture("_legendSpoilers[" + std::to_string(k) + "]", spoilerImage, legendTints[k % 4]));
  for (int k = 0; k < legendWheels; ++k)
    wheels.emplace_back(WheelPicture("_legendWheels[" + std::to_string(k) + "]", wheelMask, legendTints[k % 4]));

  // The buttons under the box.
  Button* openChest = ScreenButton("_openChestButton", mainPanel, {0, -400}, {560, 150}, "OPEN", kGreen, 64, true);
  // The first child is the label made by CreateButton. It is made 40 narrower and moved 40 to the
  // right, which shifts the word away from the video badge on the left.
  if (Transform* l = openChest->transform()->childCount() ? openChest->transform()->GetChild(0) : nullptr)
    if (auto* rt = l->gameObject()->GetComponent<RectTransform>())
      rt->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {40, 4}, {-40, -12});
  Icon("_openChestButtonBadge", openChest->gameObject(), {-200, 0}, 90, IconId::Video, Color::white());
  // The open, coin and legend buttons share one position, so no more than one of them should be
  // active at a time. Only the open button starts visible.
  Button* money = ScreenButton("_getMoneyRewardButton", mainPanel, {0, -400}, {560, 150}, "CLAIM", kGreen, 64, false);
  Button* legend =
      ScreenButton("_getLegendRewardButton", mainPanel, {0, -400}, {560, 150}, "CLAIM", kPurple, 64, false);
  Button* loseIt = ScreenButton("_loseItButton", mainPanel, {0, -540}, {320, 90}, "LOSE IT", kGrey, 44, false);

  // ---- the manager, on the gift button's object ----
  auto* m = dailyRewardObject->AddComponent<DailyRewardManager>();
  // This one is stored as a Button because its interactable flag is needed, whereas the others are
  // stored as objects that are only shown or hidden.
  m->_dailyRewardButton = open;
  m->_timerText = timer;
  m->_dailyRewardScreen = screen;
  m->_mainPanel = mainPanel;
  m->_backgroundImage = background;
  m->_bgColor = background->color;
  m->_titleText = title;
  m->_rewardText = reward;
  m->_possibleRewardTexts = odds;
  m->_rewardsInfoObject = info;
  m->_closedChest = closed;
  m->_openedChest = opened;
  m->_openChestButton = openChest->gameObject();
  m->_getMoneyRewardButton = money->gameObject();
  m->_getLegendRewardButton = legend->gameObject();
  m->_loseItButton = loseIt->gameObject();
  m->_spoilerRewardImage = spoilerImage;
  m->_wheelRewardImage = wheelImage;
  m->_wheelMask = wheelMask;
  m->_legendSpoilers = spoilers;
  m->_legendWheels = wheels;
  // The UIManager is looked up when coins are paid, not now, so it may be created later. Without
  // one the sum goes straight into the saved counter: 200 with a prize of 50 becomes 250.
  m->giveScore = [](int coins) {
    if (UIManager* ui = UIManager::Instance.get()) {
      ui->GiveScore(coins, true, true);
    } else {
      PrefKeys::GoldCounter.Set(PrefKeys::GoldCounter.Get() + coins);
    }
  };
  // The gift cannot be clicked at first, and nothing in this builder enables it.
  open->interactable = false;

  // The handlers copy this Ref and test it on each click, so a button that outlives the manager
  // does nothing.
  Ref<DailyRewardManager> M = m;
  open->onClick.Add([M] {
    if (M) M->SetVisibleDailyRewardScreen(true);
  });
  openChest->onClick.Add([M] {
    if (M) M->OpenChestButton();
  });
  // All three buttons share one handler that closes the screen, so the manager is not told which
  // of them was pressed.
  for (Button* close : {money, legend, loseIt})
    close->onClick.Add([M] {
      if (M) M->SetVisibleDailyRewardScreen(false);
    });
  // Hidden last, after the handlers are connected; the gift button is outside the screen and stays
  // visible.
  screen->SetActive(false);
  return m;
}

nlohmann::json DailyRewardScreenBuilder::StateReport() {
  const DailyRewardManager* m = DailyRewardManager::Instance.get();
  // Gives a JSON null, not an empty object, when there is no manager.
  if (!m) return nullptr;
  // Stays "pending" for every state other than Known and Failed.
  const char* time = "pending";
  if (m->networkTimeState() == DailyRewardManager::NetworkTimeState::Known) time = "known";
  if (m->networkTimeState() == DailyRewardManager::NetworkTimeState::Failed) time = "failed";
  // Each entry is a pair that starts with a string, which makes nlohmann build an object. A single
  // entry of another form would turn the whole result into an array. A missing label gives an
  // empty text and a missing button gives false.
  return {{"available", m->_haveDailyReward},
          {"counting", m->_isCounterStarted},
          {"networkTime", time},
          {"timerText", m->_timerText ? m->_timerText->text : std::string()},
          {"buttonInteractable", m->_dailyRewardButton && m->_dailyRewardButton->interactable},
          {"screenOpen", m->isScreenOpen},
          {"waitSeconds", m->_difference},
          {"lastPrize", m->lastPrize}};
}
