// The match's looks: every car and load template carries its model, the chain is drawn with the
// shared link materials the tension tints, and a rendered start frame shows the road and the cars
// where they stand. The rendering test skips where no OpenGL ES context can be made;
// CHAINTUG_SCREENSHOT_DIR keeps pictures of the start, the strained chain and the tear, and
// prints the match's frame time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/InstancedRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UI.h"
#include "engine/window/WindowApp.h"
#include "game/core/PrefKeys.h"
#include "game/match/chain/ChainAttachment.h"
#include "game/match/cameras/ObjectTracker.h"
#include "game/match/cars/PlayerUpgradedBoost.h"
#include "engine/vehicle/CarController.h"
#include "game/scene/MatchTemplates.h"
#include "game/scene/WheelSpinner.h"
#include "tests/game/match/MatchSceneFixture.h"

using namespace engine;

namespace {

using Signature = std::multiset<std::tuple<uint64_t, uint64_t, int, int, int>>;

// The renderers of the parts that are shown (by their own switches; the templates are built
// under an inactive holder).
std::vector<MeshRenderer*> Shown(GameObject* g) {
  std::vector<MeshRenderer*> out;
  if (!g->activeSelf()) return out;
  if (auto* r = g->GetComponent<MeshRenderer>()) out.push_back(r);
  for (int i = 0; i < g->transform()->childCount(); ++i) {
    auto sub = Shown(g->transform()->GetChild(i)->gameObject());
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

// What the body looks like: every shown part's mesh, material and size.
Signature BodySignature(GameObject* body) {
  Signature s;
  for (MeshRenderer* r : Shown(body)) {
    const Vector3 sc = r->transform()->localScale();
    s.insert({r->filter()->mesh->id(), r->sharedMaterial->id(), int(sc.x * 100), int(sc.y * 100), int(sc.z * 100)});
  }
  return s;
}

Color BodyColour(GameObject* body) {
  for (MeshRenderer* r : Shown(body))
    if (r->gameObject()->name() == "body" || r->gameObject()->name() == "hood" || r->gameObject()->name() == "tub")
      return r->sharedMaterial->color;
  return {};
}

}  // namespace

class VisualsTest : public MatchSceneFixture {};

TEST_F(VisualsTest, EveryCarAndLoadTemplateBuildsItsModel) {
  LoadGame();
  GameObject* holder = GameObject::Create("holder");
  holder->SetActive(false);  // the models are only looked at, not woken
  std::set<Signature> looks;
  for (int i = 0; i < MatchTemplates::PlayerCarCount(); ++i) {
    SCOPED_TRACE("player car " + std::to_string(i));
    GameObject* car = MatchTemplates::PlayerCar(i).build(holder->transform());
    auto* t = car->GetComponent<TractionSystemController>();
    ASSERT_TRUE(t && t->playerCar);
    EXPECT_GE(Shown(car).size(), 15u);
    looks.insert(BodySignature(t->playerCar.get()));
    // Four wheels that turn with the vehicle's wheels, each with its tyre.
    auto spinners = car->GetComponentsInChildren<WheelSpinner>(true);
    ASSERT_EQ(spinners.size(), 4u);
    for (WheelSpinner* s : spinners) {
      EXPECT_EQ(s->vehicle.get(), car->GetComponent<CarController>());
      EXPECT_FALSE(Shown(s->gameObject()).empty());
    }
    // The back part carries the hitch; the twelve engine visuals, the cosmetics and the smoke
    // have something to show.
    EXPECT_FALSE(t->pickUpBackPart->GetComponentsInChildren<MeshRenderer>(true).empty());
    ASSERT_EQ(t->engineUpgradeObjects.size(), 12u);
    for (auto& e : t->engineUpgradeObjects) {
      EXPECT_FALSE(e->gameObject()->GetComponentsInChildren<MeshRenderer>(true).empty());
      EXPECT_FALSE(e->flameFXS.empty());
    }
    for (auto* list : {&t->spoilerObjects, &t->hoodObjects, &t->doorObjects, &t->frontBumperObjects, &t->hornObjects,
                       &t->roofLightObjects})
      for (auto& part : *list) EXPECT_FALSE(part->GetComponentsInChildren<MeshRenderer>(true).empty()) << part->name();
    for (auto& set : t->accessoryObjects)
      for (auto& part : set.acessoryList) EXPECT_FALSE(part->GetComponentsInChildren<MeshRenderer>(true).empty());
    for (auto& smoke : t->smokeFXS) EXPECT_NE(smoke->GetComponentInChildren<ParticleSystem>(true), nullptr);
  }
  EXPECT_EQ(looks.size(), static_cast<size_t>(MatchTemplates::PlayerCarCount())) << "every car has its own model";

  std::set<int> paints;
  for (int i = 0; i < MatchTemplates::AICarCount(); ++i) {
    SCOPED_TRACE("opponent " + std::to_string(i));
    GameObject* car = MatchTemplates::AICar(i).build(holder->transform());
    auto* ai = car->GetComponent<AI_TractionSystem>();
    ASSERT_TRUE(ai && ai->AI_Vehicle);
    EXPECT_GE(Shown(ai->AI_Vehicle.get()).size(), 6u);  // the wedge truck is the plainest: six slabs
    const Color c = BodyColour(ai->AI_Vehicle.get());
    paints.insert(static_cast<int>(c.r * 8) * 100 + static_cast<int>(c.g * 8) * 10 + static_cast<int>(c.b * 8));
  }
  EXPECT_GE(paints.size(), 6u) << "opponents come in many paints";
  // Every load index the set-up can take, including 2 (gate-shared) and 35 (wrecking ball).
  ASSERT_GE(MatchTemplates::LoadCount(), 36);
  for (int i = 0; i < MatchTemplates::LoadCount(); ++i) {
    GameObject* load = MatchTemplates::Load(i).build(holder->transform());
    EXPECT_GE(Shown(load).size(), 2u) << "load " << i;
  }
}

TEST_F(VisualsTest, ChainTensionTintReachesTheDrawnLinkMaterial) {
  LoadGame();
  Frames(5);
  ChainRope* chain = TractionFightManager::Instance->playerGeneralLink.get();
  ASSERT_NE(chain, nullptr);
  ASSERT_GT(chain->drawnLinkCount(), 2u);
  const int model = chain->chainObjRenderer.linkModels[0];
  InstancedRenderer* links = chain->LinkRendererFor(model);
  ASSERT_NE(links, nullptr);
  EXPECT_GT(links->count(), 0u);
  // One shared render material per link model: every link of it changes colour at once.
  EXPECT_EQ(links->material, ChainRope::LinkRenderMaterial(model));

  // A strain of 60% of the resistance on one element; tearing off afterwards freezes the tint.
  const float r = chain->tearResistance();
  chain->tension().smoothing = 0.f;  // the raw reading: this checks the tint, not the filter
  chain->tension().OnElementForce(0, -0.6f * r);
  chain->SetTearingEnabled(false);
  Frames(1);
  const Color c = links->material->color;
  EXPECT_NEAR(c.r, 1.f, 1e-4f);
  EXPECT_NEAR(c.g, 0.4f, 1e-3f);
  EXPECT_NEAR(c.b, 0.4f, 1e-3f);
  EXPECT_EQ(c, ChainRope::LinkMaterial(model).color);

  // Chain level 11: type 8 alternating with second link 0, the links growing to 32.75.
  PrefKeys::UpgradeLevel(1).Set(11);
  TractionFightManager::Instance->UpgradeChainVisuals();
  Seconds(1.5f);
  const auto& models = chain->chainObjRenderer.linkModels;
  ASSERT_EQ(models.size(), 2u);
  InstancedRenderer* first = chain->LinkRendererFor(models[0]);
  InstancedRenderer* second = chain->LinkRendererFor(models[1]);
  ASSERT_TRUE(first && second);
  ASSERT_GT(first->count(), 0u);
  EXPECT_GT(second->count(), 0u);
  const float* m = first->matrices()[0].m;
  const float scale = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
  EXPECT_NEAR(scale, 32.75f * chain->chainObjRenderer.linkLength * ChainRope::kLinkOverlap, 1e-3f);
}

// ---- drawn frames ----

class MatchRenderTest : public MatchSceneFixture {
 protected:
  void SetUp() override {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the GL driver keeps allocations the leak checker reports";
#endif
    MatchSceneFixture::SetUp();
    WindowOptions o;
    o.title = "match visuals";
    if (!app.Open(o)) GTEST_SKIP() << "no OpenGL ES 3.0 context: " << app.lastError();
    opened = true;
  }
  void TearDown() override {
    Input::SimulateRelease();
    if (opened) app.Close();
    MatchSceneFixture::TearDown();
  }
  Camera* MatchCamera() {
    auto* tracker = GameManager::Instance ? GameManager::Instance->tractionTracker.get() : nullptr;
    return tracker ? tracker->GetComponent<Camera>() : nullptr;
  }
  void Shot(const char* name) {
    if (const char* dir = std::getenv("CHAINTUG_SCREENSHOT_DIR")) app.Screenshot(std::string(dir) + "/" + name);
  }
  WindowApp app;
  bool opened = false;
};

TEST_F(MatchRenderTest, StartFrameShowsTheRoadAndBothCarsWhereTheyStand) {
  PlayerPrefs::SetInt("LevelCounter", 2);
  LoadGame();
  Seconds(1.f);
  Shot("start.png");
  if (GameObject* canvas = GameObject::Find("Canvas")) canvas->SetActive(false);  // the 3D scene alone
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(app.Capture(px, w, h));
  Shot("start_scene.png");
  Camera* cam = MatchCamera();
  ASSERT_NE(cam, nullptr);
  // How many pixels of a small window around a world point pass a colour test.
  auto count = [&](const Vector3& world, auto&& test) {
    const Vector3 s = cam->WorldToScreenPoint(world);
    EXPECT_GT(s.z, 0.f);
    EXPECT_TRUE(s.x >= 4 && s.x < w - 4 && s.y >= 4 && s.y < h - 4) << "on screen";
    int n = 0;
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx) {
        const int x = std::clamp(int(s.x) + dx, 0, w - 1), y = std::clamp(int(s.y) + dy, 0, h - 1);
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        n += test(int(p[0]), int(p[1]), int(p[2])) ? 1 : 0;
      }
    return n;
  };
  auto asphalt = [](int r, int g, int b) {
    return std::max({r, g, b}) - std::min({r, g, b}) < 30 && r > 40 && r < 150;
  };
  EXPECT_GT(count(Vector3{-3.f, 0.f, 0.f}, asphalt), 60) << "road beside the coupled loads";
  EXPECT_GT(count(Vector3{-3.f, 0.f, 14.f}, asphalt), 60) << "road ahead";
  auto grass = [](int r, int g, int b) { return g > r + 30 && g > b + 30; };
  EXPECT_GT(count(Vector3{-9.f, 0.f, 12.f}, grass), 40) << "grass beside the road";
  // The player's car (the first car, a green tractor: the roof of its cab) and the opponent in its
  // own strong paint (facing the camera: its hood).
  GameObject* player = TractionSystemController::Instance->gameObject();
  GameObject* ai = AI_TractionSystem::instance->gameObject();
  auto green = [](int r, int g, int b) { return g > r + 40 && g > b + 40; };
  auto paint = [](int r, int g, int b) { return std::max({r, g, b}) - std::min({r, g, b}) > 70; };
  EXPECT_GT(count(player->transform()->TransformPoint({0.f, 1.7f, -1.1f}), green), 20) << "player car";
  EXPECT_GT(count(ai->transform()->TransformPoint({0.f, 0.3f, 1.3f}), paint), 20) << "opponent car";
}

// Pictures for people (only with CHAINTUG_SCREENSHOT_DIR): the strained chain and the tear, and
// the match's frame time in this window.
TEST_F(MatchRenderTest, MatchPictures) {
  if (!std::getenv("CHAINTUG_SCREENSHOT_DIR")) GTEST_SKIP() << "set CHAINTUG_SCREENSHOT_DIR for pictures";
  PlayerPrefs::SetInt("LevelCounter", 2);
  LoadGame();
  Seconds(0.5f);
  ASSERT_TRUE(UI::ClickByName("_startGameButton"));
  Seconds(4.5f);  // countdown
  Input::SimulatePress(270.f, 500.f);
  ChainRope* chain = TractionFightManager::Instance->playerGeneralLink.get();
  float peak = 0.f;
  for (int i = 0; i < 60 * 6; ++i) {
    Frames(1);
    const int model = chain->chainObjRenderer.linkModels[0];
    const Color c = ChainRope::LinkMaterial(model).color;
    peak = std::max(peak, 1.f - c.g);
    if (i > 90 && 1.f - c.g > 0.55f) break;
  }
  app.Render();
  Shot("match.png");
  std::printf("chain redness %.2f, force %.0f of %.0f\n", peak, chain->currentForceOnChain(), chain->tearResistance());
  // Frame time of the match scene (simulation and drawing).
  const int n = 300;
  double tick = 0, draw = 0;
  for (int i = 0; i < n; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    Frames(1);
    const auto t1 = std::chrono::steady_clock::now();
    app.Render();
    const auto t2 = std::chrono::steady_clock::now();
    tick += std::chrono::duration<double, std::milli>(t1 - t0).count();
    draw += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  std::printf("match frame time: %.2f ms (simulation %.2f, drawing %.2f; %d frames)\n", (tick + draw) / n, tick / n,
              draw / n, n);
  // Over-pull: a weak chain tears and the back part flies off.
  TractionFightManager::Instance->SetGlobalResistanceOnMultiChain(200.f);
  for (int i = 0; i < 60 * 3 && !TractionSystemController::Instance->isTeared; ++i) Frames(1);
  EXPECT_TRUE(TractionSystemController::Instance->isTeared);
  Seconds(0.8f);
  app.Render();
  Shot("tear.png");
}

// A picture of every player car and opponent side by side (only with CHAINTUG_SCREENSHOT_DIR).
TEST_F(MatchRenderTest, CarGallery) {
  if (!std::getenv("CHAINTUG_SCREENSHOT_DIR")) GTEST_SKIP() << "set CHAINTUG_SCREENSHOT_DIR for pictures";
  LoadGame();
  if (GameObject* canvas = GameObject::Find("Canvas")) canvas->SetActive(false);
  GameObject* holder = GameObject::Create("holder");
  holder->SetActive(false);
  auto show = [&](GameObject* car, const char* body, Vector3 at) {
    GameObject* stand = GameObject::Create("stand");
    stand->transform()->SetPosition(at);
    stand->transform()->SetRotation(Quaternion::Euler(0.f, 150.f, 0.f));
    std::vector<Transform*> parts;
    for (int i = 0; i < car->transform()->childCount(); ++i) parts.push_back(car->transform()->GetChild(i));
    for (Transform* p : parts)
      if (p->gameObject()->name() == body || p->gameObject()->name().rfind("wheel", 0) == 0 ||
          p->gameObject()->name() == "pickUpBackPart")
        p->SetParent(stand->transform(), false);
  };
  const int n = MatchTemplates::PlayerCarCount();
  for (int i = 0; i < n; ++i)
    show(MatchTemplates::PlayerCar(i).build(holder->transform()), "playerCar",
         {-8.f + 5.3f * static_cast<float>(i % 4), 0.56f, 60.f + 7.f * static_cast<float>(i / 4)});
  for (int i = 0; i < 4 && i < MatchTemplates::AICarCount(); ++i)
    show(MatchTemplates::AICar(i * 3).build(holder->transform()), "AI_Vehicle",
         {-8.f + 5.3f * static_cast<float>(i), 0.56f, 60.f + 7.f * 5.f});
  GameObject* eye = GameObject::Create("galleryCamera");
  auto* cam = eye->AddComponent<Camera>();
  cam->depth = 10.f;
  cam->fieldOfView = 50.f;
  eye->transform()->SetPosition({-1.f, 26.f, 42.f});
  eye->transform()->SetRotation(Quaternion::LookRotation(Vector3{-1.f, 0.f, 76.f} - Vector3{-1.f, 26.f, 42.f}));
  Frames(2);
  Shot("gallery.png");
}
