/*
 * Turns the held state into press and release flags that last until the end of the frame.
 */
#include "game/match/TouchInput.h"

#include "engine/core/Engine.h"

void TouchInput::EnsureHook() {
  if (hooked_) return;
  hooked_ = true;
  engine::Engine::AddHook(engine::LoopPhase::EndOfFrame, [] { EndFrame(); }, 100);
  engine::Engine::onReset.Add([] { Reset(); });
}

void TouchInput::SetPointer(bool held, engine::Vector2 position) {
  EnsureHook();
  // Compared before held_ is overwritten; a press and release within one frame leave both flags
  // set.
  if (held && !held_) down_ = true;
  if (!held && held_) up_ = true;
  held_ = held;
  position_ = position;
}

void TouchInput::EndFrame() {
  down_ = false;
  up_ = false;
}

// hooked_ stays true, so the hooks are not added twice.
void TouchInput::Reset() {
  held_ = down_ = up_ = false;
}
