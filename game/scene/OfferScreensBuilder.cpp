/*
 * Builds the offer screens in code and wires them to an OfferSystem. Build makes the canvas, then
 * the progress panel, the three offers, the statistics variant, the confetti, the decals popup and
 * the event screen, and stores the parts in the OfferSystem's fields. The panels start hidden;
 * button clicks call back into the OfferSystem, which decides what to show. The small helpers
 * above Build give the screens a common look, and Offer combines them into one card. Report goes
 * the other way and reads the state of the screens into JSON.
 */
#include "game/scene/OfferScreensBuilder.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/economy/GarageSystem.h"
#include "game/ui/CircleParticle.h"
#include "game/ui/OfferSystem.h"
#include "game/ui/UIManager.h"

using namespace engine;

namespace {
const Color kGreen = Color::FromRGBA8(64, 196, 92);
const Color kGrey = Color::FromRGBA8(120, 128, 140);
const Color kGold = Color::FromRGBA8(255, 206, 64);
const Color kCard = Color::FromRGBA8(36, 52, 92);
const Color kPink = Color::FromRGBA8(236, 84, 140);

// Text that shrinks to fit its box. The given size is the upper limit and 0.4 of it the lower, so
// a label asked for at 50 may go down to 20 before it no longer fits.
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

// A panel stretched over its parent by anchors from 0 to 1, with an Image as the dimming. It is
// hidden unless asked otherwise. Children keep their own active flags, so a child hidden during
// the build stays hidden when the panel is shown.
GameObject* FullScreen(const std::string& name, GameObject* parent, Color dim, bool active = false) {
  RectTransform* rt = UI::CreateRect(name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* img = rt->gameObject()->AddComponent<Image>();
  img->shape = ImageShape::Rect;
  img->color = dim;
  if (!active) rt->gameObject()->SetActive(false);
  return rt->gameObject();
}

Button* MakeButton(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, const std::string& label,
                   Color color, bool video = false) {
  // With a video badge, the icon goes 60 in from the left edge: at a width of 620 its centre is at
  // x = -250.
  Button* b = UI::CreateButton(name, parent, pos, size, label, color, 60.f);
  if (video) {
    Image* icon = UI::CreateImage(name + "Badge", b->gameObject(), {-size.x / 2 + 60, 0}, {80, 80}, Color::white());
    icon->SetIcon(IconId::Video);
    // The badge lies on top of the button, so it must not catch the pointer itself.
    icon->raycastTarget = false;
    // Child 0 is taken to be the caption, made together with the button before the badge was
    // added. It moves 40 to the right to make room for the icon.
    if (Transform* l = b->gameObject()->transform()->GetChild(0))
      if (auto* rt = l->gameObject()->GetComponent<RectTransform>()) rt->SetAnchoredPosition({40, 4});
  }
  return b;
}

// A car picture: a rounded silhouette in the car's colour, a wheel pair under it.
Image* CarPicture(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, Color body) {
  // Everything scales from the given size. For 420 by 170 the cabin is 210 by 85 and the wheels
  // are 85 across, at x = -126 and 126. Cabin and wheels are children of the body, so hiding or
  // moving the returned image takes them along.
  Image* img = UI::CreateImage(name, parent, pos, size, body, size.y * 0.35f);
  img->raycastTarget = false;
  img->shadow = true;
  img->gradient = 0.2f;
  Image* cabin = UI::CreateImage(name + "Cabin", img->gameObject(), {-size.x * 0.05f, size.y * 0.42f},
                                 {size.x * 0.5f, size.y * 0.5f}, body * 0.85f, size.y * 0.2f);
  cabin->raycastTarget = false;
  for (int i = 0; i < 2; ++i) {
    Image* w = UI::CreateImage(name + "Wheel" + std::to_string(i), img->gameObject(),
                               {(i == 0 ? -1.f : 1.f) * size.x * 0.3f, -size.y * 0.45f}, {size.y * 0.5f, size.y * 0.5f},
                               Color::FromRGBA8(30, 30, 36));
    w->shape = ImageShape::Circle;
    w->raycastTarget = false;
  }
  return img;
}

// A large, see-through star meant to sit behind a car picture; it takes no pointer input, so it
// cannot cover a button.
Image* Shine(const std::string& name, GameObject* parent, Vector2 pos, float size) {
  Image* s = UI::CreateImage(name, parent, pos, {size, size}, Color(1.f, 0.9f, 0.45f, 0.35f));
  s->SetIcon(IconId::Star);
  s->raycastTarget = false;
  return s;
}

// Ring graphics around one point. The component is added first because the images take their
// colour from its orangeColor.
CircleParticle* Rings(const std::string& name, GameObject* parent, Vector2 pos) {
  RectTransform* rt = UI::CreateRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {10, 10});
  auto* rings = rt->gameObject()->AddComponent<CircleParticle>();
  Image* tpl = UI::CreateImage(name + "Template", rt->gameObject(), {0, 0}, {90, 90}, rings->orangeColor);
  tpl->shape = ImageShape::Circle;
  tpl->raycastTarget = false;
  // The template is a pattern and not part of the picture, so it stays hidden.
  tpl->gameObject()->SetActive(false);
  rings->ringTemplate = tpl;
  for (int i = 0; i < 3; ++i) {
    Image* r =
        UI::CreateImage(name + "Default" + std::to_string(i), rt->gameObject(), {0, 0}, {90, 90}, rings->orangeColor);
    r->shape = ImageShape::Circle;
    r->raycastTarget = false;
    // Scales of 2, 4 and 6 turn the 90 wide circle into rings 180, 360 and 540 across.
    r->gameObject()->transform()->SetLocalScale(Vector3::one() * (2.f + 2.f * static_cast<float>(i)));
    rings->defaultParticles.emplace_back(r);
  }
  return rings;
}

// The shared layout of an offer: a dimmed screen, a card, the title, the rings, the shine and the
// car picture in the middle, the reward text, and the get / no thanks / OK buttons.
struct OfferParts {
  // Plain pointers to what Offer has just made, kept long enough for Build to copy them into the
  // OfferSystem's fields.
  GameObject* panel = nullptr;
  GameObject* card = nullptr;
  Text *title = nullptr, *reward = nullptr;
  Image *picture = nullptr, *shine = nullptr;
  CircleParticle* rings = nullptr;
  Button *get = nullptr, *noThanks = nullptr, *ok = nullptr;
};

// Lays two states over each other on one card: the question, with title, get and no thanks, and
// the outcome, with reward text and OK. It adds no click handlers, so the caller has to connect
// the buttons. The names are passed in because each offer's objects are named after the fields
// they fill; prefix is used for the card alone.
OfferParts Offer(GameObject* root, const std::string& panelName, const std::string& prefix, const std::string& title,
                 const std::string& getName, const std::string& noName, const std::string& okName,
                 const std::string& titleName, const std::string& rewardName, const std::string& pictureName,
                 const std::string& shineName, const std::string& ringsName, Color body, bool video) {
  OfferParts o;
  o.panel = FullScreen(panelName, root, Color(0.f, 0.f, 0.f, 0.55f));
  o.card = UI::CreateImage(prefix + "Card", o.panel, {0, -40}, {920, 1080}, kCard, 60.f)->gameObject();
  auto* cardImg = o.card->GetComponent<Image>();
  cardImg->shadow = true;
  cardImg->outlineWidth = 6.f;
  cardImg->outlineColor = kGold;
  o.title = Label(titleName, o.card, {0, 420}, {820, 130}, title, 92.f, kGold);
  // Rings, shine and picture are made in this order so that the car ends up in front of its glow.
  o.rings = Rings(ringsName, o.card, {0, 110});
  o.shine = Shine(shineName, o.card, {0, 110}, 640.f);
  o.picture = CarPicture(pictureName, o.card, {0, 90}, {420, 170}, body);
  // The reward takes the same spot as the title. It starts hidden, and the title has to go when it
  // is shown, or the two texts overlap.
  o.reward = Label(rewardName, o.card, {0, 420}, {820, 130}, "ADDED TO GARAGE!", 80.f, kGreen);
  o.reward->gameObject()->SetActive(false);
  o.get = MakeButton(getName, o.card, {0, -260}, {620, 170}, "GET IT", kGreen, video);
  o.noThanks = MakeButton(noName, o.card, {0, -420}, {420, 110}, "NO THANKS", kGrey);
  // OK reaches from y = -375 to -225, over parts of both other buttons, so it must not be visible
  // together with them.
  o.ok = MakeButton(okName, o.card, {0, -300}, {420, 150}, "OK", kGreen);
  o.ok->gameObject()->SetActive(false);
  return o;
}
}  // namespace

// Puts the OfferSystem and its screens together and returns it. Garage, results, garage button and
// event button may each be null; what depends on them is then left out and the matching fields
// stay as they were. The garage's car names must be filled in before this runs, because the
// pictures are made from them here.
OfferSystem* OfferScreensBuilder::Build(const Options& opt) {
  Canvas* canvas = UI::CreateCanvas("OfferCanvas", opt.sortingOrder, 0.5f);
  canvas->screenMatchMode = ScreenMatchMode::Expand;
  GameObject* root =
      UI::CreateRect("offerSafeArea", canvas->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0})->gameObject();
  // The panels hang under this safe-area node and not directly on the canvas, so their full-screen
  // size means the safe area.
  root->AddComponent<SafeArea>();
  // The OfferSystem lives on the canvas object, outside the panels it shows and hides, so
  // switching a panel off does not switch it off too.
  auto* offers = canvas->gameObject()->AddComponent<OfferSystem>();
  // The click handlers capture this reference by value and test it before the call, so a click
  // does nothing once it is empty.
  Ref<OfferSystem> O = offers;
  GarageSystem* garage = opt.garage;

  // ---- the progress toward the next car, over the success panel's top ----
  GameObject* progress =
      UI::CreateImage("newCarPanel", root, {0, 700}, {760, 330}, Color(0.f, 0.f, 0.f, 0.45f), 40.f)->gameObject();
  // The panel is for display and lies over the success screen, so it must let the pointer through.
  progress->GetComponent<Image>()->raycastTarget = false;
  progress->SetActive(false);
  offers->newCarPanel = progress;
  offers->newCarNameText = Label("newCarNameText", progress, {0, 115}, {700, 80}, "", 56.f, kGold);
  offers->percentText = Label("percentText", progress, {0, -125}, {400, 70}, "%0", 56.f);
  // Zero without a garage, which skips the loop and leaves carUnlockImages empty.
  const size_t models = garage ? garage->_garageCarNames.size() : 0;
  for (size_t m = 0; m < models; ++m) {
    // The colour list may be shorter than the list of names; cars beyond its end fall back to
    // gold.
    const Color body = m < garage->_garageCarBodyColors.size() ? garage->_garageCarBodyColors[m] : kGold;
    // The picture is the car's greyed silhouette; its first child, the fill, paints it in colour
    // from the left as the bar grows.
    Image* pic =
        UI::CreateImage(garage->_garageCarNames[m], progress, {0, 0}, {440, 150}, Color(0.2f, 0.22f, 0.28f, 1.f), 50.f);
    pic->raycastTarget = false;
    Image* fill =
        UI::CreateImage(garage->_garageCarNames[m] + "Fill", pic->gameObject(), {0, 0}, {440, 150}, body, 50.f);
    // The fill starts at 0, so the grey silhouette shows in full. At 0.25 the left quarter would
    // be in colour.
    fill->SetFill(FillMethod::Horizontal, 0.f);
    fill->raycastTarget = false;
    fill->gradient = 0.2f;
    // The pictures of all models lie on the same spot, so one at a time should be made visible.
    pic->gameObject()->SetActive(false);
    // The position in this list is the car's index in the garage, as one picture is added for each
    // name, in order.
    offers->carUnlockImages.emplace_back(pic);
  }

  // ---- the progression offer ----
  OfferParts p = Offer(root, "specialOfferPanel", "specialOffer", "NEW CAR!", "buttonSpecialOffer",
                       "buttonSpecialNoThanks", "buttonSpecialOfferOk", "textSpecialTitle", "textSpecialReward",
                       "specialUnlockCarImage", "unlockShineImage", "circleParticle", kGold, true);
  // From here the OfferSystem holds the parts; p itself is needed once more below, for the caption
  // of its get button.
  offers->specialOfferPanel = p.panel;
  offers->buttonSpecialOffer = p.get;
  offers->buttonSpecialNoThanks = p.noThanks;
  offers->buttonSpecialOfferOk = p.ok;
  offers->textSpecialTitle = p.title;
  offers->textSpecialReward = p.reward;
  offers->specialUnlockCarImage = p.picture;
  offers->unlockShineImage = p.shine;
  offers->circleParticle = p.rings;
  p.get->onClick.Add([O] {
    if (O) O->GetSpecialOfferCarFromLevelEnd();
  });
  p.noThanks->onClick.Add([O] {
    if (O) O->GetSpecialOfferNoThanks();
  });
  p.ok->onClick.Add([O] {
    if (O) O->GetSpecialOfferOkButton();
  });

  // The statistics variant ("car_stats_mode"): the bars, and the points the buttons move to.
  GameObject* stats = FullScreen("_specialOfferWithStats", root, Color(0.f, 0.f, 0.f, 0.55f));
  GameObject* statsCard =
      UI::CreateImage("specialOfferStatsCard", stats, {0, 60}, {920, 1300}, kCard, 60.f)->gameObject();
  statsCard->GetComponent<Image>()->shadow = true;
  offers->_specialOfferWithStats = stats;
  // Two stars of different size around the same centre. Both begin hidden on their own flags, so
  // showing the panel does not bring them up.
  offers->unlockShineImageForStatPanel1 = Shine("unlockShineImageForStatPanel1", stats, {0, 330}, 560.f);
  offers->unlockShineImageForStatPanel1->gameObject()->SetActive(false);
  offers->unlockShineImageForStatPanel2 = Shine("unlockShineImageForStatPanel2", stats, {0, 330}, 420.f);
  offers->unlockShineImageForStatPanel2->gameObject()->SetActive(false);
  GameObject* statsObject =
      UI::CreateRect("_statsObject", stats, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {800, 360})->gameObject();
  const char* names[3] = {"MASS", "POWER", "SPEED"};
  // One row per statistic, at y = 120, 0 and -120. The three lists filled here share the index: 0
  // is mass, 1 power, 2 speed.
  for (int i = 0; i < 3; ++i) {
    const float y = 120.f - 120.f * static_cast<float>(i);
    Label("statName" + std::to_string(i), statsObject, {-280, y}, {220, 60}, names[i], 44.f);
    UI::CreateImage("statBarBG" + std::to_string(i), statsObject, {90, y}, {460, 44}, Color(0, 0, 0, 0.4f), 22.f)
        ->raycastTarget = false;
    Image* extra = UI::CreateImage("_additionalStatBars[" + std::to_string(i) + "]", statsObject, {90, y}, {460, 44},
                                   kGreen * 0.8f, 22.f);
    // The green bar has the same place and size as the gold one made after it, so it shows just
    // where it reaches further. With gold at 0.5 and green at 0.7, the stretch between 50 and 70
    // percent is green.
    extra->SetFill(FillMethod::Horizontal, 0.f);
    extra->raycastTarget = false;
    Image* bar = UI::CreateImage("_statBars[" + std::to_string(i) + "]", statsObject, {90, y}, {460, 44}, kGold, 22.f);
    bar->SetFill(FillMethod::Horizontal, 0.f);
    bar->raycastTarget = false;
    offers->_statBars.emplace_back(bar);
    offers->_additionalStatBars.emplace_back(extra);
    offers->_statTexts.emplace_back(
        Label("_statTexts[" + std::to_string(i) + "]", statsObject, {90, y}, {440, 44}, "", 34.f));
  }
  // Hidden separately from the panel, so the bars can appear later than the panel does.
  statsObject->SetActive(false);
  offers->_statsObject = statsObject;
  GameObject* badge =
      UI::CreateImage("_newBadgeObject", stats, {-330, 560}, {190, 80}, Color::FromRGBA8(230, 70, 70), 30.f)
          ->gameObject();
  Label("newBadgeText", badge, {0, 0}, {180, 70}, "NEW", 48.f);
  badge->SetActive(false);
  offers->_newBadgeObject = badge;
  // Three empty markers. No buttons are made for this panel; the markers give the places for those
  // of the progression offer, which is why moving one changes the statistics variant alone.
  offers->_addToGarageButtonPoint =
      UI::CreateRect("_addToGarageButtonPoint", stats, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -380}, {10, 10})->gameObject();
  offers->_noThanksButtonPoint =
      UI::CreateRect("_noThanksButtonPoint", stats, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -560}, {10, 10})->gameObject();
  offers->_okButtonPoint =
      UI::CreateRect("_okButtonPoint", stats, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -400}, {10, 10})->gameObject();
  // The caption of the progression offer's get button, handed over so that its text can be
  // changed. As in MakeButton, it is expected to be child 0.
  if (Transform* l = p.get->gameObject()->transform()->GetChild(0))
    offers->_addToGarageText = l->gameObject()->GetComponent<Text>();

  // ---- the toy-car and epic-car offers ----
  OfferParts t =
      Offer(root, "_toySpecialOffer", "toyOffer", "NEW TOY CAR!", "buttonToySpecialOffer", "buttonToySpecialNoThanks",
            "buttonToySpecialOfferOk", "textToySpecialTitle", "textToySpecialReward", "toySpecialUnlockCarImage",
            "unlockToyShineImage", "toyCircleParticle", kPink, true);
  // Same card as the progression offer in pink, with its own fields and its own three handlers.
  offers->_toySpecialOffer = t.panel;
  offers->buttonToySpecialOffer = t.get;
  offers->buttonToySpecialNoThanks = t.noThanks;
  offers->buttonToySpecialOfferOk = t.ok;
  offers->textToySpecialTitle = t.title;
  offers->textToySpecialReward = t.reward;
  offers->toySpecialUnlockCarImage = t.picture;
  offers->unlockToyShineImage = t.shine;
  offers->toyCircleParticle = t.rings;
  // The toy car has no progress panel of its own: newCarPanel and newToyCarPanel are the same
  // object, so hiding one hides the other.
  offers->newToyCarPanel = progress;
  t.get->onClick.Add([O] {
    if (O) O->GetToySpecialOfferCarFromLevelEnd();
  });
  t.noThanks->onClick.Add([O] {
    if (O) O->GetToySpecialOfferNoThanks();
  });
  t.ok->onClick.Add([O] {
    if (O) O->GetToySpecialOfferOkButton();
  });

  OfferParts e = Offer(root, "_epicCarOffer", "epicOffer", "EPIC CAR!", "_buttonEpicOffer", "epicOfferNoThanks",
                       "_buttonEpicOfferOk", "_textEpicCarTitle", "_textEpicReward", "_epicCarUnlockImage",
                       "unlockEpicCarShineImage", "epicCarCircleParticle", Color::FromRGBA8(170, 80, 230), false);
  e.noThanks->gameObject()->SetActive(false);  // the epic car is granted, never declined
  offers->_epicCarOffer = e.panel;
  // The get and OK buttons are passed on, but not the hidden no thanks button, which has neither a
  // field nor a handler.
  offers->_buttonEpicOffer = e.get;
  offers->_buttonEpicOfferOk = e.ok;
  offers->_textEpicCarTitle = e.title;
  offers->_textEpicReward = e.reward;
  offers->_epicCarUnlockImage = e.picture;
  offers->unlockEpicCarShineImage = e.shine;
  offers->epicCarCircleParticle = e.rings;
  e.get->onClick.Add([O] {
    if (O) O->GetEpicCarOffer();
  });
  e.ok->onClick.Add([O] {
    if (O) O->GetEpicOfferOkButton();
  });

  // The confetti: a burst of coloured flakes over the offers.
  GameObject* confetti = UI::CreateRect("confettiObject", root, {0, 0}, {1, 1}, {0, 0}, {0, 0})->gameObject();
  // The flakes take these colours in turn, which gives six of each among the 24.
  const Color flakes[4] = {kGold, kGreen, kPink, Color::FromRGBA8(80, 170, 255)};
  for (int i = 0; i < 24; ++i) {
    // The spread comes from fixed remainders and not from random numbers, so the picture is the
    // same each time. Flake 1 lands at x = -480 + 41 + 14 = -425 and y = 353, turned by 2 degrees.
    // Heights stay between 300 and 899, angles between -45 and 44.
    const float x = -480.f + 41.f * static_cast<float>(i) + static_cast<float>((i * 37) % 23);
    const float y = 300.f + static_cast<float>((i * 53) % 600);
    Image* f = UI::CreateImage("confetti" + std::to_string(i), confetti, {x, y}, {26, 40}, flakes[i % 4], 6.f);
    // The flakes cover the offers, so they must not take clicks meant for the buttons below.
    f->raycastTarget = false;
    f->gameObject()->transform()->SetLocalRotation(
        Quaternion::Euler(0.f, 0.f, static_cast<float>((i * 47) % 90) - 45.f));
  }
  confetti->SetActive(false);
  offers->confettiObject = confetti;
  offers->revealRoot = opt.revealRoot;
  // Without a results screen buttonNext is left unset here.
  if (opt.results) offers->buttonNext = opt.results->buttonNext;
  if (garage) offers->_allCarStats = garage->_allCarStats;

  // ---- the decals popup ----
  GameObject* decals = FullScreen("_decalsPopup", root, Color(0, 0, 0, 0));
  // The popup's background starts fully clear, and its Image is stored apart from the content.
  // Showing the popup alone therefore brings up the card without any dimming; that needs the
  // background's colour changed.
  offers->_decalsPopup = decals;
  offers->_decalsBackground = decals->GetComponent<Image>();
  GameObject* content = UI::CreateImage("_decalsContentScreen", decals, {0, 0}, {860, 900}, kCard, 60.f)->gameObject();
  content->GetComponent<Image>()->shadow = true;
  offers->_decalsContentScreen = content;
  Label("decalsTitle", content, {0, 330}, {760, 120}, "NEW! STICKERS", 84.f, kGold);
  Image* star = UI::CreateImage("decalsPicture", content, {0, 60}, {300, 300}, kPink);
  star->SetIcon(IconId::Star);
  star->raycastTarget = false;
  Label("decalsText", content, {0, -170}, {760, 140}, "Dress up your car in the garage!", 52.f);
  Button* closeDecals = MakeButton("closeDecalPopup", content, {0, -340}, {420, 140}, "OK", kGreen);
  // The popup's one button; closing goes through the OfferSystem like the other clicks and does
  // not hide the panel here.
  closeDecals->onClick.Add([O] {
    if (O) O->CloseDecalPopup();
  });

  // ---- the new-car badge on the garage button ----
  if (opt.garageButton) {
    Image* check =
        UI::CreateImage("carCheckImage", opt.garageButton, {95, 60}, {70, 70}, Color::FromRGBA8(230, 60, 60));
    check->shape = ImageShape::Circle;
    check->raycastTarget = false;
    check->outlineWidth = 4.f;
    check->outlineColor = Color::white();
    offers->carCheckImage = check->gameObject();
    offers->carCheckText = Label("carCheckText", check->gameObject(), {0, 2}, {60, 60}, "0", 44.f);
    check->gameObject()->SetActive(false);
  }

  // ---- the Valentine event's button and screen ----
  if (GameObject* v = opt.valentinesButton) {
    // The holder may be a plain object, so it gets a RectTransform first; the next line uses the
    // component without a check.
    if (!v->GetComponent<RectTransform>()) v->AddComponent<RectTransform>();
    // Anchored to the top right corner with the pivot in the middle. At 220 wide and 150 in from
    // the right, the button spans 40 to 260 units from that edge.
    v->GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, {0.5f, 0.5f}, {-150.f, -430.f}, {220.f, 150.f});
    Button* b = MakeButton("_valentindesDayEventButton", v, {0, 0}, {220, 150}, "", kPink);
    // The button is hidden on its own flag, so activating the holder is not enough to show it.
    b->gameObject()->SetActive(false);
    Image* heart = UI::CreateImage("valentineHeart", b->gameObject(), {0, 25}, {70, 70}, Color::white());
    heart->SetIcon(IconId::Heart);
    heart->raycastTarget = false;
    offers->_valentindesDayEventButton = b;
    offers->_valentindesDayEventUnlockLevelText =
        Label("_valentindesDayEventUnlockLevelText", b->gameObject(), {20, -40}, {170, 50}, "JOIN", 40.f);
    // Lock and video icon share one place left of the text, and both start hidden; one at a time
    // should be shown.
    Image* lock = UI::CreateImage("_lockIcon", b->gameObject(), {-75, -40}, {44, 44}, Color::white());
    lock->SetIcon(IconId::Lock);
    lock->raycastTarget = false;
    lock->gameObject()->SetActive(false);
    offers->_lockIcon = lock->gameObject();
    Image* rw = UI::CreateImage("_rewardedIcon", b->gameObject(), {-75, -40}, {48, 48}, Color::white());
    rw->SetIcon(IconId::Video);
    rw->raycastTarget = false;
    rw->gameObject()->SetActive(false);
    offers->_rewardedIcon = rw->gameObject();
  }
  GameObject* vScreen = FullScreen("_valentinesDayScreen", root, Color(0.9f, 0.3f, 0.5f, 0.25f));
  // The tint covers the whole screen, so it has to let taps through to what lies under it.
  vScreen->GetComponent<Image>()->raycastTarget = false;
  Label("valentinesDayTitle", vScreen, {0, 600}, {900, 140}, "VALENTINE'S DAY", 90.f, Color::white());
  offers->_valentinesDayTapToStartText =
      Label("_valentinesDayTapToStartText", vScreen, {0, -300}, {900, 120}, "TAP TO START", 80.f)->gameObject();
  offers->_valentinesDayScreen = vScreen;
  offers->_upgradeScreen = opt.upgradeScreen;
  return offers;
}

#include "game/ui/AdminPanel.h"
#include "game/ui/CustomPopup.h"
#include "game/ui/StartScreenPanels.h"

// A snapshot of the screens as JSON. It changes nothing and can be called at any time: a part
// whose instance does not exist adds no keys, so a reader must expect them to be absent.
nlohmann::json OfferScreensBuilder::Report() {
  nlohmann::json j;
  // Counts as shown when the reference is set and the object and its parents are active, so an
  // active panel under a hidden parent reports false.
  auto shown = [](const Ref<GameObject>& g) { return g && g->activeInHierarchy(); };
  if (const OfferSystem* o = OfferSystem::Instance.get()) {
    j["progressFill"] = o->progressFill;
    j["percent"] = o->percentText ? o->percentText->text : std::string();
    j["carName"] = o->newCarNameText ? o->newCarNameText->text : std::string();
    j["isOfferOpen"] = o->isOfferOpen;
    // True for either form of the progression offer, the plain card or the statistics variant.
    j["specialOffer"] = shown(o->specialOfferPanel) || shown(o->_specialOfferWithStats);
    j["toyOffer"] = shown(o->_toySpecialOffer);
    j["epicOffer"] = shown(o->_epicCarOffer);
    j["decalsPopup"] = shown(o->_decalsPopup);
    // The condition before the question mark covers both tests: with the badge hidden or its text
    // unset the value is an empty string, otherwise the number on the badge as text.
    j["newCarBadge"] = shown(o->carCheckImage) && o->carCheckText ? o->carCheckText->text : std::string();
  }
  if (const StartScreenPanels* p = StartScreenPanels::Instance.get()) {
    j["loadingPanel"] = shown(p->loadingCanvas);
    // Gives 0 when there is no bar image, so a 0 does not tell a missing bar from one that has not
    // started.
    j["loadingBar"] = p->loadingInImage ? p->loadingInImage->fillAmount : 0.f;
    j["settings"] = shown(p->panelSettings);
    j["canvasCamera"] = p->mainCanvasRenderMode == StartScreenPanels::RenderMode::ScreenSpaceCamera;
  }
  if (const AdminPanel* a = AdminPanel::Instance.get()) j["adminPanel"] = shown(a->adminPanelObject);
  if (const CustomPopup* c = CustomPopup::Instance.get()) j["popupOpen"] = c->isOpen();
  return j;
}
