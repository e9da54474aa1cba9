/*
 * Fills up to three start-screen objects with UI nodes, adds the controller component to each and
 * hands it its parts. The level boxes are real objects made here once. The bar and the map get
 * templates instead, a name plus a function that makes the object under a given parent, so their
 * tiles, sticks and pictures exist only after a template is run. Lists are filled in the fixed
 * order of the environments, so one index means the same place in the colours, the bar and the
 * map.
 */
#include "game/scene/ProgressionMapBuilder.h"

#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/economy/ThemeRules.h"
#include "game/ui/ProgressionMapSystem.h"
#include "game/ui/UIMapProgression.h"
#include "game/ui/UIMapProgressionV2.h"

using namespace engine;

namespace {

Color C(int r, int g, int b) { return Color::FromRGBA8(r, g, b); }

// The places' colours on the map and the bar, in the fixed order.
const Color kPlace[ThemeRules::kEnvironmentCount] = {C(110, 150, 200), C(235, 190, 110), C(210, 70, 55),
                                                     C(200, 225, 245), C(80, 160, 80),   C(170, 120, 90),
                                                     C(240, 150, 80),  C(220, 90, 170),  C(245, 160, 190)};

// Reuses a RectTransform the object already has, so it serves both the roots passed in and fresh
// nodes. Anchors and pivot are all at the centre, which makes `pos` an offset from the middle of
// the parent.
RectTransform* PlaceRect(GameObject* g, Vector2 pos, Vector2 size) {
  auto* rt = g->GetComponent<RectTransform>();
  if (!rt) rt = g->AddComponent<RectTransform>();
  rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  return rt;
}

GameObject* UiNode(Transform* parent, const std::string& name, Vector2 pos, Vector2 size) {
  GameObject* g = GameObject::Create(name, parent);
  PlaceRect(g, pos, size);
  return g;
}

// Pictures ignore raycasts, so they don't take taps meant for something beneath them.
Image* Picture(GameObject* g, Color c, float radius = 18.f) {
  auto* img = g->AddComponent<Image>();
  img->shape = ImageShape::RoundedRect;
  img->cornerRadius = radius;
  img->color = c;
  img->raycastTarget = false;
  return img;
}

Text* Label(GameObject* g, const std::string& s, float size, Color c = Color::white()) {
  auto* t = g->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->bold = true;
  t->outline = true;
  t->color = c;
  t->alignment = TextAnchor::MiddleCenter;
  return t;
}

// A map tile: its picture, child 0 the name, child 1 the unlock label (locked tiles).
Template Tile(int f, bool locked) {
  const std::string name = ThemeRules::EnvironmentName(f);
  // The lambda runs after this function has returned, so it captures the place, the state and the
  // name by value.
  return {name + (locked ? "_locked" : "_open"), [f, locked, name](Transform* parent) {
            GameObject* g = UiNode(parent, name + (locked ? "Locked" : "Open"), {}, {300, 130});
            // A locked tile keeps its place's hue at 45% brightness with full alpha: place 0,
            // (110, 150, 200), comes out near (50, 68, 90).
            Image* img = Picture(
                g, locked ? Color(kPlace[f].r * 0.45f, kPlace[f].g * 0.45f, kPlace[f].b * 0.45f, 1.f) : kPlace[f],
                26.f);
            img->outlineWidth = 6.f;
            img->outlineColor = locked ? Color(0.2f, 0.2f, 0.2f, 1.f) : Color(1.f, 1.f, 1.f, 1.f);
            Label(UiNode(g->transform(), "envName", {0, 22}, {280, 60}), name, 44.f);
            // Open tiles get this node too, but without a Text, so child 1 is there in both
            // states. Code that looks for the label must expect none on an open tile.
            GameObject* unlock = UiNode(g->transform(), "unlockLevel", {0, -30}, {280, 50});
            if (locked) {
              Label(unlock, "", 34.f, C(255, 220, 90));
              auto* lock = UiNode(g->transform(), "lock", {120, 40}, {56, 56})->AddComponent<Image>();
              lock->SetIcon(IconId::Lock);
            }
            return g;
          }};
}

// A boss stick is 30 by 64 against 22 by 44 for a plain one. Both start white at the parent's
// centre.
Template Stick(bool boss) {
  return {
      boss ? "bossLevelProg" : "levelProg", [boss](Transform* parent) {
        GameObject* g = UiNode(parent, boss ? "bossStick" : "stick", {0, 0}, {boss ? 30.f : 22.f, boss ? 64.f : 44.f});
        Picture(g, Color::white(), 8.f)->outlineWidth = 3.f;
        return g;
      }};
}

Template EnvPicture(const std::string& name) {
  return {name, [name](Transform* parent) {
            GameObject* g = UiNode(parent, name, {0, 0}, {96, 96});
            Image* img = Picture(g, Color::white(), 48.f);
            // Replaces the rounded rectangle that Picture sets; the radius of 48 is half of the
            // 96-unit side.
            img->shape = ImageShape::Circle;
            img->outlineWidth = 6.f;
            img->outlineColor = Color(1.f, 1.f, 1.f, 1.f);
            return g;
          }};
}

}  // namespace

// A null root skips its display and leaves the other two unaffected.
void ProgressionMapBuilder::Build(GameManager* gm, GameObject* mapProgression, GameObject* uiProgression,
                                  GameObject* uiEnvProgression) {
  // The level boxes, under the level label.
  if (uiProgression) {
    PlaceRect(uiProgression, {0, 700}, {900, 200});
    auto* boxes = uiProgression->AddComponent<UIMapProgression>();
    for (int i = 0; i < 5; ++i) {
      // Five boxes 160 apart lie symmetrically about the middle, at x = -320, -160, 0, 160 and
      // 320. At 110 wide they leave gaps of 50 and span 750 of the root's 900.
      GameObject* box = UiNode(uiProgression->transform(), "boxList[" + std::to_string(i) + "]",
                               {-320.f + 160.f * static_cast<float>(i), 0}, {110, 110});
      Image* face = Picture(box, Color::white(), 22.f);
      face->outlineWidth = 5.f;
      face->outlineColor = Color(0.1f, 0.15f, 0.3f, 0.9f);
      Label(UiNode(box->transform(), "levelNumber", {}, {110, 110}), "", 52.f, C(40, 50, 80));
      Picture(UiNode(box->transform(), "prize", {0, 0}, {80, 56}), C(230, 70, 60), 14.f);
      Picture(UiNode(box->transform(), "decoration", {0, -45}, {60, 12}), C(255, 255, 255), 6.f);
      auto* crown = UiNode(box->transform(), "bossMark", {0, 66}, {54, 54})->AddComponent<Image>();
      crown->SetIcon(IconId::Star);
      crown->color = C(255, 210, 60);
      // Has the same place and size as `prize` and comes after it among the siblings, so the two
      // cover each other exactly; change both rectangles together.
      Picture(UiNode(box->transform(), "prizeFill", {0, 0}, {80, 56}), C(255, 215, 50), 14.f);
      // Appended from left to right, so boxList[i] is the i-th box on screen.
      boxes->boxList.emplace_back(box);
    }
  }
  // The environment bar.
  if (uiEnvProgression) {
    PlaceRect(uiEnvProgression, {0, 560}, {900, 140});
    auto* bar = uiEnvProgression->AddComponent<UIMapProgressionV2>();
    bar->startLevel = EnvPicture("startLevel");
    bar->nextLevel = EnvPicture("nextLevel");
    bar->levelProg = Stick(false);
    bar->bossLevelProg = Stick(true);
    bar->spacing = 52.f;
    bar->envImageSpace = 60.f;
    // Index in this list is the environment's number, as in kPlace.
    for (const Color& c : kPlace) bar->envImage.push_back(c);
  }
  // The map of tiles, a column at the right that scrolls to the current place.
  if (mapProgression) {
    PlaceRect(mapProgression, {0, 0}, {1080, 1920});
    // Made before the container so that it becomes child 0 of the map; a node added ahead of it
    // would take that place.
    GameObject* cover = UiNode(mapProgression->transform(), "unlockCover", {0, 380}, {760, 120});
    Picture(cover, Color(0.05f, 0.08f, 0.2f, 0.75f), 30.f);
    Label(UiNode(cover->transform(), "text", {}, {740, 110}), "NEW PLACE UNLOCKED!", 56.f, C(255, 225, 80));
    cover->SetActive(false);
    // At x = 370 and 320 wide, the column's right edge is at 530, just inside the half-width of
    // 540.
    GameObject* container = UiNode(mapProgression->transform(), "container", {370, -120}, {320, 200});
    GameObject* clamp = UiNode(container->transform(), "dragClamp", {}, {10, 10});
    auto* map = mapProgression->AddComponent<ProgressionMapSystem>();
    map->container = container;
    map->dragClamp = clamp;
    map->cover = cover;
    // Tiles are 130 high, so a step of 150 leaves 20 between neighbours.
    map->spacing = 150.f;
    // Repeats the container's y from its creation above; the two numbers have to change together.
    map->containerStartY = -120.f;
    for (int f = 0; f < ThemeRules::kEnvironmentCount; ++f) {
      Map m;
      m.envName = ThemeRules::EnvironmentName(f);
      // Each entry carries both looks of its place, so a tile can be shown locked or open without
      // the map knowing how either is made.
      m.lockMap = Tile(f, true);
      m.unlockMap = Tile(f, false);
      map->enviromentList.push_back(m);
    }
    map->comingSoonLevel.envName = "Coming soon";
    // Both states use the locked look of place 0, so this entry looks the same whichever template
    // is chosen.
    map->comingSoonLevel.lockMap = Tile(0, true);
    map->comingSoonLevel.unlockMap = Tile(0, true);
    // The burst is a template as well: no particle system exists until the map runs it.
    map->particle = {"unlockBurst", [](Transform* parent) {
                       GameObject* g = UiNode(parent, "unlockBurst", {}, {10, 10});
                       g->AddComponent<ParticleSystem>()->ApplyPreset(ParticlePreset::Confetti);
                       return g;
                     }};
  }
  (void)gm;
}
