/*
 * Assembles the visible models of cars and pulled loads from simple shapes, without collision or
 * physics of its own. A name or index is turned into a look, the look's kind selects a body, and
 * building that body records anchor points. Engines, spoilers, stickers and lights are then placed
 * from those anchors, so the body has to be built before them. Wheels come before the cosmetics
 * too, because wheel accessories are hung on the spin nodes that wheel building returns. Player,
 * opponent, boss and garage cars share this path and differ in which lists of parts they pass;
 * loads have a separate path chosen by index.
 */
#include "game/scene/CarModels.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/match/cars/AI_TractionSystem.h"
#include "game/match/cars/PlayerUpgradedBoost.h"
#include "game/match/cars/TractionSystemController.h"
#include "engine/vehicle/CarController.h"
#include "game/match/cars/WheelRotater.h"
#include "game/scene/EffectScaler.h"
#include "game/scene/VisualKit.h"
#include "game/scene/WheelSpinner.h"

using namespace engine;
using Shape = VisualKit::Shape;

namespace {

// Where the ground is in a car's frame when it rests on its suspension.
constexpr float kCarGroundY = -0.56f;
// Where the ground is in a pulled load's frame (its hull rests on the road).
constexpr float kLoadGroundY = -0.5f;

// Takes channels from 0 to 255, which keeps the colour tables below in whole numbers.
Color C(int r, int g, int b) { return Color::FromRGBA8(r, g, b); }

const Color kGlass = C(38, 52, 70);
const Color kTire = C(28, 28, 31);
const Color kRim = C(205, 208, 214);
const Color kTrim = C(40, 40, 45);
const Color kChrome = C(225, 228, 235);
const Color kHeadlight = C(255, 245, 200);
const Color kTaillight = C(230, 30, 30);

std::shared_ptr<Material> GlassMat() { return VisualKit::Mat(kGlass, 0.9f); }
std::shared_ptr<Material> Paint(Color c) { return VisualKit::Mat(c, 0.55f); }

// Reference points of a car body for the parts placed on it (car frame, y from the ground).
struct Anchors {
  // BuildBody fills this struct with brace lists that go by position: three hood values, four
  // roof, two rear, two front, then sideX, doorY and doorZ. Adding or moving a field here means
  // changing the list in each of its cases, because floats in the wrong slot still compile.
  float hoodY = 1.f, hoodZ = 1.2f, hoodLen = 1.f;
  float roofY = 1.6f, roofZ = 0.f, roofLen = 1.5f, roofW = 1.4f;
  float rearZ = -2.f, rearTopY = 1.f;
  float frontZ = 2.f, bumperY = 0.5f;
  float sideX = 0.9f, doorY = 0.8f, doorZ = 0.f;
};

// Builds one body in the car frame; y values are measured from the ground and shifted here.
class Body {
 public:
  // The parameters share their names with the members L, W and H. In the initialiser list the name
  // outside the brackets is the member and the one inside is the parameter.
  Body(GameObject* root, float groundY, float L, float W, float H, const CarModels::Look& look)
      : root_(root), gy_(groundY), L(L), W(W), H(H), look_(look) {}

  // Takes the position by value, so adding the ground offset leaves the caller's vector alone. A
  // part given at y 0.5 on a car whose ground is at -0.56 ends up at y -0.06 in the car's frame.
  // The other helpers of this class go through here, so the shift is applied exactly once.
  GameObject* P(const std::string& n, Shape s, Vector3 pos, Vector3 size, const std::shared_ptr<Material>& m,
                Vector3 euler = {}) {
    pos.y += gy_;
    return VisualKit::Part(root_, n, s, pos, size, m, euler);
  }
  GameObject* Paintwork(const std::string& n, Shape s, Vector3 pos, Vector3 size, Vector3 euler = {}) {
    return P(n, s, pos, size, Paint(look_.body), euler);
  }
  GameObject* Accent(const std::string& n, Shape s, Vector3 pos, Vector3 size, Vector3 euler = {}) {
    return P(n, s, pos, size, Paint(look_.accent), euler);
  }
  GameObject* Glass(const std::string& n, Vector3 pos, Vector3 size, Vector3 euler = {}) {
    return P(n, Shape::Box, pos, size, GlassMat(), euler);
  }
  // A cabin: glass block with a painted roof slab; returns the roof top.
  float Cabin(float y0, float h, float z, float len, float w, bool slopedFront = false) {
    // The centre is half the height above y0, so the glass runs from y0 to y0 + h and stands
    // directly on the body whose top was passed in.
    Glass("cabinGlass", {0, y0 + h * 0.5f, z}, {w, h, len});
    // The wedge is 0.7 h deep and its centre is 0.35 h ahead of the cabin, so its back face meets
    // the front of the glass block. The half turn makes it fall away towards the front of the car.
    if (slopedFront)
      P("windshield", Shape::Wedge, {0, y0 + h * 0.5f, z + len * 0.5f + h * 0.35f}, {w, h, h * 0.7f}, GlassMat(),
        {0, 180, 0});
    // The slab is 0.12 thick around a centre 0.05 above the glass, so it sinks 0.01 into the glass
    // and ends 0.11 above it. That 0.11 is what the return value adds; change the two together or
    // roof parts will float or sink.
    Paintwork("roof", Shape::RoundedBox, {0, y0 + h + 0.05f, z}, {w + 0.06f, 0.12f, len + 0.08f});
    // Pillars keep the glass from reading as one dark block.
    for (float sx : {-1.f, 1.f}) Paintwork("pillar", Shape::Box, {sx * (w * 0.5f), y0 + h * 0.5f, z}, {0.06f, h, 0.1f});
    return y0 + h + 0.11f;
  }
  // Both pairs share one height, and spread is the distance of each lamp from the car's centre
  // line, not the distance between them.
  void Lights(float y, float frontZ, float rearZ, float spread) {
    for (float sx : {-1.f, 1.f}) {
      P("headlight", Shape::Box, {sx * spread, y, frontZ}, {0.28f, 0.14f, 0.06f}, VisualKit::Glow(kHeadlight));
      P("taillight", Shape::Box, {sx * spread, y, rearZ}, {0.26f, 0.12f, 0.06f}, VisualKit::Glow(kTaillight));
    }
  }
  void Grille(float y, float z, float w, float h) {
    P("grille", Shape::Box, {0, y, z}, {w, h, 0.05f}, VisualKit::Mat(kTrim));
  }

  GameObject* root_;
  float gy_;
  float L, W, H;
  // Held by reference, so the look passed to the constructor has to outlive this object. The
  // callers keep it in a local or a parameter for as long as they build.
  const CarModels::Look& look_;
  Anchors a;
};

// Every model: lower body, cabin and details; fills the anchors for the parts added later.
void BuildBody(Body& b, CarModels::Kind kind) {
  using K = CarModels::Kind;
  // Lengths and widths below are mostly fractions of these two, while heights above the ground are
  // fixed numbers per kind. A longer car is therefore stretched, not made taller.
  const float L = b.L, W = b.W;
  Anchors& a = b.a;
  // These three hold only for a kind that none of the cases handles, since each case below assigns
  // the whole struct again.
  a.frontZ = L * 0.5f;
  a.rearZ = -L * 0.5f;
  a.sideX = W * 0.5f;
  switch (kind) {
    case K::Tractor: {
      // Narrow hood at the front, a tall glass cab over the big rear wheels, an exhaust stack.
      b.Paintwork("hood", Shape::RoundedBox, {0, 0.85f, L * 0.18f}, {W * 0.5f, 0.6f, L * 0.62f});
      b.Paintwork("chassis", Shape::Box, {0, 0.45f, 0}, {W * 0.42f, 0.3f, L * 0.9f});
      b.Grille(0.85f, L * 0.49f, W * 0.42f, 0.45f);
      b.Accent("fenderL", Shape::RoundedBox, {-W * 0.45f, 1.05f, -L * 0.33f}, {0.42f, 0.12f, 1.3f});
      b.Accent("fenderR", Shape::RoundedBox, {W * 0.45f, 1.05f, -L * 0.33f}, {0.42f, 0.12f, 1.3f});
      b.Paintwork("cabFloor", Shape::Box, {0, 1.1f, -L * 0.3f}, {W * 0.72f, 0.15f, 1.2f});
      // The cab floor ends at 1.175 and the glass starts at 1.17, so no gap shows between them.
      // The returned roof top is 1.17 + 1.0 + 0.11 = 2.28.
      const float top = b.Cabin(1.17f, 1.0f, -L * 0.3f, 1.1f, W * 0.7f);
      // The pipe runs from 1.0 to 1.9 while the hood ends at 1.15, so its foot is sunk in the
      // hood. The cap at 1.92 closes over the upper end.
      b.P("stack", Shape::Cylinder, {W * 0.14f, 1.45f, L * 0.36f}, {0.11f, 0.9f, 0.11f}, VisualKit::Mat(kTrim));
      b.P("stackCap", Shape::Cylinder, {W * 0.14f, 1.92f, L * 0.36f}, {0.14f, 0.05f, 0.14f}, VisualKit::Mat(kChrome));
      b.Lights(0.9f, L * 0.49f, -L * 0.45f, W * 0.16f);
      // The values follow the field order of Anchors. The hood height 1.15 is the top of the hood
      // block, 0.85 plus half of 0.6, and sideX is half of the cab floor's width of 0.72 W.
      a = {1.15f,      L * 0.22f, L * 0.4f, top,   -L * 0.3f, 1.1f,  W * 0.7f,
           -L * 0.45f, 1.2f,      L * 0.5f, 0.45f, W * 0.36f, 0.85f, L * 0.15f};
      break;
    }
    case K::Jeep:
    case K::Rally:
    case K::Suv:
    case K::Crossover: {
      // Boxy body, the cabin over the back two thirds, a spare wheel (jeeps) or a sloping back.
      const bool jeep = kind == K::Jeep || kind == K::Rally;
      const float bodyTop = jeep ? 1.15f : 1.05f;
      const float low = kind == K::Crossover ? 0.4f : 0.5f;
      // Centre and height both come from the two edges, so the block spans exactly low to bodyTop.
      // For a jeep that is a centre of 0.825 and a height of 0.65, from 0.5 to 1.15. The other
      // cases use the same pattern.
      b.Paintwork("body", Shape::RoundedBox, {0, (bodyTop + low) * 0.5f, 0}, {W, bodyTop - low, L});
      b.Accent("sill", Shape::Box, {0, low + 0.06f, 0}, {W + 0.04f, 0.14f, L * 0.7f});
      const float cabLen = jeep ? L * 0.58f : L * 0.62f;
      const float cabZ = jeep ? -L * 0.12f : -L * 0.1f;
      const float top =
          b.Cabin(bodyTop, jeep ? 0.62f : 0.55f, cabZ, cabLen, W * 0.9f, kind == K::Crossover || kind == K::Suv);
      b.Grille(bodyTop - 0.25f, L * 0.5f, W * 0.55f, 0.28f);
      b.Lights(bodyTop - 0.2f, L * 0.5f, -L * 0.5f, W * 0.36f);
      if (jeep) {
        // A cylinder stands upright by default, and the quarter turn about x points its axis along
        // the car. With a thickness of 0.22 and a centre 0.1 behind the body, the wheel sinks 0.01
        // into the back instead of hovering.
        b.P("spare", Shape::Cylinder, {0, 0.95f, -L * 0.5f - 0.1f}, {0.7f, 0.22f, 0.7f}, VisualKit::Mat(kTire),
            {90, 0, 0});
        // The hub's outer face is 0.225 behind the body and the tyre's is 0.21, so the hub stands
        // 0.015 proud and stays visible.
        b.P("spareHub", Shape::Cylinder, {0, 0.95f, -L * 0.5f - 0.2f}, {0.32f, 0.05f, 0.32f}, VisualKit::Mat(kRim),
            {90, 0, 0});
        b.P("rackL", Shape::Box, {-W * 0.38f, top + 0.06f, cabZ}, {0.06f, 0.08f, cabLen * 0.9f}, VisualKit::Mat(kTrim));
        b.P("rackR", Shape::Box, {W * 0.38f, top + 0.06f, cabZ}, {0.06f, 0.08f, cabLen * 0.9f}, VisualKit::Mat(kTrim));
      }
      if (kind == K::Rally) {
        // The strip is 0.02 thick and raised by 0.005, so its upper face is 0.015 above the paint.
        // Two faces at the same height would flicker against each other; the decals elsewhere are
        // raised for the same reason.
        b.Accent("stripe", Shape::Box, {0, bodyTop + 0.005f, L * 0.3f}, {W * 0.3f, 0.02f, L * 0.4f});
        b.Accent("doorNumber", Shape::Cylinder, {W * 0.5f + 0.01f, 0.85f, -L * 0.05f}, {0.45f, 0.02f, 0.45f},
                 {0, 0, 90});
      }
      // Spoilers stand on rearTopY, here the top of the body, and door stickers go at the middle
      // of the body's height.
      a = {bodyTop,
           L * 0.33f,
           L * 0.32f,
           top,
           cabZ,
           cabLen,
           W * 0.9f,
           -L * 0.5f,
           bodyTop,
           L * 0.5f,
           low + 0.1f,
           W * 0.5f,
           (bodyTop + low) * 0.5f,
           -L * 0.05f};
      break;
    }
    case K::Buggy: {
      // A low open tub with a tubular roll cage, the engine out in the back.
      b.Paintwork("tub", Shape::RoundedBox, {0, 0.62f, 0.1f}, {W * 0.8f, 0.35f, L * 0.8f});
      b.Accent("nose", Shape::Wedge, {0, 0.72f, L * 0.36f}, {W * 0.7f, 0.3f, L * 0.25f}, {0, 180, 0});
      b.P("seat", Shape::RoundedBox, {0, 0.95f, -L * 0.05f}, {0.5f, 0.5f, 0.4f}, VisualKit::Mat(kTrim));
      const auto cage = VisualKit::Mat(C(60, 60, 66), 0.7f);
      for (float sx : {-1.f, 1.f}) {
        b.P("cageFront", Shape::Cylinder, {sx * W * 0.34f, 1.25f, L * 0.12f}, {0.07f, 0.95f, 0.07f}, cage, {-18, 0, 0});
        b.P("cageRear", Shape::Cylinder, {sx * W * 0.34f, 1.25f, -L * 0.2f}, {0.07f, 0.95f, 0.07f}, cage);
        // Turned to lie along the car, the bar reaches from -0.21 L to 0.15 L and so covers the
        // upper ends of both posts on its side.
        b.P("cageTop", Shape::Cylinder, {sx * W * 0.34f, 1.72f, -L * 0.03f}, {0.07f, L * 0.36f, 0.07f}, cage,
            {90, 0, 0});
      }
      // The length 0.68 W is twice the posts' offset of 0.34 W, so the bar ends on the two side
      // bars.
      b.P("cageCross", Shape::Cylinder, {0, 1.72f, -L * 0.2f}, {0.07f, W * 0.68f, 0.07f}, cage, {0, 0, 90});
      b.P("engine", Shape::Box, {0, 0.85f, -L * 0.38f}, {W * 0.45f, 0.4f, 0.5f}, VisualKit::Mat(C(90, 90, 95), 0.6f));
      b.Lights(0.8f, L * 0.48f, -L * 0.45f, W * 0.25f);
      // There is no cabin to return a roof height, so 1.78 is written out: the top bars are
      // centred at 1.72 with a radius of 0.035 and end just below it. Move the cage and this
      // number has to follow, or horns and roof lights will be off.
      a = {0.88f,      L * 0.3f, L * 0.25f, 1.78f, -L * 0.03f, L * 0.36f, W * 0.7f,
           -L * 0.45f, 1.1f,     L * 0.48f, 0.55f, W * 0.4f,   0.62f,     0.1f};
      break;
    }
    case K::Muscle:
    case K::Coupe:
    case K::Sports:
    case K::Luxury: {
      // Long low body, the cabin set back; muscle cars get a hood scoop and stripes.
      const bool low = kind == K::Sports || kind == K::Coupe;
      const float bodyTop = low ? 0.82f : 0.92f;
      const float bottom = 0.32f;
      b.Paintwork("body", Shape::RoundedBox, {0, (bodyTop + bottom) * 0.5f, 0}, {W, bodyTop - bottom, L});
      const float cabLen = kind == K::Luxury ? L * 0.42f : L * 0.36f;
      const float cabZ = kind == K::Luxury ? -L * 0.06f : -L * 0.1f;
      // The roof top comes to 0.82 + 0.42 + 0.11 = 1.35 for the low kinds and 0.92 + 0.48 + 0.11 =
      // 1.51 for the other two.
      const float top = b.Cabin(bodyTop, low ? 0.42f : 0.48f, cabZ, cabLen, W * 0.82f, true);
      b.Grille(bodyTop - 0.22f, L * 0.5f, W * 0.5f, 0.2f);
      b.Lights(bodyTop - 0.16f, L * 0.5f, -L * 0.5f, W * 0.36f);
      b.P("bumperF", Shape::Box, {0, bottom + 0.08f, L * 0.5f}, {W * 0.95f, 0.16f, 0.12f}, VisualKit::Mat(kTrim));
      if (kind == K::Muscle) {
        b.Accent("scoop", Shape::Wedge, {0, bodyTop + 0.08f, L * 0.28f}, {W * 0.3f, 0.16f, L * 0.2f}, {0, 180, 0});
        for (float sx : {-1.f, 1.f})
          b.Accent("stripe", Shape::Box, {sx * W * 0.1f, bodyTop + 0.005f, L * 0.05f}, {W * 0.08f, 0.02f, L * 0.95f});
      }
      if (kind == K::Sports) b.Accent("lip", Shape::Box, {0, bottom + 0.02f, L * 0.48f}, {W, 0.05f, 0.25f});
      if (kind == K::Luxury) {
        b.P("ornament", Shape::Box, {0, bodyTop + 0.08f, L * 0.47f}, {0.05f, 0.14f, 0.08f},
            VisualKit::Mat(kChrome, 0.9f));
        // One box through the whole body, 0.02 wider than it, shows as a 0.01 strip on both sides.
        b.P("chromeLine", Shape::Box, {0, bodyTop - 0.1f, 0}, {W + 0.02f, 0.04f, L * 0.9f},
            VisualKit::Mat(kChrome, 0.9f));
      }
      // The door position is the cabin's centre here, so door stickers follow the cabin when it is
      // moved.
      a = {bodyTop,
           L * 0.3f,
           L * 0.3f,
           top,
           cabZ,
           cabLen,
           W * 0.82f,
           -L * 0.5f,
           bodyTop,
           L * 0.5f,
           bottom + 0.1f,
           W * 0.5f,
           (bodyTop + bottom) * 0.5f,
           cabZ};
      break;
    }
    case K::Hummer:
    case K::Monster: {
      // Wide and flat with a slab cabin and narrow windows; the monster truck stands on struts.
      const float lift = kind == K::Monster ? 0.55f : 0.f;
      // The lift raises both edges alike, so the body keeps its height of 0.65: from 0.5 to 1.15
      // without it and from 1.05 to 1.70 with it. Everything above is measured from bodyTop and
      // rises along.
      const float bottom = 0.5f + lift, bodyTop = 1.15f + lift;
      b.Paintwork("body", Shape::Box, {0, (bodyTop + bottom) * 0.5f, 0}, {W * 1.04f, bodyTop - bottom, L});
      b.Accent("hoodPlate", Shape::Box, {0, bodyTop + 0.02f, L * 0.3f}, {W * 0.9f, 0.04f, L * 0.34f});
      b.Paintwork("cabinBase", Shape::Box, {0, bodyTop + 0.25f, -L * 0.1f}, {W * 0.98f, 0.5f, L * 0.5f});
      // The glass starts inside the cabin base and ends at bodyTop + 0.62, where the roof slab
      // begins. It is slightly wider than the base, 0.99 W against 0.98 W, so the part that
      // overlaps the base still shows on the sides.
      b.Glass("windowsSide", {0, bodyTop + 0.5f, -L * 0.1f}, {W * 0.99f, 0.24f, L * 0.46f});
      b.Glass("windshield", {0, bodyTop + 0.5f, L * 0.15f + 0.01f}, {W * 0.86f, 0.24f, 0.04f});
      b.Paintwork("roof", Shape::Box, {0, bodyTop + 0.68f, -L * 0.1f}, {W, 0.12f, L * 0.52f});
      b.Grille(bodyTop - 0.25f, L * 0.5f, W * 0.7f, 0.32f);
      b.Lights(bodyTop - 0.2f, L * 0.5f, -L * 0.5f, W * 0.4f);
      if (kind == K::Monster)
        for (float sx : {-1.f, 1.f})
          for (float sz : {-1.f, 1.f})
            b.P("strut", Shape::Cylinder, {sx * W * 0.3f, 0.6f, sz * L * 0.33f}, {0.14f, 0.8f, 0.14f},
                VisualKit::Mat(C(230, 200, 40), 0.6f), {0, 0, sx * 25.f});
      // The roof height bodyTop + 0.74 is the upper face of the slab, 0.68 plus half of 0.12. The
      // side is at 0.52 W because this body is 1.04 W wide.
      a = {bodyTop,  L * 0.32f,     L * 0.3f,  bodyTop + 0.74f,           -L * 0.1f, L * 0.52f, W, -L * 0.5f, bodyTop,
           L * 0.5f, bottom + 0.1f, W * 0.52f, (bodyTop + bottom) * 0.5f, -L * 0.05f};
      break;
    }
    case K::Pickup:
    case K::Wedge: {
      const float bottom = 0.42f, bodyTop = 1.02f;
      b.Paintwork("body", Shape::RoundedBox, {0, (bodyTop + bottom) * 0.5f, 0}, {W, bodyTop - bottom, L});
      // Left unset on purpose: both branches below assign it before the anchors read it.
      float top;
      if (kind == K::Wedge) {
        // One sharp roof line: a ramp up over the front and a long ramp down over the bed.
        b.P("roofFront", Shape::Wedge, {0, bodyTop + 0.3f, L * 0.12f}, {W * 0.96f, 0.6f, L * 0.34f},
            Paint(b.look_.body), {0, 180, 0});
        // This ramp covers -0.47 L to -0.05 L and the front one -0.05 L to 0.29 L, so they meet in
        // a single ridge at -0.05 L. Changing the length of one means moving its centre as well,
        // or the ridge opens.
        b.P("roofBack", Shape::Wedge, {0, bodyTop + 0.3f, -L * 0.26f}, {W * 0.96f, 0.6f, L * 0.42f},
            Paint(b.look_.body));
        b.Glass("glassFront", {0, bodyTop + 0.3f, L * 0.12f + 0.02f}, {W * 0.8f, 0.5f, L * 0.26f}, {0, 180, 0});
        b.P("lightBar", Shape::Box, {0, bodyTop - 0.1f, L * 0.5f}, {W * 0.95f, 0.05f, 0.04f},
            VisualKit::Glow(C(240, 245, 255)));
        b.P("tailBar", Shape::Box, {0, bodyTop - 0.1f, -L * 0.5f}, {W * 0.95f, 0.05f, 0.04f},
            VisualKit::Glow(kTaillight));
        // The ramps are 0.6 high and stand on the body, so the ridge is at 1.02 + 0.6 = 1.62.
        top = bodyTop + 0.6f;
      } else {
        // The cab covers only 0.3 L near the middle, which leaves the back free for the bed. Its
        // roof top is 1.02 + 0.58 + 0.11 = 1.71.
        top = b.Cabin(bodyTop, 0.58f, L * 0.02f, L * 0.3f, W * 0.88f, true);
        // The open bed: floor and three walls over the back.
        b.P("bedFloor", Shape::Box, {0, bodyTop - 0.02f, -L * 0.3f}, {W * 0.86f, 0.04f, L * 0.36f},
            VisualKit::Mat(kTrim));
        b.Accent("bedRail", Shape::Box, {0, bodyTop + 0.04f, -L * 0.12f}, {W * 0.92f, 0.08f, 0.08f});
        b.Grille(bodyTop - 0.22f, L * 0.5f, W * 0.6f, 0.26f);
        b.Lights(bodyTop - 0.18f, L * 0.5f, -L * 0.5f, W * 0.38f);
      }
      a = {bodyTop,
           L * 0.33f,
           L * 0.3f,
           top,
           L * 0.02f,
           L * 0.3f,
           W * 0.86f,
           -L * 0.5f,
           bodyTop,
           L * 0.5f,
           bottom + 0.1f,
           W * 0.5f,
           (bodyTop + bottom) * 0.5f,
           L * 0.05f};
      break;
    }
    case K::Bus: {
      // A tall yellow box with a row of windows and a short nose.
      const float bottom = 0.45f, top = 2.05f;
      // The body reaches from -0.5 L to 0.38 L and the nose from 0.33 L to 0.51 L. The overlap
      // hides the seam, and the headlights sit at the nose's front face.
      b.Paintwork("body", Shape::RoundedBox, {0, (top + bottom) * 0.5f, -L * 0.06f}, {W, top - bottom, L * 0.88f});
      b.Paintwork("nose", Shape::RoundedBox, {0, 0.8f, L * 0.42f}, {W * 0.9f, 0.7f, L * 0.18f});
      // A single block goes through the bus and stands out by 0.01 on both sides, which gives the
      // two window rows at once.
      b.Glass("windows", {0, 1.55f, -L * 0.08f}, {W + 0.02f, 0.42f, L * 0.78f});
      b.Glass("windshield", {0, 1.55f, L * 0.38f + 0.01f}, {W * 0.86f, 0.5f, 0.04f});
      b.Accent("stripeLow", Shape::Box, {0, 1.12f, -L * 0.06f}, {W + 0.03f, 0.07f, L * 0.88f});
      b.Accent("stripeHigh", Shape::Box, {0, 1.28f, -L * 0.06f}, {W + 0.03f, 0.05f, L * 0.88f});
      b.P("bumperF", Shape::Box, {0, 0.5f, L * 0.5f}, {W, 0.18f, 0.12f}, VisualKit::Mat(kTrim));
      b.Lights(0.85f, L * 0.51f, -L * 0.5f, W * 0.36f);
      b.P("stopSign", Shape::Cylinder, {-W * 0.5f - 0.02f, 1.3f, L * 0.25f}, {0.35f, 0.02f, 0.35f},
          VisualKit::Glow(C(220, 30, 30)), {0, 0, 90});
      // The hood anchors lie on the short nose, whose top is 0.8 + 0.35 = 1.15. The rear height is
      // the roof's, so spoilers are mounted up at the roof edge.
      a = {1.15f,     L * 0.42f, L * 0.16f, top + 0.02f, -L * 0.06f, L * 0.8f, W,
           -L * 0.5f, top,       L * 0.5f,  0.5f,        W * 0.5f,   0.85f,    0.f};
      break;
    }
  }
}

// Builds one wheel model under a physics wheel and hands its turning node back through spinNode.
// The node is raised by visualR - physicsR, so the lowest point of the model stays at the physics
// wheel's lowest point: a 0.62 model on a 0.4 wheel goes up by 0.22. The garage passes a null
// vehicle.
void Wheel(GameObject* wheelObj, CarController* v, int index, float visualR, float physicsR, float width,
           const CarModels::Look& look, GameObject*& spinNode) {
  // The wheel object is the physics wheel's centre; the model's rim sits on the same ground.
  GameObject* spin = VisualKit::Node(wheelObj, "wheelModel", {0.f, visualR - physicsR, 0.f});
  // The spinner sits on the node between the wheel object and the shapes, so tyre, rim, spoke and
  // the accessories attached later share one rotation.
  auto* s = spin->AddComponent<WheelSpinner>();
  s->vehicle = v;
  s->wheelIndex = index;
  // The quarter turn about z lays the cylinder's axis across the car, along the axle.
  VisualKit::Part(spin, "tire", Shape::Cylinder, {}, {2 * visualR, width, 2 * visualR}, VisualKit::Mat(kTire, 0.15f),
                  {0, 0, 90});
  // The rim is 0.02 wider than the tyre and the spoke below 0.04 wider, so each layer stands 0.01
  // out of the one before on both sides. The spoke is a plain bar because round parts alone would
  // not show that the wheel turns.
  VisualKit::Part(spin, "rim", Shape::Cylinder, {}, {1.15f * visualR, width + 0.02f, 1.15f * visualR},
                  VisualKit::Mat(look.accent, 0.6f), {0, 0, 90});
  VisualKit::Part(spin, "spoke", Shape::Box, {}, {width + 0.04f, 1.1f * visualR, 0.14f * visualR},
                  VisualKit::Mat(kRim, 0.7f));
  spinNode = spin;
}

// Cosmetic parts: every list object gets a small model; the garage shows one per kind.
void DressCosmetics(const CarModels::PartLists& t, const Anchors& a, float gy, const CarModels::Look& look,
                    const std::vector<GameObject*>& spinNodes, float tireWidth) {
  // Anchor heights count from the ground, while the parts below are placed in the car's frame.
  auto at = [gy](float y) { return y + gy; };
  // Static, so the reference that the next lambda returns for a null list stays valid. An absent
  // list is then simply a loop with no rounds.
  static const std::vector<Ref<GameObject>> kNone;
  auto list = [](std::vector<Ref<GameObject>>* l) -> const std::vector<Ref<GameObject>>& { return l ? *l : kNone; };
  const Color spoilerColors[6] = {kTrim, look.accent, C(25, 25, 28), C(220, 40, 40), C(235, 190, 50), C(245, 200, 60)};
  const auto& spoilers = list(t.spoilers);
  // The position in the list decides the design, and an empty slot is skipped without moving the
  // designs of the ones after it. The other lists below keep the same rule, so reordering a list
  // changes what its objects look like.
  for (size_t i = 0; i < spoilers.size(); ++i) {
    GameObject* g = spoilers[i].get();
    if (!g) continue;
    const auto m = VisualKit::Mat(spoilerColors[i % 6], 0.5f);
    const float z = a.rearZ + 0.25f, y = at(a.rearTopY);
    // Six designs repeat: the first is a lip, the fifth a ducktail, the sixth the twin wing, and
    // the second to fourth are the plain wing on posts.
    switch (i % 6) {
      case 0:
        VisualKit::Part(g, "lip", Shape::Wedge, {0, y + 0.06f, z}, {a.sideX * 1.7f, 0.12f, 0.35f}, m);
        break;
      case 4:
        VisualKit::Part(g, "ducktail", Shape::Wedge, {0, y + 0.1f, z}, {a.sideX * 1.9f, 0.2f, 0.5f}, m, {0, 180, 0});
        break;
      case 5: {
        // The big twin-deck wing on tall swan-neck posts.
        for (float sx : {-1.f, 1.f}) {
          VisualKit::Part(g, "post", Shape::Box, {sx * a.sideX * 0.5f, y + 0.3f, z}, {0.07f, 0.6f, 0.14f}, m,
                          {-12, 0, 0});
          VisualKit::Part(g, "plate", Shape::Box, {sx * a.sideX * 1.05f, y + 0.55f, z - 0.05f}, {0.04f, 0.3f, 0.55f},
                          VisualKit::Mat(kTrim, 0.5f));
        }
        VisualKit::Part(g, "wing", Shape::Box, {0, y + 0.62f, z - 0.05f}, {a.sideX * 2.1f, 0.07f, 0.55f}, m,
                        {-10, 0, 0});
        VisualKit::Part(g, "wing2", Shape::Box, {0, y + 0.45f, z - 0.1f}, {a.sideX * 2.05f, 0.05f, 0.35f}, m,
                        {-6, 0, 0});
        break;
      }
      default: {
        // Grows with the position itself, not its remainder: 0.28, 0.38 and 0.48 for indices 1 to
        // 3. The wing's width grows in the same way, from 1.85 to 2.15 times sideX.
        const float h = 0.18f + 0.1f * static_cast<float>(i);
        for (float sx : {-1.f, 1.f})
          VisualKit::Part(g, "post", Shape::Box, {sx * a.sideX * 0.55f, y + h * 0.5f, z}, {0.06f, h, 0.12f}, m);
        VisualKit::Part(g, "wing", Shape::Box, {0, y + h, z - 0.05f}, {a.sideX * (1.7f + 0.15f * i), 0.06f, 0.45f}, m,
                        {-8, 0, 0});
        if (i == 3)
          VisualKit::Part(g, "wing2", Shape::Box, {0, y + h * 0.55f, z - 0.05f}, {a.sideX * 1.7f, 0.05f, 0.35f}, m);
      }
    }
  }
  const Color hoodColors[8] = {C(255, 120, 30), C(245, 245, 245), C(250, 210, 40), C(40, 170, 240),
                               C(230, 40, 60),  C(30, 30, 35),    C(60, 200, 120), C(170, 80, 220)};
  const auto& hood = list(t.hood);
  for (size_t i = 0; i < hood.size(); ++i) {
    GameObject* g = hood[i].get();
    if (!g) continue;
    const auto m = VisualKit::Mat(hoodColors[i % 8], 0.4f);
    // Decals are 0.02 thick, so a centre 0.015 above the hood leaves 0.005 between them and the
    // paint.
    const float y = at(a.hoodY) + 0.015f;
    // Even positions become one wide sticker, odd ones a pair of narrow stripes mirrored about the
    // centre line.
    if (i % 2 == 0) {
      VisualKit::Part(g, "sticker", Shape::Box, {0, y, a.hoodZ}, {a.sideX * 0.9f, 0.02f, a.hoodLen * 0.7f}, m);
    } else {
      for (float sx : {-1.f, 1.f})
        VisualKit::Part(g, "stripe", Shape::Box, {sx * a.sideX * 0.25f, y, a.hoodZ},
                        {a.sideX * 0.18f, 0.02f, a.hoodLen * 0.95f}, m);
    }
  }
  const Color doorColors[8] = {C(245, 245, 245), C(255, 210, 40), C(30, 30, 35),   C(60, 200, 120),
                               C(240, 60, 40),   C(40, 120, 240), C(255, 140, 30), C(200, 60, 180)};
  const auto& door = list(t.door);
  for (size_t i = 0; i < door.size(); ++i) {
    GameObject* g = door[i].get();
    if (!g) continue;
    const auto m = VisualKit::Mat(doorColors[i % 8], 0.4f);
    for (float sx : {-1.f, 1.f}) {
      // Both doors get the same decal from one list object, so showing or hiding that object
      // affects both sides. The 0.015 offset leaves 0.005 between the body's side and the inner
      // face of the 0.02 thick decal.
      const Vector3 p{sx * (a.sideX + 0.015f), at(a.doorY), a.doorZ};
      if (i % 2 == 0) VisualKit::Part(g, "roundel", Shape::Cylinder, p, {0.5f, 0.02f, 0.5f}, m, {0, 0, 90});
      else VisualKit::Part(g, "bolt", Shape::Box, p, {0.02f, 0.16f, 0.9f}, m, {25, 0, 0});
    }
  }
  const auto& bumpers = list(t.frontBumpers);
  for (size_t i = 0; i < bumpers.size(); ++i) {
    GameObject* g = bumpers[i].get();
    if (!g) continue;
    const float z = a.frontZ + 0.12f, y = at(a.bumperY);
    // Three shapes in two colours give six bumpers: the remainder picks the shape and positions
    // from 3 on take the second colour. The bar bumper is chrome at 0 and gold at 3. From position
    // 6 the models repeat those of 3 to 5.
    if (i % 3 == 0) {
      const auto m = VisualKit::Mat(i >= 3 ? C(235, 190, 50) : kChrome, 0.85f);
      VisualKit::Part(g, "barLow", Shape::Cylinder, {0, y, z}, {0.09f, a.sideX * 1.6f, 0.09f}, m, {0, 0, 90});
      VisualKit::Part(g, "barHigh", Shape::Cylinder, {0, y + 0.35f, z}, {0.09f, a.sideX * 1.2f, 0.09f}, m, {0, 0, 90});
      // The posts reach from 0.02 below the lower bar's centre to 0.03 above the upper one's, so
      // they tie the two bars together.
      for (float sx : {-1.f, 1.f})
        VisualKit::Part(g, "post", Shape::Cylinder, {sx * a.sideX * 0.5f, y + 0.18f, z}, {0.09f, 0.4f, 0.09f}, m);
    } else if (i % 3 == 1) {
      VisualKit::Part(g, "heavy", Shape::Box, {0, y + 0.05f, z}, {a.sideX * 2.05f, 0.3f, 0.25f},
                      VisualKit::Mat(i >= 3 ? C(200, 40, 40) : C(30, 30, 30), 0.3f));
    } else {
      VisualKit::Part(g, "plow", Shape::Wedge, {0, y, z + 0.15f}, {a.sideX * 2.1f, 0.45f, 0.4f},
                      VisualKit::Mat(i >= 3 ? C(40, 170, 90) : C(240, 180, 30), 0.4f), {0, 180, 0});
    }
  }
  const auto& horns = list(t.horns);
  for (size_t i = 0; i < horns.size(); ++i) {
    GameObject* g = horns[i].get();
    if (!g) continue;
    // The order of the tests matters: every third horn is gold before the second colour is
    // considered. Positions 0 to 5 come out as chrome, chrome, gold, red, red, gold.
    const auto m = VisualKit::Mat(i % 3 == 2 ? C(235, 190, 50) : i >= 3 ? C(200, 60, 50) : kChrome, 0.9f);
    const int n = static_cast<int>(i % 3) + 1;
    for (int k = 0; k < n; ++k) {
      // Centres the row on the car for any number of pipes: two stand at -0.11 and 0.11, three at
      // -0.22, 0 and 0.22. Their lengths grow from 0.45 by 0.12 for each further pipe.
      const float x = (static_cast<float>(k) - 0.5f * static_cast<float>(n - 1)) * 0.22f;
      const float len = 0.45f + 0.12f * static_cast<float>(k);
      VisualKit::Part(g, "horn", Shape::Cone, {x, at(a.roofY) + 0.1f, a.roofZ + 0.1f}, {0.16f, len, 0.16f}, m,
                      {-90, 0, 0});
    }
  }
  const auto& roofLights = list(t.roofLights);
  for (size_t i = 0; i < roofLights.size(); ++i) {
    GameObject* g = roofLights[i].get();
    if (!g) continue;
    // Ahead of the roof's middle by 0.3 of its length, which leaves 0.2 of the length up to the
    // front edge.
    const float y = at(a.roofY) + 0.08f, z = a.roofZ + a.roofLen * 0.3f;
    if (i % 3 == 0) {
      VisualKit::Part(g, "bar", Shape::Box, {0, y, z}, {a.roofW * 0.9f, 0.12f, 0.18f},
                      VisualKit::Glow(i >= 3 ? C(120, 230, 255) : C(255, 220, 90)));
    } else if (i % 3 == 1) {
      for (float sx : {-1.f, 1.f})
        VisualKit::Part(g, "lamp", Shape::Cylinder, {sx * a.roofW * 0.3f, y + 0.06f, z}, {0.26f, 0.1f, 0.26f},
                        VisualKit::Glow(kHeadlight), {90, 0, 0});
    } else {
      // Each half is 0.38 of the roof width around a centre at 0.2, so a gap of 0.02 of the width
      // stays between red and blue.
      VisualKit::Part(g, "red", Shape::Box, {-a.roofW * 0.2f, y, z}, {a.roofW * 0.38f, 0.14f, 0.2f},
                      VisualKit::Glow(C(240, 40, 40)));
      VisualKit::Part(g, "blue", Shape::Box, {a.roofW * 0.2f, y, z}, {a.roofW * 0.38f, 0.14f, 0.2f},
                      VisualKit::Glow(C(40, 90, 255)));
    }
  }
  // Wheel accessories turn with the wheels: set s puts part k on wheel k.
  const Color accColors[6] = {C(235, 190, 50), C(225, 228, 235), C(230, 40, 40),
                              C(40, 120, 240), C(250, 200, 40),  C(60, 220, 120)};
  for (size_t s = 0; s < t.wheelSets.size(); ++s) {
    // A set that was not given keeps its number, so the shapes and colours of later sets don't
    // shift.
    if (!t.wheelSets[s]) continue;
    auto& set = *t.wheelSets[s];
    // Stops at the shorter of the two lists. A car without wheel models has no spin nodes, and its
    // accessories are then left undressed and where they were.
    for (size_t k = 0; k < set.size() && k < spinNodes.size(); ++k) {
      GameObject* g = set[k].get();
      if (!g || !spinNodes[k]) continue;
      // Wheels are ordered left, right, left, right, so even numbers are on the left. The sign
      // also turns the spikes so that they mirror each other.
      const float side = (k % 2 == 0) ? -1.f : 1.f;
      g->transform()->SetParent(spinNodes[k]->transform(), false);
      // Set after the change of parent, because the position is measured from the spin node. On a
      // tyre 0.32 wide the part sits 0.16 + 0.02 = 0.18 out from the wheel's centre.
      g->transform()->SetLocalPosition({side * (tireWidth * 0.5f + 0.02f), 0.f, 0.f});
      const auto m = VisualKit::Mat(accColors[s % 6], 0.8f);
      // The set's remainder by 3 picks cap, ring or spike, and by 6 the colour, so the first six
      // sets all differ.
      if (s % 3 == 0) VisualKit::Part(g, "cap", Shape::Cylinder, {}, {0.36f, 0.04f, 0.36f}, m, {0, 0, 90});
      else if (s % 3 == 1) VisualKit::Part(g, "ring", Shape::Torus, {}, {0.55f, 0.4f, 0.55f}, m, {0, 0, 90});
      else VisualKit::Part(g, "spike", Shape::Cone, {side * 0.1f, 0, 0}, {0.14f, 0.3f, 0.14f}, m, {0, 0, -side * 90.f});
    }
  }
}

// The twelve engine visuals: a bigger, shinier block with more stacks at every step; flames out of
// the stacks while the car gives gas, sparkles when a new one is shown.
void DressEngines(std::vector<Ref<PlayerUpgradedBoost>>& engines, const Anchors& a, float gy) {
  const Color tiers[4] = {C(120, 124, 130), C(200, 40, 40), C(40, 40, 45), C(235, 190, 50)};
  for (size_t k = 0; k < engines.size(); ++k) {
    PlayerUpgradedBoost* e = engines[k].get();
    if (!e) continue;
    GameObject* g = e->gameObject();
    // Runs from 1.0 for the first engine to 1.77 for the twelfth and scales the block and what is
    // mounted on it.
    const float s = 1.f + 0.07f * static_cast<float>(k);
    // Puts the engine's origin on the hood, so the heights of its parts below count from the
    // hood's surface and need no ground offset.
    g->transform()->SetLocalPosition({0.f, a.hoodY + gy, a.hoodZ - 0.05f});
    // Three engines share a colour, for example indices 3 to 5 the second. The cap at 3 keeps a
    // list longer than twelve inside the table.
    const auto block = VisualKit::Mat(tiers[std::min<size_t>(k / 3, 3)], 0.7f);
    const auto chrome = VisualKit::Mat(kChrome, 0.9f);
    VisualKit::Part(g, "block", Shape::RoundedBox, {0, 0.1f * s, 0}, {0.5f * s, 0.2f * s, 0.55f * s}, block);
    if (k >= 3)
      VisualKit::Part(g, "blower", Shape::RoundedBox, {0, 0.27f * s, 0}, {0.34f * s, 0.16f * s, 0.36f * s}, chrome);
    if (k >= 8)
      for (float sx : {-1.f, 1.f})
        VisualKit::Part(g, "turbo", Shape::Torus, {sx * 0.32f * s, 0.14f * s, 0.1f}, {0.22f, 0.5f, 0.22f}, chrome,
                        {0, 0, 90});
    // Whole-number division: indices 0 to 3 have one pair, 4 to 7 two and 8 to 11 three.
    const int stacks = 1 + static_cast<int>(k) / 4;  // pairs of stacks
    const float stackH = 0.22f + 0.03f * static_cast<float>(k);
    // Where the stacks begin: the block ends at 0.2 s and the blower, present from index 3, at
    // 0.35 s. Change either shape's height or offset and this has to follow.
    const float baseY = (k >= 3 ? 0.35f : 0.2f) * s;
    GameObject* flames = e->flames ? e->flames.get() : nullptr;
    for (int p = 0; p < stacks; ++p)
      for (float sx : {-1.f, 1.f}) {
        // Half the stack's height is added so that its foot stands on baseY. The pairs are spread
        // evenly about the engine's middle, three of them at z -0.16, 0 and 0.16.
        const Vector3 pos{sx * 0.12f * s, baseY + stackH * 0.5f, (static_cast<float>(p) - 0.5f * (stacks - 1)) * 0.16f};
        VisualKit::Part(g, "stack", Shape::Cylinder, pos, {0.08f, stackH, 0.08f}, chrome);
        if (!flames || p > 0) continue;  // one pair of flames is enough to read
        // Placed at the mouth of the stack, using the engine's coordinates. This fits as long as
        // the flames holder itself has no offset from the engine.
        GameObject* f = VisualKit::Node(flames, "flame", {pos.x, pos.y + stackH * 0.5f, pos.z});
        auto* ps = f->AddComponent<ParticleSystem>();
        // The preset goes first, so that the sizes, speeds and rate set after it are the ones that
        // remain.
        ps->ApplyPreset(ParticlePreset::Flames);
        ps->startSizeMin = 0.12f + 0.01f * static_cast<float>(k);
        ps->startSizeMax = 0.2f + 0.015f * static_cast<float>(k);
        ps->startSpeedMin = 1.2f;
        ps->startSpeedMax = 2.f;
        ps->rateOverTime = 30.f;
        f->AddComponent<EffectScaler>()->fullScale = 1.f;
        // Appended to the list the boost component keeps. Dressing the same engine a second time
        // would add further entries, so it should be done once per car.
        e->flameFXS.emplace_back(ps);
      }
    if (e->sparkles) {
      GameObject* sp = VisualKit::Node(e->sparkles.get(), "sparkle", {0, 0.3f, 0});
      auto* ps = sp->AddComponent<ParticleSystem>();
      ps->ApplyPreset(ParticlePreset::Sparkles);
      // No looping and no steady rate: what is left is a single burst of 40 at the start of each
      // play.
      ps->looping = false;
      ps->rateOverTime = 0.f;
      ps->bursts = {{0.f, 40}};
      e->sparkleFXS.emplace_back(ps);
    }
  }
}

// Strain smoke from the rear wheels: a smoke effect in each holder that the match tweens.
void DressSmoke(std::vector<Ref<GameObject>>& holders, float L, float W, float gy) {
  for (size_t i = 0; i < holders.size(); ++i) {
    GameObject* h = holders[i].get();
    if (!h) continue;
    const float sx = i % 2 == 0 ? -1.f : 1.f;
    // Even holders go to the left and odd ones to the right, just above the ground near the rear
    // wheels. Only the holder is moved; the effect hangs below it with a tilt of its own.
    h->transform()->SetLocalPosition({sx * W * 0.45f, gy + 0.15f, -L * 0.36f});
    GameObject* fx = VisualKit::Node(h, "smoke", {}, {-60.f, 0.f, 0.f});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->ApplyPreset(ParticlePreset::Smoke);
    ps->rateOverTime = 14.f;
    ps->maxParticles = 60;
    auto* sc = fx->AddComponent<EffectScaler>();
    // The scaler's source is the holder, not the effect's own node, since the holder is the object
    // whose scale the match changes. Pointing it at the effect would cut that link.
    sc->source = h->transform();
    sc->fullScale = 2.f;
  }
}

// The back part: the rear bumper with its tow hitch (it flies off with the chain when it tears),
// and the broken piece shown at the tear.
void DressBackPart(GameObject* car, float W, float gy, const CarModels::Look& look) {
  // The lookup is by name, so renaming this child in the car's template silently leaves out the
  // bumper, hitch and hooks.
  Transform* back = car->transform()->Find("pickUpBackPart");
  if (!back) return;
  GameObject* b = back->gameObject();
  const float y = gy + 0.5f;
  VisualKit::Part(b, "bumper", Shape::RoundedBox, {0, y, 0.02f}, {W * 0.96f, 0.22f, 0.22f},
                  VisualKit::Mat(kTrim, 0.4f));
  VisualKit::Part(b, "hitchBar", Shape::Box, {0, y - 0.05f, -0.12f}, {0.12f, 0.1f, 0.3f},
                  VisualKit::Mat(C(70, 70, 75), 0.6f));
  VisualKit::Part(b, "exhaust", Shape::Cylinder, {W * 0.3f, y - 0.14f, -0.05f}, {0.1f, 0.25f, 0.1f},
                  VisualKit::Mat(kChrome, 0.8f), {90, 0, 0});
  // Either connection point may be missing and is then skipped. The hooks hang on the points
  // themselves, not on the bumper, so they stay where the chain is attached.
  for (Transform* con : {back->Find("playerConPoint"), back->Find("AI_ConPoint")})
    if (con)
      VisualKit::Part(con->gameObject(), "hook", Shape::Torus, {0, y, 0}, {0.28f, 0.6f, 0.28f},
                      VisualKit::Mat(C(90, 90, 96), 0.8f), {0, 0, 90});
  if (Transform* piece = back->Find("backPiece")) {
    GameObject* p = piece->gameObject();
    VisualKit::Part(p, "shard", Shape::Wedge, {0, y - 0.1f, 0}, {W * 0.5f, 0.3f, 0.35f}, Paint(look.body), {10, 25, 0});
    VisualKit::Part(p, "bolt", Shape::Box, {W * 0.2f, y - 0.2f, 0.1f}, {0.12f, 0.12f, 0.12f}, VisualKit::Mat(kTrim));
  }
}

// What the later steps need from the common one. Entry i of spinNodes belongs to wheel i and may
// be null.
struct Dressed {
  Anchors anchors;
  std::vector<GameObject*> spinNodes;
  float tireWidth = 0.3f;
};

// Does the part shared by match and boss cars: the body under visual, the wheels under the car
// controller's wheel objects, and the back part under the car itself. The result feeds the engine
// and cosmetic steps, which therefore have to run after it. Here r is the radius of the physics
// wheel, not of the model.
Dressed DressCommon(GameObject* car, GameObject* visual, const CarModels::Look& look, float L, float W, float H,
                    float r) {
  Dressed d;
  Body body(visual, kCarGroundY, L, W, H, look);
  BuildBody(body, look.kind);
  d.anchors = body.a;
  // Without a controller there are no wheel objects to dress: the body is still built, and
  // spinNodes stays empty.
  auto* v = car->GetComponent<CarController>();
  d.tireWidth = look.kind == CarModels::Kind::Monster || look.kind == CarModels::Kind::Tractor ? 0.5f : 0.32f;
  if (v)
    for (size_t i = 0; i < v->wheelObjects.size(); ++i) {
      GameObject* w = v->wheelObjects[i].get();
      GameObject* spin = nullptr;
      if (w)
        Wheel(w, v, static_cast<int>(i), i < 2 ? look.frontWheelR : look.rearWheelR, r,
              i < 2 && look.kind == CarModels::Kind::Tractor ? 0.28f : d.tireWidth, look, spin);
      // Pushed even when the wheel is missing, so that the positions still match and accessories
      // don't end up on the wrong wheel.
      d.spinNodes.push_back(spin);
    }
  DressBackPart(car, W, kCarGroundY, look);
  return d;
}

// One row of the catalogue; front and rear are wheel radii of the model, later copied into the
// look.
struct NamedLook {
  const char* name;
  CarModels::Kind kind;
  Color body, accent;
  float front, rear;
};

const std::vector<NamedLook>& Catalogue() {
  using K = CarModels::Kind;
  // Built once on first use. Names have to be unique, and the order counts too, because a name
  // that is not found picks its row by index. A row's first colour is the body, its second the
  // accent.
  static const std::vector<NamedLook> v = {
      {"T100", K::Tractor, C(60, 160, 70), C(250, 200, 40), 0.36f, 0.62f},
      {"JEEP", K::Jeep, C(110, 125, 70), C(50, 50, 50), 0.44f, 0.44f},
      {"BUGGY", K::Buggy, C(250, 130, 30), C(40, 40, 45), 0.4f, 0.5f},
      {"MUSCLERANGER", K::Muscle, C(40, 90, 200), C(245, 245, 245), 0.4f, 0.42f},
      {"COUPE", K::Coupe, C(250, 210, 40), C(35, 35, 40), 0.38f, 0.38f},
      {"DODGECHARGER", K::Muscle, C(120, 50, 170), C(30, 30, 30), 0.4f, 0.42f},
      {"HAMMER_HG", K::Hummer, C(200, 180, 130), C(70, 65, 55), 0.48f, 0.48f},
      {"OFFROAD_CAR", K::Monster, C(140, 210, 40), C(30, 30, 30), 0.62f, 0.62f},
      {"BENTLEY", K::Luxury, C(25, 80, 60), C(215, 215, 220), 0.4f, 0.4f},
      {"TOGG", K::Crossover, C(235, 238, 240), C(30, 150, 160), 0.42f, 0.42f},
      {"RANGEROVER", K::Suv, C(30, 45, 90), C(200, 200, 205), 0.44f, 0.44f},
      {"MERCEDESJEEP", K::Jeep, C(185, 190, 196), C(25, 25, 28), 0.44f, 0.44f},
      {"FORDRANGER", K::Pickup, C(30, 110, 210), C(230, 230, 235), 0.44f, 0.44f},
      {"SAND_RACER", K::Buggy, C(250, 220, 60), C(220, 60, 30), 0.44f, 0.56f},
      {"REAL_CAR", K::Sports, C(30, 200, 220), C(20, 20, 25), 0.38f, 0.4f},
      {"JEEP_DAKAR", K::Rally, C(245, 245, 245), C(240, 120, 20), 0.48f, 0.48f},
      {"CYBERTRUCK", K::Wedge, C(175, 180, 186), C(40, 40, 45), 0.44f, 0.44f},
      {"HAMMER", K::Hummer, C(35, 35, 38), C(250, 200, 40), 0.5f, 0.5f},
      {"HAMMER_ZRT", K::Monster, C(150, 60, 200), C(120, 230, 60), 0.7f, 0.7f},
      {"SCHOOL_BUS", K::Bus, C(250, 190, 20), C(30, 30, 30), 0.46f, 0.46f},
  };
  return v;
}

// The garage's display car: the body, four wheels without physics, and the given parts.
void BuildDisplay(GameObject* root, const std::string& name, int index, float L, float W, float H, float r,
                  const CarModels::PartLists& parts, const std::shared_ptr<Material>& silhouette) {
  using Kind = CarModels::Kind;
  // The garage shows player cars, so the catalogue's own paint is used.
  const CarModels::Look look = CarModels::LookFor(name, index, false);
  Body body(root, kCarGroundY, L, W, H, look);
  BuildBody(body, look.kind);
  const float tireWidth = look.kind == Kind::Monster || look.kind == Kind::Tractor ? 0.5f : 0.32f;
  std::vector<GameObject*> spinNodes;
  const char* wheelNames[4] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
  // Follows the wheel order that the rest of the code expects: the first two in front, even ones
  // on the left. Changing it would mix up front and rear radii and the sides of the accessories.
  const float wx[4] = {-1, 1, -1, 1}, wz[4] = {1, 1, -1, -1};
  for (int i = 0; i < 4; ++i) {
    GameObject* w = VisualKit::Node(root, wheelNames[i], {wx[i] * W * 0.45f, -0.3f, wz[i] * L * 0.33f});
    GameObject* spin = nullptr;
    Wheel(w, nullptr, i, i < 2 ? look.frontWheelR : look.rearWheelR, r,
          i < 2 && look.kind == Kind::Tractor ? 0.28f : tireWidth, look, spin);
    spinNodes.push_back(spin);
  }
  DressCosmetics(parts, body.a, kCarGroundY, look, spinNodes, tireWidth);
  if (!silhouette) return;
  // Comes last, so that cosmetics are covered as well; anything added afterwards would keep its
  // colours. Each renderer is pointed at the silhouette and the shared paint materials themselves
  // are not changed. Parts whose list objects are not below root are not reached.
  for (MeshRenderer* mr : root->GetComponentsInChildren<MeshRenderer>(true)) mr->sharedMaterial = silhouette;
}

}  // namespace

// Finds a look by name and falls back to the index, so some look is returned for any name. An
// opponent keeps the kind and wheels of the row but gets other paint.
CarModels::Look CarModels::LookFor(const std::string& name, int index, bool opponent) {
  const auto& cat = Catalogue();
  std::string key = name;
  // Searching backwards from position 0 can only match at the start, so this is a test for the
  // prefix. An opponent's name thus finds the same row as the player's car.
  if (key.rfind("AI_", 0) == 0) key = key.substr(3);
  const NamedLook* hit = nullptr;
  for (const auto& n : cat)
    if (key == n.name) hit = &n;
  // Wraps around the twenty rows: index 23 gives row 3. The absolute value keeps a negative index
  // inside the table.
  if (!hit) hit = &cat[static_cast<size_t>(std::abs(index)) % cat.size()];
  Look l{hit->kind, hit->body, hit->accent, hit->front, hit->rear};
  if (opponent) {
    // Each opponent has a paint of its own (never the player's green), with dark trim so it
    // still reads as the rival at a glance.
    const Color paints[10] = {C(210, 35, 35), C(40, 90, 210),  C(245, 150, 20), C(130, 50, 180), C(235, 235, 240),
                              C(30, 30, 34),  C(250, 205, 30), C(20, 150, 170), C(230, 80, 150), C(150, 90, 50)};
    // Steps of 3 through ten colours visit each one once, so indices 0 to 9 all differ: 0, 3, 6,
    // 9, 2 and so on. The added index / 10 shifts the next ten by one, so index 10 gets colour 1
    // instead of repeating colour 0.
    l.body = paints[static_cast<size_t>(std::abs(index) * 3 + std::abs(index) / 10) % 10];
    // Only the near-black paint falls below the limit, with a channel sum of about 0.37. It gets
    // red trim, because dark trim would vanish on it.
    l.accent = l.body.r + l.body.g + l.body.b < 0.4f ? C(230, 40, 40) : C(25, 25, 28);
  }
  return l;
}

// Dresses a match car completely. The traction controller supplies the visual root and the lists
// of part objects; this code hangs models on them and leaves their visibility alone. Without a
// car, controller or visual root nothing is built.
void CarModels::DressPlayerCar(GameObject* car, TractionSystemController* t, const std::string& name, int index,
                               float L, float W, float H, float r) {
  if (!car || !t || !t->playerCar) return;
  const Look look = LookFor(name, index, false);
  Dressed d = DressCommon(car, t->playerCar.get(), look, L, W, H, r);
  DressSmoke(t->smokeFXS, L, W, kCarGroundY);
  DressEngines(t->engineUpgradeObjects, d.anchors, kCarGroundY);
  PartLists parts;
  // These are pointers to the controller's own lists, not copies, and are used only until this
  // call returns.
  parts.spoilers = &t->spoilerObjects;
  parts.hood = &t->hoodObjects;
  parts.door = &t->doorObjects;
  parts.frontBumpers = &t->frontBumperObjects;
  parts.horns = &t->hornObjects;
  parts.roofLights = &t->roofLightObjects;
  // The loop variable must be a reference: a copy would end with each round and leave a dangling
  // pointer in wheelSets.
  for (auto& set : t->accessoryObjects) parts.wheelSets.push_back(&set.acessoryList);
  DressCosmetics(parts, d.anchors, kCarGroundY, look, d.spinNodes, d.tireWidth);
}

void CarModels::BuildDisplayCar(GameObject* root, const std::string& name, int index, float L, float W, float H,
                                float r, const PartLists& parts, const std::shared_ptr<Material>& silhouette) {
  if (root) BuildDisplay(root, name, index, L, W, H, r, parts, silhouette);
}

// Opponents get body, wheels, back part and smoke, but no engines or cosmetics, so the anchors
// returned by the common step are not kept.
void CarModels::DressAICar(GameObject* car, AI_TractionSystem* ai, const std::string& name, int index, float L, float W,
                           float H, float r) {
  if (!car || !ai || !ai->AI_Vehicle) return;
  const Look look = LookFor(name, index, true);
  DressCommon(car, ai->AI_Vehicle.get(), look, L, W, H, r);
  DressSmoke(ai->smokeFXS, L, W, kCarGroundY);
}

// Has to match the switch in DressLoad, which has cases 0 to 8 and a default for 9. A new design
// needs its own case and a higher count here, or the remainder never reaches it.
int CarModels::LoadDesignCount() { return 10; }

void CarModels::DressLoad(GameObject* load, int index) {
  if (!load) return;
  // Splits the index into shape and colouring: load 23 is design 3 in variant 2. The colour tables
  // have four entries, so the paint of a design repeats after 40 loads.
  const int design = std::abs(index) % LoadDesignCount();
  const int variant = std::abs(index) / LoadDesignCount();
  const float gy = kLoadGroundY;
  // The cargo sits towards the back of the load and stays low, so the chain at the front of the
  // player's load stays in view of the match camera behind the pair.
  constexpr float kCargoShift = -0.45f;
  // For parts that must stay centred on the load, such as deck, drawbars and skid. It only applies
  // the ground offset.
  auto Frame = [&](const std::string& n, Shape s, Vector3 pos, Vector3 size, const std::shared_ptr<Material>& m,
                   Vector3 e = {}) {
    pos.y += gy;
    return VisualKit::Part(load, n, s, pos, size, m, e);
  };
  auto P = [&](const std::string& n, Shape s, Vector3 pos, Vector3 size, const std::shared_ptr<Material>& m,
               Vector3 e = {}) {
    // Distances along the load shrink to 0.8 before the shift, while the sizes stay as given. A
    // crate at 1.05 ends up at 0.39 and one at -1.05 at -1.29.
    pos.z = pos.z * 0.8f + kCargoShift;
    return Frame(n, s, pos, size, m, e);
  };
  const Color woods[4] = {C(170, 120, 70), C(190, 145, 90), C(140, 95, 55), C(200, 160, 100)};
  const Color paints[4] = {C(40, 120, 200), C(240, 170, 30), C(60, 170, 90), C(200, 60, 160)};
  const Color wood = woods[variant % 4], paint = paints[variant % 4];
  // The trailer under everything but the skid-mounted safe.
  const bool trailer = design != 4 && design != 7;
  // The wreck is a vehicle body itself, so it goes without a deck, like the safe.
  if (trailer) {
    // The top of the deck is at 0.48. Most cargo starts at about 0.475, slightly sunk in, so that
    // no light shows below it.
    Frame("deck", Shape::Box, {0, 0.42f, 0}, {1.7f, 0.12f, 3.3f}, VisualKit::Mat(C(70, 72, 78), 0.4f));
    // The bar begins at 1.6, inside the deck that ends at 1.65, and reaches out to 2.2. The one at
    // the back mirrors it.
    Frame("drawbar", Shape::Box, {0, 0.38f, 1.9f}, {0.12f, 0.1f, 0.6f}, VisualKit::Mat(C(70, 72, 78), 0.4f));
    Frame("drawbarBack", Shape::Box, {0, 0.38f, -1.9f}, {0.12f, 0.1f, 0.6f}, VisualKit::Mat(C(70, 72, 78), 0.4f));
  }
  switch (design) {
    case 0:  // stacked crates
      // The middle crate is straight and the outer two are turned by 8 degrees in opposite
      // directions, so the stack looks loosely loaded.
      for (int i = 0; i < 3; ++i)
        P("crate", Shape::Box, {0, 0.95f, -1.05f + 1.05f * i}, {1.2f, 0.95f, 0.95f}, VisualKit::Mat(wood, 0.2f),
          {0, 8.f * (i - 1), 0});
      P("crateSmall", Shape::Box, {0.3f, 0.7f, 1.5f}, {0.6f, 0.45f, 0.5f}, VisualKit::Mat(wood, 0.2f), {0, 20, 0});
      break;
    case 1:  // barrels
      for (int i = 0; i < 3; ++i)
        for (float sx : {-1.f, 1.f})
          P("barrel", Shape::Cylinder, {sx * 0.42f, 0.95f, -1.1f + 1.1f * i}, {0.75f, 0.95f, 0.75f},
            VisualKit::Mat(paint, 0.5f));
      break;
    case 2:  // logs
      // Three logs below at x -0.5, 0 and 0.5, two above at -0.25 and 0.25. The upper row is only
      // 0.42 higher although a log is 0.48 thick, because it rests in the hollows between the
      // lower ones.
      for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 3 - row; ++i)
          P("log", Shape::Cylinder, {(i - 0.5f * (2 - row)) * 0.5f, 0.72f + row * 0.42f, 0}, {0.48f, 3.2f, 0.48f},
            VisualKit::Mat(C(130, 85, 45), 0.15f), {90, 0, 0});
      break;
    case 3:  // a boat on its trailer
      P("hull", Shape::RoundedBox, {0, 0.85f, -0.15f}, {1.5f, 0.6f, 2.7f}, VisualKit::Mat(C(245, 245, 245), 0.6f));
      P("bow", Shape::Wedge, {0, 0.85f, 1.55f}, {1.5f, 0.6f, 0.7f}, VisualKit::Mat(C(245, 245, 245), 0.6f),
        {0, 180, 0});
      P("stripe", Shape::Box, {0, 0.95f, -0.15f}, {1.52f, 0.1f, 2.72f}, VisualKit::Mat(paint, 0.5f));
      P("console", Shape::Box, {0, 1.35f, -0.3f}, {0.7f, 0.45f, 0.6f}, VisualKit::Mat(paint, 0.5f));
      P("screen", Shape::Box, {0, 1.65f, -0.05f}, {0.65f, 0.3f, 0.05f}, GlassMat(), {-20, 0, 0});
      P("motor", Shape::Box, {0, 1.f, -1.6f}, {0.35f, 0.6f, 0.3f}, VisualKit::Mat(C(30, 30, 30), 0.5f));
      break;
    case 4: {  // a safe on a skid
      // Ends at 0.3, which is where the safe above begins: 0.9 minus half of 1.2.
      Frame("skid", Shape::Box, {0, 0.15f, 0}, {1.7f, 0.3f, 3.2f}, VisualKit::Mat(wood, 0.2f));
      const auto steel = VisualKit::Mat(variant % 2 ? C(40, 90, 60) : C(60, 64, 72), 0.6f);
      P("safe", Shape::RoundedBox, {0, 0.9f, 0}, {1.4f, 1.2f, 1.5f}, steel);
      P("door", Shape::Box, {0, 0.9f, -0.78f}, {1.1f, 0.95f, 0.06f}, VisualKit::Mat(C(90, 95, 105), 0.7f));
      P("dial", Shape::Cylinder, {0, 1.f, -0.83f}, {0.35f, 0.06f, 0.35f}, VisualKit::Mat(C(235, 190, 50), 0.9f),
        {90, 0, 0});
      P("handle", Shape::Box, {0.32f, 0.7f, -0.84f}, {0.3f, 0.06f, 0.06f}, VisualKit::Mat(kChrome, 0.9f));
      break;
    }
    case 5:  // hay bales
      for (int i = 0; i < 3; ++i)
        P("bale", Shape::Cylinder, {0, 1.05f, -1.05f + 1.05f * i}, {1.15f, 0.9f, 1.15f},
          VisualKit::Mat(C(225, 190, 90), 0.1f), {0, 0, 90});
      break;
    case 6:  // a shipping container
      P("container", Shape::Box, {0, 1.f, 0}, {1.6f, 1.05f, 3.f}, VisualKit::Mat(paint, 0.3f));
      // Six ribs at equal steps from -1.3 to 1.3, before the shift. They are 0.05 wider than the
      // container and so stand out by 0.025 on each side.
      for (int i = 0; i < 6; ++i)
        P("rib", Shape::Box, {0, 1.f, -1.3f + 0.52f * i}, {1.65f, 1.f, 0.06f},
          VisualKit::Mat(Color(paint.r * 0.8f, paint.g * 0.8f, paint.b * 0.8f), 0.3f));
      break;
    case 7: {  // an old wreck on flat tyres
      const auto rust = VisualKit::Mat(C(150, 80, 45), 0.1f);
      P("body", Shape::RoundedBox, {0, 0.62f, 0}, {1.7f, 0.6f, 3.3f}, rust);
      P("cabin", Shape::RoundedBox, {0, 1.15f, -0.2f}, {1.45f, 0.5f, 1.5f}, rust, {0, 0, 4});
      P("glass", Shape::Box, {0, 1.15f, 0.56f}, {1.3f, 0.4f, 0.04f}, GlassMat(), {0, 0, 4});
      P("door", Shape::Box, {0.86f, 0.7f, 0.1f}, {0.04f, 0.45f, 0.9f}, VisualKit::Mat(C(110, 120, 130), 0.2f));
      break;
    }
    case 8:  // concrete blocks and a rock
      for (int i = 0; i < 2; ++i)
        P("block", Shape::Box, {0, 0.85f, -0.8f + 1.6f * i}, {1.4f, 0.75f, 1.4f},
          VisualKit::Mat(C(170, 170, 165), 0.1f));
      P("rock", Shape::Sphere, {0.1f, 1.4f, -0.8f}, {1.1f, 0.7f, 1.2f}, VisualKit::Mat(C(120, 115, 110), 0.1f),
        {0, 30, 10});
      break;
    default:  // a tank
      P("tank", Shape::Capsule, {0, 1.f, 0}, {1.05f, 1.5f, 1.05f}, VisualKit::Mat(C(220, 222, 228), 0.8f), {90, 0, 0});
      P("band", Shape::Box, {0, 1.f, 0}, {1.09f, 1.09f, 0.25f}, VisualKit::Mat(paint, 0.5f));
      P("cap", Shape::Cylinder, {0, 1.55f, 0.6f}, {0.35f, 0.12f, 0.35f}, VisualKit::Mat(kTrim));
      break;
  }
  // The load's wheels (the wheel objects turn with the load's speed).
  if (auto* rot = load->GetComponent<WheelRotater>()) {
    const float wz[4] = {1.1f, 1.1f, -1.1f, -1.1f}, wx[4] = {-0.82f, 0.82f, -0.82f, 0.82f};
    // The wreck's smaller radius makes its tyres look flat.
    const float R = design == 7 ? 0.26f : 0.3f;
    // The limit of 4 protects the two position tables, which have four entries each.
    for (size_t i = 0; i < rot->allWheelTransforms.size() && i < 4; ++i) {
      GameObject* w = rot->allWheelTransforms[i].get();
      if (!w) continue;
      // The height is the ground plus the radius, so the wheel just touches the road: -0.5 + 0.3 =
      // -0.2. This is set for the safe's wheels as well, which are left without a model.
      w->transform()->SetLocalPosition({wx[i], gy + R, wz[i]});
      if (design == 4) continue;  // the safe slides on its skid
      VisualKit::Part(w, "tire", Shape::Cylinder, {}, {2 * R, 0.24f, 2 * R}, VisualKit::Mat(kTire, 0.15f), {0, 0, 90});
      // Slightly wider than the tyre, so it shows on both sides, and oblong, so the turning can be
      // seen.
      VisualKit::Part(w, "hub", Shape::Box, {}, {0.26f, 1.2f * R, 0.2f * R}, VisualKit::Mat(kRim, 0.6f));
    }
  }
}

// Dresses a boss car of either side through the same steps as a match car, then adds the armour.
// Here engines and parts may be null, and those steps are then left out. L, W and H size the
// armour as well.
void CarModels::DressBossCar(GameObject* car, GameObject* visual, std::vector<Ref<GameObject>>& smoke,
                             std::vector<Ref<PlayerUpgradedBoost>>* engines, const PartLists* parts,
                             const std::string& name, int index, bool opponent, float L, float W, float H, float r) {
  if (!car || !visual) return;
  std::string key = name;
  // Removed before LookFor takes off its own prefix, so a name starting with BOSS_AI_ loses both.
  // In the reverse order BOSS_ would stay in the key, and the look would be picked by index.
  if (key.rfind("BOSS_", 0) == 0) key = key.substr(5);
  Look look = LookFor(key, index, opponent);
  // Bigger wheels than the match's cars: a boss car stands tall.
  look.frontWheelR *= 1.35f;
  // The look is this call's own copy, so the catalogue keeps its radii. A 0.44 wheel becomes 0.594
  // and still touches the ground, because Wheel raises the model by the difference in radius. It
  // has to happen before the common step, which builds the wheels.
  look.rearWheelR *= 1.35f;
  Dressed d = DressCommon(car, visual, look, L, W, H, r);
  DressSmoke(smoke, L, W, kCarGroundY);
  if (engines) DressEngines(*engines, d.anchors, kCarGroundY);
  if (parts) DressCosmetics(*parts, d.anchors, kCarGroundY, look, d.spinNodes, d.tireWidth);
  // The armour that makes it a boss: side plates, a spiked bull bar, a roof cage, and on the
  // opponents a pair of horns and a glowing visor.
  GameObject* armour = VisualKit::Node(visual, "bossArmour");
  const auto steel = VisualKit::Mat(C(62, 64, 70), 0.75f);
  const auto spikeMat = VisualKit::Mat(C(210, 212, 218), 0.9f);
  // The armour is placed directly, not through the body helper, so each height below adds the
  // ground offset itself. Unlike the body's fixed heights, these are fractions of H.
  const float gy = kCarGroundY;
  for (float sx : {-1.f, 1.f})
    VisualKit::Part(armour, "sidePlate", Shape::RoundedBox, {sx * W * 0.52f, gy + H * 0.45f, 0.f},
                    {0.08f, H * 0.35f, L * 0.7f}, steel);
  VisualKit::Part(armour, "bullBar", Shape::RoundedBox, {0.f, gy + H * 0.35f, L * 0.53f}, {W * 0.95f, H * 0.28f, 0.16f},
                  steel);
  for (int i = 0; i < 5; ++i) {
    // Five spikes at equal steps, from -0.4 W to 0.4 W. Each is 0.34 long and centred 0.2 ahead of
    // the bar's centre, so its foot is sunk 0.05 into the bar.
    const float x = (static_cast<float>(i) - 2.f) * W * 0.2f;
    VisualKit::Part(armour, "spike", Shape::Cone, {x, gy + H * 0.35f, L * 0.53f + 0.2f}, {0.14f, 0.34f, 0.14f},
                    spikeMat, {90, 0, 0});
  }
  // Four posts from 0.92 H to 1.24 H. The cross bars below are centred on that upper end and are
  // 0.82 W long, a little more than the distance between the posts.
  for (float sx : {-1.f, 1.f})
    for (float sz : {-1.f, 1.f})
      VisualKit::Part(armour, "cageBar", Shape::Cylinder, {sx * W * 0.4f, gy + H * 1.08f, sz * L * 0.18f},
                      {0.07f, H * 0.32f, 0.07f}, steel);
  for (float sz : {-1.f, 1.f})
    VisualKit::Part(armour, "cageTop", Shape::Cylinder, {0.f, gy + H * 1.24f, sz * L * 0.18f},
                    {0.07f, W * 0.82f, 0.07f}, steel, {0, 0, 90});
  if (opponent) {
    const auto horn = VisualKit::Mat(C(240, 232, 210), 0.6f);
    // The sign in the last angle mirrors the pair, so both horns lean outwards.
    for (float sx : {-1.f, 1.f})
      VisualKit::Part(armour, "horn", Shape::Cone, {sx * W * 0.34f, gy + H * 1.3f, L * 0.15f}, {0.18f, 0.55f, 0.18f},
                      horn, {-20, 0, -sx * 35.f});
    VisualKit::Part(armour, "visor", Shape::Box, {0.f, gy + H * 0.95f, L * 0.3f}, {W * 0.7f, 0.08f, 0.05f},
                    VisualKit::Glow(C(255, 60, 30)));
  } else {
    // The player's side gets a glowing green strip where the opponents have horns and a red visor,
    // so the two can be told apart even with the same body.
    VisualKit::Part(armour, "roofStripe", Shape::Box, {0.f, gy + H * 1.0f, 0.f}, {W * 0.18f, 0.03f, L * 0.6f},
                    VisualKit::Glow(C(80, 230, 120)));
  }
}
