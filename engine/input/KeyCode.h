#pragma once

namespace engine {

// Keys the game and the window care about. Values are our own.
enum class KeyCode {
  None = 0,
  Escape,  // also the Android back button
  Space,
  Return,
  Backspace,
  Tab,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  F9,
  F11,
  F12,
  Count
};

}  // namespace engine
