/*
 * Builds the garage's UI tree in code and stores references to its parts in the GarageSystem,
 * which the buttons then call back. Small helpers make rectangles, labels and cells; Build
 * combines them from the top bar down to the lists, then adds the two popups and wires the start
 * screen's button. Creation order carries meaning: the first two children of a tab panel are its
 * class lists, and some steps read back by index or by name what earlier steps stored. Positions
 * are set once while building and again as portrait and landscape places for the layout component.
 */
#include "game/scene/GarageScreenBuilder.h"

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/CarStatItem.h"
#include "game/economy/CoinBalanceText.h"
#include "game/economy/CustomItem.h"
#include "game/economy/GarageCatalogue.h"
#include "game/economy/GarageMenuItem.h"
#include "game/economy/GarageSystem.h"
#include "game/economy/ItemPool.h"
#include "game/scene/CarModels.h"
#include "game/scene/FitGridCells.h"
#include "game/scene/GarageScreenLayout.h"
#include "game/scene/MatchTemplates.h"

using namespace engine;
using Type = GarageMenuItem::ItemType;

namespace {

constexpr Vector2 kCenter{0.5f, 0.5f};
const Color kPanel{0.07f, 0.1f, 0.2f, 0.86f};
const Color kCell{0.93f, 0.95f, 1.f, 1.f};
const Color kGold{1.f, 0.8f, 0.1f, 1.f};
const Color kBlue{0.2f, 0.55f, 0.95f, 1.f};
const Color kGreen{0.22f, 0.72f, 0.33f, 1.f};

Color C(int r, int g, int b) { return Color::FromRGBA8(r, g, b); }
// Indexed("sideButtons", 3) gives "sideButtons[3]". Build looks up the two car arrows by names of
// this form, so a change of format must be made there too.
std::string Indexed(const std::string& field, int i) { return field + "[" + std::to_string(i) + "]"; }

// The anchors pick a part of the parent, and the offsets then move the lower-left and upper-right
// corners. A positive offsetMin and a negative offsetMax therefore pull the rectangle inwards.
RectTransform* Stretch(const std::string& name, GameObject* parent, Vector2 mn = {0, 0}, Vector2 mx = {1, 1},
                       Vector2 offsetMin = {0, 0}, Vector2 offsetMax = {0, 0}) {
  RectTransform* rt = UI::CreateRect(name, parent, mn, mx, {0, 0}, {0, 0});
  // Offsets from the anchor corners: the centre moves by their mean, the size by their difference.
  rt->SetSizeDelta({offsetMax.x - offsetMin.x, offsetMax.y - offsetMin.y});
  // For the top bar, y offsets of -150 and 0 give a height of 150 and a centre 75 below the
  // parent's top edge.
  rt->SetAnchoredPosition({(offsetMin.x + offsetMax.x) * 0.5f, (offsetMin.y + offsetMax.y) * 0.5f});
  return rt;
}

// Taps are ignored by default so that a backdrop does not take them from the button it decorates.
// Build passes true where the fill has to stop them: the garage blocker, the backdrop of the lists
// and the popup shades.
Image* Fill(const std::string& name, GameObject* parent, Color color, float radius, bool raycast = false) {
  auto* img = Stretch(name, parent)->gameObject()->AddComponent<Image>();
  img->color = color;
  img->shape = ImageShape::RoundedRect;
  img->cornerRadius = radius;
  img->raycastTarget = raycast;
  return img;
}

// A gold frame along the inside of the parent's edges.
RectTransform* Border(const std::string& name, GameObject* parent, float width) {
  RectTransform* frame = Stretch(name, parent);
  // The four columns are the bottom, top, left and right edge. Each bar is anchored along one edge
  // with no thickness, and its single non-zero offset pushes it inwards by the width. The bars
  // overlap in the corners, so the frame has no gaps there.
  const Vector2 mins[4] = {{0, 0}, {0, 1}, {0, 0}, {1, 0}}, maxs[4] = {{1, 0}, {1, 1}, {0, 1}, {1, 1}};
  const Vector2 offMin[4] = {{0, 0}, {0, -width}, {0, 0}, {-width, 0}},
                offMax[4] = {{0, width}, {0, 0}, {width, 0}, {0, 0}};
  for (int k = 0; k < 4; ++k) {
    Image* bar = Stretch("edge", frame->gameObject(), mins[k], maxs[k], offMin[k], offMax[k])
                     ->gameObject()
                     ->AddComponent<Image>();
    bar->color = Color{1.f, 0.8f, 0.1f, 1.f};
    bar->raycastTarget = false;
  }
  return frame;
}

// An icon mostly sits on a button or a cell, so it takes no raycasts and leaves the tap to the
// object below it.
Image* Icon(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, IconId icon,
            Color color = Color::white()) {
  Image* img = UI::CreateImage(name, parent, pos, size, color);
  img->SetIcon(icon);
  img->raycastTarget = false;
  return img;
}

// The given font size is the largest one used: best fit may shrink the text to 40% of it, so a
// label of size 50 can go down to 20 before it no longer fits its rectangle.
Text* Label(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, const std::string& text,
            float fontSize, Color color = Color::white()) {
  Text* t = UI::CreateText(name, parent, pos, size, text, fontSize, color);
  t->outline = true;
  t->bestFit = true;
  t->maxSize = fontSize;
  t->minSize = fontSize * 0.4f;
  return t;
}

// A place given by anchors and the offsets of the rectangle's corners from them.
GarageScreenLayout::Place Corners(RectTransform* rt, Vector2 mn, Vector2 mx, Vector2 offMin, Vector2 offMax) {
  // Uses the same mean and difference as Stretch, so a rectangle built by Stretch and a place made
  // here from equal numbers coincide.
  return {rt,
          mn,
          mx,
          kCenter,
          {(offMin.x + offMax.x) * 0.5f, (offMin.y + offMax.y) * 0.5f},
          {offMax.x - offMin.x, offMax.y - offMin.y}};
}
// Both anchors are the same point, so the size is absolute and does not follow the parent's size;
// Corners is the form for rectangles that stretch.
GarageScreenLayout::Place At(RectTransform* rt, Vector2 anchor, Vector2 pos, Vector2 size) {
  return {rt, anchor, anchor, kCenter, pos, size};
}

// Adds a new Button component, so it is meant for an object that has none yet. Code that wants
// another action on an existing button works on that button's onClick instead.
Button* Clickable(GameObject* go, std::function<void()> fn) {
  auto* b = go->AddComponent<Button>();
  b->onClick.Add(std::move(fn));
  return b;
}

// A list: a grid whose cells grow to fill its rectangle.
GameObject* List(const std::string& name, GameObject* parent, bool active) {
  RectTransform* rt = Stretch(name, parent);
  auto* grid = rt->gameObject()->AddComponent<GridLayoutGroup>();
  grid->spacing = {14.f, 14.f};
  grid->padding = {16.f, 16.f, 16.f, 16.f};
  grid->childAlignment = TextAnchor::UpperCenter;
  grid->cellSize = {FitGridCells::kCell, FitGridCells::kCell};
  rt->gameObject()->AddComponent<FitGridCells>();
  // In a tab with two lists the first is built active and the second inactive, which matches class
  // 0 being the one selected at the start.
  if (!active) rt->gameObject()->SetActive(false);
  return rt->gameObject();
}

// Describes how a cell is drawn, apart from its state. The picture kind picks the shapes, main and
// accent colour them, and an empty caption creates no label at all.
struct CellLook {
  Color main = C(120, 130, 150), accent = C(40, 40, 45);
  enum class Picture { Car, Swatch, Ring, Sticker, Horn, Light, None } picture = Picture::Swatch;
  std::string caption;
};

// A cell's common parts: background, face, lock overlay, frame, video icon and counter.
GameObject* CellFrame(const std::string& name, GameObject* parent, const CellLook& look, GameObject*& face,
                      GameObject*& lock, GameObject*& frame, GameObject*& video, Text*& counter, Image*& background,
                      Image*& picture1, Image*& picture2) {
  // The reference parameters are results: the caller gets the parts that its item component will
  // switch or recolour later. The 160 by 160 size is only the starting one, since the cells of a
  // list are sized by its grid.
  RectTransform* rt = UI::CreateRect(name, parent, {0, 1}, {0, 1}, {0, 0}, {160, 160});
  GameObject* cell = rt->gameObject();
  background = cell->AddComponent<Image>();
  background->color = kCell;
  background->cornerRadius = 26.f;
  background->shadow = true;
  background->gradient = 0.12f;
  face = Stretch("unlockedBG", cell)->gameObject();
  // Cleared before the switch because not every kind sets both: None leaves both null, and Sticker
  // and Light set only the first. Callers have to test them before use.
  picture1 = picture2 = nullptr;
  using P = CellLook::Picture;
  switch (look.picture) {
    case P::Car: {
      // A small side view of the car in its colours.
      Image* body = UI::CreateImage("itemImage1", face, {0.f, -6.f}, {116.f, 36.f}, look.main, 14.f);
      Image* cabin = UI::CreateImage("itemImage2", face, {-6.f, 22.f}, {64.f, 28.f}, look.accent, 10.f);
      for (float x : {-34.f, 34.f})
        UI::CreateImage("wheel", face, {x, -26.f}, {30.f, 30.f}, C(30, 30, 34))->shape = ImageShape::Circle;
      body->raycastTarget = cabin->raycastTarget = false;
      picture1 = body;
      picture2 = cabin;
      break;
    }
    case P::Ring: {
      Image* tire = UI::CreateImage("itemImage1", face, {0.f, 8.f}, {92.f, 92.f}, C(30, 30, 34));
      tire->shape = ImageShape::Circle;
      Image* rim = UI::CreateImage("itemImage2", face, {0.f, 8.f}, {52.f, 52.f}, look.main);
      rim->shape = ImageShape::Circle;
      tire->raycastTarget = rim->raycastTarget = false;
      picture1 = tire;
      picture2 = rim;
      break;
    }
    case P::None:
      Icon("itemImage1", face, {0.f, 8.f}, {70.f, 70.f}, IconId::Cross, C(200, 60, 60));
      break;
    case P::Horn: {
      Image* bell = UI::CreateImage("itemImage1", face, {-8.f, 10.f}, {84.f, 40.f}, look.main, 18.f);
      Image* tip = UI::CreateImage("itemImage2", face, {40.f, 10.f}, {26.f, 60.f}, look.accent, 12.f);
      bell->raycastTarget = tip->raycastTarget = false;
      picture1 = bell;
      picture2 = tip;
      break;
    }
    case P::Light: {
      Image* bar = UI::CreateImage("itemImage1", face, {0.f, 10.f}, {104.f, 34.f}, look.main, 16.f);
      bar->raycastTarget = false;
      picture1 = bar;
      break;
    }
    case P::Sticker: {
      Image* s = UI::CreateImage("itemImage1", face, {0.f, 10.f}, {78.f, 78.f}, look.main);
      s->SetIcon(IconId::Star);
      s->raycastTarget = false;
      picture1 = s;
      break;
    }
    // Swatch ends up here, as would a kind added to the enum without a case of its own.
    default: {
      Image* s = UI::CreateImage("itemImage1", face, {0.f, 12.f}, {104.f, 30.f}, look.main, 8.f);
      Image* post = UI::CreateImage("itemImage2", face, {0.f, -10.f}, {70.f, 20.f}, look.accent, 4.f);
      s->raycastTarget = post->raycastTarget = false;
      picture1 = s;
      picture2 = post;
      break;
    }
  }
  if (!look.caption.empty())
    Label("caption", face, {0.f, -56.f}, {150.f, 36.f}, look.caption, 26.f, C(40, 50, 80))->outline = false;
  Image* lockBg = Fill("lockedBG", cell, Color{0.05f, 0.07f, 0.15f, 0.78f}, 26.f);
  lockBg->gameObject()->AddComponent<CanvasGroup>();
  Icon("lockIcon", lockBg->gameObject(), {0.f, 6.f}, {70.f, 70.f}, IconId::Lock);
  lock = lockBg->gameObject();
  // The overlay, the frame, the video icon and the counter start hidden, so a fresh cell looks
  // unlocked and unselected until its item component sets its state.
  lock->SetActive(false);
  frame = Border("edgeObject", cell, 10.f)->gameObject();
  frame->SetActive(false);
  video = Icon("videoIcon", cell, {44.f, 50.f}, {54.f, 46.f}, IconId::Video)->gameObject();
  video->SetActive(false);
  counter = Label("videoCounterText", cell, {0.f, -54.f}, {150.f, 40.f}, "", 30.f, kGold);
  counter->gameObject()->SetActive(false);
  return cell;
}

// Builds a cell run by a GarageMenuItem and hands it the parts that show its state. The index is
// the item's position within its type, or -1 for the cell that stands for no item.
GarageMenuItem* MenuCell(const std::string& name, GameObject* parent, Type type, int index, const CellLook& look) {
  GameObject *face, *lock, *frame, *video;
  Text* counter;
  Image *bg, *p1, *p2;
  GameObject* cell = CellFrame(name, parent, look, face, lock, frame, video, counter, bg, p1, p2);
  auto* item = cell->AddComponent<GarageMenuItem>();
  item->itemType = type;
  item->itemIndex = index;
  item->unlockedBG = face;
  item->lockedBG = lock;
  item->edgeObject = frame;
  item->videoIcon = video;
  item->videoCounterText = counter;
  if (p1) item->itemImage1 = p1->gameObject();
  if (p2) item->itemImage2 = p2->gameObject();
  // The callback keeps a Ref rather than the raw pointer and tests it on every tap, so it does
  // nothing once the reference is null. The other callbacks in this builder follow the same
  // pattern.
  Ref<GarageMenuItem> ref = item;
  Clickable(cell, [ref] {
    if (ref) ref->ButtonFunction();
  });
  return item;
}

// Builds a cell run by a CustomItem, which can be bought with coins. Unlike MenuCell it hands over
// neither the face nor the lock overlay; it hands over a buy button and its price text instead.
// The cell then has two tap targets: the buy button calls BuyItem and the cell itself calls
// SelectItem.
CustomItem* ItemCell(const std::string& name, GameObject* parent, Type type, int index, const CellLook& look) {
  GameObject *face, *lock, *frame, *video;
  Text* counter;
  Image *bg, *p1, *p2;
  GameObject* cell = CellFrame(name, parent, look, face, lock, frame, video, counter, bg, p1, p2);
  auto* item = cell->AddComponent<CustomItem>();
  item->_itemType = type;
  item->_itemID = index;
  item->_edgeObject = frame;
  item->_videoIcon = video;
  item->_videoCounterText = counter;
  item->_background = bg;
  item->_myItemImage = p1;
  // The cell's name doubles as the picture's sprite name, for example "hornItems[2]", so each
  // item's picture carries a different one. Light cells have a first picture as well, but the test
  // covers the kinds without one.
  if (p1) p1->sprite = name;
  // The buy button: a coin and the price along the cell's bottom.
  Image* buy = UI::CreateImage("_buyButton", cell, {0.f, -52.f}, {132.f, 44.f}, kGreen, 18.f);
  Icon("coin", buy->gameObject(), {-42.f, 0.f}, {34.f, 34.f}, IconId::Coin);
  item->_itemPriceText = Label("_itemPriceText", buy->gameObject(), {14.f, 0.f}, {90.f, 40.f}, "", 30.f);
  item->_buyButton = buy->gameObject();
  // Hidden at first; the item holds it through _buyButton and can show it when there is something
  // to buy.
  buy->gameObject()->SetActive(false);
  Ref<CustomItem> ref = item;
  Clickable(buy->gameObject(), [ref] {
    if (ref) ref->BuyItem();
  });
  Clickable(cell, [ref] {
    if (ref) ref->SelectItem();
  });
  return item;
}

// Colours of the part cells, close to the parts' own on the car.
const Color kSpoilerColors[6] = {C(40, 40, 45),  C(60, 90, 160),  C(25, 25, 28),
                                 C(220, 40, 40), C(235, 190, 50), C(245, 200, 60)};
// Part cells take their colour by index modulo 6, so this table and the spoiler one must keep at
// least six entries.
const Color kWheelColors[6] = {C(235, 190, 50), C(225, 228, 235), C(230, 40, 40),
                               C(40, 120, 240), C(250, 200, 40),  C(60, 220, 120)};
// Used for the hood stickers, and the next table for the door stickers. Both are read modulo 8, so
// a ninth sticker repeats the first colour; shortening either table means changing that number
// too.
const Color kStickerColors[8] = {C(255, 120, 30), C(245, 245, 245), C(250, 210, 40), C(40, 170, 240),
                                 C(230, 40, 60),  C(30, 30, 35),    C(60, 200, 120), C(170, 80, 220)};
const Color kDoorColors[8] = {C(245, 245, 245), C(255, 210, 40), C(30, 30, 35),   C(60, 200, 120),
                              C(240, 60, 40),   C(40, 120, 240), C(255, 140, 30), C(200, 60, 180)};

CellLook Look(CellLook::Picture p, Color main, Color accent, const std::string& caption) {
  CellLook l;
  l.picture = p;
  l.main = main;
  l.accent = accent;
  l.caption = caption;
  return l;
}

// The label child is named after the button plus "Text". The class button code finds it by that
// name, so the two must agree. The image is returned through the last parameter so that the caller
// can recolour it.
Button* TabButton(const std::string& name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                  const std::string& label, Image*& image) {
  RectTransform* rt = Stretch(name, parent, anchorMin, anchorMax, {4.f, 4.f}, {-4.f, -4.f});
  image = rt->gameObject()->AddComponent<Image>();
  image->color = C(40, 70, 130);
  image->cornerRadius = 20.f;
  image->gradient = 0.15f;
  Text* t = Label(name + "Text", rt->gameObject(), {0, 0}, {150.f, 60.f}, label, 30.f);
  t->rectTransform()->Stretch();
  t->wrap = false;
  return rt->gameObject()->AddComponent<Button>();
}

}  // namespace

// Does nothing without a garage or a screen. Several of the garage's vectors are appended to and
// not cleared first, among them classButtons, bottomPanels and the item lists, and some are read
// back by fixed index. They must therefore be empty on entry, which means one Build for each
// GarageSystem.
void GarageScreenBuilder::Build(GarageSystem* garage, const Options& o) {
  if (!garage || !o.screen) return;
  GarageSystem& g = *garage;
  const GarageCatalogue& cat = GarageCatalogue::Get();
  const RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
  // Without a config manager the new layout is used and the car-stats mode stays off.
  const bool newLayout = !rc || rc->isNewGarageSystemEnabled;
  const bool statsMode = rc && rc->isCarScrollModeActive;
  const std::string prefix = newLayout ? "new" : "";
  // Picks an object's name by layout. Only the names differ here; the same garage fields are
  // filled in both cases.
  auto field = [&](const char* classic, const char* modern) { return std::string(newLayout ? modern : classic); };
  // Copied into the callbacks below, which outlive this call; the reference g must not be captured
  // by them.
  Ref<GarageSystem> G = garage;

  GameObject* screen = o.screen;
  if (!screen->GetComponent<RectTransform>()) screen->AddComponent<RectTransform>()->Stretch();
  g.garageSystemUI = screen;
  // Taps on the 3D view stay in the garage (the start screen's tap-to-play lies below).
  Fill("garageBlocker", screen, Color{0, 0, 0, 0}, 0.f, true);

  // ---- top bar: back, coins, free coins ----
  RectTransform* top = Stretch("garageTopBar", screen, {0, 1}, {1, 1}, {0.f, -150.f}, {0.f, 0.f});
  Fill("topBarBG", top->gameObject(), kPanel, 0.f);
  Image* back =
      UI::CreateImage(field("backButton", "newBackButton"), top->gameObject(), {0, 0}, {130.f, 110.f}, kBlue, 30.f);
  // The image is created with a plain position and then anchored to the left edge at half height,
  // so it stays vertically centred when the layout gives the bar another height.
  back->rectTransform()->Set({0, 0.5f}, {0, 0.5f}, kCenter, {90.f, 0.f}, {130.f, 110.f});
  Image* arrow = Icon("backArrow", back->gameObject(), {0, 0}, {70.f, 70.f}, IconId::Arrow);
  // The icon is turned by half a circle to point back; the left car arrow further down uses the
  // same turn.
  arrow->transform()->SetLocalRotation(Quaternion::Euler(0.f, 0.f, 180.f));
  Clickable(back->gameObject(), [G] {
    if (G) G->BackFromGarage();
  });
  g.backButton = back->gameObject();
  RectTransform* coins =
      UI::CreateRect("garageCoins", top->gameObject(), {1, 0.5f}, {1, 0.5f}, {-190.f, 0.f}, {280.f, 90.f});
  Fill("garageCoinsBG", coins->gameObject(), Color{0, 0, 0, 0.45f}, 44.f);
  Icon("garageCoinIcon", coins->gameObject(), {-96.f, 0.f}, {64.f, 64.f}, IconId::Coin);
  Text* balance = Label("garageCoinText", coins->gameObject(), {30.f, 0.f}, {190.f, 76.f}, "0", 50.f, kGold);
  balance->gameObject()->AddComponent<CoinBalanceText>();
  Image* free = UI::CreateImage("rewardVideoButton", top->gameObject(), {0, 0}, {190.f, 90.f}, kGreen, 30.f);
  free->rectTransform()->Set({0, 0.5f}, {0, 0.5f}, kCenter, {280.f, 0.f}, {190.f, 90.f});
  Icon("rewardVideoIcon", free->gameObject(), {-56.f, 0.f}, {58.f, 50.f}, IconId::Video);
  g.rareRewardText =
      Label(field("rareRewardText", "newRareRewardText"), free->gameObject(), {30.f, 0.f}, {110.f, 70.f}, "+0", 40.f);
  Clickable(free->gameObject(), [G] {
    if (G) G->RewardVideo();
  });

  // ---- tabs ----
  struct Tab {
    int index;
    const char* label;
  };
  // The index is the slot in the garage's tab vectors, not the position in the row. Slot 4 has no
  // row because the stickers button opens it. The order matters too: the classic layout shows only
  // the first five rows, so the bumpers, horns and lights have to stay last.
  const Tab tabs[] = {{0, "CARS"},    {1, "SPOILERS"}, {2, "WHEELS"}, {3, "STICKERS"},
                      {5, "RC CARS"}, {6, "BUMPERS"},  {7, "HORNS"},  {8, "LIGHTS"}};
  RectTransform* tabRow = Stretch("garageTabs", screen, {0, 1}, {1, 1}, {8.f, -250.f}, {-8.f, -154.f});
  // Nine slots cover the indices 0 to 8. A slot without a button keeps an empty Ref: slot 4 in
  // both layouts, and also 6, 7 and 8 in the classic one. Code that walks this vector has to
  // expect that.
  g.sideButtons.assign(9, Ref<GameObject>());
  g._tabSelectedImages.assign(9, Ref<Image>());
  const int shownTabs = newLayout ? 8 : 5;
  for (int k = 0; k < shownTabs; ++k) {
    const Tab& t = tabs[k];
    // The tabs share the row's width equally through their anchors. With eight tabs, k = 2 spans
    // from 0.25 to 0.375 of the row, whatever the screen width.
    const float x0 = static_cast<float>(k) / static_cast<float>(shownTabs),
                x1 = static_cast<float>(k + 1) / static_cast<float>(shownTabs);
    Image* img = nullptr;
    Button* b = TabButton(Indexed(field("sideButtons", "newSideButtons"), t.index), tabRow->gameObject(), {x0, 0},
                          {x1, 1}, t.label, img);
    // The stickers button opens the door-sticker list (tab 4).
    const int opens = t.index == 3 ? 4 : t.index;
    // Both calls get the panel's number, so a tap on the stickers button reports and selects 4,
    // not 3.
    b->onClick.Add([G, opens] {
      if (!G) return;
      G->SendTabEvent(opens);
      G->SelectCustomizePanel(opens);
    });
    g.sideButtons[static_cast<size_t>(t.index)] = b->gameObject();
    Image* sel = Fill("tabSelected", b->gameObject(), Color{1.f, 0.8f, 0.1f, 0.35f}, 20.f);
    sel->gameObject()->SetActive(t.index == 0);
    g._tabSelectedImages[static_cast<size_t>(t.index)] = sel;
    // Slots 3 and 4 share one highlight, so it is reached whether the selected tab is counted as 3
    // or 4. Code that updates the slots one by one meets this image twice.
    if (t.index == 3) g._tabSelectedImages[4] = sel;
  }

  // ---- class buttons ----
  RectTransform* classRow = Stretch("garageClasses", screen, {0.2f, 1}, {0.8f, 1}, {0.f, -340.f}, {0.f, -258.f});
  for (int k = 0; k < 2; ++k) {
    Image* img = nullptr;
    Button* b = TabButton(Indexed(field("classButtons", "newClassButtons"), k), classRow->gameObject(), {0.5f * k, 0},
                          {0.5f * (k + 1), 1}, k == 0 ? "RARE" : "LEGEND", img);
    // Class 0 starts selected, in step with the first list of each tab and the first bottom panel,
    // which are the ones built active. Changing the starting class means changing all of these
    // together.
    img->color = k == 0 ? g.carClassSelectColor : g.carClassDefaultColor;
    b->onClick.Add([G, k] {
      if (!G) return;
      G->SendLayerEvent(k);
      G->SelectClass(k);
    });
    g.classButtons.emplace_back(b->gameObject());
    g._classImages.emplace_back(img);
    // The label has to be found before it is renamed on the next step, since the lookup uses the
    // name TabButton gave it. The result is used without a test, so a mismatch in names would
    // crash here.
    Text* label =
        b->gameObject()->transform()->Find(b->gameObject()->name() + "Text")->gameObject()->GetComponent<Text>();
    label->gameObject()->SetName(k == 0 ? field("rareText", "newRareText") : field("legendText", "newLegendText"));
    (k == 0 ? g.rareText : g.legendText) = label;
  }
  // Needs both class buttons, so it has to stay after the loop.
  g._legendRect = g.classButtons[1];

  // The sticker hint under the class buttons.
  Image* reminder = UI::CreateImage("_reminderTextBox", screen, {0, 0}, {620.f, 60.f}, Color{0, 0, 0, 0.4f}, 26.f);
  reminder->rectTransform()->Set({0.5f, 1}, {0.5f, 1}, kCenter, {0.f, -372.f}, {620.f, 56.f});
  reminder->raycastTarget = false;
  g._reminderText = Label("_reminderText", reminder->gameObject(), {0, 0}, {600.f, 52.f}, "", 32.f);
  g._reminderTextBox = reminder->gameObject();
  reminder->gameObject()->SetActive(false);

  // ---- bottom: the lists over their backdrop, the bottom panels below ----
  RectTransform* bottom = Stretch("garageBottom", screen, {0, 0}, {1, 0.42f}, {0.f, 0.f}, {0.f, 0.f});
  // Takes raycasts so that a tap between two cells stops at the backdrop. It starts with the
  // colour of class 0.
  Image* bg = Fill(field("garageBG", "newGarageBG"), bottom->gameObject(), g.rareBG, 40.f, true);
  g.garageBG = bg;
  // The bottom inset of 150 leaves room for the panel strip below, which spans 8 to 144, so 6
  // units stay free between them. The landscape places keep the same idea with 136 against 132.
  RectTransform* lists = Stretch("garageLists", bottom->gameObject(), {0, 0}, {1, 1}, {10.f, 150.f}, {-10.f, -10.f});
  RectTransform* panels = Stretch("garageBottomPanels", bottom->gameObject(), {0, 0}, {1, 0}, {0.f, 8.f}, {0.f, 144.f});
  // The index matches the class: panel 0 holds the random unlock for rare cars, panel 1 the hint
  // for legend cars. Only panel 0 starts visible.
  for (int k = 0; k < 2; ++k) {
    RectTransform* p = Stretch(Indexed(field("bottomPanels", "newBottomPanels"), k), panels->gameObject());
    g.bottomPanels.emplace_back(p->gameObject());
    if (k == 1) p->gameObject()->SetActive(false);
  }
  Button* draw = UI::CreateButton("randomUnlockButton", g.bottomPanels[0].get(), {0.f, 0.f}, {520.f, 124.f}, "", kGold);
  Label("randomUnlockText", draw->gameObject(), {-70.f, 0.f}, {300.f, 90.f}, "UNLOCK", 54.f);
  Icon("randomUnlockCoin", draw->gameObject(), {120.f, 0.f}, {60.f, 60.f}, IconId::Coin);
  g.rareRandomCostText = Label(field("rareRandomCostText", "newRareRandomCostText"), draw->gameObject(), {200.f, 0.f},
                               {130.f, 80.f}, "0", 48.f);
  draw->onClick.Add([G] {
    if (G) G->RandomUnlock();
  });
  Label("legendHint", g.bottomPanels[1].get(), {0.f, 0.f}, {900.f, 90.f}, "PLAY LEVELS TO WIN LEGEND CARS", 44.f);

  // Panels of the tabs: child 0 and 1 are the two classes' lists.
  g.classPanels.assign(9, Ref<GameObject>());
  // Creates a tab's panel inside the lists area and stores it in its slot; only the cars panel
  // starts active. The caller must add the two class lists before any other child, because they
  // are known by their child position.
  auto tabPanel = [&](int tab, const char* name) {
    GameObject* p = Stretch(name, lists->gameObject())->gameObject();
    g.classPanels[static_cast<size_t>(tab)] = p;
    if (tab != 0) p->SetActive(false);
    return p;
  };

  // Cars: rare then legend, pictured by the model each position shows.
  const nlohmann::json& models = MatchTemplates::Data()["player"];
  // Fills three parallel vectors, one entry per player model in the data's order, so the same
  // index gives a model's name, body colour and accent colour. The toy cars below read the colours
  // by model index, so this has to run before them.
  for (size_t m = 0; m < models.size(); ++m) {
    // A model without a name falls back to "T100" and still takes an entry, which keeps the
    // indices in step.
    const std::string name = models[m].value("name", std::string("T100"));
    const CarModels::Look look = CarModels::LookFor(name, static_cast<int>(m), false);
    g._garageCarNames.push_back(name);
    g._garageCarBodyColors.push_back(look.body);
    g._garageCarAccentColors.push_back(look.accent);
  }
  GameObject* carsPanel = tabPanel(0, "carsPanel");
  // These two grids are made first so that they become children 0 and 1 and push the car lists to
  // 2 and 3. They stay empty here: the cells go into the lists made after them in either mode.
  if (statsMode) {
    // Car-stats mode lists the cars at children 2 and 3, each cell with its statistics.
    List("rareCarsGrid", carsPanel, true);
    List("legendCarsGrid", carsPanel, false);
  }
  GameObject* rareList = List("rareCarItems", carsPanel, true);
  GameObject* legendList = List("legendCarItems", carsPanel, false);
  if (statsMode) g._scrollRareCarsContent = rareList;
  // Builds one car cell for either class. The greys are neutral starting colours; the colours of
  // the models are in the garage's vectors filled above.
  auto carCell = [&](const std::string& name, GameObject* list, Type type, int i) {
    GarageMenuItem* cell =
        MenuCell(name, list, type, i, Look(CellLook::Picture::Car, C(120, 130, 150), C(40, 40, 45), ""));
    if (statsMode) {
      auto* card = cell->gameObject()->AddComponent<CarStatItem>();
      // The bars lie under each other at y = -40, -52 and -64, so with a height of 8 they leave
      // gaps of 4.
      for (int k = 0; k < 3; ++k) {
        Image* bar = UI::CreateImage("statBar", cell->gameObject(), {0.f, -40.f - 12.f * k}, {120.f, 8.f}, kGreen);
        bar->raycastTarget = false;
        card->_statBars.emplace_back(bar);
      }
      (type == Type::RareCar ? g._rareCarStats : g._legendCarStats).emplace_back(card);
    }
    return cell;
  };
  for (int i = 0; i < cat.rareCars; ++i)
    g.rareCarItems.emplace_back(carCell(Indexed("rareCarItems", i), rareList, Type::RareCar, i));
  for (int i = 0; i < cat.legendCars; ++i)
    g.legendCarItems.emplace_back(carCell(Indexed("legendCarItems", i), legendList, Type::LegendCar, i));
  // The three entries are the same panel, so deactivating it through one of them hides the cars of
  // both classes. The classes are told apart by the lists inside it.
  g.carClasses = {carsPanel, carsPanel, carsPanel};

  // The card and name of the car on the platform, and the arrows, over the 3D view.
  RectTransform* card = UI::CreateRect("carStatsCard", carsPanel, {1, 1}, {1, 1}, {-215.f, 205.f}, {400.f, 230.f});
  // The card, the name box and the arrows are children of the cars panel, so they vanish with it
  // when another tab opens. They are made after the lists so as not to disturb the lists' child
  // positions.
  Fill("cardBG", card->gameObject(), Color{0, 0, 0, 0.45f}, 26.f);
  auto* stats = card->gameObject()->AddComponent<CarStatItem>();
  for (int k = 0; k < 3; ++k) {
    // The rows are centred around y = 60, -2 and -64; the texts sit 16 above that and the bar 10
    // below it.
    const float y = 60.f - 62.f * static_cast<float>(k);
    stats->_statNames.emplace_back(Label("statName", card->gameObject(), {-70.f, y + 16.f}, {230.f, 30.f}, "", 24.f));
    stats->_statText.emplace_back(
        Label("statText", card->gameObject(), {110.f, y + 16.f}, {160.f, 30.f}, "", 24.f, kGold));
    UI::CreateImage("barBack", card->gameObject(), {0.f, y - 10.f}, {360.f, 14.f}, Color{1, 1, 1, 0.2f}, 7.f)
        ->raycastTarget = false;
    // Only the second row has an additional bar. The empty Ref in front of it keeps the vector's
    // index equal to the row's, so entry 0 must be tested before use. The bar has the same place
    // and size as the row's green one and is created before it.
    if (k == 1) {
      Image* extra = UI::CreateImage("additionalBar", card->gameObject(), {0.f, y - 10.f}, {360.f, 14.f}, kGold, 7.f);
      extra->raycastTarget = false;
      stats->_additionalStatBars = {Ref<Image>(), extra};
    }
    Image* bar = UI::CreateImage("statBar", card->gameObject(), {0.f, y - 10.f}, {360.f, 14.f}, kGreen, 7.f);
    bar->raycastTarget = false;
    stats->_statBars.emplace_back(bar);
  }
  Image* selected = UI::CreateImage("selectedBar", card->gameObject(), {0.f, -112.f}, {360.f, 8.f}, kGold, 4.f);
  selected->raycastTarget = false;
  stats->_selectedBarImage.emplace_back(selected->gameObject());
  g._shownCarStats = stats;
  RectTransform* nameBox = UI::CreateRect("carNameBox", carsPanel, {0, 1}, {0, 1}, {230.f, 50.f}, {440.f, 80.f});
  g._shownCarName = Label("_shownCarName", nameBox->gameObject(), {0, 0}, {600.f, 80.f}, "", 56.f);
  g.lockedSystem = Icon("lockedSystem", nameBox->gameObject(), {-250.f, 0.f}, {60.f, 60.f}, IconId::Lock)->gameObject();
  g.lockedSystem->SetActive(false);
  // An empty 1 by 1 rectangle without an image: the garage gets an object it can switch on and
  // off, but nothing is drawn for it.
  g.unlockedSystem =
      UI::CreateRect("unlockedSystem", nameBox->gameObject(), kCenter, kCenter, {0, 0}, {1, 1})->gameObject();
  // k = 0 is the left arrow, which steps by -1, and k = 1 the right one, which steps by 1. Both
  // are anchored to the panel's top corners at y = 400, well above the lists.
  for (int k = 0; k < 2; ++k) {
    RectTransform* a = UI::CreateRect(Indexed("changeCarButtons", k), carsPanel, {k == 0 ? 0.f : 1.f, 1.f},
                                      {k == 0 ? 0.f : 1.f, 1.f}, {k == 0 ? 70.f : -70.f, 400.f}, {100.f, 100.f});
    Image* img = a->gameObject()->AddComponent<Image>();
    img->color = Color{0, 0, 0, 0.35f};
    img->shape = ImageShape::Circle;
    Image* icon = Icon("arrow", a->gameObject(), {0, 0}, {60.f, 60.f}, IconId::Arrow);
    if (k == 0) icon->transform()->SetLocalRotation(Quaternion::Euler(0.f, 0.f, 180.f));
    const int dir = k == 0 ? -1 : 1;
    Clickable(a->gameObject(), [G, dir] {
      if (G) G->ChangeCar(dir);
    });
  }

  // Portrait: the lists along the bottom. Landscape: the lists on the right half, the car and its
  // card on the left.
  auto* layout = screen->AddComponent<GarageScreenLayout>();
  auto rectOf = [](GameObject* go) { return go->GetComponent<RectTransform>(); };
  // The lookup depends on the names given in the loop above, and its result is used without a
  // test. Renaming the arrows or moving them to another parent has to be followed here.
  RectTransform* arrowL = rectOf(carsPanel->transform()->Find("changeCarButtons[0]")->gameObject());
  RectTransform* arrowR = rectOf(carsPanel->transform()->Find("changeCarButtons[1]")->gameObject());
  RectTransform* reminderRect = rectOf(reminder->gameObject());
  // Repeats the numbers the rectangles were built with, so applying the portrait places to a fresh
  // screen moves nothing. When a position above is changed, its entry here has to change with it.
  // Both orientations place the same eleven rectangles.
  layout->portrait = {
      Corners(top, {0, 1}, {1, 1}, {0.f, -150.f}, {0.f, 0.f}),
      Corners(tabRow, {0, 1}, {1, 1}, {8.f, -250.f}, {-8.f, -154.f}),
      Corners(classRow, {0.2f, 1}, {0.8f, 1}, {0.f, -340.f}, {0.f, -258.f}),
      At(reminderRect, {0.5f, 1}, {0.f, -372.f}, {620.f, 56.f}),
      Corners(bottom, {0, 0}, {1, 0.42f}, {0.f, 0.f}, {0.f, 0.f}),
      Corners(lists, {0, 0}, {1, 1}, {10.f, 150.f}, {-10.f, -10.f}),
      Corners(panels, {0, 0}, {1, 0}, {0.f, 8.f}, {0.f, 144.f}),
      At(card, {1, 1}, {-215.f, 205.f}, {400.f, 230.f}),
      At(nameBox, {0, 1}, {230.f, 50.f}, {440.f, 80.f}),
      At(arrowL, {0, 1}, {70.f, 400.f}, {100.f, 100.f}),
      At(arrowR, {1, 1}, {-70.f, 400.f}, {100.f, 100.f}),
  };
  // The lists take the screen from 52% of its width to the right edge. The card, the name and the
  // arrows are still children of the cars panel inside that area, so negative x values carry them
  // out to the left: the card, centred at -362 and 400 wide, spans -562 to -162 from the panel's
  // left edge.
  layout->landscape = {
      Corners(top, {0, 1}, {1, 1}, {0.f, -112.f}, {0.f, 0.f}),
      Corners(tabRow, {0, 1}, {1, 1}, {8.f, -190.f}, {-8.f, -116.f}),
      Corners(classRow, {0.52f, 1}, {1, 1}, {10.f, -262.f}, {-10.f, -196.f}),
      At(reminderRect, {0.26f, 1}, {0.f, -226.f}, {500.f, 46.f}),
      Corners(bottom, {0.52f, 0}, {1, 1}, {0.f, 0.f}, {0.f, -268.f}),
      Corners(lists, {0, 0}, {1, 1}, {10.f, 136.f}, {-10.f, -10.f}),
      Corners(panels, {0, 0}, {1, 0}, {0.f, 4.f}, {0.f, 132.f}),
      At(card, {0, 0}, {-362.f, -12.f}, {400.f, 230.f}),
      At(nameBox, {0, 1}, {-290.f, -5.f}, {440.f, 60.f}),
      At(arrowL, {0, 0}, {-525.f, 150.f}, {90.f, 90.f}),
      At(arrowR, {0, 0}, {-60.f, 150.f}, {90.f, 90.f}),
  };

  // Spoilers and wheels: the "none" cell, the normal ones; the legend ones in class 1.
  auto partTab = [&](int tab, const char* panelName, const char* normal, const char* legend, Type noneType, Type type,
                     Type legendType, int count, int legendCount, CellLook::Picture pic, const Color* colors,
                     std::vector<Ref<GarageMenuItem>>& cells, std::vector<Ref<GarageMenuItem>>& legendCells) {
    // Builds a whole part tab: the panel, its normal list as child 0 and its legend list as child
    // 1, then the cells. The finished cells go into the two vectors passed in by reference, which
    // belong to the garage.
    GameObject* p = tabPanel(tab, panelName);
    GameObject* l0 = List(std::string(normal) + "List", p, true);
    GameObject* l1 = List(std::string(legend) + "List", p, false);
    // This cell has index -1 and is not stored in the vector, so cells[i] stays the part with
    // index i even though the list shows it one place later.
    MenuCell(std::string(normal) + "None", l0, noneType, -1, Look(CellLook::Picture::None, {}, {}, "NONE"));
    for (int i = 0; i < count; ++i)
      cells.emplace_back(
          MenuCell(Indexed(normal, i), l0, type, i, Look(pic, colors[i % 6], C(40, 40, 45), std::to_string(i + 1))));
    // Legend parts carry on in the colour table where the normal ones stop: with four normal parts
    // the first legend part takes colour 4, and the third wraps round to colour 0.
    for (int k = 0; k < legendCount; ++k)
      legendCells.emplace_back(MenuCell(Indexed(legend, k), l1, legendType, k,
                                        Look(pic, colors[(count + k) % 6], kGold, "LEGEND " + std::to_string(k + 1))));
  };
  partTab(1, "spoilersPanel", "spoilerItems", "legendSpoilerItems", Type::SpoilerNone, Type::Spoiler,
          Type::LegendSpoiler, cat.spoilers, cat.legendSpoilers, CellLook::Picture::Swatch, kSpoilerColors,
          g.spoilerItems, g.legendSpoilerItems);
  partTab(2, "wheelsPanel", "cosmeticItems", "legendCosmeticItems", Type::CosmeticNone, Type::Cosmetic,
          Type::LegendCosmetic, cat.wheels, cat.legendWheels, CellLook::Picture::Ring, kWheelColors, g.cosmeticItems,
          g.legendCosmeticItems);

  // Stickers: one panel for tabs 3 and 4; "DOOR" (class 0) lists the door stickers, "HOOD" the hood ones.
  GameObject* stickers = tabPanel(4, "stickersPanel");
  // tabPanel stored the panel in slot 4, and slot 3 now names it too. Code that shows one slot and
  // hides the others must treat the two as one, or it hides the panel it has just shown.
  g.classPanels[3] = stickers;
  GameObject* doors = List("doorStickerList", stickers, true);
  GameObject* hoods = List("hoodStickerList", stickers, false);
  MenuCell("doorStickerNone", doors, Type::DoorNone, -1, Look(CellLook::Picture::None, {}, {}, "NONE"));
  MenuCell("hoodStickerNone", hoods, Type::HoodNone, -1, Look(CellLook::Picture::None, {}, {}, "NONE"));
  for (int i = 0; i < cat.doorStickers; ++i) {
    GarageMenuItem* cell = MenuCell(Indexed("doorStickerItems", i), doors, Type::DoorSticker, i,
                                    Look(CellLook::Picture::Sticker, kDoorColors[i % 8], {}, ""));
    // The cell's buying part: a door sticker is bought with coins through the buy popup.
    GameObject* go = cell->gameObject();
    // The cell carries two components, the GarageMenuItem from MenuCell and this CustomItem. They
    // share the frame and the picture, and the menu item keeps a link to its buying part in
    // customItem.
    auto* item = go->AddComponent<CustomItem>();
    item->_itemType = Type::DoorSticker;
    item->_itemID = i;
    item->_edgeObject = cell->edgeObject;
    item->_myItemImage = cell->itemImage1 ? cell->itemImage1->GetComponent<Image>() : nullptr;
    // Set to the cell's name, as in ItemCell, so that the picture can be told apart by it.
    if (item->_myItemImage) item->_myItemImage->sprite = cell->gameObject()->name();
    Image* buy = UI::CreateImage("_buyButton", go, {0.f, -52.f}, {132.f, 44.f}, kGreen, 18.f);
    Icon("coin", buy->gameObject(), {-42.f, 0.f}, {34.f, 34.f}, IconId::Coin);
    item->_itemPriceText = Label("_itemPriceText", buy->gameObject(), {14.f, 0.f}, {90.f, 40.f}, "", 30.f);
    item->_buyButton = buy->gameObject();
    cell->customItem = item;
    Ref<CustomItem> ref = item;
    // Door-sticker cells are tapped through their buying part.
    go->GetComponent<Button>()->onClick.Clear();
    // MenuCell had already added a listener that calls ButtonFunction. Because it was cleared
    // first, a tap runs SelectItem alone and not both.
    go->GetComponent<Button>()->onClick.Add([ref] {
      if (ref) ref->SelectItem();
    });
    Clickable(buy->gameObject(), [ref] {
      if (ref) ref->BuyItem();
    });
    g.doorStickerItems.emplace_back(cell);
  }
  for (int i = 0; i < cat.hoodStickers; ++i)
    g.hoodStickerItems.emplace_back(MenuCell(Indexed("hoodStickerItems", i), hoods, Type::HoodSticker, i,
                                             Look(CellLook::Picture::Sticker, kStickerColors[i % 8], {}, "")));

  // Toy cars.
  GameObject* toysPanel = tabPanel(5, "toyCarsPanel");
  GameObject* toyList = List("toyCarList", toysPanel, true);
  // Toy cars have no second class. The empty list still takes the place of child 1, so switching
  // the class finds a list here as in the other tabs.
  List("toyCarSpare", toysPanel, false);
  for (size_t i = 0; i < cat.toyCars.size(); ++i) {
    // The model number points into the colour vectors filled from the player models. The cast to
    // an unsigned type turns a negative number into a huge one, so a single comparison sends both
    // kinds of bad index to the fallback colours.
    const int m = cat.toyCars[i].model;
    CellLook look = Look(
        CellLook::Picture::Car,
        static_cast<size_t>(m) < g._garageCarBodyColors.size() ? g._garageCarBodyColors[static_cast<size_t>(m)] : kBlue,
        static_cast<size_t>(m) < g._garageCarAccentColors.size() ? g._garageCarAccentColors[static_cast<size_t>(m)]
                                                                 : kGold,
        "RC " + std::to_string(i + 1));
    g.toyCarItems.emplace_back(
        MenuCell(Indexed("toyCarItems", static_cast<int>(i)), toyList, Type::ToyCar, static_cast<int>(i), look));
  }

  // Bumpers, horns, roof lights: coin items in class 0, rewarded ones in class 1, padded.
  auto itemTab = [&](int tab, const char* panelName, const char* field, Type none, Type type, int count,
                     CellLook::Picture pic, std::vector<Ref<CustomItem>>& items) {
    // Builds a tab of buyable items with its pool. The two lists come first, as in the other tabs,
    // and the pool itself is a component on the panel, so it takes no child position.
    GameObject* p = tabPanel(tab, panelName);
    GameObject* coinTab = List(std::string(field) + "Coins", p, true);
    GameObject* adTab = List(std::string(field) + "Rewarded", p, false);
    MenuCell(std::string(field) + "None", coinTab, none, -1, Look(CellLook::Picture::None, {}, {}, "NONE"));
    auto* pool = p->AddComponent<ItemPool>();
    // The position in these three vectors is the class: 0 for coins and 1 for rewarded items. They
    // have to stay equally long and in the same order.
    pool->_itemTabs = {coinTab, adTab};
    pool->_tabSprites = {"itemTabCoins", "itemTabRewarded"};
    pool->_tabColors = {kCell, C(215, 235, 255)};
    const Color tints[6] = {C(225, 228, 235), C(40, 40, 45),  C(240, 180, 30),
                            C(235, 190, 50),  C(200, 40, 40), C(40, 170, 90)};
    // Every item starts in the coin list, and the rewarded list starts empty; the pool has both
    // lists and the items, which is what it needs to sort them. The garage's vector and the pool's
    // get the same cells in the same order, so index i is item i in both. The "none" cell is in
    // neither.
    for (int i = 0; i < count; ++i) {
      CustomItem* item = ItemCell(Indexed(field, i), coinTab, type, i,
                                  Look(pic, tints[i % 6], C(200, 200, 210), std::to_string(i + 1)));
      items.emplace_back(item);
      pool->_customItems.emplace_back(item);
    }
    // The spare cells are inactive children of the panel, not of a list, so they take no room in a
    // grid until they are moved into one. Coming after the lists, they leave children 0 and 1 in
    // place. They ignore taps, as they stand for no item.
    for (int k = 0; k < 14; ++k) {
      Image* spare = UI::CreateImage(Indexed(std::string(field) + "Dummy", k), p, {0, 0}, {160.f, 160.f}, kCell, 26.f);
      spare->raycastTarget = false;
      spare->gameObject()->SetActive(false);
      pool->_dummyItems.emplace_back(spare->gameObject());
    }
    g.itemPools.emplace_back(pool);
  };
  // The classic layout has no tab buttons for these three panels, yet they are built there too, so
  // the item vectors and pools are filled in either layout. Bumpers use the light bar's picture in
  // their own tints.
  itemTab(6, "frontBumpersPanel", "frontBumperItems", Type::F_BumperNone, Type::F_Bumper, cat.frontBumpers,
          CellLook::Picture::Light, g.frontBumperItems);
  itemTab(7, "hornsPanel", "hornItems", Type::HornNone, Type::Horn, cat.horns, CellLook::Picture::Horn, g.hornItems);
  itemTab(8, "roofLightsPanel", "roofLightItems", Type::RoofLightNone, Type::RoofLight, cat.roofLights,
          CellLook::Picture::Light, g.roofLightItems);

  // ---- the sticker popups ----
  auto popup = [&](const char* name, const char* imageName, Image*& image) {
    // The full-screen shade is the popup's root: switching it shows or hides the box with it, and
    // it takes the taps that would otherwise reach the garage behind. The inner box is returned so
    // that the caller can add its contents, and the picture comes back through the last parameter.
    Image* shade = Fill(name, screen, Color{0, 0, 0, 0.55f}, 0.f, true);
    RectTransform* box = UI::CreateRect("popupBox", shade->gameObject(), kCenter, kCenter, {0, 0}, {640.f, 520.f});
    Fill("popupBG", box->gameObject(), C(30, 45, 90), 40.f);
    image = UI::CreateImage(imageName, box->gameObject(), {0.f, 90.f}, {180.f, 180.f}, kGold);
    image->SetIcon(IconId::Star);
    shade->gameObject()->SetActive(false);
    return box->gameObject();
  };
  Image* buyImage = nullptr;
  Image* noMoneyImage = nullptr;
  GameObject* buyBox = popup("_stickerBuyPopup", "_buyStickerImage", buyImage);
  GameObject* noMoneyBox = popup("_noMoneyPopup", "_noMoneyStickerImage", noMoneyImage);
  // popup returned the inner box, so its parent, the shade, is what the garage must switch on and
  // off.
  g._stickerBuyPopup = buyBox->transform()->parent()->gameObject();
  g._noMoneyPopup = noMoneyBox->transform()->parent()->gameObject();
  g._buyStickerImage = buyImage;
  g._noMoneyStickerImage = noMoneyImage;
  Button* buy = UI::CreateButton("stickerBuyButton", buyBox, {0.f, -110.f}, {360.f, 120.f}, "", kGreen);
  Icon("coin", buy->gameObject(), {-90.f, 0.f}, {64.f, 64.f}, IconId::Coin);
  g._stickerPriceText = Label("_stickerPriceText", buy->gameObject(), {40.f, 0.f}, {200.f, 90.f}, "0", 60.f);
  // The button passes no item, so the garage itself has to know which sticker the popup was opened
  // for.
  buy->onClick.Add([G] {
    if (G) G->CustomItemBuyFunc();
  });
  Label("noMoneyText", noMoneyBox, {0.f, -60.f}, {560.f, 80.f}, "NOT ENOUGH COINS", 48.f);
  // Both close buttons make the same call, so the garage does not need to be told which popup was
  // open.
  for (GameObject* box : {buyBox, noMoneyBox}) {
    Button* close = UI::CreateButton(box == buyBox ? "stickerBuyCloseButton" : "noMoneyCloseButton", box,
                                     {270.f, 210.f}, {90.f, 90.f}, "", C(200, 60, 60));
    Icon("x", close->gameObject(), {0, 0}, {50.f, 50.f}, IconId::Cross);
    close->onClick.Add([G] {
      if (G) G->CloseBuyPopups();
    });
  }

  // ---- the start screen's garage button ----
  if (GameObject* gb = o.garageButton) {
    if (!gb->GetComponent<RectTransform>()) gb->AddComponent<RectTransform>();
    Button* b = gb->GetComponent<Button>();
    // An object that already has a Button keeps its look and place and only gains the listener
    // below; otherwise the image, icon and label are made here first.
    if (!b) {
      gb->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, kCenter, {150.f, -260.f}, {220.f, 150.f});
      Image* img = gb->AddComponent<Image>();
      img->color = kBlue;
      img->cornerRadius = 36.f;
      img->shadow = true;
      img->gradient = 0.18f;
      b = gb->AddComponent<Button>();
      UI::CreateImage("garageCarIcon", gb, {0.f, 22.f}, {110.f, 40.f}, C(250, 200, 40), 14.f)->raycastTarget = false;
      Label("garageButtonText", gb, {0.f, -40.f}, {200.f, 50.f}, "GARAGE", 40.f);
    }
    Ref<GameManager> gm = o.gm;
    // The tap is ignored while a match is being played. The game manager is held by a Ref and
    // tested, since the options may come without one.
    b->onClick.Add([gm] {
      if (gm && !gm->isPlaying) gm->OpenGarageUI(0);
    });
  }
}
