/*
 * Fills the theme controller with what it can switch between, built in one pass. Build walks the
 * fixed indices; for each it makes an environment object, lets EnvironmentPlaces add the scenery,
 * copies a row of the light table into EnvironmentLook, adds the map component and appends to the
 * controller's lists, so position f means the same place in each list. It then cuts the road's
 * collider into stretches around the pits and makes the flat, hole, mud and bridge variants.
 * Stretches, fillers and hole roads all read PitsOf and kPitLength, which keeps their gaps lined
 * up.
 */
#include "game/scene/EnvironmentBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/TextMesh.h"
#include "game/economy/ThemeController.h"
#include "game/economy/ThemeRules.h"
#include "game/economy/maps/Bridge.h"
#include "game/economy/maps/City.h"
#include "game/economy/maps/Desert.h"
#include "game/economy/maps/Forest.h"
#include "game/economy/maps/Funfair.h"
#include "game/economy/maps/Hollywood.h"
#include "game/economy/maps/Japan.h"
#include "game/economy/maps/Railway.h"
#include "game/economy/maps/Winter.h"
#include "engine/physics/Collider.h"
#include "game/match/MatchLayers.h"
#include "game/match/road/MudSystem.h"
#include "game/scene/EnvironmentLook.h"
#include "game/scene/EnvironmentPlaces.h"
#include "game/scene/ObstacleBuilder.h"
#include "game/scene/PropBatch.h"
#include "game/scene/VisualKit.h"

using namespace engine;
using Shape = VisualKit::Shape;

namespace {

Color C(int r, int g, int b) { return Color::FromRGBA8(r, g, b); }

// Stretches, fillers and pit slopes share this width, so no strip of missing ground opens beside a
// pit.
constexpr float kRoadCollWidth = 40.f, kRoadNear = -200.f, kRoadFar = 200.f;

// The light of each place, in the fixed order: sky top and horizon, ambient sky and ground,
// sun colour, strength and direction. Hollywood at sunset, the funfair in the evening, winter
// under a pale overcast sky.
struct Light9 {
  Color top, horizon, ambSky, ambGround, sun;
  float intensity;
  Vector3 euler;
};
// A row's position is the fixed index that AddMap and EnvironmentPlaces::Build switch on, so a new
// place has to go to the same position in all three. A surplus row fails to compile; a forgotten
// one does not.
const Light9 kLights[ThemeRules::kEnvironmentCount] = {
    {C(90, 160, 230), C(205, 228, 245), C(120, 128, 146), C(70, 68, 66), C(255, 246, 230), 0.9f, {50, -30, 0}},
    {C(100, 165, 230), C(252, 226, 176), C(156, 136, 112), C(120, 92, 62), C(255, 236, 200), 1.05f, {62, -40, 0}},
    {C(55, 135, 220), C(190, 222, 242), C(120, 136, 162), C(60, 80, 100), C(255, 248, 235), 0.95f, {45, -20, 0}},
    {C(150, 172, 205), C(226, 233, 243), C(156, 164, 184), C(150, 150, 160), C(232, 238, 255), 0.75f, {40, -35, 0}},
    {C(80, 150, 220), C(205, 232, 222), C(112, 132, 112), C(60, 72, 50), C(255, 245, 220), 0.9f, {50, -30, 0}},
    {C(120, 160, 205), C(232, 218, 192), C(132, 126, 120), C(80, 72, 60), C(255, 232, 195), 0.9f, {48, 30, 0}},
    {C(80, 80, 165), C(255, 172, 112), C(152, 112, 112), C(90, 60, 50), C(255, 190, 130), 0.95f, {22, -60, 0}},
    {C(55, 38, 115), C(240, 135, 155), C(124, 104, 146), C(60, 50, 70), C(255, 182, 172), 0.75f, {25, 40, 0}},
    {C(130, 172, 232), C(252, 218, 228), C(142, 132, 142), C(80, 72, 70), C(255, 240, 236), 0.9f, {50, -30, 0}},
};

// The environment's map component, by fixed index.
MapCommand* AddMap(GameObject* env, int fixedIndex) {
  // Any index outside 0 to 7 gives Japan, so a wrong index shows up as the wrong map and not as an
  // error.
  switch (fixedIndex) {
    case 0:
      return env->AddComponent<City>();
    case 1:
      return env->AddComponent<Desert>();
    case 2:
      return env->AddComponent<Bridge>();
    case 3:
      return env->AddComponent<Winter>();
    case 4:
      return env->AddComponent<Forest>();
    case 5:
      return env->AddComponent<Railway>();
    case 6:
      return env->AddComponent<Hollywood>();
    case 7:
      return env->AddComponent<Funfair>();
    default:
      return env->AddComponent<Japan>();
  }
}

// Gold and a chest by the road for the chest level (the environment's first child).
void ChestDressing(GameObject* env) {
  GameObject* chest = VisualKit::Node(env, "chestDressing");
  PropBatch b(chest, "chest");
  // Five coins a side, each 0.1 higher and 0.2 deeper than the last and swinging between 6.3 and
  // 6.6 from the centre line: coin 0 lies at y 0.12, z 4 and coin 4 at y 0.52, z 4.8.
  for (float side : {-1.f, 1.f})
    for (int i = 0; i < 5; ++i) {
      b.Add(Shape::Cylinder, C(250, 200, 40),
            {side * (6.3f + 0.3f * static_cast<float>(i % 2)), 0.12f + 0.1f * static_cast<float>(i), 4.f + 0.2f * i},
            {0.7f, 0.08f, 0.7f}, {}, false, true);
    }
  b.Add(Shape::Box, C(140, 90, 45), {-6.8f, 0.45f, 8.f}, {1.4f, 0.9f, 1.f});
  // The band is 0.05 larger than the chest in width and depth, so its faces stand outside the wood
  // instead of sharing a plane with it.
  b.Add(Shape::Box, C(250, 200, 40), {-6.8f, 0.45f, 8.f}, {1.45f, 0.15f, 1.05f}, {}, false, true);
  chest->SetActive(false);
}

// The ground of the match in stretches that leave room for every pit of the three hole roads;
// the flat roads fill those gaps until a hole road replaces them.
void LayRoadStretches(GameObject* road) {
  // The single collider would cover the pits, so it is switched off before the stretches take
  // over.
  if (auto* whole = road->GetComponent<Collider>()) whole->SetEnabled(false);
  // The pits of all three roads go into one list, because the stretches stay the same whichever
  // road is shown. Sorting is needed: PitsOf gives 16 before -16, and the walk below moves only
  // forwards.
  std::vector<float> pits;
  for (int j = 0; j < 3; ++j)
    for (float z : EnvironmentBuilder::PitsOf(j)) pits.push_back(z);
  std::sort(pits.begin(), pits.end());
  const float half = 0.5f * EnvironmentBuilder::kPitLength;
  float from = kRoadNear;
  int n = 0;
  // Drops spans under 0.01, negative ones included, so pits that touch or overlap produce no
  // collider between them.
  auto stretch = [&](float a, float b) {
    if (b - a < 0.01f) return;
    GameObject* s = VisualKit::Node(road, "roadStretch[" + std::to_string(n++) + "]", {0.f, 0.f, 0.5f * (a + b)});
    s->SetLayer(MatchLayers::Ground);
    BoxCollider::Add(s, {kRoadCollWidth, 1.f, b - a});
  };
  // `from` is the end of the last pit. The sorted pits -28, -22, -16, -12.5 and their mirrors give
  // -200 to -29, -27 to -23, -21 to -17, -15 to -13.5, -11.5 to 11.5 and so on: nine stretches,
  // the last from 29 to 200.
  for (float z : pits) {
    stretch(from, z - half);
    from = z + half;
  }
  stretch(from, kRoadFar);
}

// Closes the gaps of road j's own pits and no others. When hole road j is swapped in, the other
// two flat roads must stay on, or their pits would be left without ground.
GameObject* FlatRoad(GameObject* parent, GameObject* road, int j) {
  GameObject* flat = VisualKit::Node(parent, "oldFlatRoad[" + std::to_string(j) + "]");
  const Vector3 base = road->transform()->position();
  for (float z : EnvironmentBuilder::PitsOf(j)) {
    GameObject* s = VisualKit::Node(flat, "fill", {base.x, base.y, z});
    s->SetLayer(MatchLayers::Ground);
    // The same width and height as a stretch, and exactly as long as the gap left for a pit.
    BoxCollider::Add(s, {kRoadCollWidth, 1.f, EnvironmentBuilder::kPitLength});
  }
  return flat;
}

// A hole road: each pit a dip the cars tip into, marked in the road, with the car relays' "HoleIN"
// sensor over it and "HoleOut" sensors on both sides.
GameObject* HoleRoad(GameObject* parent, int j) {
  GameObject* holes = VisualKit::Node(parent, "newHoleRoad[" + std::to_string(j) + "]");
  const float half = 0.5f * EnvironmentBuilder::kPitLength, d = EnvironmentBuilder::kPitDepth;
  // With depth 0.35 and half length 1 the tilt is about 19.3 degrees and the slab about 1.06 long.
  // It has to be the hypotenuse: a slab of length 1 would fall short of the rim or the bottom.
  const float slope = std::atan2(d, half) * 57.2958f, slab = std::sqrt(d * d + half * half);
  const auto dark = VisualKit::Mat(C(22, 20, 24), 0.1f), edge = VisualKit::Mat(C(250, 200, 40), 0.3f),
             black = VisualKit::Mat(C(30, 30, 30), 0.3f);
  int k = 0;
  for (float z : EnvironmentBuilder::PitsOf(j)) {
    GameObject* pit = VisualKit::Node(holes, "hole[" + std::to_string(k++) + "]", {0, 0, z});
    pit->SetLayer(MatchLayers::Ground);
    for (float side : {-1.f, 1.f}) {
      // The centre is halfway down the slope, at 0.175, and lowered by half the slab's thickness,
      // so that its top face and not its middle follows the dip.
      GameObject* s = VisualKit::Node(pit, side < 0 ? "inSlope" : "outSlope", {0, -0.5f * d - 0.1f, side * 0.5f * half},
                                      {side < 0 ? slope : -slope, 0, 0});
      s->SetLayer(MatchLayers::Ground);
      BoxCollider::Add(s, {kRoadCollWidth, 0.2f, slab});
    }
    VisualKit::Part(pit, "mouth", Shape::Box, {0, 0.016f, 0}, {9.f, 0.01f, EnvironmentBuilder::kPitLength}, dark, {},
                    false);
    // Nine blocks per edge, at x -4.25 to 3.75. Rounding x + 4.25 gives 0 to 8, even for black and
    // odd for yellow, so both ends are black.
    for (float side : {-1.f, 1.f})
      for (float x = -4.25f; x < 4.5f; x += 1.f)
        VisualKit::Part(pit, "stripe", Shape::Box, {x, 0.018f, side * (half + 0.15f)}, {0.5f, 0.01f, 0.3f},
                        (static_cast<int>(std::lround(x + 4.25f)) % 2) ? edge : black, {}, false);
    GameObject* in = VisualKit::Node(pit, "HoleIN", {0, 0.6f, 0});
    in->SetTag("HoleIN");
    in->SetLayer(MatchLayers::Hazard);
    BoxCollider::Add(in, {kRoadCollWidth, 1.2f, EnvironmentBuilder::kPitLength - 0.4f}, {}, true);
    for (float side : {-1.f, 1.f}) {
      // Centred 3.2 from the middle of the pit, these cover 2.9 to 3.5, clear of HoleIN, which
      // ends at 0.8. A car crossing in either direction meets one before the pit and one after it.
      GameObject* out = VisualKit::Node(pit, "HoleOut", {0, 0.6f, side * (half + 2.2f)});
      out->SetTag("HoleOut");
      out->SetLayer(MatchLayers::Hazard);
      BoxCollider::Add(out, {kRoadCollWidth, 1.2f, 0.6f}, {}, true);
    }
  }
  // Starts hidden because flat road j fills the same gaps; with both active the filler would lie
  // over the pit.
  holes->SetActive(false);
  return holes;
}

// A mud stretch on the road: a paintable surface the wheels leave tracks in.
GameObject* MudGround(GameObject* parent, int j) {
  // Read without a check, so j has to be 0 to 2. Stretch 0 runs from 10 to 32 (length 22, middle
  // 21), stretch 1 mirrors it behind the origin and stretch 2 is centred on it.
  const float z0[3] = {10.f, -32.f, -18.f}, z1[3] = {32.f, -10.f, 18.f};
  const float len = z1[j] - z0[j], mid = 0.5f * (z0[j] + z1[j]);
  GameObject* mud = VisualKit::Node(parent, "mudGrounds[" + std::to_string(j) + "]", {0, 0, mid});
  mud->SetLayer(MatchLayers::Ground);
  mud->SetTag("TrackableGround");
  // The top of the box is at 0.02, slightly above road level, so wheels rest on the mud and not on
  // the road under it.
  BoxCollider::Add(mud, {9.f, 0.06f, len}, {0, -0.01f, 0});
  mud->AddComponent<MudSystem>();
  VisualKit::Part(mud, "surface", Shape::Box, {0, 0.014f, 0}, {9.2f, 0.02f, len}, VisualKit::Mat(C(110, 78, 48), 0.25f),
                  {}, false);
  PropBatch b(mud, "puddles");
  // Puddles cycle left, middle, right, each in the middle of its eighth of the length: with length
  // 22 the first lies at x -2.6, z -9.625 and the second at x 0, z -6.875.
  for (int i = 0; i < 8; ++i)
    b.AddShiny(Shape::Cylinder, C(80, 58, 40), {(i % 3 - 1) * 2.6f, 0.026f, -0.5f * len + len * (i + 0.5f) / 8.f},
               {2.2f, 0.01f, 1.4f});
  mud->SetActive(false);
  return mud;
}

// The bridge road: the road crosses a river on a steel bridge, whatever the environment.
GameObject* BridgeGround(GameObject* parent) {
  GameObject* bridge = VisualKit::Node(parent, "bridgeGrounds");
  PropBatch b(bridge, "bridge");
  for (float side : {-1.f, 1.f}) {
    // Each sheet is 109 wide around 60, so it covers 5.5 to 114.5 and leaves a strip 11 wide for
    // the road.
    b.AddShiny(Shape::Box, C(50, 130, 180), {side * 60.f, -0.02f, 40.f}, {109.f, 0.02f, 70.f});
    b.Add(Shape::Box, C(120, 120, 126), {side * 5.6f, -0.6f, 40.f}, {0.9f, 1.3f, 72.f}, {}, false);
    for (float z = 6.f; z <= 74.f; z += 4.f) {
      b.Add(Shape::Box, C(60, 110, 170), {side * 5.8f, 2.2f, z}, {0.3f, 4.4f, 0.3f});
      b.Add(Shape::Box, C(60, 110, 170), {side * 5.8f, 2.2f, z + 2.f}, {0.2f, 5.f, 0.2f}, {45, 0, 0}, false);
    }
    b.Add(Shape::Box, C(60, 110, 170), {side * 5.8f, 4.5f, 40.f}, {0.4f, 0.4f, 70.f});
    b.Add(Shape::Box, C(230, 230, 235), {side * 5.5f, 0.7f, 40.f}, {0.12f, 0.12f, 70.f}, {}, false);
  }
  for (float z = 6.f; z <= 74.f; z += 8.f)
    b.Add(Shape::Box, C(60, 110, 170), {0, 4.6f, z}, {11.8f, 0.3f, 0.3f}, {}, false);
  bridge->SetActive(false);
  return bridge;
}

}  // namespace

// The one source of pit positions. Pits of different roads must stay more than kPitLength apart,
// or one road's filler would reach into another's open pit; the closest, 12.5 and 16, leave 1.5 of
// ground between them. Any j other than 0 and 1 gets the road with four pits.
std::vector<float> EnvironmentBuilder::PitsOf(int j) {
  switch (j) {
    case 0:
      return {16.f, -16.f};
    case 1:
      return {22.f, -22.f};
    default:
      return {12.5f, -12.5f, 28.f, -28.f};
  }
}

// Returns a recipe, not a figure: the lambda keeps copies of f and cheer and builds a new
// character under the given parent each time it runs. Its colour tables have nine entries and are
// read unchecked, so f must be 0 to 8.
Template EnvironmentBuilder::StartGirl(int f, bool cheer) {
  return {
      std::string("StartGirl_") + ThemeRules::EnvironmentName(f), [f, cheer](Transform* parent) {
        // Outfits: dress, top, hair; and a hat for some places.
        const Color dress[9] = {C(230, 60, 80), C(200, 120, 60), C(40, 110, 200), C(240, 240, 250), C(60, 150, 80),
                                C(90, 70, 160), C(250, 215, 60), C(240, 90, 180), C(230, 60, 60)};
        const Color top[9] = {C(250, 250, 250), C(250, 230, 190), C(250, 250, 250), C(200, 40, 50),  C(250, 240, 200),
                              C(40, 40, 50),    C(30, 30, 36),    C(60, 200, 230),  C(250, 230, 240)};
        const Color hair[9] = {C(60, 40, 30), C(150, 90, 40),   C(240, 200, 100), C(110, 60, 30), C(160, 70, 30),
                               C(30, 25, 25), C(245, 215, 120), C(200, 60, 40),   C(20, 20, 24)};
        const Color skin = C(250, 210, 180);
        GameObject* g = GameObject::Create(std::string("StartGirl_") + ThemeRules::EnvironmentName(f), parent);
        const float skirtLen = f == 8 ? 1.f : 0.55f;  // a long kimono in Japan, a coat in winter
        VisualKit::Part(g, "legL", Shape::Capsule, {-0.12f, 0.42f, 0}, {0.14f, 0.22f, 0.14f},
                        VisualKit::Mat(skin, 0.3f));
        VisualKit::Part(g, "legR", Shape::Capsule, {0.12f, 0.42f, 0}, {0.14f, 0.22f, 0.14f},
                        VisualKit::Mat(skin, 0.3f));
        VisualKit::Part(g, "shoes", Shape::Box, {0, 0.06f, -0.04f}, {0.45f, 0.12f, 0.26f},
                        VisualKit::Mat(C(30, 30, 34), 0.5f));
        // The waist stays at 1.32 for either length, because the centre drops by half of it: 0.55
        // ends at 0.77 and 1.0, used for index 8 alone, ends at 0.32.
        VisualKit::Part(g, "skirt", Shape::Cone, {0, 1.32f - 0.5f * skirtLen, 0}, {0.75f, skirtLen, 0.6f},
                        VisualKit::Mat(dress[f], 0.3f));
        VisualKit::Part(g, "body", Shape::Capsule, {0, 1.35f, 0}, {0.42f, 0.3f, 0.3f}, VisualKit::Mat(top[f], 0.3f));
        VisualKit::Part(g, "head", Shape::Sphere, {0, 1.9f, 0}, {0.36f, 0.4f, 0.36f}, VisualKit::Mat(skin, 0.3f));
        VisualKit::Part(g, "hair", Shape::Sphere, {0, 1.97f, 0.05f}, {0.4f, 0.4f, 0.4f}, VisualKit::Mat(hair[f], 0.3f));
        VisualKit::Part(g, "ponytail", Shape::Capsule, {0, 1.78f, 0.22f}, {0.14f, 0.2f, 0.14f},
                        VisualKit::Mat(hair[f], 0.3f), {20, 0, 0});
        // The eyes are on the -z side and the ponytail on +z, so the figure faces -z.
        VisualKit::Part(g, "eyes", Shape::Box, {0, 1.92f, -0.17f}, {0.2f, 0.05f, 0.02f},
                        VisualKit::Mat(C(30, 30, 40), 0.5f), {}, false);
        switch (f) {
          case 1:  // a cowgirl hat
            VisualKit::Part(g, "hatBrim", Shape::Cylinder, {0, 2.12f, 0}, {0.8f, 0.04f, 0.8f},
                            VisualKit::Mat(C(150, 100, 50), 0.2f));
            VisualKit::Part(g, "hatTop", Shape::Cylinder, {0, 2.24f, 0}, {0.38f, 0.22f, 0.38f},
                            VisualKit::Mat(C(150, 100, 50), 0.2f));
            break;
          case 3:  // a bobble hat and scarf
            VisualKit::Part(g, "beanie", Shape::Sphere, {0, 2.07f, 0}, {0.42f, 0.3f, 0.42f},
                            VisualKit::Mat(C(200, 40, 50), 0.2f));
            VisualKit::Part(g, "bobble", Shape::Sphere, {0, 2.25f, 0}, {0.14f, 0.14f, 0.14f},
                            VisualKit::Mat(C(250, 250, 250), 0.2f));
            VisualKit::Part(g, "scarf", Shape::Torus, {0, 1.66f, 0}, {0.55f, 0.6f, 0.55f},
                            VisualKit::Mat(C(250, 250, 250), 0.2f));
            break;
          case 6:  // film-star sunglasses
            VisualKit::Part(g, "shades", Shape::Box, {0, 1.93f, -0.18f}, {0.3f, 0.08f, 0.03f},
                            VisualKit::Mat(C(20, 20, 20), 0.9f), {}, false);
            break;
          case 7:  // a party hat
            VisualKit::Part(g, "partyHat", Shape::Cone, {0, 2.25f, 0}, {0.22f, 0.35f, 0.22f},
                            VisualKit::Mat(C(60, 200, 230), 0.3f));
            break;
          case 8:  // an obi and a hair flower
            VisualKit::Part(g, "obi", Shape::Cylinder, {0, 1.2f, 0}, {0.5f, 0.16f, 0.4f},
                            VisualKit::Mat(C(250, 200, 60), 0.4f));
            VisualKit::Part(g, "flower", Shape::Sphere, {0.16f, 2.05f, 0}, {0.12f, 0.12f, 0.12f},
                            VisualKit::Mat(C(250, 170, 200), 0.3f));
            break;
          default:
            break;
        }
        const auto arm = VisualKit::Mat(skin, 0.3f);
        if (cheer) {
          for (float side : {-1.f, 1.f}) {
            VisualKit::Part(g, "arm", Shape::Capsule, {side * 0.33f, 1.72f, 0}, {0.1f, 0.22f, 0.1f}, arm,
                            {0, 0, side * -25.f});
            VisualKit::Part(g, "pompom", Shape::Sphere, {side * 0.45f, 2.05f, 0}, {0.32f, 0.32f, 0.32f},
                            VisualKit::Mat(dress[f], 0.2f));
          }
        } else {
          // The flag arm up, the other on the hip; a checkered flag on a pole.
          VisualKit::Part(g, "armUp", Shape::Capsule, {0.3f, 1.75f, 0}, {0.1f, 0.24f, 0.1f}, arm, {0, 0, -15.f});
          VisualKit::Part(g, "armHip", Shape::Capsule, {-0.3f, 1.25f, 0}, {0.1f, 0.2f, 0.1f}, arm, {0, 0, -30.f});
          VisualKit::Part(g, "pole", Shape::Cylinder, {0.38f, 2.3f, 0}, {0.04f, 1.f, 0.04f},
                          VisualKit::Mat(C(60, 60, 60), 0.4f));
          // Six touching squares in columns at x 0.52, 0.72, 0.92 and rows at y 2.7 and 2.5. The
          // parity of i + k picks the colour, so the top square by the pole is black and its
          // neighbours are white.
          for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 2; ++k)
              VisualKit::Part(
                  g, "flag", Shape::Box, {0.52f + 0.2f * static_cast<float>(i), 2.7f - 0.2f * static_cast<float>(k), 0},
                  {0.2f, 0.2f, 0.02f}, VisualKit::Mat((i + k) % 2 ? C(250, 250, 250) : C(20, 20, 22), 0.2f), {}, false);
        }
        return g;
      }};
}

// Creates nothing without a controller. A null road is accepted and skips the stretches. Run it
// once per controller, as the lists are appended to and never cleared here.
void EnvironmentBuilder::Build(ThemeController* theme, GameObject* road, GameObject* finish) {
  if (!theme) return;
  GameObject* root = GameObject::Create("themes");
  theme->finishObject = finish;
  const auto layouts = ObstacleBuilder::LoadLayouts();
  for (int f = 0; f < ThemeRules::kEnvironmentCount; ++f) {
    GameObject* env = GameObject::Create(std::string("gameThemes[") + std::to_string(f) + "]", root->transform());
    // Has to run before the scenery is built, or the chest dressing would no longer be the first
    // child.
    ChestDressing(env);
    const EnvironmentPlaces::Parts parts = EnvironmentPlaces::Build(f, env);
    const Light9& l = kLights[f];
    auto* look = env->AddComponent<EnvironmentLook>();
    look->skyTop = l.top;
    look->skyHorizon = l.horizon;
    look->ambientSky = l.ambSky;
    look->ambientGround = l.ambGround;
    look->sun = l.sun;
    look->sunIntensity = l.intensity;
    look->sunEuler = l.euler;
    // The components wake when the controller shows the environment: added while it is hidden.
    env->SetActive(false);
    MapCommand* map = AddMap(env, f);
    map->_finishLineYPos = 0.f;  // the finish line's origin lies on the road
    map->_secondRoadPart = parts.secondRoadPart;
    // The key comes from the map type the component itself carries. A type without a layout keeps
    // the obstacle data the component started with.
    if (auto it = layouts.find(GameManager::MapTypeName(map->_mapType)); it != layouts.end())
      map->_mapObstacleDatas = it->second;
    // Only the City scenery fills finishGate, so index 0 must mean City both in AddMap and in
    // EnvironmentPlaces::Build.
    if (auto* city = dynamic_cast<City*>(map)) {
      city->_finishLine = finish;
      city->_finishLineReference = parts.finishGate;
    }
    if (auto* hw = dynamic_cast<Hollywood*>(map)) {
      hw->_isNewMap = true;
      hw->_ballonSlowValue = 90.f;
      for (GameObject* b : parts.balloons) hw->_ballons.emplace_back(b);
    }
    // Both theme lists get the same object, while the girls differ: flag in one list, pom-poms in
    // the other. An iteration that skipped one of these calls would shift index f between the
    // lists.
    theme->gameThemes.emplace_back(env);
    theme->newGameThemes.emplace_back(env);
    theme->themeGirl.push_back(StartGirl(f, false));
    theme->newThemeGirls.push_back(StartGirl(f, true));
    // Fog in the sky's horizon colour lets distant scenery fade into what is behind it.
    theme->fogColors.push_back(l.horizon);
  }
  // Road variants.
  GameObject* variants = GameObject::Create("roadVariants");
  if (road) LayRoadStretches(road);
  for (int j = 0; j < 3; ++j) {
    // Without a road an empty node takes the slot, so j still matches newHoleRoad and mudGrounds.
    theme->oldFlatRoad.emplace_back(road ? FlatRoad(variants, road, j) : VisualKit::Node(variants, "oldFlatRoad"));
    theme->newHoleRoad.emplace_back(HoleRoad(variants, j));
    theme->mudGrounds.emplace_back(MudGround(variants, j));
  }
  theme->bridgeGrounds = BridgeGround(variants);
  // The start character stands at the roadside between the two loads, facing the cameras.
  GameObject* girl = VisualKit::Node(nullptr, "startGirl", {-3.4f, 0.f, 0.5f}, {0, -25.f, 0});
  theme->startGirl = girl;
  // The obstacles the layouts place.
  GameObject* obstacles = GameObject::Create("levelObstacles");
  theme->levelObstacles = ObstacleBuilder::BuildObstacles(obstacles);
}
