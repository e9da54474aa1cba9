/*
 * Renders small scenes through a real window or offscreen context and judges them by reading
 * pixels back. A scene is built from game objects, Engine::Tick advances it, Capture copies the
 * image, and world or layout positions are projected to screen points where colours are checked.
 * Simulated input then goes through the same ticks to reach a button. Engine, screen and render
 * settings are shared static state, so they are reset around the window tests, which are skipped
 * where no graphics context exists. A last test checks the reduced-detail meshes without opening a
 * window.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/InstancedRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "engine/window/WindowApp.h"

using namespace engine;

namespace {

// Plain pointers to the parts of the scene that the test probes later; the struct does not free
// them.
struct Scene {
  GameObject* redBox;
  GameObject* blueBall;
  Button* button;
  Text* label;
  Image* panel;
};

GameObject* Solid(const std::string& name, PrimitiveType t, Vector3 pos, Vector3 scale, Color c) {
  auto* go = GameObject::Create(name);
  go->transform()->SetPosition(pos);
  go->transform()->SetLocalScale(scale);
  go->AddComponent<MeshFilter>(t);
  go->AddComponent<MeshRenderer>(Material::Create(c));
  return go;
}

Scene BuildScene() {
  Scene s{};
  // Settings are static and would otherwise carry over from an earlier test.
  RenderSettings::Reset();
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::ExponentialSquared;
  RenderSettings::fogDensity = 0.012f;

  auto* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>()->fieldOfView = 55;
  cam->transform()->SetPosition({0, 7, -12});
  cam->transform()->LookAt({0, 0.5f, 2});

  auto* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({50, -35, 0});
  sun->AddComponent<Light>();

  // The ground's top is at -0.25 + 0.25 = 0 and the road fills 0 to 0.02, so the road's upper face
  // lies just above the ground and the two do not fight for the same depth.
  Solid("Ground", PrimitiveType::Box, {0, -0.25f, 10}, {14, 0.5f, 60}, Color::FromRGBA8(110, 190, 90));
  Solid("Road", PrimitiveType::Box, {0, 0.01f, 10}, {5, 0.02f, 60}, Color::FromRGBA8(80, 84, 96));
  s.redBox =
      Solid("RedCar", PrimitiveType::RoundedBox, {-2.2f, 0.8f, 0}, {1.6f, 1.2f, 2.6f}, Color::FromRGBA8(235, 50, 50));
  s.blueBall = Solid("BlueBall", PrimitiveType::Sphere, {2.2f, 1.f, 0}, {2, 2, 2}, Color::FromRGBA8(40, 110, 240));
  Solid("Barrel", PrimitiveType::Cylinder, {4.2f, 0.7f, 5}, {1, 1.4f, 1}, Color::FromRGBA8(250, 170, 40));
  Solid("Ramp", PrimitiveType::Wedge, {-4.f, 0.5f, 6}, {2, 1, 3}, Color::FromRGBA8(240, 240, 240));
  Solid("Pill", PrimitiveType::Capsule, {0, 1.f, 8}, {0.8f, 0.8f, 0.8f}, Color::FromRGBA8(180, 80, 220));

  // A chain between the two, instanced.
  auto* chain = GameObject::Create("Chain");
  auto* ir = chain->AddComponent<InstancedRenderer>();
  ir->mesh = Primitives::Shared(PrimitiveType::ChainLink);
  ir->material = Material::Create(Color::FromRGBA8(170, 175, 185));
  ir->material->smoothness = 0.8f;
  // Link centres run from x = -1.2 to -1.2 + 7 * 0.34 = 1.18, filling the gap between the car's
  // side at -1.4 and the ball's at 1.2. Odd links are turned by 90 degrees so that neighbours
  // interlock.
  for (int i = 0; i < 8; ++i)
    ir->Add({-1.2f + i * 0.34f, 1.0f, 0}, Quaternion::Euler(i % 2 ? 90.f : 0.f, 90, 0), {0.45f, 0.45f, 0.45f});

  auto* line = GameObject::Create("Line");
  auto* lr = line->AddComponent<LineRenderer>();
  lr->SetPositions({{-5, 0.05f, 14}, {0, 0.05f, 14}, {5, 0.05f, 14}});
  lr->startWidth = lr->endWidth = 0.4f;
  lr->startColor = lr->endColor = Color::white();

  auto* smoke = GameObject::Create("Smoke");
  smoke->transform()->SetPosition({-2.2f, 0.6f, -1.5f});
  auto* ps = smoke->AddComponent<ParticleSystem>();
  ps->ApplyPreset(ParticlePreset::Smoke);

  auto* tm = GameObject::Create("FinishText");
  tm->transform()->SetPosition({0, 2.5f, 16});
  auto* t3 = tm->AddComponent<TextMesh>();
  t3->text = "FINISH";
  t3->characterSize = 1.6f;
  t3->color = Color::FromRGBA8(255, 220, 60);

  Canvas* canvas = UI::CreateCanvas("Canvas");
  GameObject* root = canvas->gameObject();
  // Top bar with the level label.
  auto* barRt = UI::CreateRect("TopBar", root, {0, 1}, {1, 1}, {0, -40}, {-80, 200}, {0.5f, 1});
  // The bar is stretched between the top corners and 80 units narrower than the canvas. At scale
  // 0.5 a 540-pixel window is 1080 units wide, so the bar is 1000 units, or 500 pixels.
  s.panel = barRt->gameObject()->AddComponent<Image>();
  s.panel->color = Color::FromRGBA8(30, 40, 70, 235);
  s.panel->cornerRadius = 40;
  s.panel->shadow = true;
  // The colour tag gives the digits 255, 210, 60, which is what the yellow pixel count in the test
  // looks for; the rest stays white.
  s.label = UI::CreateText("LevelText", barRt->gameObject(), {0, 0}, {900, 160}, "LEVEL <color=#FFD23C>12</color>", 96);
  s.label->outline = true;
  auto* coin = UI::CreateImage("CoinIcon", barRt->gameObject(), {-380, 0}, {110, 110}, Color::white());
  coin->SetIcon(IconId::Coin);
  // The big button at the bottom.
  s.button =
      UI::CreateButton("_startGameButton", root, {0, 0}, {620, 190}, "TAP TO PLAY", Color::FromRGBA8(60, 200, 90), 80);
  auto* brt = s.button->gameObject()->GetComponent<RectTransform>();
  // The position is measured from the anchors, so with both at the bottom centre the 260 below
  // means units above the lower edge.
  brt->SetAnchors({0.5f, 0}, {0.5f, 0});
  brt->SetAnchoredPosition({0, 260});
  auto* adBtn = UI::CreateButton("buttonNextX3", root, {0, -300}, {420, 150}, "", Color::FromRGBA8(150, 80, 240), 60);
  auto* vid = UI::CreateImage("Video", adBtn->gameObject(), {-120, 0}, {100, 100}, Color::white());
  vid->SetIcon(IconId::Video);
  UI::CreateText("X3", adBtn->gameObject(), {50, 0}, {220, 120}, "X3", 72)->outline = true;
  auto* ring = UI::CreateImage("Timer", root, {380, 200}, {160, 160}, Color::FromRGBA8(255, 200, 60));
  ring->shape = ImageShape::Circle;
  ring->SetFill(FillMethod::Radial360, 0.7f);
  return s;
}

// Compares red, green and blue separately, with tol as the largest allowed difference in each;
// alpha is ignored.
bool Near(const uint8_t* p, int r, int g, int b, int tol) {
  return std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol;
}

class RenderSceneTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  // Also runs after a skipped test, so app.Close must cope with a window that did not open.
  void TearDown() override {
    app.Close();
    Engine::Reset();
    Screen::Reset();
  }
  WindowApp app;
};

}  // namespace

TEST_F(RenderSceneTest, DrawsMeshesLabelAndButtonWhereTheLayoutPutsThemAndTheButtonTakesAClick) {
  WindowOptions o;
  o.title = "render test";
  if (!app.Open(o)) GTEST_SKIP() << "no OpenGL ES 3.0 context could be created here: " << app.lastError();
  std::printf("[render] %s, %dx%d\n", app.driverInfo().c_str(), app.width(), app.height());
  // The expected pixel positions below hold for this size alone, so a different one stops the test
  // here.
  ASSERT_EQ(app.width(), 540);
  ASSERT_EQ(app.height(), 960);

  Scene s = BuildScene();
  int clicks = 0;
  s.button->onClick.Add([&] { ++clicks; });
  Engine::Tick(1.0 / 60);

  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(app.Capture(px, w, h));
  // Saves a picture only when the variable is set; the suffix keeps offscreen and window runs from
  // overwriting each other.
  if (const char* dir = std::getenv("CHAINTUG_SCREENSHOT_DIR")) {
    EXPECT_TRUE(
        app.Screenshot(std::string(dir) + "/render_test_" + (app.isOffscreen() ? "offscreen" : "window") + ".png"));
  }
  // Returns the four bytes of one pixel, with rows counted from the bottom as in screen
  // coordinates: (270, 130) in a 540-wide image starts at (130 * 540 + 270) * 4 = 281880. Points
  // outside are clamped, so they read an edge pixel instead of running past the buffer. The
  // pointer is valid while px is unchanged.
  auto at = [&](float x, float y) {
    int ix = std::clamp(static_cast<int>(x), 0, w - 1), iy = std::clamp(static_cast<int>(y), 0, h - 1);
    return &px[(static_cast<size_t>(iy) * w + ix) * 4];
  };

  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  // The red car and the blue ball show at their projected screen positions.
  Vector3 red = cam->WorldToScreenPoint(s.redBox->transform()->position() + Vector3{0, 0.3f, -0.5f});
  const uint8_t* pr = at(red.x, red.y);
  // Lighting and fog alter the exact colour, so the test asks that red leads the other channels by
  // a clear margin.
  EXPECT_GT(pr[0], pr[1] + 60) << "red car pixel " << int(pr[0]) << "," << int(pr[1]) << "," << int(pr[2]);
  EXPECT_GT(pr[0], pr[2] + 60);
  Vector3 blue = cam->WorldToScreenPoint(s.blueBall->transform()->position());
  const uint8_t* pb = at(blue.x, blue.y);
  EXPECT_GT(pb[2], pb[0] + 60) << "blue ball pixel " << int(pb[0]) << "," << int(pb[1]) << "," << int(pb[2]);
  // Sky above the horizon is a light blue.
  Vector3 skyPt = cam->WorldToScreenPoint({0, 30, 200});
  // The top bar covers the upper (40 + 200) * 0.5 = 120 pixels, so the sky is sampled only when
  // its point falls well below that.
  if (skyPt.y < h - 220) {
    const uint8_t* ps = at(skyPt.x, skyPt.y);
    EXPECT_GT(ps[2], ps[0]) << "sky";
  }

  // The button: green at its centre-left (away from the label), and at the place the layout says.
  Vector2 bc = UI::ScreenCenterOf(s.button);
  EXPECT_NEAR(bc.x, 270, 1);
  EXPECT_NEAR(bc.y, 260 * 0.5f, 1);  // anchored 260 units above the bottom at scale 0.5
  // The button is 310 by 95 pixels, so this point is 15 pixels inside the left edge and 12.5 above
  // the lower one.
  const uint8_t* pg = at(bc.x - 140, bc.y - 35);
  EXPECT_GT(pg[1], pg[0] + 60) << "button pixel " << int(pg[0]) << "," << int(pg[1]) << "," << int(pg[2]);
  EXPECT_GT(pg[1], pg[2] + 40);

  // The label: white and yellow glyph pixels inside its rectangle, the dark panel around them.
  Rect lr = s.label->rectTransform()->screenRect();
  int white = 0, yellow = 0;
  for (int y = static_cast<int>(lr.y); y < static_cast<int>(lr.yMax()); ++y)
    for (int x = static_cast<int>(lr.x); x < static_cast<int>(lr.xMax()); ++x) {
      const uint8_t* p = at(static_cast<float>(x), static_cast<float>(y));
      // Glyph edges are blended, so pixels are counted against a minimum instead of being expected
      // at fixed places.
      if (Near(p, 255, 255, 255, 30)) ++white;
      if (p[0] > 220 && p[1] > 180 && p[2] < 110) ++yellow;
    }
  EXPECT_GT(white, 150) << "white label pixels";
  EXPECT_GT(yellow, 60) << "yellow rich-text pixels";
  Rect pr2 = s.panel->rectTransform()->screenRect();
  // 30 pixels in from the left is past the 20-pixel rounded corner and just before the coin, whose
  // edge is 32.5 pixels in.
  const uint8_t* pp = at(pr2.x + 30, pr2.center().y);
  // The panel's alpha is 235 of 255, so some background shows through: over pure white, red would
  // be about 48 instead of 30, still within 25.
  EXPECT_TRUE(Near(pp, 30, 40, 70, 25)) << "panel pixel " << int(pp[0]) << "," << int(pp[1]) << "," << int(pp[2]);

  // A press and release at the button's centre clicks it; one elsewhere does not.
  Input::SimulatePress(bc.x, bc.y);
  // Input is simulated between ticks, so the press needs a tick of its own before the release; the
  // button's state is checked in that gap.
  Engine::Tick(1.0 / 60);
  EXPECT_TRUE(s.button->isPressed());
  Input::SimulateRelease();
  Engine::Tick(1.0 / 60);
  EXPECT_EQ(clicks, 1);
  // At y = 530 this is far above the button, whose top is at 177.5, and also clear of the second
  // button, which ends at 367.5.
  Input::SimulatePress(bc.x, bc.y + 400);
  Engine::Tick(1.0 / 60);
  Input::SimulateRelease();
  Engine::Tick(1.0 / 60);
  EXPECT_EQ(clicks, 1);
}

// The shadow map is kept between frames while nothing that casts moves: a caster that moves away
// must take its shadow along, and one that comes back must bring it back, also when the frames in
// between were identical.
TEST_F(RenderSceneTest, KeptShadowMapFollowsAMovingCaster) {
  WindowOptions o;
  o.title = "shadow test";
  if (!app.Open(o)) GTEST_SKIP() << "no OpenGL ES 3.0 context could be created here: " << app.lastError();
  RenderSettings::Reset();
  // Without fog, a change in the sampled ground pixel comes from the block's shadow and not from
  // distance.
  RenderSettings::fog = false;
  auto* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  Camera* cam = camGo->AddComponent<Camera>();
  // The view is off the line from the ground's centre to the sun, so the block can shade that
  // point without hiding it from the camera.
  camGo->transform()->SetPosition({-5, 10, 7});
  camGo->transform()->LookAt({0, 0, 0});
  auto* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({50, -35, 0});
  sun->AddComponent<Light>();
  Solid("Ground", PrimitiveType::Box, {0, -0.5f, 0}, {40, 1, 40}, Color::FromRGBA8(200, 200, 200));
  // A floating block on the way from the ground's centre to the sun.
  Vector3 towardSun = -sun->transform()->forward();
  Vector3 shaded = towardSun * 3.f;
  GameObject* block = Solid("Block", PrimitiveType::Box, shaded, {1.5f, 1.5f, 1.5f}, Color::FromRGBA8(60, 60, 200));
  Engine::Tick(1.0 / 60);
  // Projected once and reused for all samples, which is valid because the camera does not move
  // again.
  Vector3 sp = cam->WorldToScreenPoint({0, 0, 0});
  // Takes a fresh capture at each call and returns red + green + blue at the ground's centre, from
  // 0 to 765.
  auto groundLight = [&] {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(app.Capture(px, w, h));
    int ix = std::clamp(static_cast<int>(sp.x), 0, w - 1), iy = std::clamp(static_cast<int>(sp.y), 0, h - 1);
    const uint8_t* p = &px[(static_cast<size_t>(iy) * w + ix) * 4];
    return p[0] + p[1] + p[2];
  };
  const int shadowed = groundLight();
  EXPECT_EQ(groundLight(), shadowed) << "an unchanged frame looks the same";
  // Eight units sideways is far more than the block's width of 1.5, so its shadow leaves the
  // sampled point completely.
  block->transform()->SetPosition(shaded + Vector3{8, 0, 0});
  Engine::Tick(1.0 / 60);
  const int lit = groundLight();
  EXPECT_GT(lit, shadowed + 60) << "the shadow left with the block";
  EXPECT_EQ(groundLight(), lit);
  block->transform()->SetPosition(shaded);
  Engine::Tick(1.0 / 60);
  // Exact equality is wanted: a shadow map redrawn for the same position must give the same pixel,
  // not merely a darker one than when lit.
  EXPECT_EQ(groundLight(), shadowed) << "the shadow came back with the block";
}

// Far-away stand-ins of the shared primitives: each step is coarser and used for smaller sizes
// than the one before, and editing a mesh drops stand-ins that would show its old shape.
TEST(PrimitiveLods, SharedMeshesStepDownInDetailAndEditsDropThem) {
  for (PrimitiveType t : {PrimitiveType::RoundedBox, PrimitiveType::Cylinder, PrimitiveType::Sphere,
                          PrimitiveType::Capsule, PrimitiveType::Torus, PrimitiveType::ChainLink}) {
    auto m = Primitives::Shared(t);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(m->lods.empty()) << static_cast<int>(t);
    size_t tris = m->triangleCount();
    // Starts above any real size, so the first step passes and later ones are compared with the
    // step before.
    float px = 1e9f;
    for (const Mesh::Lod& l : m->lods) {
      ASSERT_TRUE(l.mesh);
      EXPECT_LT(l.mesh->triangleCount(), tris) << static_cast<int>(t);
      EXPECT_LT(l.maxScreenPixels, px) << static_cast<int>(t);
      EXPECT_GT(l.mesh->triangleCount(), 0u);
      tris = l.mesh->triangleCount();
      px = l.maxScreenPixels;
    }
  }
  // A copy by value, so stretching it must leave the shared sphere and its own steps alone, as the
  // last check confirms.
  Mesh copy = *Primitives::Shared(PrimitiveType::Sphere);
  for (Vector3& v : copy.vertices) v.y *= 2;
  // The vertices were edited directly, and this call is what tells the mesh that its coarser
  // versions no longer fit.
  copy.MarkChanged();
  EXPECT_TRUE(copy.lods.empty());
  EXPECT_FALSE(Primitives::Shared(PrimitiveType::Sphere)->lods.empty());
}

// The Mesa software driver keeps a few small allocations past its unloading (SDL unloads EGL when
// the window closes), and once unloaded they cannot be attributed or suppressed by library name, so
// leak checking is off for this GL program only; the other test programs keep it on.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
