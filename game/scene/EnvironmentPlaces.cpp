/*
 * Builds the scenery of nine places from simple shapes, with Build choosing the place by fixed
 * index. Each place routine opens two PropBatch objects on the environment, covers the ground or
 * the sea, then scatters props on both sides of the road, which runs along z at x 0. Positions and
 * sizes come from an Lcg with a constant seed, so a build repeats its scenery, and adding or
 * removing one draw shifts what is drawn after it. What the caller needs comes back through Parts:
 * secondRoadPart from all nine, the finish gate from City and the balloons from Hollywood.
 */
#include "game/scene/EnvironmentPlaces.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/render/TextMesh.h"
#include "game/match/road/RotateSystem.h"
#include "game/scene/PropBatch.h"
#include "game/scene/VisualKit.h"

using namespace engine;
using Shape = VisualKit::Shape;

namespace {

Color C(int r, int g, int b) { return Color::FromRGBA8(r, g, b); }

constexpr float kRoadEdge = 5.2f;  // asphalt and shoulder
// The depth range for rows of props. The long strips along the road use centre 110 and length 340,
// so they cover -60 to 280 and overshoot this range by 20 at both ends.
constexpr float kNear = -40.f, kFar = 260.f;

// The scenery's own generator: the game's seeded random sequence stays untouched.
struct Lcg {
  // Any start value works, zero included, because a constant is added at each step. The
  // multiplication is meant to wrap at 32 bits, which is well defined for unsigned numbers.
  uint32_t s;
  float Next() {
    // The low 8 bits, the least random ones in this kind of generator, are dropped. The other 24
    // fit a float exactly, so the result is at least 0 and below 1. Seed 11 steps to 1032213998,
    // which gives 4032085 / 16777216, about 0.2403.
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 16777216.f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
  Color Pick(std::initializer_list<Color> cs) {
    // Scales the draw to the list: 0.6 with four colours gives 2.4 and so index 2. The modulo
    // keeps the index inside the list should rounding reach its size. An empty list would divide
    // by zero, so at least one colour is required.
    const size_t i = static_cast<size_t>(Next() * static_cast<float>(cs.size())) % cs.size();
    return *(cs.begin() + i);
  }
};

// Multiplies the colour by a factor and keeps its alpha. Channels are capped at 1, so brightening
// an already bright colour can shift its hue: 0.9 times 1.15 ends at 1, while darker channels
// still grow in full.
Color Shade(Color c, float k) {
  return Color(std::fmin(1.f, c.r * k), std::fmin(1.f, c.g * k), std::fmin(1.f, c.b * k), c.a);
}

// Lays one large plane under the place and 70 flat discs on it to break up the colour. Heights are
// staggered, with the plane at -0.06, the discs at -0.045 and the road at 0: discs show above the
// plane, yet one that reaches under the road stays hidden. A disc 14 across at x 8 reaches in to x
// 1.
void Ground(GameObject* env, Color c, Color patch, uint32_t seed, PropBatch& flat) {
  VisualKit::Part(env, "ground", Shape::Plane, {0, -0.06f, 60.f}, {700.f, 1.f, 800.f}, VisualKit::Mat(c, 0.05f), {},
                  false);
  // A separate generator, so the patches take no draws from the caller's sequence and can be
  // changed without moving any other prop.
  Lcg r{seed};
  for (int i = 0; i < 70; ++i) {
    const float side = r.Next() < 0.5f ? -1.f : 1.f;
    const float x = side * r.Range(8.f, 80.f), z = r.Range(kNear, kFar);
    flat.Add(Shape::Cylinder, patch, {x, -0.045f, z}, {r.Range(4.f, 14.f), 0.01f, r.Range(4.f, 14.f)}, {}, false);
  }
}

// Puts outlined text in the scene on a node named after it. Signs on the right of the road pass a
// yaw of -90 and those on the left 90, so that both sides face the road.
void Label(GameObject* parent, const std::string& text, const Vector3& pos, float size, Color c,
           const Vector3& euler = {}) {
  GameObject* g = VisualKit::Node(parent, "sign_" + text, pos, euler);
  auto* t = g->AddComponent<TextMesh>();
  t->text = text;
  t->characterSize = size;
  t->color = c;
  t->outline = true;
}

// A round-crowned tree and a pointed one, in the colours given.
void Tree(PropBatch& b, float x, float z, float h, Color trunk, Color crown, bool pointed, bool shadows = true) {
  // h is a scale and not the final height. The trunk fills 0 to 0.7h, a round crown ends at 1.35h
  // and a pointed one at 1.85h, so an h of 4 gives trees 5.4 and 7.4 high.
  b.Add(Shape::Cylinder, trunk, {x, 0.35f * h, z}, {0.12f * h, 0.7f * h, 0.12f * h}, {}, shadows);
  if (pointed) {
    b.Add(Shape::Cone, crown, {x, 0.95f * h, z}, {0.7f * h, 1.1f * h, 0.7f * h}, {}, shadows);
    // The upper cone starts at 1.05h, inside the lower one that ends at 1.5h, so no gap shows
    // between the tiers; the lighter shade sets them apart.
    b.Add(Shape::Cone, Shade(crown, 1.15f), {x, 1.45f * h, z}, {0.5f * h, 0.8f * h, 0.5f * h}, {}, shadows);
  } else {
    b.Add(Shape::Sphere, crown, {x, 0.95f * h, z}, {0.9f * h, 0.8f * h, 0.9f * h}, {}, shadows);
  }
}

// A wall of low buildings far out to the sides, so the horizon is not empty.
void Skyline(PropBatch& b, uint32_t seed, float inner, std::initializer_list<Color> cs, float hMin, float hMax) {
  // Here too a separate generator leaves the caller's sequence alone. `inner` is the least
  // distance of a block's centre from the road, and half of the widest block is 8, so with inner
  // 40 no block comes closer than 32.
  Lcg r{seed};
  for (float side : {-1.f, 1.f})
    for (float z = 0.f; z < 330.f; z += r.Range(9.f, 16.f)) {
      const float w = r.Range(8.f, 16.f), h = r.Range(hMin, hMax);
      b.Add(Shape::Box, r.Pick(cs), {side * (inner + r.Range(0.f, 30.f)), 0.5f * h, z}, {w, h, r.Range(8.f, 14.f)}, {},
            false);
    }
}

// ---- City: sidewalks, shop fronts and towers with lit windows, lamps, a gate over the finish ----
void City(GameObject* env, EnvironmentPlaces::Parts& parts) {
  PropBatch b(env), flat(env, "flat");
  Ground(env, C(120, 124, 130), C(108, 112, 118), 11u, flat);
  Lcg r{101u};
  for (float side : {-1.f, 1.f}) {
    // The sidewalk covers 5.2 to 9.6 from the centre line, ending just short of the shop fronts at
    // 9.8.
    flat.Add(Shape::Box, C(196, 192, 184), {side * 7.4f, 0.06f, 110.f}, {4.4f, 0.14f, 340.f}, {}, false);  // sidewalk
    flat.Add(Shape::Box, C(150, 150, 150), {side * 5.3f, 0.1f, 110.f}, {0.25f, 0.2f, 340.f}, {}, false);   // kerb
    // Buildings in a row behind the sidewalk, towers behind them.
    for (float z = kNear; z < kFar; z += 0.f) {
      const float w = r.Range(7.f, 11.f), h = r.Range(6.f, 16.f), d = r.Range(7.f, 10.f);
      const Color c = r.Pick({C(214, 120, 96), C(236, 206, 150), C(130, 170, 200), C(190, 190, 196), C(240, 240, 235),
                              C(170, 110, 150), C(120, 180, 150)});
      // The centre is set back by half the depth, so all fronts line up at 9.8 whatever depth was
      // drawn: d 8 gives a centre of 13.8.
      const float x = side * (9.8f + 0.5f * d);
      // Along the road the box is 0.4 shorter than its plot, which leaves a gap between
      // neighbours. With h 10 the window bands below land at 2.2, 4.6 and 7.0; the next, at 9.4,
      // is past the limit of 9.2.
      b.Add(Shape::Box, c, {x, 0.5f * h, z + 0.5f * w}, {d, h, w - 0.4f});
      // Windows: bands of glass on the face towards the road.
      for (float y = 2.2f; y < h - 0.8f; y += 2.4f)
        b.AddShiny(Shape::Box, C(90, 140, 190), {x - side * 0.5f * d, y, z + 0.5f * w}, {0.08f, 1.1f, w - 1.6f});
      // A shop awning at street level.
      b.Add(Shape::Wedge, r.Pick({C(220, 60, 50), C(40, 140, 90), C(240, 180, 40), C(60, 90, 200)}),
            {x - side * (0.5f * d + 0.6f), 2.6f, z + 0.5f * w}, {w - 1.6f, 0.5f, 1.2f}, {0, side * 90.f, 0}, false);
      // This is the real step of the loop, whose header adds 0: each plot begins where the last
      // one ended. w is at least 7, so the loop is sure to end.
      z += w;
    }
    for (float z = -20.f; z < 330.f; z += r.Range(14.f, 22.f)) {
      const float h = r.Range(22.f, 60.f), w = r.Range(9.f, 14.f);
      const Color c = r.Pick({C(150, 165, 185), C(110, 130, 160), C(200, 205, 215), C(90, 105, 125)});
      const float x = side * r.Range(28.f, 60.f);
      b.Add(Shape::Box, c, {x, 0.5f * h, z}, {w, h, w}, {}, false);
      // The glass is centred at 0.52w while the tower's wall is at 0.5w, so it stands clear and
      // the two surfaces do not flicker. A w of 10 puts it 0.2 out.
      b.AddShiny(Shape::Box, C(150, 200, 235), {x - side * 0.52f * w, 0.5f * h, z}, {0.1f, h * 0.9f, w * 0.7f});
    }
    // Street lamps and trees in pits on the sidewalk.
    for (float z = -10.f; z < 200.f; z += 12.f) {
      // Lamps stand every 12, and the tree of each pass is set 6 further on, midway to the next
      // lamp. Subtracting side times an offset moves arm and bulb towards the road: pole at 6.2,
      // bulb at 5.1.
      const float x = side * 6.2f;
      b.Add(Shape::Cylinder, C(50, 55, 60), {x, 2.2f, z}, {0.14f, 4.4f, 0.14f});
      b.Add(Shape::Box, C(50, 55, 60), {x - side * 0.6f, 4.4f, z}, {1.3f, 0.12f, 0.18f}, {}, false);
      b.Add(Shape::Sphere, C(255, 236, 170), {x - side * 1.1f, 4.25f, z}, {0.38f, 0.3f, 0.38f}, {}, false, true);
      Tree(b, side * 8.6f, z + 6.f, 3.4f, C(110, 80, 55), C(70, 150, 70), false);
    }
  }
  // Traffic lights at a crossing and a yellow taxi parked at the kerb.
  for (float side : {-1.f, 1.f}) {
    b.Add(Shape::Cylinder, C(40, 40, 45), {side * 5.8f, 2.f, 60.f}, {0.16f, 4.f, 0.16f});
    b.Add(Shape::Box, C(30, 30, 30), {side * 5.8f, 4.2f, 60.f}, {0.5f, 1.3f, 0.5f});
    b.Add(Shape::Sphere, C(240, 50, 40), {side * 5.8f, 4.6f, 59.7f}, {0.3f, 0.3f, 0.1f}, {}, false, true);
    b.Add(Shape::Sphere, C(60, 230, 90), {side * 5.8f, 3.85f, 59.7f}, {0.3f, 0.3f, 0.1f}, {}, false, true);
  }
  for (float z : {22.f, 88.f}) {
    b.Add(Shape::RoundedBox, C(250, 200, 30), {-6.1f, 0.7f, z}, {1.7f, 0.9f, 4.f});
    b.Add(Shape::RoundedBox, C(250, 200, 30), {-6.1f, 1.3f, z - 0.2f}, {1.5f, 0.6f, 2.2f});
  }
  // The top of the white base is at 0.017 and that of the dark bars at 0.021, so the bars cover it
  // and the white left between them forms the stripes.
  flat.Add(Shape::Box, C(245, 245, 245), {0, 0.012f, 60.f}, {9.f, 0.01f, 2.4f}, {}, false);  // zebra base
  for (float x = -4.f; x <= 4.f; x += 1.f)
    flat.Add(Shape::Box, C(40, 42, 48), {x + 0.5f, 0.016f, 60.f}, {0.5f, 0.01f, 2.4f}, {}, false);
  // The gate over the finish line: two pillars and a lit crossbar, moved to the finish by the map.
  GameObject* gate = VisualKit::Node(env, "_finishLineReference", {0, 0, 34.f});
  // Batched under the gate and not under env, with positions relative to it, so that moving the
  // one node carries the whole gate along.
  PropBatch g(gate, "gate");
  for (float side : {-1.f, 1.f}) {
    // The pillars' inner faces at 6.4 and the crossbar's underside at 8 leave an opening 12.8 wide
    // and 8 high over the road.
    g.Add(Shape::Box, C(70, 80, 100), {side * 7.f, 4.f, 0}, {1.2f, 8.f, 1.2f});
    g.Add(Shape::Box, C(250, 200, 40), {side * 7.f, 8.2f, 0}, {1.5f, 0.4f, 1.5f});
  }
  g.Add(Shape::Box, C(70, 80, 100), {0, 8.6f, 0}, {15.4f, 1.2f, 1.f});
  g.Add(Shape::Box, C(120, 230, 255), {0, 8.6f, -0.52f}, {13.f, 0.35f, 0.05f}, {}, false, true);
  Label(gate, "CITY RACE", {0, 9.9f, -0.3f}, 0.9f, C(255, 230, 90));
  // City alone sets this; EnvironmentBuilder passes it to the City map component together with the
  // finish line.
  parts.finishGate = gate;
  // Beyond the finish: a plaza with a fountain.
  GameObject* far = VisualKit::Node(env, "_secondRoadPart", {0, 0, 70.f});
  // Props here are placed relative to the node at z 70, so moving or hiding that node takes the
  // plaza with it. The other places build their far part in the same way, each at its own depth.
  PropBatch f(far, "far");
  for (float side : {-1.f, 1.f}) {
    f.Add(Shape::Cylinder, C(200, 196, 188), {side * 14.f, 0.3f, 0}, {6.f, 0.6f, 6.f});
    f.AddShiny(Shape::Cylinder, C(80, 170, 230), {side * 14.f, 0.62f, 0}, {5.f, 0.05f, 5.f});
    f.Add(Shape::Cylinder, C(200, 196, 188), {side * 14.f, 1.6f, 0}, {0.6f, 2.6f, 0.6f});
  }
  parts.secondRoadPart = far;
}

// ---- Desert: sand, dunes, cacti, red mesas and a water tower by an old gas stop ----
void Desert(GameObject* env, EnvironmentPlaces::Parts& parts) {
  PropBatch b(env), flat(env, "flat");
  Ground(env, C(232, 196, 130), C(222, 182, 116), 12u, flat);
  Lcg r{202u};
  for (float side : {-1.f, 1.f}) {
    flat.Add(Shape::Box, C(214, 170, 110), {side * 6.2f, -0.03f, 110.f}, {2.f, 0.02f, 340.f}, {}, false);
    // The step is drawn after each pass, so the spacing and also the number of dunes come from the
    // generator. The lower bound of such a step must stay above zero, or the loop might not end.
    for (float z = kNear; z < kFar; z += r.Range(7.f, 13.f)) {
      // Dunes: wide flattened humps.
      const float x = side * r.Range(9.f, 40.f), s = r.Range(6.f, 16.f);
      // Centred at ground level, so only the upper half shows: an s of 10 gives a hump 16 wide, 10
      // long and 1.75 high.
      b.Add(Shape::Sphere, r.Pick({C(236, 200, 135), C(226, 186, 120), C(240, 210, 150)}), {x, 0.f, z},
            {s * 1.6f, s * 0.35f, s}, {0, r.Range(0.f, 180.f), 0}, false);
    }
    for (float z = kNear; z < 200.f; z += r.Range(5.f, 10.f)) {
      // Saguaro cacti: a trunk with one or two arms.
      const float x = side * r.Range(7.f, 22.f), h = r.Range(2.2f, 4.2f);
      const Color g = r.Pick({C(70, 140, 70), C(60, 125, 65), C(85, 150, 75)});
      b.Add(Shape::Capsule, g, {x, 0.5f * h, z}, {0.5f, 0.5f * h, 0.5f});
      b.Add(Shape::Capsule, g, {x + 0.55f, 0.55f * h, z}, {0.32f, 0.28f * h, 0.32f});
      b.Add(Shape::Capsule, g, {x + 0.3f, 0.42f * h, z}, {0.28f, 0.18f, 0.28f}, {0, 0, 90});
      // The arm on the +x side is built for every cactus; this second one appears on about six in
      // ten. The test takes a draw either way.
      if (r.Next() < 0.6f) {
        b.Add(Shape::Capsule, g, {x - 0.5f, 0.45f * h, z}, {0.3f, 0.22f * h, 0.3f});
        b.Add(Shape::Capsule, g, {x - 0.28f, 0.33f * h, z}, {0.26f, 0.16f, 0.26f}, {0, 0, 90});
      }
      // About half of the cacti get a boulder. It costs one more draw only when it is made, so
      // changing the 0.5 also rearranges the desert props that follow.
      if (r.Next() < 0.5f)
        b.Add(Shape::Sphere, C(150, 120, 90), {x + r.Range(1.f, 2.f), 0.2f, z + 1.f}, {0.9f, 0.5f, 0.7f});
    }
    // Red mesas far out: stacked, narrowing blocks.
    for (float z = 30.f; z < 330.f; z += r.Range(35.f, 60.f)) {
      const float x = side * r.Range(40.f, 90.f), w = r.Range(20.f, 40.f), h = r.Range(14.f, 30.f);
      const Color c = r.Pick({C(196, 100, 60), C(180, 90, 55), C(210, 120, 70)});
      b.Add(Shape::Box, c, {x, 0.35f * h, z}, {w, 0.7f * h, w * 0.6f}, {0, r.Range(-20.f, 20.f), 0}, false);
      // The lower block fills 0 to 0.7h and this one 0.67h to 0.97h, an overlap that hides the
      // seam. An h of 20 gives 0 to 14 and 13.4 to 19.4. Each block draws its own yaw, so the two
      // are not aligned.
      b.Add(Shape::Box, Shade(c, 1.1f), {x, 0.82f * h, z}, {w * 0.75f, 0.3f * h, w * 0.45f},
            {0, r.Range(-20.f, 20.f), 0}, false);
    }
  }
  // Gas stop: a shed, a pump and a water tower on stilts.
  b.Add(Shape::Box, C(200, 150, 100), {11.f, 1.6f, 26.f}, {6.f, 3.2f, 5.f});
  b.Add(Shape::Wedge, C(150, 60, 40), {11.f, 3.6f, 26.f}, {6.6f, 0.9f, 5.6f}, {0, 90, 0});
  Label(env, "GAS", {8.f, 2.6f, 26.f}, 0.8f, C(240, 60, 40), {0, -90, 0});
  b.Add(Shape::Box, C(220, 50, 40), {7.4f, 0.8f, 22.f}, {0.6f, 1.6f, 0.5f});
  for (float dx : {-1.f, 1.f})
    for (float dz : {-1.f, 1.f})
      b.Add(Shape::Cylinder, C(120, 90, 60), {-12.f + dx, 3.f, 40.f + dz}, {0.2f, 6.f, 0.2f});
  // The tank spans 6 to 8.8, so it rests on the four legs, which end at 6; the roof begins at
  // 8.75, just inside its top.
  b.Add(Shape::Cylinder, C(150, 110, 70), {-12.f, 7.4f, 40.f}, {3.4f, 2.8f, 3.4f});
  b.Add(Shape::Cone, C(120, 80, 50), {-12.f, 9.3f, 40.f}, {3.8f, 1.1f, 3.8f});
  // Bleached skull-and-horns sign by the road.
  b.Add(Shape::Box, C(120, 85, 50), {-6.6f, 1.f, 12.f}, {0.15f, 2.f, 0.15f});
  b.Add(Shape::Box, C(170, 120, 70), {-6.6f, 1.9f, 12.f}, {0.1f, 0.8f, 1.8f});
  // The board's face is at -6.55. The text lies 0.05 in front of it, on the road side, so that it
  // is not buried in the wood.
  Label(env, "ROUTE 66", {-6.5f, 1.9f, 12.f}, 0.32f, C(255, 240, 210), {0, 90, 0});
  GameObject* far = VisualKit::Node(env, "_secondRoadPart", {0, 0, 75.f});
  PropBatch f(far, "far");
  f.Add(Shape::Box, C(190, 170, 130), {-16.f, 1.5f, 0}, {3.f, 3.f, 14.f});                  // a long adobe wall
  f.Add(Shape::Cone, C(230, 190, 120), {18.f, 6.f, 10.f}, {14.f, 12.f, 14.f}, {0, 45, 0});  // a pyramid of sand stone
  parts.secondRoadPart = far;
}

// ---- Bridge: the road runs on a deck over the sea between two red towers ----
void Bridge(GameObject* env, EnvironmentPlaces::Parts& parts) {
  PropBatch b(env), flat(env, "flat");
  // Takes the place of Ground: the water lies at -1.6, so the road reads as a raised deck.
  VisualKit::Part(env, "sea", Shape::Plane, {0, -1.6f, 60.f}, {900.f, 1.f, 900.f},
                  VisualKit::Mat(C(40, 120, 170), 0.85f), {}, false);
  Lcg r{303u};
  for (float side : {-1.f, 1.f}) {
    // The top comes out at 0, which is -0.4 plus half of 0.8, level with the road. The edge spans
    // 4.9 to 7.1 from the centre line, so the rails at 6.95 stand on it.
    flat.Add(Shape::Box, C(150, 150, 150), {side * 6.f, -0.4f, 110.f}, {2.2f, 0.8f, 340.f}, {}, false);   // deck edge
    flat.Add(Shape::Box, C(200, 60, 45), {side * 6.95f, 0.45f, 110.f}, {0.2f, 0.14f, 340.f}, {}, false);  // rail
    flat.Add(Shape::Box, C(200, 60, 45), {side * 6.95f, 0.9f, 110.f}, {0.2f, 0.14f, 340.f}, {}, false);
    for (float z = kNear; z < kFar; z += 2.5f)
      b.Add(Shape::Box, C(200, 60, 45), {side * 6.95f, 0.5f, z}, {0.15f, 1.f, 0.15f}, {}, false);
    // Towers with cross beams; the main cables sag from tower to tower, hangers every few metres.
    for (float tz : {20.f, 140.f}) {
      b.Add(Shape::Box, C(200, 60, 45), {side * 7.6f, 14.f, tz}, {1.2f, 30.f, 1.6f});
      b.Add(Shape::Box, C(180, 50, 40), {0, 27.f, tz}, {16.f, 1.2f, 1.4f}, {}, false);
      b.Add(Shape::Box, C(180, 50, 40), {0, 17.f, tz}, {16.f, 1.f, 1.2f}, {}, false);
    }
    for (float z = -40.f; z < 260.f; z += 4.f) {
      float t = std::fmod(z + 400.f - 20.f, 120.f) / 120.f;  // 0 at a tower, 1 at the next
      // A parabola in t: the height falls from 28 at t 0 to 4 at t 0.5 and climbs back to 28 at t
      // 1.
      const float y = 4.f + 24.f * (2.f * t - 1.f) * (2.f * t - 1.f);
      // Pieces 4.3 long at a step of 4 overlap a little, so the cable reads as one line.
      b.Add(Shape::Sphere, C(200, 60, 45), {side * 7.6f, y, z}, {0.4f, 0.4f, 4.3f}, {}, false);
      // The hanger spans from 1 up to the cable: y 10 gives a centre of 5.5 and a length of 9. The
      // cable never drops below 4, so the length stays positive.
      b.Add(Shape::Box, C(220, 220, 220), {side * 7.6f, 0.5f * (y + 1.f), z}, {0.05f, y - 1.f, 0.05f}, {}, false);
    }
    // Lamps on the rail.
    for (float z = 0.f; z < 200.f; z += 16.f) {
      b.Add(Shape::Cylinder, C(60, 60, 66), {side * 6.7f, 2.f, z}, {0.12f, 4.f, 0.12f});
      b.Add(Shape::Sphere, C(255, 240, 190), {side * 6.3f, 4.f, z}, {0.36f, 0.28f, 0.36f}, {}, false, true);
    }
    // Sailing boats and a far shore with hills and houses.
    for (int i = 0; i < 8; ++i) {
      // Eight boats for each side. x is declared before z and so takes its draw first.
      const float x = side * r.Range(18.f, 80.f), z = r.Range(0.f, 250.f);
      b.Add(Shape::Wedge, C(245, 245, 245), {x, -1.1f, z}, {1.4f, 0.8f, 4.f}, {0, 180, 0}, false);
      b.Add(Shape::Wedge, r.Pick({C(240, 240, 240), C(240, 90, 60), C(250, 200, 50)}), {x, 1.2f, z}, {0.1f, 3.6f, 2.6f},
            {}, false);
    }
    for (float z = 0.f; z < 500.f; z += r.Range(30.f, 60.f))
      b.Add(Shape::Sphere, C(90, 140, 90), {side * r.Range(140.f, 200.f), -2.f, z},
            {r.Range(60.f, 110.f), r.Range(18.f, 40.f), 60.f}, {}, false);
  }
  // Deck piers going down into the water.
  for (float z = -30.f; z < 260.f; z += 30.f)
    b.Add(Shape::Box, C(140, 140, 146), {0, -1.5f, z}, {12.f, 2.f, 2.f}, {}, false);
  GameObject* far = VisualKit::Node(env, "_secondRoadPart", {0, 0, 90.f});
  PropBatch f(far, "far");
  f.Add(Shape::Cylinder, C(245, 245, 240), {24.f, 4.f, 0}, {3.f, 10.f, 3.f}, {}, false);  // a lighthouse
  // The red band is 0.05 wider than the tower, so its surface lies outside the white one and stays
  // visible.
  f.Add(Shape::Cylinder, C(220, 50, 40), {24.f, 6.f, 0}, {3.05f, 1.2f, 3.05f}, {}, false);
  f.Add(Shape::Sphere, C(255, 230, 120), {24.f, 9.6f, 0}, {1.6f, 1.6f, 1.6f}, {}, false, true);
  parts.secondRoadPart = far;
}

// ---- Winter: snow, dark pines with white tips, snowmen, ice and white peaks ----
void Winter(GameObject* env, EnvironmentPlaces::Parts& parts) {
  PropBatch b(env), flat(env, "flat");
  Ground(env, C(236, 242, 250), C(220, 230, 244), 14u, flat);
  Lcg r{404u};
  for (float side : {-1.f, 1.f}) {
    // The tilt is multiplied by side, which makes the two banks mirror images of each other.
    flat.Add(Shape::Box, C(250, 252, 255), {side * 6.f, 0.05f, 110.f}, {1.8f, 0.3f, 340.f}, {0, 0, side * 10.f},
             false);  // snow bank
    for (float z = kNear; z < kFar; z += r.Range(3.f, 6.f)) {
      const float x = side * r.Range(7.5f, 34.f), h = r.Range(3.f, 6.5f);
      // The tiers overlap on the way up: trunk to 0.6h, green 0.35h to 1.15h, white 0.83h to
      // 1.33h, green 1.0h to 1.5h, white tip 1.35h to 1.59h. Only trees with h above 4.5 cast
      // shadows, and of those only the trunk and the lowest cone, which keeps the number of shadow
      // casters down.
      b.Add(Shape::Cylinder, C(90, 60, 40), {x, 0.3f * h, z}, {0.12f * h, 0.6f * h, 0.12f * h}, {}, h > 4.5f);
      b.Add(Shape::Cone, C(30, 90, 60), {x, 0.75f * h, z}, {0.75f * h, 0.8f * h, 0.75f * h}, {}, h > 4.5f);
      b.Add(Shape::Cone, C(235, 242, 250), {x, 1.08f * h, z}, {0.5f * h, 0.5f * h, 0.5f * h}, {}, false);
      b.Add(Shape::Cone, C(40, 100, 70), {x, 1.25f * h, z}, {0.36f * h, 0.5f * h, 0.36f * h}, {}, false);
      b.Add(Shape::Cone, C(245, 248, 255), {x, 1.47f * h, z}, {0.2f * h, 0.24f * h, 0.2f * h}, {}, false);
    }
    // Snow-capped mountains on the horizon.
    for (float z = 60.f; z < 520.f; z += r.Range(40.f, 70.f)) {
      const float x = side * r.Range(60.f, 150.f), h = r.Range(50.f, 100.f);
      b.Add(Shape::Cone, C(120, 135, 160), {x, 0.5f * h, z}, {1.3f * h, h, 1.3f * h}, {0, r.Range(0.f, 90.f), 0},
            false);
      // The cap runs from 0.58h to h, so its tip meets the mountain's. At 0.58h the rock is 1.3h
      // times 0.42, or 0.546h, wide; the cap's 0.55h is just enough to cover it. Change the slope
      // or height of one cone and the other has to follow.
      b.Add(Shape::Cone, C(250, 252, 255), {x, 0.79f * h, z}, {0.55f * h, 0.42f * h, 0.55f * h},
            {0, r.Range(0.f, 90.f), 0}, false);
    }
  }
  // Snowmen with carrot noses and hats.
  for (auto [x, z] : {std::pair{-7.5f, 14.f}, std::pair{7.8f, 30.f}, std::pair{-8.f, 52.f}, std::pair{7.2f, 76.f}}) {
    // The three balls sink into each other: they cover 0 to 1.4, 1.25 to 2.25 and 2.15 to 2.85, so
    // no gap shows between them.
    b.Add(Shape::Sphere, C(250, 252, 255), {x, 0.7f, z}, {1.4f, 1.4f, 1.4f});
    b.Add(Shape::Sphere, C(250, 252, 255), {x, 1.75f, z}, {1.f, 1.f, 1.f});
    b.Add(Shape::Sphere, C(250, 252, 255), {x, 2.5f, z}, {0.7f, 0.7f, 0.7f});
    b.Add(Shape::Cone, C(250, 130, 30), {x, 2.5f, z - 0.45f}, {0.12f, 0.4f, 0.12f}, {-90, 0, 0}, false);
    b.Add(Shape::Cylinder, C(30, 30, 35), {x, 3.f, z}, {0.55f, 0.5f, 0.55f});
    b.Add(Shape::Cylinder, C(200, 40, 40), {x, 2.15f, z}, {0.8f, 0.14f, 0.8f}, {}, false);
  }
  // A frozen pond and a log cabin with a snowy roof.
  b.AddShiny(Shape::Cylinder, C(170, 210, 235), {-16.f, -0.02f, 36.f}, {14.f, 0.04f, 9.f});
  b.Add(Shape::Box, C(130, 85, 50), {14.f, 1.5f, 44.f}, {7.f, 3.f, 5.f});
  // Two wedges back to back make the gable, this one turned by 180. They cover 41.3 to 44.1 and
  // 43.9 to 46.7, overlapping under the ridge at z 44. The cabin spans 41.5 to 46.5, so each eave
  // hangs over by 0.2.
  b.Add(Shape::Wedge, C(250, 252, 255), {14.f, 3.7f, 42.7f}, {7.6f, 1.4f, 2.8f}, {0, 180, 0});
  b.Add(Shape::Wedge, C(250, 252, 255), {14.f, 3.7f, 45.3f}, {7.6f, 1.4f, 2.8f});
  // The wall facing the road is at 10.5; the lit pane is centred 0.05 in front of it, so the wall
  // does not hide it.
  b.Add(Shape::Box, C(255, 220, 120), {10.45f, 1.6f, 44.f}, {0.05f, 1.f, 1.2f}, {}, false, true);
  GameObject* far = VisualKit::Node(env, "_secondRoadPart", {0, 0, 80.f});
  PropBatch f(far, "far");
  f.Add(Shape::Cone, C(210, 230, 245), {-14.f, 2.f, 0}, {4.f, 4.f, 4.f});  // an igloo-like snow hill
  f.Add(Shape::Sphere, C(240, 246, 252), {16.f, 0.f, 6.f}, {9.f, 5.f, 9.f});
  parts.secondRoadPart = far;
}

// ---- Forest: meadow, dense mixed trees, a wooden fence, mushrooms, a lake and a cabin ----
void Forest(GameObject* env, EnvironmentPlaces::Parts& parts) {
  PropBatch b(env), flat(env, "flat");
  Ground(env, C(96, 168, 78), C(86, 154, 70), 15u, flat);
  Lcg r{505u};
  for (float side : {-1.f, 1.f}) {
    flat.Add(Shape::Box, C(150, 120, 80), {side * 5.9f, -0.03f, 110.f}, {1.4f, 0.03f, 340.f}, {}, false);  // dirt verge
    // The fence line. Its posts are separate boxes 0.9 high, while the rails at 0.4 and 0.75 are
    // single boxes over the full length, so they need no piece per bay.
    const float fx = side * 6.8f;
    for (float z = kNear; z < kFar; z += 3.f)
      b.Add(Shape::Box, C(140, 100, 60), {fx, 0.45f, z}, {0.14f, 0.9f, 0.14f}, {}, false);
    for (float y : {0.4f, 0.75f})
      flat.Add(Shape::Box, C(160, 115, 70), {fx, y, 110.f}, {0.08f, 0.12f, 340.f}, {}, false);
    // Dense near the road, thinner further out; only the front row near the start casts shadows.
    for (float z = kNear; z < kFar; z += 5.5f)
      for (int row = 0; row < 3; ++row) {
        // The three rows keep to their own bands, 9 to 14, 16 to 21 and 23 to 28 from the centre
        // line. In depth, trees of one row are 5.5 apart and move by up to 2 either way, so at
        // least 1.5 remains between their centres.
        const float x = side * (9.f + 7.f * static_cast<float>(row) + r.Range(0.f, 5.f)), zz = z + r.Range(-2.f, 2.f);
        const float h = r.Range(3.5f, 7.f);
        const bool pine = r.Next() < 0.5f;
        // Both branches of the colour choice take exactly one draw, so whether a tree is a pine
        // does not shift the trees after it.
        Tree(
            b, x, zz, h, C(110, 75, 45),
            pine ? r.Pick({C(40, 110, 55), C(50, 125, 60)}) : r.Pick({C(80, 160, 60), C(100, 170, 70), C(60, 140, 55)}),
            pine, row == 0 && z < 90.f);
      }
    for (float z = 0.f; z < 160.f; z += r.Range(8.f, 16.f)) {
      const float x = side * r.Range(7.4f, 9.f);
      b.Add(Shape::Cylinder, C(245, 240, 225), {x, 0.2f, z}, {0.18f, 0.4f, 0.18f}, {}, false);
      // The cap covers 0.245 to 0.595, so the stem, which ends at 0.4, disappears inside it.
      b.Add(Shape::Sphere, C(220, 40, 40), {x, 0.42f, z}, {0.6f, 0.35f, 0.6f}, {}, false);
      b.Add(Shape::Sphere, r.Pick({C(250, 230, 60), C(240, 120, 200), C(255, 255, 255)}), {x + 0.6f, 0.15f, z + 0.4f},
            {0.25f, 0.2f, 0.25f}, {}, false);
    }
    // Rolling hills behind the wood.
    for (float z = 0.f; z < 520.f; z += r.Range(40.f, 70.f))
      b.Add(Shape::Sphere, C(70, 140, 70), {side * r.Range(70.f, 140.f), 0.f, z},
            {r.Range(60.f, 100.f), r.Range(25.f, 45.f), 60.f}, {}, false);
  }
  // A lake with a wooden jetty and a cabin.
  b.AddShiny(Shape::Cylinder, C(60, 140, 190), {18.f, -0.03f, 40.f}, {18.f, 0.04f, 12.f});
  // The jetty runs from x 8.5 to 13.5 and the lake's edge is at 9, so it starts on land and ends
  // over the water.
  b.Add(Shape::Box, C(150, 110, 70), {11.f, 0.15f, 40.f}, {5.f, 0.15f, 1.4f});
  b.Add(Shape::Box, C(120, 80, 45), {-13.f, 1.5f, 30.f}, {6.f, 3.f, 5.f});
  // The same gable as on the winter cabin: the halves centred at 28.8 and 31.2 meet over the
  // middle of the house at z 30. Moving the cabin means moving both halves by the same amount.
  b.Add(Shape::Wedge, C(170, 50, 40), {-13.f, 3.6f, 28.8f}, {6.6f, 1.2f, 2.6f}, {0, 180, 0});
  b.Add(Shape::Wedge, C(170, 50, 40), {-13.f, 3.6f, 31.2f}, {6.6f, 1.2f, 2.6f});
  b.Add(Shape::Box, C(90, 90, 95), {-11.f, 4.2f, 30.5f}, {0.6f, 1.6f, 0.6f});
  GameObject* far = VisualKit::Node(env, "_secondRoadPart", {0, 0, 80.f});
  PropBatch f(far, "far");
  f.Add(Shape::Cylinder, C(140, 100, 60), {-14.f, 4.f, 0}, {0.3f, 8.f, 0.3f});  // a ranger's lookout
  // The cabin covers 7.4 to 9.2, so the post that ends at 8 reaches into it and the roof that
  // starts at 9.1 closes it.
  f.Add(Shape::Box, C(150, 110, 70), {-14.f, 8.3f, 0}, {3.f, 1.8f, 3.f});
  f.Add(Shape::Cone, C(170, 50, 40), {-14.f, 9.9f, 0}, {4.f, 1.6f, 4.f});
  parts.secondRoadPart = far;
}

// ---- Railway: gravel, a track beside the road with a train, a station with a clock, poles ----
void Railway(GameObject* env, EnvironmentPlaces::Parts& parts) {
  PropBatch b(env), flat(env, "flat");
  Ground(env, C(160, 150, 120), C(146, 138, 110), 16u, flat);
  Lcg r{606u};
  // Centres of the two tracks; the second carries the train further down. The ballast is 3.4 wide,
  // so the left track comes no closer to the road's centre line than 7.3 and the right one no
  // closer than 9.3.
  const float trackX[2] = {-9.f, 11.f};
  for (float tx : trackX) {
    flat.Add(Shape::Box, C(120, 112, 104), {tx, 0.02f, 110.f}, {3.4f, 0.12f, 340.f}, {}, false);  // ballast
    for (float z = kNear; z < kFar; z += 0.9f)
      flat.Add(Shape::Box, C(100, 70, 45), {tx, 0.1f, z}, {2.6f, 0.08f, 0.3f}, {}, false);
    // Rail centres are 1.44 apart. The train's wheels use the same two offsets, so a new gauge has
    // to be set in both places.
    for (float dx : {-0.72f, 0.72f})
      flat.Add(Shape::Box, C(170, 170, 176), {tx + dx, 0.19f, 110.f}, {0.1f, 0.1f, 340.f}, {}, false);
  }
  // Telegraph poles with wires.
  for (float z = kNear; z < kFar; z += 14.f) {
    b.Add(Shape::Cylinder, C(110, 80, 55), {-12.f, 3.5f, z}, {0.22f, 7.f, 0.22f});
    b.Add(Shape::Box, C(110, 80, 55), {-12.f, 6.6f, z}, {1.8f, 0.14f, 0.14f}, {}, false);
  }
  for (float dx : {-0.8f, 0.8f})
    flat.Add(Shape::Box, C(40, 40, 40), {-12.f + dx, 6.55f, 110.f}, {0.03f, 0.03f, 340.f}, {}, false);
  // A train on the far track: locomotive and wagons.
  const float tx = trackX[1];
  b.Add(Shape::RoundedBox, C(200, 40, 40), {tx, 1.8f, 30.f}, {2.6f, 2.6f, 9.f});
  b.Add(Shape::RoundedBox, C(40, 40, 45), {tx, 3.5f, 27.5f}, {2.4f, 1.f, 3.f});
  b.Add(Shape::Box, C(250, 220, 60), {tx, 1.4f, 34.55f}, {2.65f, 0.4f, 0.05f}, {}, false);
  b.Add(Shape::Sphere, C(255, 245, 200), {tx, 2.4f, 34.5f}, {0.5f, 0.5f, 0.2f}, {}, false, true);
  for (int i = 0; i < 6; ++i) {
    // The locomotive is centred at 30, so wagon i stands at 30 + 10(i + 1), which is 40 to 90.
    // Each is 9 long and so leaves a gap of 1 to the next.
    const float z = 30.f + 10.f * static_cast<float>(i + 1);
    b.Add(Shape::Box, r.Pick({C(60, 110, 170), C(70, 130, 80), C(180, 120, 50), C(140, 140, 150)}), {tx, 2.f, z},
          {2.6f, 2.8f, 9.f});
    b.AddShiny(Shape::Box, C(160, 200, 230), {tx - 1.32f, 2.4f, z}, {0.05f, 0.8f, 7.f});
  }
  // Seven vehicles with four wheels each, i 0 being the locomotive with its axles at 27 and 33. A
  // longer train needs this count raised together with that of the wagon loop.
  for (int i = 0; i < 7; ++i)
    for (float dz : {-3.f, 3.f})
      for (float dx : {-0.72f, 0.72f})
        b.Add(Shape::Cylinder, C(30, 30, 30), {tx + dx, 0.55f, 30.f + 10.f * static_cast<float>(i) + dz},
              {0.8f, 0.15f, 0.8f}, {0, 0, 90}, false);
  // The station: platform, building with a clock, canopy on posts and a name board.
  flat.Add(Shape::Box, C(190, 180, 170), {-13.f, 0.5f, 20.f}, {4.f, 1.f, 30.f}, {}, false);
  b.Add(Shape::Box, C(190, 110, 80), {-18.f, 3.f, 20.f}, {6.f, 6.f, 16.f});
  // After the turn by 90 the 16 lies along the building in z and the 6.4 across it, 0.2 beyond
  // each long wall.
  b.Add(Shape::Wedge, C(90, 60, 50), {-18.f, 6.8f, 20.f}, {16.f, 1.6f, 6.4f}, {0, 90, 0});
  // Five posts, at 9, 14.5, 20, 25.5 and 31. They end at 3.5, exactly the underside of the canopy.
  for (float z = 9.f; z <= 31.f; z += 5.5f)
    b.Add(Shape::Cylinder, C(60, 70, 80), {-11.6f, 2.f, z}, {0.16f, 3.f, 0.16f});
  b.Add(Shape::Box, C(60, 70, 80), {-12.8f, 3.6f, 20.f}, {3.4f, 0.2f, 26.f});
  // The wall is at -15. The dial's face is at -14.85 and the hands are centred at -14.84, so each
  // layer shows in front of the last. Tipping the cylinder by 90 turns its flat side towards the
  // road.
  b.Add(Shape::Cylinder, C(245, 245, 240), {-14.9f, 5.f, 20.f}, {1.6f, 0.1f, 1.6f}, {0, 0, 90}, false);
  // Each hand is shifted off the dial's centre at y 5, z 20, so this one points up from it and the
  // next one sideways.
  b.Add(Shape::Box, C(30, 30, 30), {-14.84f, 5.2f, 20.f}, {0.05f, 0.6f, 0.08f}, {}, false);
  b.Add(Shape::Box, C(30, 30, 30), {-14.84f, 5.f, 20.2f}, {0.05f, 0.08f, 0.45f}, {}, false);
  b.Add(Shape::Box, C(30, 60, 140), {-11.4f, 3.1f, 16.f}, {0.1f, 0.8f, 3.4f}, {}, false);
  Label(env, "STATION", {-11.3f, 3.1f, 16.f}, 0.38f, C(255, 255, 255), {0, 90, 0});
  // Signals: a post with red and green lamps, and a level crossing sign.
  for (float z : {8.f, 64.f}) {
    b.Add(Shape::Cylinder, C(40, 40, 40), {8.6f, 2.2f, z}, {0.15f, 4.4f, 0.15f});
    b.Add(Shape::Box, C(20, 20, 20), {8.6f, 4.4f, z}, {0.5f, 1.1f, 0.3f});
    b.Add(Shape::Sphere, C(240, 50, 40), {8.6f, 4.7f, z - 0.16f}, {0.26f, 0.26f, 0.1f}, {}, false, true);
    b.Add(Shape::Sphere, C(60, 230, 80), {8.6f, 4.1f, z - 0.16f}, {0.26f, 0.26f, 0.1f}, {}, false, true);
  }
  b.Add(Shape::Box, C(245, 245, 245), {6.4f, 2.4f, 18.f}, {0.1f, 0.3f, 2.f}, {0, 0, 0}, false);
  // The red bars share the white one's centre but are 0.12 thick against 0.1, so red wins where
  // they cross.
  b.Add(Shape::Box, C(220, 40, 40), {6.4f, 2.4f, 18.f}, {0.12f, 0.3f, 2.f}, {45, 0, 0}, false);
  b.Add(Shape::Box, C(220, 40, 40), {6.4f, 2.4f, 18.f}, {0.12f, 0.3f, 2.f}, {-45, 0, 0}, false);
  b.Add(Shape::Cylinder, C(60, 60, 60), {6.4f, 1.2f, 18.f}, {0.12f, 2.4f, 0.12f});
  // The skyline has its own seed, so editing the props above leaves it unchanged.
  Skyline(b, 61u, 40.f, {C(150, 130, 110), C(130, 120, 110), C(170, 150, 120)}, 6.f, 16.f);
  GameObject* far = VisualKit::Node(env, "_secondRoadPart", {0, 0, 85.f});
  PropBatch f(far, "far");
  f.Add(Shape::Box, C(110, 100, 96), {-18.f, 4.f, 0}, {8.f, 8.f, 12.f});  // a water tower and engine shed
  f.Add(Shape::Cylinder, C(90, 90, 96), {-18.f, 10.f, 0}, {3.f, 4.f, 3.f});
  parts.secondRoadPart = far;
}

// ---- Hollywood: palms, a film studio front, spotlights, a hill sign and balloons ----
void Hollywood(GameObject* env, EnvironmentPlaces::Parts& parts) {
  PropBatch b(env), flat(env, "flat");
  Ground(env, C(210, 190, 150), C(200, 176, 140), 17u, flat);
  Lcg r{707u};
  for (float side : {-1.f, 1.f}) {
    flat.Add(Shape::Box, C(200, 60, 70), {side * 6.6f, 0.04f, 110.f}, {2.6f, 0.1f, 340.f}, {},
             false);  // red carpet walk
    for (float z = -10.f; z < 200.f; z += 5.f)
      flat.Add(Shape::Cylinder, C(250, 200, 60), {side * 6.6f, 0.1f, z}, {0.9f, 0.02f, 0.9f}, {}, false,
               true);  // stars
    for (float z = kNear; z < kFar; z += 10.f) {
      // Palm: a tall leaning trunk and drooping fronds.
      const float x = side * r.Range(8.5f, 10.f), h = r.Range(7.f, 10.f);
      b.Add(Shape::Cylinder, C(150, 110, 70), {x, 0.5f * h, z}, {0.35f, h, 0.35f});
      // Six fronds 60 degrees apart on a ring of radius 1.2, just under the top of the trunk. The
      // factor 0.01745 turns degrees into radians. The yaw is -a because a positive yaw swings x
      // towards -z, while the positions move from x towards +z.
      for (int k = 0; k < 6; ++k) {
        const float a = 60.f * static_cast<float>(k);
        b.Add(Shape::Capsule, C(60, 150, 60),
              {x + 1.2f * std::cos(a * 0.01745f), h - 0.2f, z + 1.2f * std::sin(a * 0.01745f)}, {0.35f, 1.3f, 0.9f},
              {0, -a, 70}, false);
      }
    }
  }
  // The studio front: a big white facade with a marquee and lit letters, gates, a water tower.
  b.Add(Shape::Box, C(245, 240, 228), {-17.f, 5.f, 34.f}, {8.f, 10.f, 28.f});
  b.Add(Shape::Box, C(230, 200, 120), {-12.8f, 9.2f, 34.f}, {0.5f, 1.6f, 26.f});
  b.Add(Shape::Box, C(40, 40, 50), {-12.9f, 7.f, 34.f}, {0.3f, 2.4f, 18.f});
  Label(env, "FILM STUDIOS", {-12.7f, 7.f, 34.f}, 1.2f, C(255, 220, 80), {0, 90, 0});
  // Eleven bulbs from z 24 to 44. The dark marquee is 18 long around 34 and covers 25 to 43, so
  // the row ends 1 beyond it on either side.
  for (float z = 24.f; z <= 44.f; z += 2.f)
    b.Add(Shape::Sphere, C(255, 240, 160), {-12.6f, 8.5f, z}, {0.3f, 0.3f, 0.3f}, {}, false, true);
  b.Add(Shape::Box, C(200, 170, 120), {-12.7f, 2.f, 34.f}, {0.2f, 4.f, 5.f});
  b.Add(Shape::Cylinder, C(230, 230, 235), {-22.f, 15.f, 56.f}, {5.f, 5.f, 5.f});
  for (float dx : {-1.5f, 1.5f}) b.Add(Shape::Cylinder, C(150, 150, 156), {-22.f + dx, 6.f, 56.f}, {0.3f, 12.f, 0.3f});
  // A film camera on a tripod and a director's chair by the road.
  b.Add(Shape::Box, C(30, 30, 34), {7.6f, 2.f, 16.f}, {1.f, 0.9f, 1.6f});
  b.Add(Shape::Cylinder, C(30, 30, 34), {7.6f, 2.f, 15.f}, {0.6f, 0.6f, 0.6f}, {90, 0, 0});
  for (float a : {0.f, 120.f, 240.f})
    b.Add(Shape::Cylinder, C(80, 80, 86),
          {7.6f + 0.4f * std::cos(a * 0.01745f), 0.8f, 16.f + 0.4f * std::sin(a * 0.01745f)}, {0.08f, 1.8f, 0.08f},
          {std::sin(a * 0.01745f) * 15.f, 0, -std::cos(a * 0.01745f) * 15.f});
  // Spotlights: beams as pale cones pointing at the sky.
  for (auto [x, z, lean] :
       {std::tuple{-11.f, 60.f, -18.f}, std::tuple{12.f, 50.f, 20.f}, std::tuple{14.f, 90.f, 10.f}}) {
    b.Add(Shape::Cylinder, C(60, 60, 66), {x, 0.8f, z}, {1.2f, 1.6f, 1.2f});
    b.Add(Shape::Cone, Color(1.f, 0.97f, 0.8f, 1.f), {x + lean * 0.5f, 16.f, z}, {2.4f, 30.f, 2.4f},
          {0, 0, lean + 180.f}, false, true);
  }
  // The hills with the big white letters.
  for (float z = 120.f; z < 520.f; z += r.Range(40.f, 70.f))
    for (float side : {-1.f, 1.f})
      b.Add(Shape::Sphere, C(150, 140, 90), {side * r.Range(50.f, 120.f), 0.f, z},
            {r.Range(80.f, 120.f), r.Range(40.f, 60.f), 70.f}, {}, false);
  // The text sits at this node's origin, so the sign is moved and turned here and not in the
  // label.
  GameObject* hill = VisualKit::Node(env, "hillSign", {-30.f, 20.f, 170.f}, {0, -20, 0});
  Label(hill, "MOVIELAND", {}, 7.f, C(255, 255, 255));
  // Balloons tied along the road, released when the level starts.
  for (int i = 0; i < 14; ++i) {
    // Even balloons go to the left and odd ones to the right, seven on each side.
    const float side = i % 2 ? 1.f : -1.f;
    GameObject* balloon = VisualKit::Node(env, "_ballons[" + std::to_string(i) + "]",
                                          {side * r.Range(6.5f, 9.f), r.Range(2.5f, 4.5f), r.Range(4.f, 70.f)});
    const Color c = r.Pick({C(240, 60, 60), C(250, 200, 40), C(70, 140, 240), C(240, 110, 200), C(90, 210, 110)});
    // Built as parts under a node per balloon and not added to a batch, because the Hollywood map
    // component receives every balloon as an object of its own.
    VisualKit::Part(balloon, "ball", Shape::Sphere, {}, {0.8f, 1.f, 0.8f}, VisualKit::Mat(c, 0.7f), {}, false);
    // The string runs from -1.6 to -0.4 and so ends inside the ball, whose underside is at -0.5.
    VisualKit::Part(balloon, "string", Shape::Box, {0, -1.f, 0}, {0.02f, 1.2f, 0.02f},
                    VisualKit::Mat(C(240, 240, 240), 0.2f), {}, false);
    parts.balloons.push_back(balloon);
  }
  GameObject* far = VisualKit::Node(env, "_secondRoadPart", {0, 0, 80.f});
  PropBatch f(far, "far");
  f.Add(Shape::Box, C(250, 235, 200), {16.f, 4.f, 0}, {6.f, 8.f, 16.f});  // a cinema with a marquee
  f.Add(Shape::Box, C(240, 60, 60), {12.8f, 6.5f, 0}, {0.4f, 1.6f, 12.f}, {}, false, true);
  parts.secondRoadPart = far;
}

// ---- Funfair: a Ferris wheel that turns, striped tents, a carousel, bunting and lights ----
void Funfair(GameObject* env, EnvironmentPlaces::Parts& parts) {
  PropBatch b(env), flat(env, "flat");
  Ground(env, C(110, 170, 90), C(190, 160, 110), 18u, flat);
  Lcg r{808u};
  for (float side : {-1.f, 1.f}) {
    flat.Add(Shape::Box, C(200, 170, 120), {side * 7.f, -0.03f, 110.f}, {3.4f, 0.03f, 340.f}, {}, false);  // sandy walk
    // Bunting poles with lamps and coloured flags.
    for (float z = kNear; z < 200.f; z += 8.f) {
      b.Add(Shape::Cylinder, C(240, 240, 240), {side * 6.f, 2.f, z}, {0.14f, 4.f, 0.14f});
      // Six flags, 1.2 to 6.7 beyond their pole, fill the 8 between two poles. The turn by 180
      // makes the cones hang point down.
      for (int k = 0; k < 6; ++k)
        b.Add(Shape::Cone,
              r.Pick({C(240, 60, 60), C(250, 210, 40), C(60, 140, 240), C(70, 200, 110), C(240, 120, 200)}),
              {side * 6.f, 3.6f, z + 1.2f + 1.1f * static_cast<float>(k)}, {0.05f, 0.6f, 0.6f}, {180, 0, 0}, false);
      b.Add(Shape::Sphere, r.Pick({C(255, 230, 120), C(255, 150, 200), C(150, 230, 255)}), {side * 6.f, 4.1f, z},
            {0.35f, 0.35f, 0.35f}, {}, false, true);
    }
    // Striped tents: a drum and a cone roof, two colours.
    for (float z = 0.f; z < 200.f; z += r.Range(16.f, 26.f)) {
      // All parts of a tent scale with s. An s of 5 gives a drum 3 high, a roof from 3 to 6.5 that
      // is 15% wider than the drum, and a ball at 6.75.
      const float x = side * r.Range(12.f, 24.f), s = r.Range(4.f, 7.f);
      const Color a = r.Pick({C(230, 50, 60), C(60, 110, 220), C(240, 150, 40), C(150, 70, 200)});
      b.Add(Shape::Cylinder, C(250, 245, 235), {x, 0.6f * s * 0.5f, z}, {s, 0.6f * s, s});
      // Each bar runs through the whole drum and shows at both ends, so four bars at steps of 45
      // degrees paint eight stripes. The extra 1% of length lets their ends stick out of the wall.
      for (int k = 0; k < 4; ++k)
        b.Add(Shape::Box, a, {x, 0.3f * s, z}, {s * 1.01f, 0.6f * s, 0.16f * s}, {0, 45.f * static_cast<float>(k), 0},
              false);
      b.Add(Shape::Cone, a, {x, 0.6f * s + 0.35f * s, z}, {s * 1.15f, 0.7f * s, s * 1.15f});
      b.Add(Shape::Sphere, C(250, 220, 60), {x, 1.35f * s, z}, {0.5f, 0.5f, 0.5f}, {}, false, true);
    }
  }
  // A carousel: platform, centre pole, striped roof, horses on poles.
  b.Add(Shape::Cylinder, C(250, 220, 120), {13.f, 0.3f, 22.f}, {8.f, 0.6f, 8.f});
  b.Add(Shape::Cylinder, C(240, 200, 60), {13.f, 2.5f, 22.f}, {0.6f, 5.f, 0.6f});
  // The roof begins at 4.4, below the top of the centre pole at 5, so the two stay joined.
  b.Add(Shape::Cone, C(230, 60, 90), {13.f, 5.6f, 22.f}, {9.f, 2.4f, 9.f});
  for (int k = 0; k < 8; ++k) {
    const float a = 45.f * static_cast<float>(k) * 0.01745f;
    const Vector3 p{13.f + 3.2f * std::cos(a), 0.f, 22.f + 3.2f * std::sin(a)};
    b.Add(Shape::Cylinder, C(240, 220, 120), {p.x, 2.4f, p.z}, {0.08f, 4.2f, 0.08f}, {}, false);
    // The yaw keeps each horse along the ring: at k 0 it stands at x + 3.2 with its long side
    // along z, the direction of the circle there, and each further horse turns with its position.
    b.Add(Shape::RoundedBox, r.Pick({C(250, 250, 250), C(120, 80, 50), C(240, 180, 200)}), {p.x, 1.6f, p.z},
          {0.4f, 0.6f, 1.2f}, {0, -45.f * k, 0});
  }
  // The Ferris wheel: legs, then a turning rim with spokes and cabins.
  const Vector3 hub{-17.f, 15.f, 48.f};
  // A leg's centre is halfway between its foot at dx and the hub. The lean is atan(5 / 15), about
  // 18.4 degrees, rounded to 18. Its sign tips the top inwards: for dx 5 the foot is near x + 5
  // and the top near the hub's x.
  for (float dz : {-1.6f, 1.6f})
    for (float dx : {-5.f, 5.f})
      b.Add(Shape::Box, C(230, 230, 235), {hub.x + 0.5f * dx, 0.5f * hub.y, hub.z + dz}, {0.5f, hub.y + 1.f, 0.5f},
            {0, 0, dx > 0 ? 18.f : -18.f});
  // The wheel is laid out in its own xy plane, and the yaw of 90 puts its flat side towards the
  // road. What has to turn goes under this node; the legs are in b and stay still.
  GameObject* wheel = VisualKit::Node(env, "ferrisWheel", hub, {0, 90, 0});
  auto* spin = wheel->AddComponent<RotateSystem>();
  // z is the axle, since rim, spokes and cabins lie in the node's xy plane; another axis would
  // make the wheel tumble.
  spin->rotateDirection = {0.f, 0.f, 1.f};
  spin->rotateSpeed = 9.f;
  PropBatch w(wheel, "wheel");
  // A torus lies flat until it is pitched by 90, and so does the hub cylinder below. Both need the
  // pitch to match the upright spokes.
  w.Add(Shape::Torus, C(240, 240, 245), {0, 0, 0}, {30.f, 30.f, 30.f}, {90, 0, 0});
  w.Add(Shape::Torus, C(250, 90, 160), {0, 0, 0}, {24.f, 24.f, 24.f}, {90, 0, 0}, false);
  for (int k = 0; k < 12; ++k) {
    const float a = 30.f * static_cast<float>(k);
    w.Add(Shape::Box, C(230, 230, 235), {0, 0, 0}, {0.2f, 24.f, 0.2f}, {0, 0, a}, false);
    const float ar = a * 0.01745f;
    // Cabin k sits at 30k degrees on radius 12, lowered by 0.8; its lamp is on radius 12.2 without
    // the drop. For k 3 that is about (0, 11.2) and (0, 12.2).
    w.Add(Shape::RoundedBox,
          r.Pick({C(240, 60, 60), C(250, 200, 40), C(60, 140, 240), C(70, 200, 110), C(180, 90, 220)}),
          {12.f * std::cos(ar), 12.f * std::sin(ar) - 0.8f, 0}, {1.4f, 1.4f, 1.4f});
    w.Add(Shape::Sphere, C(255, 240, 160), {12.2f * std::cos(ar), 12.2f * std::sin(ar), 0}, {0.5f, 0.5f, 0.5f}, {},
          false, true);
  }
  w.Add(Shape::Cylinder, C(200, 200, 210), {}, {1.6f, 4.f, 1.6f}, {90, 0, 0});
  // Roller coaster track on posts far right.
  for (float z = 40.f; z < 200.f; z += 4.f) {
    // The height swings between 1 and 11. Its slope is 0.4 times the cosine, at most about 22
    // degrees, which is where the tilt below comes from; the minus sign lifts the far end where
    // the track climbs. Change the 5 or the 0.08 and the 22 must change too.
    const float y = 6.f + 5.f * std::sin(z * 0.08f);
    b.Add(Shape::Box, C(240, 200, 40), {26.f, y, z}, {1.6f, 0.3f, 4.3f}, {std::cos(z * 0.08f) * -22.f, 0, 0}, false);
    // Centre at half of y and length y keep the foot of the post on the ground at any track
    // height.
    b.Add(Shape::Cylinder, C(230, 230, 235), {26.f, 0.5f * y, z}, {0.25f, y, 0.25f}, {}, false);
  }
  GameObject* far = VisualKit::Node(env, "_secondRoadPart", {0, 0, 82.f});
  PropBatch f(far, "far");
  f.Add(Shape::Box, C(240, 60, 90), {14.f, 2.f, 0}, {5.f, 4.f, 4.f});  // a candy stand
  f.Add(Shape::Sphere, C(255, 190, 220), {14.f, 4.6f, 0}, {3.f, 2.f, 3.f});
  parts.secondRoadPart = far;
}

// ---- Japan: a torii over the road, pagodas, cherry trees, stone lanterns and the mountain ----
void Japan(GameObject* env, EnvironmentPlaces::Parts& parts) {
  PropBatch b(env), flat(env, "flat");
  Ground(env, C(130, 176, 100), C(240, 200, 214), 19u, flat);
  Lcg r{909u};
  const Color red = C(210, 50, 40);
  for (float side : {-1.f, 1.f}) {
    flat.Add(Shape::Box, C(210, 205, 190), {side * 6.3f, -0.02f, 110.f}, {2.2f, 0.04f, 340.f}, {},
             false);  // gravel path
    for (float z = kNear; z < kFar; z += r.Range(6.f, 10.f)) {
      // Cherry trees: dark trunk, pink clouds of blossom.
      const float x = side * r.Range(8.f, 20.f), h = r.Range(3.f, 5.f);
      b.Add(Shape::Cylinder, C(90, 55, 50), {x, 0.4f * h, z}, {0.14f * h, 0.8f * h, 0.14f * h}, {}, h > 4.f);
      b.Add(Shape::Sphere, r.Pick({C(250, 190, 210), C(245, 170, 200), C(255, 210, 225)}), {x, 0.95f * h, z},
            {1.1f * h, 0.6f * h, 1.f * h}, {}, h > 4.f);
      // A smaller tuft off to one side breaks the round outline of the crown; it casts no shadow
      // at any size.
      b.Add(Shape::Sphere, C(250, 200, 220), {x + 0.3f * h, 1.15f * h, z + 0.2f * h}, {0.6f * h, 0.4f * h, 0.6f * h},
            {}, false);
    }
    // Stone lanterns along the path.
    for (float z = 0.f; z < 180.f; z += 10.f) {
      const float x = side * 7.6f;
      // The pieces stack from the ground: post 0 to 1, lit box 0.95 to 1.35, cap 1.35 to 1.85.
      b.Add(Shape::Cylinder, C(160, 160, 155), {x, 0.5f, z}, {0.3f, 1.f, 0.3f});
      b.Add(Shape::Box, C(255, 220, 140), {x, 1.15f, z}, {0.45f, 0.4f, 0.45f}, {}, false, true);
      b.Add(Shape::Cone, C(140, 140, 136), {x, 1.6f, z}, {0.9f, 0.5f, 0.9f});
    }
  }
  // The torii over the road (clear of the cars' way).
  for (float z : {14.f, 58.f}) {
    // The posts leave an opening 11.45 wide, and the underside of the lower beam is at 5.95.
    for (float side : {-1.f, 1.f}) b.Add(Shape::Cylinder, red, {side * 6.f, 3.6f, z}, {0.55f, 7.2f, 0.55f});
    b.Add(Shape::Box, red, {0, 6.2f, z}, {13.4f, 0.5f, 0.6f});
    b.Add(Shape::Box, C(40, 35, 35), {0, 7.35f, z}, {15.f, 0.5f, 0.9f});
    b.Add(Shape::Box, red, {0, 6.8f, z}, {0.5f, 0.9f, 0.4f}, {}, false);
  }
  // Pagodas: stacked storeys under wide flat roofs, a spire on top.
  auto Pagoda = [&](float x, float z, int storeys, float s) {
    // y is the floor of the current storey and grows as the tower is stacked. With s 3 a storey
    // adds 2.7 for the body and 0.6 for the roof, so five storeys end at 16.5, and the spire runs
    // from there to 21.3.
    float y = 0.f;
    for (int i = 0; i < storeys; ++i) {
      // Each storey is 13% of s narrower than the one below: the fifth is 0.48 s wide. The width
      // would turn negative from the ninth storey on, so storeys has to stay at 8 or less.
      const float w = s * (1.f - 0.13f * static_cast<float>(i));
      b.Add(Shape::Box, red, {x, y + 0.9f * s * 0.5f, z}, {w, 0.9f * s, w});
      y += 0.9f * s;
      b.Add(Shape::Cone, C(50, 55, 65), {x, y + 0.12f * s, z}, {w * 1.9f, 0.35f * s, w * 1.9f}, {0, 45, 0});
      // Less than the roof's own height of 0.35 s, so the next storey starts inside the roof and
      // no gap shows.
      y += 0.2f * s;
    }
    b.Add(Shape::Cylinder, C(200, 170, 70), {x, y + 0.8f * s, z}, {0.12f * s, 1.6f * s, 0.12f * s});
  };
  Pagoda(-16.f, 34.f, 5, 3.f);
  Pagoda(18.f, 70.f, 3, 3.4f);
  Pagoda(-28.f, 110.f, 5, 3.6f);
  // A red arched bridge over a koi pond.
  b.AddShiny(Shape::Cylinder, C(70, 140, 180), {13.f, -0.03f, 26.f}, {12.f, 0.04f, 8.f});
  // Centred at ground level, so the lower half of the ring is hidden and the upper half forms the
  // arch.
  b.Add(Shape::Torus, red, {13.f, 0.f, 26.f}, {7.f, 7.f, 3.f}, {0, 0, 90});
  // The snowy mountain on the horizon.
  b.Add(Shape::Cone, C(110, 120, 160), {30.f, 60.f, 420.f}, {280.f, 130.f, 280.f}, {}, false);
  // The mountain's tip and the cap's are both at 125, from 60 + 65 and 107 + 18, so moving one
  // cone means moving the other.
  b.Add(Shape::Cone, C(250, 250, 255), {30.f, 107.f, 420.f}, {110.f, 36.f, 110.f}, {}, false);
  // Hills are spheres centred at 0, so only half their height shows: 20 to 35 drawn gives 10 to
  // 17.5 above ground.
  for (float z = 60.f; z < 400.f; z += r.Range(40.f, 70.f))
    for (float side : {-1.f, 1.f})
      b.Add(Shape::Sphere, C(90, 140, 90), {side * r.Range(60.f, 120.f), 0.f, z},
            {r.Range(60.f, 90.f), r.Range(20.f, 35.f), 60.f}, {}, false);
  GameObject* far = VisualKit::Node(env, "_secondRoadPart", {0, 0, 84.f});
  PropBatch f(far, "far");
  f.Add(Shape::Box, C(240, 235, 220), {-15.f, 1.5f, 0}, {6.f, 3.f, 6.f});  // a tea house
  f.Add(Shape::Cone, C(50, 55, 65), {-15.f, 3.6f, 0}, {10.f, 1.4f, 10.f}, {0, 45, 0});
  parts.secondRoadPart = far;
}

}  // namespace

// Adds the chosen scenery to env as children and returns the pieces the caller wires up. The
// numbering has to match AddMap and the light table in EnvironmentBuilder. Index 8 and any value
// outside 0 to 7 give Japan. Parts that a place does not set keep their defaults, so the gate and
// the balloons are only meaningful for City and Hollywood.
EnvironmentPlaces::Parts EnvironmentPlaces::Build(int fixedIndex, GameObject* env) {
  Parts p;
  switch (fixedIndex) {
    case 0:
      City(env, p);
      break;
    case 1:
      Desert(env, p);
      break;
    case 2:
      Bridge(env, p);
      break;
    case 3:
      Winter(env, p);
      break;
    case 4:
      Forest(env, p);
      break;
    case 5:
      Railway(env, p);
      break;
    case 6:
      Hollywood(env, p);
      break;
    case 7:
      Funfair(env, p);
      break;
    default:
      Japan(env, p);
      break;
  }
  return p;
}
