/*
 * Assembles the road and the markers along it from primitive shapes, two generated checker meshes
 * and 3D labels. BuildRoad makes a new root, while the Dress methods hang parts and behaviour
 * components on objects the caller already has and return at once when given null. None of them
 * looks for earlier dressing, so a second call on the same object would stack a duplicate set.
 * Small offsets in height or depth keep layered pieces in front of one another, so preserve those
 * gaps when moving parts.
 */
#include "game/scene/RoadVisuals.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/render/InstancedRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/match/cars/BonusTapController.h"
#include "game/scene/FaceCamera.h"
#include "game/scene/FollowPlayerCar.h"
#include "game/scene/ShowBriefly.h"
#include "game/scene/VisualKit.h"

using namespace engine;
using Shape = VisualKit::Shape;

namespace {

Color C(int r, int g, int b) { return Color::FromRGBA8(r, g, b); }

// The road is 9 units wide. Its edge lines, shoulders, finish posts and bonus bands are worked out
// from this half width, but the dashed lanes sit at fixed x values and would not follow a change.
constexpr float kRoadHalfWidth = 4.5f;
constexpr float kRoadStart = -160.f, kRoadEnd = 260.f;

InstancedRenderer* Instanced(GameObject* parent, const std::string& name, Shape s, Color c, float smoothness = 0.3f,
                             bool shadows = true) {
  GameObject* g = VisualKit::Node(parent, name);
  auto* ir = g->AddComponent<InstancedRenderer>();
  ir->mesh = VisualKit::MeshOf(s);
  ir->material = VisualKit::Mat(c, smoothness);
  ir->castShadows = shadows;
  return ir;
}

// A flat checkerboard in the XZ plane with per-vertex colours: one mesh, one draw.
std::shared_ptr<Mesh> Checker(float width, float depth, int nx, int nz, Color a, Color b) {
  auto m = std::make_shared<Mesh>();
  m->name = "Checker";
  const float cw = width / static_cast<float>(nx), cd = depth / static_cast<float>(nz);
  // Cells do not share vertices: a shared corner could hold just one colour, and the colours would
  // blend across the borders. The 14 by 2 finish band thus has 28 cells, 112 vertices and 168
  // indices.
  for (int i = 0; i < nx; ++i)
    for (int k = 0; k < nz; ++k) {
      const float x0 = -0.5f * width + cw * static_cast<float>(i), z0 = -0.5f * depth + cd * static_cast<float>(k);
      const Color c = (i + k) % 2 ? a : b;
      const uint32_t base = static_cast<uint32_t>(m->vertices.size());
      m->vertices.insert(m->vertices.end(), {{x0, 0, z0}, {x0 + cw, 0, z0}, {x0 + cw, 0, z0 + cd}, {x0, 0, z0 + cd}});
      for (int v = 0; v < 4; ++v) {
        m->normals.push_back(Vector3::up());
        m->colors.push_back(c);
        m->uv.push_back({});
      }
      m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
  m->FixWinding();
  m->RecalculateBounds();
  return m;
}

GameObject* MeshObject(GameObject* parent, const std::string& name, const std::shared_ptr<Mesh>& mesh,
                       const std::shared_ptr<Material>& m, const Vector3& pos) {
  GameObject* g = VisualKit::Node(parent, name, pos);
  g->AddComponent<MeshFilter>(mesh);
  g->AddComponent<MeshRenderer>(m)->castShadows = false;
  return g;
}

TextMesh* Label(GameObject* parent, const std::string& name, const std::string& text, const Vector3& pos, float size,
                Color c) {
  GameObject* g = VisualKit::Node(parent, name, pos);
  auto* t = g->AddComponent<TextMesh>();
  t->text = text;
  t->characterSize = size;
  t->color = c;
  t->outline = true;
  return t;
}

}  // namespace

GameObject* RoadVisuals::BuildRoad(GameObject* lines) {
  GameObject* root = GameObject::Create("roadVisuals");
  const float len = kRoadEnd - kRoadStart, mid = 0.5f * (kRoadStart + kRoadEnd);
  // The asphalt's top lies at y 0.01 and the shoulders' at 0, while the paint spans 0.01 to 0.02,
  // so no two top faces share a plane and flicker.
  VisualKit::Part(root, "asphalt", Shape::Box, {0, -0.01f, mid}, {2 * kRoadHalfWidth, 0.04f, len},
                  VisualKit::Mat(C(72, 76, 86), 0.15f), {}, false);
  VisualKit::Part(root, "shoulderL", Shape::Box, {-kRoadHalfWidth - 0.35f, -0.02f, mid}, {0.7f, 0.04f, len},
                  VisualKit::Mat(C(185, 175, 150), 0.1f), {}, false);
  VisualKit::Part(root, "shoulderR", Shape::Box, {kRoadHalfWidth + 0.35f, -0.02f, mid}, {0.7f, 0.04f, len},
                  VisualKit::Mat(C(185, 175, 150), 0.1f), {}, false);

  // Lane lines: solid edges and dashed lanes.
  GameObject* lineRoot = lines ? lines : root;
  InstancedRenderer* paint = Instanced(lineRoot, "laneLines", Shape::Box, C(245, 245, 240), 0.2f, false);
  for (float x : {-kRoadHalfWidth + 0.25f, kRoadHalfWidth - 0.25f})
    paint->Add({x, 0.015f, mid}, Quaternion::identity(), {0.18f, 0.01f, len});
  // Dashes are 2.6 long on a step of 6, leaving gaps of 3.4. Rows run from z -160 to 254, because
  // 260 fails the test: 70 rows, 140 dashes.
  for (float z = kRoadStart; z < kRoadEnd; z += 6.f)
    for (float x : {-1.55f, 1.55f}) paint->Add({x, 0.015f, z}, Quaternion::identity(), {0.15f, 0.01f, 2.6f});

  return root;
}

void RoadVisuals::DressFinishLine(GameObject* finish, bool withArch) {
  if (!finish) return;
  GameObject* v = VisualKit::Node(finish, "finishVisual");
  // Static, so the mesh is built on the first call and shared by later finish lines; editing it in
  // place would change them all.
  static const auto checker = Checker(2 * kRoadHalfWidth, 1.4f, 14, 2, C(20, 20, 22), C(250, 250, 250));
  MeshObject(v, "checker", checker, VisualKit::Mat(Color::white(), 0.1f), {0, 0.02f, 0});
  // Leaving here also skips the confetti, so a finish without the arch gets the band alone.
  if (!withArch) return;
  const auto red = VisualKit::Mat(C(220, 40, 40), 0.4f), white = VisualKit::Mat(C(245, 245, 245), 0.4f);
  for (float sx : {-1.f, 1.f}) {
    // The posts stand at x -5.2 and 5.2, on the outer edges of the shoulders and clear of the
    // asphalt. Bands and feet are wider than the post so that they show around it.
    const float x = sx * (kRoadHalfWidth + 0.7f);
    VisualKit::Part(v, "post", Shape::Cylinder, {x, 2.5f, 0}, {0.45f, 5.f, 0.45f}, red);
    VisualKit::Part(v, "postBand", Shape::Cylinder, {x, 3.f, 0}, {0.47f, 0.5f, 0.47f}, white);
    VisualKit::Part(v, "postFoot", Shape::Cylinder, {x, 0.15f, 0}, {0.7f, 0.3f, 0.7f}, white);
  }
  VisualKit::Part(v, "banner", Shape::Box, {0, 5.2f, 0}, {2 * kRoadHalfWidth + 2.f, 1.f, 0.35f}, red);
  // The banner's front face is at z -0.175, so -0.2 keeps the text just ahead of it.
  // SceneTextLocalizer looks up this exact wording as a table key, so a new text needs its own key
  // to be translated.
  Label(v, "bannerText", "FINISH", {0, 5.2f, -0.2f}, 0.8f, Color::white());
  // A checkered flag on the banner.
  VisualKit::Part(v, "flagPole", Shape::Cylinder, {kRoadHalfWidth - 0.5f, 6.4f, 0}, {0.07f, 1.6f, 0.07f}, white);
  static const auto flag = Checker(1.1f, 0.7f, 4, 3, C(20, 20, 22), C(250, 250, 250));
  GameObject* f = MeshObject(v, "flag", flag, VisualKit::Mat(Color::white(), 0.1f), {kRoadHalfWidth + 0.05f, 6.85f, 0});
  // Checker lies flat in XZ, and this turn stands it upright. The flag is 1.1 wide around x 4.55,
  // which puts its inner edge at 4.0, on the pole.
  f->transform()->SetLocalRotation(Quaternion::Euler(-90.f, 0.f, 0.f));
  // Confetti when the match finishes here (the finish line shows its holder).
  if (Transform* c = finish->transform()->Find("confettiFX")) {
    GameObject* fx = VisualKit::Node(c->gameObject(), "confetti");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->ApplyPreset(ParticlePreset::Confetti);
  }
}

void RoadVisuals::DressBonusLine(GameObject* line, int multiplier) {
  if (!line) return;
  Color c = C(80, 200, 90);
  // Tested from the highest threshold down, so the first match wins: 7 fails 10, passes 5 and
  // turns pink. Anything below 3 keeps the green set above.
  if (multiplier >= 10) c = C(170, 70, 230);
  else if (multiplier >= 5) c = C(240, 70, 150);
  else if (multiplier >= 4) c = C(250, 130, 30);
  else if (multiplier >= 3) c = C(245, 205, 40);
  GameObject* v = VisualKit::Node(line, "bonusVisual");
  VisualKit::Part(v, "band", Shape::Box, {0, 0.02f, 0}, {2 * kRoadHalfWidth, 0.02f, 0.9f}, VisualKit::Mat(c, 0.2f), {},
                  false);
  TextMesh* t = Label(v, "multiplierText", "x" + std::to_string(multiplier), {0, 0.05f, -1.2f}, 1.6f, c);
  t->transform()->SetLocalRotation(Quaternion::Euler(60.f, 0.f, 0.f));  // lying back on the road, readable from behind
  if (line->transform()->childCount() > 0) {
    // A line that came without children now has bonusVisual as its first child, and the test below
    // keeps the glow off it. The glow is higher and deeper than the band so that it covers it. Its
    // colour adds 0.3 per channel, capped at 1: green 200 is 0.78 and becomes 1.
    GameObject* passed = line->transform()->GetChild(0)->gameObject();
    if (passed != v)
      VisualKit::Part(
          passed, "glow", Shape::Box, {0, 0.04f, 0}, {2 * kRoadHalfWidth, 0.03f, 1.f},
          VisualKit::Glow(Color(std::fmin(1.f, c.r + 0.3f), std::fmin(1.f, c.g + 0.3f), std::fmin(1.f, c.b + 0.3f))),
          {}, false);
  }
}

// Where the meter sits in the camera's frame: right of the road, below the middle of the picture.
constexpr float kMeterX = 0.95f, kMeterY = -1.25f;

void RoadVisuals::DressBonusMeter(GameObject* meter, BonusTapController* tap) {
  if (!meter || !tap) return;
  using B = BonusTapController;
  // Pinned in front of the camera, low and to the side of the road: the finish arch never hides
  // it and it never hides the cars, which run up the middle of the picture.
  auto* face = meter->AddComponent<FaceCamera>();
  face->pinToCamera = true;
  face->cameraOffset = {kMeterX, kMeterY, 6.f};
  meter->transform()->SetLocalScale(Vector3::one() * 0.48f);
  // The dial: a dark plate with a ring of ticks over the needle's range, coloured by the verdict
  // each stretch gives (green: FANTASTIC, yellow: NICE, red: NOT BAD). Nearer the camera is -z.
  GameObject* dial = VisualKit::Node(meter, "dial");
  VisualKit::Part(dial, "plate", Shape::Cylinder, {0, 0, 0.08f}, {2.5f, 0.04f, 2.5f},
                  VisualKit::Mat(C(28, 30, 44), 0.2f, true), {90, 0, 0}, false);
  // The extra 0.01 keeps rounding from dropping the tick at the maximum angle. The limits come
  // from the controller, so the colours follow its constants; a tick exactly on a limit takes the
  // next colour.
  for (float a = B::kMinAngle; a <= B::kMaxAngle + 0.01f; a += 5.f) {
    const Color c =
        a < B::kMaxBonusBelow ? C(70, 230, 90) : (a < B::kMediumBonusBelow ? C(250, 215, 50) : C(235, 75, 45));
    // Angle 0 is the top of the dial and positive angles go towards -x: 90 gives (-0.88, 0). The
    // tick gets the same turn, so its long side points at the centre.
    const Vector3 pos = Quaternion::Euler(0.f, 0.f, a) * Vector3(0.f, 0.88f, 0.f);
    VisualKit::Part(dial, "tick", Shape::Box, pos, {0.17f, 0.3f, 0.04f}, VisualKit::Glow(c), {0, 0, a}, false);
  }
  // The needle turns with the cursor's local z angle.
  if (GameObject* cursor = tap->cursor.get()) {
    // Centred at half its length, the hand starts at the cursor's origin and turns about its end,
    // reaching 0.84, into the ring of ticks. Hand, tip and hub each sit a little nearer the camera
    // than the piece before.
    VisualKit::Part(cursor, "hand", Shape::Box, {0, 0.42f, -0.06f}, {0.09f, 0.84f, 0.04f},
                    VisualKit::Glow(C(255, 255, 255)), {}, false);
    VisualKit::Part(cursor, "tip", Shape::Box, {0, 0.8f, -0.07f}, {0.14f, 0.14f, 0.04f},
                    VisualKit::Glow(C(240, 40, 40)), {0, 0, 45}, false);
    VisualKit::Part(cursor, "hub", Shape::Cylinder, {0, 0, -0.08f}, {0.26f, 0.04f, 0.26f},
                    VisualKit::Glow(C(240, 40, 40)), {90, 0, 0}, false);
  }
  if (GameObject* hint = tap->tapTapAnimObj.get()) {
    TextMesh* t = Label(hint, "text", "TAP FAST!", {0, -0.35f, -0.1f}, 0.5f, C(255, 235, 70));
    t->billboard = true;
  }
  if (GameObject* verdict = tap->text.get()) {
    auto* t = verdict->AddComponent<TextMesh>();
    t->characterSize = 0.3f;  // "FANTASTIC!" fits across the narrowest portrait screen
    t->color = C(255, 220, 60);
    t->outline = true;
    t->billboard = true;
    verdict->AddComponent<ShowBriefly>()->seconds = 1.8f;
    auto* pin = verdict->AddComponent<FaceCamera>();
    pin->pinToCamera = true;
    pin->cameraOffset = {0.f, kMeterY + 0.85f, 6.f};  // centred, just above where the meter stood
  }
}

void RoadVisuals::DressWarningIcon(GameObject* icon) {
  if (!icon) return;
  GameObject* mark = VisualKit::Node(icon, "mark");
  const auto red = VisualKit::Glow(C(240, 30, 30));
  VisualKit::Part(mark, "plate", Shape::Cylinder, {0, 0, 0.08f}, {1.3f, 0.08f, 1.3f}, VisualKit::Glow(C(255, 235, 80)),
                  {90, 0, 0}, false);
  // The bar ends at y -0.16 and the dot begins at -0.25, leaving the gap that makes an exclamation
  // mark. Both stand out in front of the plate.
  VisualKit::Part(mark, "bar", Shape::RoundedBox, {0, 0.14f, 0}, {0.2f, 0.6f, 0.12f}, red, {}, false);
  VisualKit::Part(mark, "dot", Shape::Sphere, {0, -0.36f, 0}, {0.22f, 0.22f, 0.12f}, red, {}, false);
  auto* f = icon->AddComponent<FollowPlayerCar>();
  f->offset = {0.f, 3.4f, 0.f};
}

void RoadVisuals::DressFinger(GameObject* finger) {
  if (!finger) return;
  GameObject* hand = VisualKit::Node(finger, "hand");
  const auto skin = VisualKit::Mat(C(250, 205, 170), 0.3f);
  VisualKit::Part(hand, "palm", Shape::RoundedBox, {0, 0.55f, 0}, {0.6f, 0.55f, 0.3f}, skin, {}, false);
  VisualKit::Part(hand, "index", Shape::Capsule, {0, 0.1f, 0}, {0.17f, 0.35f, 0.17f}, skin, {}, false);
  VisualKit::Part(hand, "thumb", Shape::Capsule, {-0.32f, 0.5f, 0}, {0.15f, 0.22f, 0.15f}, skin, {0, 0, -50}, false);
  VisualKit::Part(hand, "nail", Shape::Box, {0, -0.12f, -0.08f}, {0.1f, 0.1f, 0.02f},
                  VisualKit::Mat(C(255, 235, 225), 0.6f), {}, false);
  auto* f = finger->AddComponent<FollowPlayerCar>();
  f->offset = {2.4f, 1.6f, -1.5f};
  f->pressAnimation = true;
}

void RoadVisuals::DressTapHint(GameObject* hint) {
  if (!hint) return;
  GameObject* holder = VisualKit::Node(hint, "label");
  TextMesh* t = Label(holder, "text", "HOLD!", {}, 0.9f, C(255, 230, 60));
  t->billboard = true;
  // The follower goes on the hint itself, not on the holder, so the label is carried along as its
  // child.
  auto* f = hint->AddComponent<FollowPlayerCar>();
  f->offset = {2.8f, 2.4f, 0.f};
  f->pulse = 0.08f;
  f->hideOnGas = true;
}
