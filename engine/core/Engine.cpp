/*
 * Drives the game one frame per Tick: it advances the clocks, runs the physics steps that are due,
 * then the updates, routines, late updates, destruction and scene loads. Modules join in through
 * hooks, which run at set points between these stages. Scaled time not yet used by a step stays in
 * g_accumulator for the next frame. Reset clears objects, routines and time but leaves the hooks
 * registered.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
struct Hook {
  uint64_t id;
  LoopPhase phase;
  int order;
  std::function<void()> fn;
};
std::vector<Hook>& Hooks() {
  static std::vector<Hook> h;
  return h;
}
uint64_t g_nextHook = 1;
double g_accumulator = 0;
bool g_quit = false;

void RunHooks(LoopPhase p) {
  // Copy the functions: a hook may add or remove hooks.
  std::vector<std::function<void()>> fns;
  // A hook removed by an earlier one in the same phase still runs this time; an added one waits
  // for the phase's next run.
  for (auto& h : Hooks())
    if (h.phase == p) fns.push_back(h.fn);
  for (auto& f : fns) f();
}
}  // namespace

uint64_t Engine::AddHook(LoopPhase phase, std::function<void()> fn, int order) {
  uint64_t id = g_nextHook++;
  auto& h = Hooks();
  h.push_back({id, phase, order, std::move(fn)});
  // The sort is stable, so hooks of equal order run in the order they were added.
  std::stable_sort(h.begin(), h.end(), [](const Hook& a, const Hook& b) { return a.order < b.order; });
  return id;
}

void Engine::RemoveHook(uint64_t id) {
  auto& h = Hooks();
  h.erase(std::remove_if(h.begin(), h.end(), [&](const Hook& x) { return x.id == id; }), h.end());
}

void Engine::Tick(double realDt) {
  if (realDt < 0) realDt = 0;
  Time::frameCount++;
  Time::unscaledDeltaTime = static_cast<float>(realDt);
  Time::unscaledTime += realDt;
  Time::realtimeSinceStartup += realDt;
  // The cap applies before the scale: with a cap of 0.1 and a scale of 2, a 0.5 second hitch
  // advances the game by 0.2. The unscaled clocks above take the full 0.5.
  const double scaled = std::min(realDt, static_cast<double>(Time::maximumDeltaTime)) * Time::timeScale;

  RunHooks(LoopPhase::FrameStart);
  World::FlushStarts();

  // Physics steps from the accumulator of scaled time.
  g_accumulator += scaled;
  if (Time::fixedDeltaTime > 0.f) {
    int guard = 0;
    // The small tolerance keeps rounding from delaying a step that is due. With a step of 0.02 and
    // 0.05 accumulated, two steps run and 0.01 remains, giving an alpha of 0.5 below. After 1000
    // steps the loop gives up for this frame and the rest stays accumulated.
    while (g_accumulator + 1e-9 >= Time::fixedDeltaTime && guard++ < 1000) {
      g_accumulator -= Time::fixedDeltaTime;
      Time::inFixedTimeStep = true;
      // Code run inside a step reads the fixed step as its deltaTime; the frame's own value is set
      // after the loop.
      Time::deltaTime = Time::fixedDeltaTime;
      // The real time one step spans: 0.02 at half speed is 0.04. A zero scale would divide by
      // zero.
      Time::fixedUnscaledDeltaTime = Time::timeScale > 0 ? Time::fixedDeltaTime / Time::timeScale : 0.f;
      Time::fixedTime += Time::fixedDeltaTime;
      Time::fixedStepCount++;
      World::RunFixedUpdate();
      RunHooks(LoopPhase::FixedStep);
      Scheduler::ResumeFixed();
      Time::inFixedTimeStep = false;
      World::FlushStarts();
    }
  }

  // Clamped because the tolerance can leave the remainder slightly negative and the step limit can
  // leave more than one step.
  Time::fixedStepAlpha =
      Time::fixedDeltaTime > 0.f ? static_cast<float>(std::clamp(g_accumulator / Time::fixedDeltaTime, 0.0, 1.0)) : 0.f;
  Time::deltaTime = static_cast<float>(scaled);
  Time::time += scaled;
  World::RunUpdate();
  Scheduler::ResumeFrame();
  RunHooks(LoopPhase::AfterUpdate);
  World::RunLateUpdate();
  RunHooks(LoopPhase::LateFrame);

  World::ProcessDestroyQueue();
  SceneManager::ProcessPending();
  RunHooks(LoopPhase::EndOfFrame);
}

void Engine::Quit() {
  World::BroadcastQuit();
  onQuit.Invoke();
  g_quit = true;
}
bool Engine::quitRequested() { return g_quit; }
void Engine::RequestQuit() { g_quit = true; }
void Engine::SetFocus(bool focused) { World::BroadcastFocus(focused); }
void Engine::SetPause(bool paused) { World::BroadcastPause(paused); }

void Engine::Reset() {
  Scheduler::Clear();
  World::Clear();
  // Cleared again so that routines started while the world is torn down do not survive the reset.
  Scheduler::Clear();
  SceneManager::ResetPending();
  Time::Reset();
  g_accumulator = 0;
  g_quit = false;
  // Fired last, so subscribers see the world already cleared and time reset.
  onReset.Invoke();
}

}  // namespace engine
