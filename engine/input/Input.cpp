/*
 * Turns queued pointer, key and text events into input state that stays fixed between frame steps.
 * The Simulate and Feed calls all end in Push, which stores an event; ApplyQueued replays the
 * queue in order at frame start, updates held state and edge flags and reports pointer changes,
 * and ClearEdges wipes the edges at the end of the frame. Install registers these steps as engine
 * hooks, and the getters just read the shared State.
 */
#include "engine/input/Input.h"

#include <array>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/EventSystem.h"

namespace engine {

namespace {
enum class Ev : uint8_t { Down, Up, UpHere, Move, KeyDown, KeyUp, Text };
struct Queued {
  Ev kind;
  uint8_t source;
  float x, y;
  KeyCode key;
  std::string text;
};

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

struct State {
  std::vector<Queued> queue;
  // One bit per Source. Mouse and Touch together give 1 | 2 = 3; when the mouse lets go, 2 remains
  // and the pointer is still held.
  uint8_t holders = 0;
  bool down = false, up = false;
  Vector2 pos{};
  std::array<bool, kKeys> key{}, keyDown{}, keyUp{};
  std::string text;
  bool installed = false;
};
// Built on first use, because Install already needs it during static initialization.
State& S() {
  static State s;
  return s;
}

void Push(Queued q) {
  Input::Install();
  S().queue.push_back(std::move(q));
}
// Maps out-of-range codes to 0, the slot of KeyCode::None. The getters treat 0 as false, so such a
// key never reads as pressed.
size_t K(KeyCode k) {
  size_t i = static_cast<size_t>(k);
  return i < kKeys ? i : 0;
}
}  // namespace

void Input::Install() {
  auto& s = S();
  if (s.installed) return;
  s.installed = true;
  Engine::AddHook(
      LoopPhase::FrameStart, [] { Input::ApplyQueued(); }, -1000);
  Engine::AddHook(
      LoopPhase::EndOfFrame, [] { Input::ClearEdges(); }, 1000);
  Engine::onReset.Add([] { Input::ResetAll(); });
}

namespace {
// Installed as soon as the input library is linked into a program that uses it.
const bool g_autoInstall = (Input::Install(), true);
}  // namespace

bool Input::GetMouseButtonDown(int b) { return b == 0 && S().down; }
bool Input::GetMouseButton(int b) { return b == 0 && S().holders != 0; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && S().up; }
Vector2 Input::mousePosition() { return S().pos; }
// Counts the release frame as well, so a script can still see the touch that is ending.
int Input::touchCount() { return (S().holders != 0 || S().up) ? 1 : 0; }
bool Input::GetKeyDown(KeyCode k) { return K(k) && S().keyDown[K(k)]; }
bool Input::GetKey(KeyCode k) { return K(k) && S().key[K(k)]; }
bool Input::GetKeyUp(KeyCode k) { return K(k) && S().keyUp[K(k)]; }
const std::string& Input::inputString() { return S().text; }

void Input::SimulatePress(float x, float y) { FeedPointerDown(Script, x, y); }
// x below -1e29 marks "press where the pointer already is".
void Input::SimulatePress() { Push({Ev::Down, Script, -1e30f, 0, KeyCode::None, {}}); }
void Input::SimulateRelease() { FeedPointerUpHere(Script); }
void Input::SimulateMove(float x, float y) { FeedPointerMove(x, y); }
void Input::SimulateKeyDown(KeyCode k) { FeedKey(k, true); }
void Input::SimulateKeyUp(KeyCode k) { FeedKey(k, false); }
void Input::SimulateText(const std::string& t) { FeedText(t); }

void Input::FeedPointerDown(Source s, float x, float y) { Push({Ev::Down, s, x, y, KeyCode::None, {}}); }
void Input::FeedPointerUp(Source s, float x, float y) { Push({Ev::Up, s, x, y, KeyCode::None, {}}); }
void Input::FeedPointerUpHere(Source s) { Push({Ev::UpHere, s, 0, 0, KeyCode::None, {}}); }
void Input::FeedPointerMove(float x, float y) { Push({Ev::Move, 0, x, y, KeyCode::None, {}}); }
void Input::FeedKey(KeyCode k, bool down) { Push({down ? Ev::KeyDown : Ev::KeyUp, Keyboard, 0, 0, k, {}}); }
void Input::FeedText(const std::string& t) { Push({Ev::Text, Keyboard, 0, 0, KeyCode::None, t}); }

void Input::ApplyQueued() {
  auto& s = S();
  // The queue is taken out first, so events fed by an onPointerChange handler wait for the next
  // call.
  auto q = std::move(s.queue);
  s.queue.clear();
  auto moveTo = [&](Vector2 p) {
    if (p.x == s.pos.x && p.y == s.pos.y) return;
    s.pos = p;
    onPointerChange.Invoke(PointerChange::Move, p);
  };
  for (auto& e : q) {
    switch (e.kind) {
      case Ev::Down:
        // Only the first holder makes a press edge; a second source just moves the pointer.
        // Holders is updated after the Press event, so its handlers still read GetMouseButton(0)
        // as false.
        if (s.holders == 0) {
          if (e.x > -1e29f) s.pos = {e.x, e.y};
          s.down = true;
          onPointerChange.Invoke(PointerChange::Press, s.pos);
        } else if (e.x > -1e29f) {
          moveTo({e.x, e.y});
        }
        s.holders |= e.source;
        break;
      case Ev::Up:
        moveTo({e.x, e.y});
        [[fallthrough]];
      case Ev::UpHere:
        // A release from a source that holds nothing is ignored, though an Up event has already
        // moved the pointer.
        if (s.holders & e.source) {
          s.holders &= static_cast<uint8_t>(~e.source);
          if (s.holders == 0) {
            s.up = true;
            onPointerChange.Invoke(PointerChange::Release, s.pos);
          }
        }
        break;
      case Ev::Move:
        moveTo({e.x, e.y});
        break;
      case Ev::KeyDown:
        // Key repeat sends further KeyDown events while the key is held; only the first one sets
        // the edge.
        if (!s.key[K(e.key)]) s.keyDown[K(e.key)] = true;
        s.key[K(e.key)] = true;
        break;
      case Ev::KeyUp:
        if (s.key[K(e.key)]) s.keyUp[K(e.key)] = true;
        s.key[K(e.key)] = false;
        break;
      case Ev::Text:
        s.text += e.text;
        break;
    }
  }
}

void Input::ClearEdges() {
  auto& s = S();
  s.down = s.up = false;
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  s.text.clear();
}

void Input::ResetAll() {
  auto& s = S();
  s.queue.clear();
  s.holders = 0;
  s.down = s.up = false;
  s.pos = {};
  s.key.fill(false);
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  s.text.clear();
  EventSystem::Reset();
}

}  // namespace engine
