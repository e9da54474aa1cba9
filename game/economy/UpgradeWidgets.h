#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

// The widget types the upgrade panel uses: a button with a click event, a label and an image.
// Until the engine's UI widgets are in, these small stand-ins carry the same members under the same
// names (interactable, onClick, Press, text, sprite, color), so switching the three aliases below to
// engine::Button, engine::Text and engine::Image is the whole change.
namespace upgrade_ui {

class Button : public engine::Component {
 public:
  bool interactable = true;
  engine::Event<> onClick;
  // Fires onClick when the button is interactable and active; returns whether it fired.
  bool Press() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
  }
};

class Text : public engine::Component {
 public:
  std::string text;
  float fontSize = 40.f;
  engine::Color color = engine::Color::white();
};

class Image : public engine::Component {
 public:
  std::string sprite;
  engine::Color color = engine::Color::white();
};

}  // namespace upgrade_ui

using UiButton = upgrade_ui::Button;
using UiText = upgrade_ui::Text;
using UiImage = upgrade_ui::Image;
