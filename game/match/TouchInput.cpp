#include "game/match/TouchInput.h"

#include "engine/input/Input.h"
#include "engine/input/Screen.h"

using engine::Input;

bool TouchInput::GetPointer() { return Input::GetMouseButton(0); }
bool TouchInput::GetPointerDown() { return Input::GetMouseButtonDown(0); }
bool TouchInput::GetPointerUp() { return Input::GetMouseButtonUp(0); }
engine::Vector2 TouchInput::position() { return Input::mousePosition(); }
engine::Vector2 TouchInput::screenSize() {
  return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

void TouchInput::SetPointer(bool held, engine::Vector2 p) {
  if (held && scriptHeld_) Input::SimulateMove(p.x, p.y);  // a drag
  else if (held) Input::SimulatePress(p.x, p.y);
  else if (scriptHeld_) Input::SimulateRelease();
  scriptHeld_ = held;
}

void TouchInput::SetPointer(bool held) {
  if (held && !scriptHeld_) Input::SimulatePress();
  else if (!held && scriptHeld_) Input::SimulateRelease();
  scriptHeld_ = held;
}

void TouchInput::SetScreenSize(engine::Vector2 size) {
  engine::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
}

void TouchInput::Reset() {
  scriptHeld_ = false;
  Input::ResetAll();
}
