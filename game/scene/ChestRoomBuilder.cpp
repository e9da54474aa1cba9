/*
 * Lays out the prize room and connects its buttons to the controller that runs it. Build goes from
 * top to bottom of a fixed 1080 by 1920 layout, storing each piece that changes later in the
 * controller or in the handler of its chest, then fills the car pictures and colours and hides the
 * room. Clicks reach the controller through a Ref that is tested first. StateReport is separate
 * and read-only: it gathers saved counters and the live chest, car and room into JSON, leaving out
 * what does not exist at the time.
 */
#include "game/scene/ChestRoomBuilder.h"

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/economy/ChestButtonHandler.h"
#include "game/economy/ChestRoomController.h"
#include "game/economy/GarageCatalogue.h"
#include "game/core/PrefKeys.h"
#include "game/levels/ChestSystem.h"
#include "game/match/cars/TractionSystemController.h"
#include "game/scene/FitContent.h"
#include "game/ui/UIManager.h"

using namespace engine;

namespace {

const Color kGold = Color::FromRGBA8(255, 206, 64);
const Color kGreen = Color::FromRGBA8(64, 196, 92);
const Color kPlum = Color::FromRGBA8(58, 34, 78);
const Color kSlot = Color::FromRGBA8(92, 62, 120);

// Icons ignore raycasts, so a click on one reaches the button underneath.
Image* Icon(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, IconId icon, Color color) {
  Image* img = UI::CreateImage(name, parent, pos, size, color);
  img->SetIcon(icon);
  img->raycastTarget = false;
  return img;
}

// Outlined, shadowed text that lets clicks through, for the same reason as Icon.
Text* Label(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, const std::string& text,
            float fontSize, Color color = Color::white()) {
  Text* t = UI::CreateText(name, parent, pos, size, text, fontSize, color, true);
  t->outline = true;
  t->shadow = true;
  t->raycastTarget = false;
  return t;
}

// The radius rounds the corners of the default shape; circles are requested with radius 0.
Image* Shape(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, Color color, float radius,
             ImageShape shape = ImageShape::RoundedRect) {
  Image* img = UI::CreateImage(name, parent, pos, size, color, radius);
  img->shape = shape;
  img->raycastTarget = false;
  return img;
}

// A car seen from the side: body, cabin, windows and wheels; the body takes the prize's tint.
Image* CarPicture(GameObject* parent, const std::string& name, Vector2 pos, float scale) {
  // Each position, size and corner radius below is multiplied by scale, so the picture keeps its
  // proportions. The root is the node to show or hide.
  RectTransform* rt = UI::CreateRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, Vector2{220, 120} * scale);
  GameObject* g = rt->gameObject();
  Image* cabin = Shape("cabin", g, Vector2{-10, 22} * scale, Vector2{120, 56} * scale, Color::white(), 22 * scale);
  Shape("window", cabin->gameObject(), {0, 0}, Vector2{96, 34} * scale, Color::FromRGBA8(150, 210, 255), 12 * scale);
  // Made after the cabin so that it draws over it. At scale 1 the body reaches up to y 14 and the
  // cabin down to y -6, and this overlap hides the joint.
  Image* body = Shape("body", g, Vector2{0, -12} * scale, Vector2{210, 52} * scale, Color::white(), 20 * scale);
  Shape("light", body->gameObject(), Vector2{96, 4} * scale, Vector2{14, 14} * scale, kGold, 7 * scale);
  // The wheels come after the body and so draw in front of it, each with its rim as a child.
  for (float x : {-62.f, 62.f}) {
    Image* w = Shape("wheel", g, Vector2{x, -42} * scale, Vector2{48, 48} * scale, Color::FromRGBA8(34, 34, 40), 0,
                     ImageShape::Circle);
    Shape("rim", w->gameObject(), {0, 0}, Vector2{20, 20} * scale, Color::FromRGBA8(200, 200, 210), 0,
          ImageShape::Circle);
  }
  // The cabin follows the body's colour through the controller's tint of the body; the picture
  // object itself is what the controller shows and hides.
  cabin->color = Color{0.92f, 0.92f, 0.95f, 1.f};
  // Returns the body image, not the root: the caller can tint it directly and reach the whole car
  // through its parent. The cabin is a sibling with its own near-white colour.
  return body;
}

}  // namespace

// Only ui may be null. The returned controller sits on the room object, which is inactive when
// this returns.
ChestRoomController* ChestRoomBuilder::Build(UIManager* ui, int sortingOrder) {
  Canvas* canvas = UI::CreateCanvas("ChestRoomCanvas", sortingOrder, 0.5f);
  GameObject* root = canvas->gameObject();
  // Anchors from 0 to 1 with no offsets stretch the room over the whole canvas, so the dimming
  // covers the window at any size.
  RectTransform* roomRt = UI::CreateRect("chestLevelPanel", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  GameObject* room = roomRt->gameObject();
  Image* dim = room->AddComponent<Image>();
  dim->color = Color{0.08f, 0.04f, 0.14f, 0.92f};
  auto* c = room->AddComponent<ChestRoomController>();
  // The room's layout is portrait; it shrinks to fit a landscape window.
  GameObject* content =
      UI::CreateRect("chestRoomContent", room, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920})->gameObject();
  // Fitting applies to the content alone. On the room itself it would shrink the dark background
  // too.
  content->AddComponent<FitContent>();

  Label("chestRoomTitle", content, {0, 760}, {900, 120}, "CHEST ROOM", 84, kGold);

  // The best prize at the top, on a turning shine.
  GameObject* best =
      UI::CreateRect("topBestReward", content, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 470}, {520, 380})->gameObject();
  Shape("topBestFrame", best, {0, 0}, {520, 380}, kPlum, 40);
  // Made before the car and the labels, so it shines from behind them.
  Image* shine = Icon("topBestShines", best, {0, 10}, {460, 460}, IconId::Star, Color{1.f, 0.86f, 0.3f, 0.35f});
  c->topBestShines = shine->gameObject();
  Label("topBestCaption", best, {0, 150}, {500, 70}, "BEST PRIZE", 48, kGold);
  Image* carPic = CarPicture(best, "topBestRewardIcon", {0, -10}, 1.4f);
  // The controller shows and hides the whole car and tints its body.
  c->topBestRewardIcon = carPic;
  // CarPicture returned the body, so its parent is the complete car. Storing the body here would
  // leave cabin and wheels on screen when the car is hidden.
  c->topBestRewardObj = carPic->transform()->parent()->gameObject();
  c->topBestRewardLabel = Label("topBestRewardLabel", best, {0, -140}, {500, 70}, "", 46);
  GameObject* bestGold =
      UI::CreateRect("topBestGoldReward", best, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {460, 200})->gameObject();
  Icon("topBestGoldIcon", bestGold, {-120, 0}, {150, 150}, IconId::Coin, Color::white());
  c->topBestGoldRewardText = Label("topBestGoldRewardText", bestGold, {70, 0}, {260, 140}, "1000", 88, kGold);
  c->topBestGoldReward = bestGold;
  // The gold prize takes up the same space as the car, so it starts hidden and the two are meant
  // to be shown one at a time.
  bestGold->SetActive(false);

  // The keys.
  GameObject* keys =
      UI::CreateRect("keyObjects", content, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {520, 140})->gameObject();
  // Keys are stored from left to right, at x -160, 0 and 160.
  for (int i = 0; i < 3; ++i)
    c->keyObject.emplace_back(Icon("keyObject[" + std::to_string(i) + "]", keys,
                                   {-160.f + 160.f * static_cast<float>(i), 0}, {130, 130}, IconId::Key, kGold)
                                  ->gameObject());

  // The chests, three rows of three.
  Ref<ChestRoomController> owner(c);
  for (int i = 0; i < kChests; ++i) {
    // The remainder gives the column and the quotient the row: chest 5 is column 2, row 1, at x
    // 320, y -260. Buttons of 290 by 230 on this grid leave gaps of 30 and 20.
    const Vector2 pos{-320.f + 320.f * static_cast<float>(i % 3), -10.f - 250.f * static_cast<float>(i / 3)};
    Button* b =
        UI::CreateButton("chestRoomButtons[" + std::to_string(i) + "]", content, pos, {290, 230}, "", kSlot, 40);
    GameObject* go = b->gameObject();
    // Each button holds three overlapping pictures: the closed chest, a gold prize and a car
    // prize. Only the chest starts visible, and the handler keeps what is needed to swap them.
    auto* h = go->AddComponent<ChestButtonHandler>();
    h->chestIcon = Icon("chestIcon", go, {0, 0}, {210, 190}, IconId::Chest, Color::white())->gameObject();
    GameObject* gold =
        UI::CreateRect("goldRewardObj", go, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {280, 220})->gameObject();
    Icon("coin", gold, {0, 34}, {110, 110}, IconId::Coin, Color::white());
    h->goldRewardAmountText = Label("goldRewardAmountText", gold, {0, -62}, {270, 80}, "", 60, kGold);
    h->goldRewardObj = gold;
    gold->SetActive(false);
    GameObject* item = UI::CreateRect("carRewardObj", go, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {280, 220})->gameObject();
    // The handler gets the body image for tinting, while carRewardObj covers the car and its label
    // together.
    h->carRewardIconImage = CarPicture(item, "carRewardIconImage", {0, 20}, 1.1f);
    h->carRewardLabel = Label("carRewardLabel", item, {0, -80}, {280, 60}, "", 36, kGold);
    h->carRewardObj = item;
    item->SetActive(false);
    const int index = i;
    // Both captures are copies, so each button keeps its own number after the loop. The Ref is
    // tested at click time, which makes a click without a live controller do nothing.
    b->onClick.Add([owner, index] {
      if (owner) owner->ButtonClicked(index);
    });
    // Stored in creation order, so the position in this list equals the index passed to
    // ButtonClicked and the one StateReport prints.
    c->chestRoomButtons.emplace_back(b);
  }

  // Three more keys for a video, or leave.
  Button* more = UI::CreateButton("getThreeMoreButton", content, {0, -790}, {620, 150}, "3 MORE KEYS", kGreen, 60);
  // The first child is the label that CreateButton made. Making it 100 narrower and moving it 50
  // to the right brings in only its left edge, from -310 to -210, which leaves room for the video
  // badge.
  if (Transform* l =
          more->gameObject()->transform()->childCount() ? more->gameObject()->transform()->GetChild(0) : nullptr)
    if (auto* rt = l->gameObject()->GetComponent<RectTransform>())
      rt->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {50, 4}, {-100, -12});
  Icon("getThreeMoreBadge", more->gameObject(), {-230, 0}, {100, 100}, IconId::Video, Color::white());
  more->onClick.Add([owner] {
    if (owner) owner->RewardAds_ForThreeMore();
  });
  c->getThreeMoreButton = more->gameObject();
  // This button and the one for leaving both start hidden, so the room opens without a way to
  // press either.
  more->gameObject()->SetActive(false);
  RectTransform* noRt = UI::CreateRect("noThanksButton", content, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -910}, {420, 80});
  Button* no = noRt->gameObject()->AddComponent<Button>();
  Label("noThanksText", noRt->gameObject(), {0, 0}, {420, 80}, "NO THANKS", 50, Color{1, 1, 1, 0.85f});
  // The label ignores raycasts, so this almost invisible image gives the button an area that can
  // be clicked.
  Image* hit = noRt->gameObject()->AddComponent<Image>();
  hit->color = Color{0, 0, 0, 0.01f};
  no->onClick.Add([owner] {
    if (owner) owner->NoThanksButton();
  });
  c->noThanksButton = no->gameObject();
  no->gameObject()->SetActive(false);

  // Pictures: one per car model; the tint stands in for the picture where no sprite is loaded.
  for (int i = 0; i < GarageCatalogue::Get().carPositions(); ++i)
    c->_allCarSprites.push_back("car_model_" + std::to_string(i));
  // One entry per rare car, and below one per legend car, so an index within the catalogue's count
  // stays inside the list.
  c->rareCarSprites.assign(static_cast<size_t>(GarageCatalogue::Get().rareCars), std::string());
  c->legendCarSprites.assign(static_cast<size_t>(GarageCatalogue::Get().legendCars), std::string());
  // Twelve fixed tints. The length does not follow the catalogue as the picture lists do, so
  // adding cars does not add colours.
  c->carColors = {Color::FromRGBA8(230, 60, 60),   Color::FromRGBA8(60, 130, 230),  Color::FromRGBA8(250, 190, 40),
                  Color::FromRGBA8(70, 190, 90),   Color::FromRGBA8(240, 120, 30),  Color::FromRGBA8(160, 80, 220),
                  Color::FromRGBA8(40, 200, 200),  Color::FromRGBA8(240, 240, 245), Color::FromRGBA8(30, 30, 36),
                  Color::FromRGBA8(255, 100, 170), Color::FromRGBA8(120, 120, 130), Color::FromRGBA8(200, 160, 90)};
  if (ui) c->moneyUI = ui->moneyPanel;
  // Called once the picture and colour lists are complete; keep it below them.
  c->SetGarageCars();
  // Hidden last, when all fields and handlers are in place.
  room->SetActive(false);
  return c;
}

// Changes nothing and can be called at any time; a missing object only means fewer keys in the
// result.
nlohmann::json ChestRoomBuilder::StateReport() {
  nlohmann::json j;
  // These two come from saved preferences and are present even without a chest or a room.
  j["keys"] = PrefKeys::ChestKeyCounter.Get();
  j["isChestAvailable"] = PrefKeys::IsChestAvailable.Get();
  if (const ChestSystem* chest = ChestSystem::Instance.get()) {
    j["difficulty"] = chest->chestDifficulty;
    j["pulseCounter"] = chest->pulseCounter;
    j["isReleased"] = chest->isReleased;
    j["isOpened"] = chest->isOpened;
    // Counts the entries of the list, whether or not the objects behind them still exist.
    j["rocks"] = static_cast<int>(chest->obstacles.size());
    j["variant"] = chest->activeVariant;
    // The distance needs a live car that has a chest attached, so the key is missing until both
    // are there.
    if (const TractionSystemController* car = TractionSystemController::Instance.get())
      if (car->chestObject)
        j["distance"] = Vector3::Distance(car->transform()->position(), car->chestObject->transform()->position());
  }
  const ChestRoomController* room = ChestRoomController::Instance.get();
  // Always written. It is false both when there is no room and when the room or one of its parents
  // is inactive.
  j["roomOpen"] = room && room->gameObject()->activeInHierarchy();
  if (room) {
    j["visit"] = room->_chestLevel;
    j["clickCount"] = room->_clickCount;
    j["totalClickCount"] = room->_totalClickCount;
    j["rewardedCount"] = room->_rewardedCount;
    j["lastPaid"] = room->lastPaid;
    j["bestPrizeGiven"] = room->isBestPrizeGiven;
    nlohmann::json opened = nlohmann::json::array();
    for (size_t i = 0; i < room->chestRoomButtons.size(); ++i) {
      const auto& b = room->chestRoomButtons[i];
      // A button that is gone gives no handler and is skipped, while the others keep their own
      // numbers.
      const ChestButtonHandler* h = b ? b->gameObject()->GetComponent<ChestButtonHandler>() : nullptr;
      if (h && h->isOpened) opened.push_back(static_cast<int>(i));
    }
    // With chests 2 and 7 open this is [2, 7], and with none open an empty array. The key is
    // missing only when there is no room.
    j["opened"] = opened;
  }
  return j;
}
