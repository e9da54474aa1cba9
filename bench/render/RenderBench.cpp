// Frame time of a busy scene on the software renderer: 400 meshes, 300 instanced chain links and a
// full menu canvas at 540 x 960. Each iteration draws one frame and waits for the GPU (glFinish via
// a 1-pixel read), so the figure is the real cost of a frame.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/InstancedRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "engine/window/WindowApp.h"

using namespace engine;

namespace {

// Fills the engine's global scene, so it belongs after Engine::Reset, or objects of an earlier run
// would still be there. The camera, light and fog do not depend on the flags; `meshes` and `menu`
// each add their own part.
void BuildScene(bool menu, bool meshes) {
  RenderSettings::Reset();
  RenderSettings::fog = true;
  auto* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  cam->transform()->SetPosition({0, 9, -14});
  cam->transform()->LookAt({0, 0, 12});
  auto* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({50, -35, 0});
  sun->AddComponent<Light>();

  if (meshes) {
    const PrimitiveType types[5] = {PrimitiveType::Box, PrimitiveType::RoundedBox, PrimitiveType::Cylinder,
                                    PrimitiveType::Sphere, PrimitiveType::Wedge};
    std::shared_ptr<Material> mats[8];
    // The ramps stay inside a byte over the eight steps: the last colour, i = 7, is (235, 95,
    // 230).
    for (int i = 0; i < 8; ++i) mats[i] = Material::Create(Color::FromRGBA8(60 + i * 25, 200 - i * 15, 90 + i * 20));
    for (int i = 0; i < 400; ++i) {
      auto* go = GameObject::Create("m");
      // Ten columns by forty rows, centred on x: i = 23 is column 3, row 2, so x = 3 * 1.6 - 7.2 =
      // -2.4 and z = 3.2.
      go->transform()->SetPosition({static_cast<float>(i % 10) * 1.6f - 7.2f, 0.5f, static_cast<float>(i / 10) * 1.6f});
      go->transform()->SetLocalScale({0.9f, 0.9f, 0.9f});
      // The shape changes with each object and the material after every fifth, so 40 objects in a
      // row cover each of the 5 x 8 pairs once, and the 400 cover each pair ten times.
      go->AddComponent<MeshFilter>(types[i % 5]);
      go->AddComponent<MeshRenderer>(mats[(i / 5) % 8]);
    }
    auto* chain = GameObject::Create("chain");
    auto* ir = chain->AddComponent<InstancedRenderer>();
    ir->mesh = Primitives::Shared(PrimitiveType::ChainLink);
    ir->material = Material::Create(Color::FromRGBA8(170, 175, 185));
    // Every other link is turned a quarter about z, as in a real chain. One component holds all
    // 300, from z = 0 to 59.8.
    for (int i = 0; i < 300; ++i)
      ir->Add({0, 1.6f, i * 0.2f}, Quaternion::Euler(0, 0, i % 2 ? 90.f : 0.f), {0.3f, 0.3f, 0.3f});
  }
  if (!menu) return;
  // A full menu: top bar with balance, level label, three upgrade buttons in a grid, garage and map
  // buttons, a start button, a progress bar and a toggle row.
  Canvas* c = UI::CreateCanvas("Menu");
  GameObject* root = c->gameObject();
  auto* bar = UI::CreateRect("top", root, {0, 1}, {1, 1}, {0, -30}, {-60, 180}, {0.5f, 1});
  auto* barImg = bar->gameObject()->AddComponent<Image>();
  barImg->color = Color::FromRGBA8(30, 40, 70, 230);
  barImg->cornerRadius = 40;
  barImg->shadow = true;
  UI::CreateImage("coin", bar->gameObject(), {-400, 0}, {100, 100}, Color::white())->SetIcon(IconId::Coin);
  UI::CreateText("gold", bar->gameObject(), {-200, 0}, {300, 100}, "12,450", 70);
  UI::CreateText("level", bar->gameObject(), {250, 0}, {400, 100}, "LEVEL <color=#FFD23C>27</color>", 70);
  auto* grid = UI::CreateRect("upgrades", root, {0.5f, 0}, {0.5f, 0}, {0, 600}, {1000, 300});
  auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
  // Three cells of 310 and two gaps of 20 take 970 units, which fits the 1000 of the rect.
  g->cellSize = {310, 280};
  g->spacing = {20, 0};
  const char* names[3] = {"STRENGTH", "CHAIN", "EARNING"};
  for (int i = 0; i < 3; ++i) {
    Button* b = UI::CreateButton(std::string("upgradeButtons[") + std::to_string(i) + "]", grid->gameObject(), {},
                                 {310, 280}, "", Color::FromRGBA8(255, 170, 40));
    UI::CreateText("lvl", b->gameObject(), {0, 90}, {280, 60}, "LVL 7", 44);
    UI::CreateText("name", b->gameObject(), {0, 30}, {280, 60}, names[i], 40);
    UI::CreateImage("coin", b->gameObject(), {-80, -60}, {70, 70}, Color::white())->SetIcon(IconId::Coin);
    UI::CreateText("price", b->gameObject(), {30, -60}, {160, 70}, "1,900", 50);
  }
  UI::CreateButton("garageButton", root, {-380, -500}, {200, 200}, "", Color::FromRGBA8(80, 150, 255));
  UI::CreateButton("mapButton", root, {380, -500}, {200, 200}, "", Color::FromRGBA8(80, 150, 255));
  UI::CreateButton("_startGameButton", root, {0, -780}, {640, 190}, "TAP TO PLAY", Color::FromRGBA8(60, 200, 90), 80);
  auto* prog = UI::CreateImage("racingBar", root, {0, 700}, {800, 50}, Color::FromRGBA8(0, 0, 0, 120), 25);
  auto* fill = UI::CreateImage("fill", prog->gameObject(), {0, 0}, {800, 50}, Color::FromRGBA8(90, 220, 120), 25);
  fill->SetFill(FillMethod::Horizontal, 0.6f);
  for (int i = 0; i < 5; ++i) {
    auto* star = UI::CreateImage("star", root, {-300.f + i * 150, 560}, {100, 100}, Color::white());
    star->SetIcon(IconId::Star);
  }
  UI::CreateText("feedBackText", root, {0, 300}, {900, 150}, "ALMOST THERE!", 90)->outline = true;
}

// Hands out one static window that outlives the single benchmark run, so the context is not made
// anew each time. Shadows are an option given at opening, so a change of that flag closes the
// window and opens it again. On failure it returns null and `open` stays false, so the next call
// tries again. The caller must not delete the result.
WindowApp* OpenApp(bool shadows) {
  static WindowApp app;
  static bool open = false, lastShadows = true;
  if (open && lastShadows != shadows) {
    app.Close();
    open = false;
  }
  if (!open) {
    WindowOptions o;
    o.offscreen = true;
    // Waiting for the display's refresh would put a floor under the frame time and hide the cost
    // of the drawing.
    o.vsync = false;
    o.renderer.shadows = shadows;
    if (!app.Open(o)) return nullptr;
    open = true;
    lastShadows = shadows;
  }
  return &app;
}

// Shared body of the benchmarks below; the flags choose what is drawn. The library may call it
// several times with growing iteration counts, so the scene is built afresh per call while the
// window is reused.
void RenderFrame(benchmark::State& state, bool shadows, bool menu = true, bool meshes = true) {
  Engine::Reset();
  WindowApp* app = OpenApp(shadows);
  if (!app) {
    state.SkipWithError("no OpenGL ES 3.0 context");
    return;
  }
  BuildScene(menu, meshes);
  // A single tick before the clock starts; the loop only renders, so engine updates stay out of
  // the figure and game time stands still.
  Engine::Tick(1.0 / 60);
  uint8_t px[4];
  // CPU time of the whole process (the driver's raster threads included), per frame: a steadier
  // figure than wall time on a machine that is busy with other work.
  auto processSeconds = [] {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  };
  double cpu0 = processSeconds();
  for (auto _ : state) {
    app->renderer().Render(app->width(), app->height());
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);  // waits for the frame to finish
    benchmark::DoNotOptimize(px[0]);
  }
  double cpu1 = processSeconds();
  // Milliseconds per frame: 2.4 s of CPU over 300 frames gives 8. The sum covers all threads, so
  // it can exceed the wall time. The max keeps the divisor above zero.
  state.counters["allThreadsCpuMs"] =
      (cpu1 - cpu0) * 1e3 / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  auto& st = app->renderer().stats();
  // Plain counters are reported as stored, not divided by the iteration count.
  state.counters["draws"] = st.drawCalls;
  state.counters["instances"] = st.instances;
  state.counters["tris"] = st.triangles;
  state.SetLabel(app->driverInfo());
  Engine::Reset();
}

// The flags after the state are shadows, menu and meshes, the last two on by default.
void BM_Frame400Meshes300LinksMenu(benchmark::State& s) { RenderFrame(s, true); }
void BM_Frame400Meshes300LinksMenuNoShadows(benchmark::State& s) { RenderFrame(s, false); }
// Still has the camera, the light and the fog setting, so it gives the base cost to subtract from
// the other shadowless runs.
void BM_Empty(benchmark::State& s) { RenderFrame(s, false, false, false); }
BENCHMARK(BM_Empty)->Unit(benchmark::kMillisecond)->MinTime(1.0);
void BM_MenuOnly(benchmark::State& s) { RenderFrame(s, false, true, false); }
void BM_SceneOnlyNoShadows(benchmark::State& s) { RenderFrame(s, false, false, true); }
BENCHMARK(BM_MenuOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SceneOnlyNoShadows)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// Benchmarks run in order of registration by default. The three above share a window without
// shadows; this one needs shadows and the next does not, so each of the two reopens it, before its
// timed loop.
BENCHMARK(BM_Frame400Meshes300LinksMenu)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Frame400Meshes300LinksMenuNoShadows)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
