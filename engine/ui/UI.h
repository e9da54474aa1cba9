#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class RectTransform;
class Transform;

// Helpers for scripts, the console and scene code.
class UI {
 public:
  // Clicks the Button on an object with this name the way a player would: the button must be
  // active, interactable, on screen with a non-zero size and not covered by another raycast target
  // at its centre. Among several objects of that name the first clickable one wins. On success the
  // button goes through press, release and click at once (its onClick runs before this returns).
  // On failure nothing is clicked and `error` (if given) says why.
  static bool ClickByName(const std::string& name, std::string* error = nullptr);
  static bool Click(Button* b, std::string* error = nullptr);
  // Screen pixels (origin bottom-left) of the button's centre: where a tap would hit it.
  static Vector2 ScreenCenterOf(const Button* b);
  static Vector2 ScreenCenterOf(const RectTransform* rt);
  // Runs the layout pass at once (grids, anchors after a resize).
  static void RebuildLayouts();

  // Scene-building shortcuts. Every element gets a RectTransform; `parent` may be any UI element
  // (or a canvas object).
  static Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0, float matchWidthOrHeight = 0.f);
  static RectTransform* CreateRect(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                                   Vector2 anchoredPosition, Vector2 sizeDelta, Vector2 pivot = {0.5f, 0.5f});
  static RectTransform* CreateRect(const std::string& name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                                   Vector2 anchoredPosition, Vector2 sizeDelta, Vector2 pivot = {0.5f, 0.5f});
  // A centred element of a fixed size.
  static Image* CreateImage(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, Color color,
                            float cornerRadius = 0.f);
  static Text* CreateText(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                          const std::string& text, float fontSize, Color color = Color::white(), bool bold = true);
  // A rounded, shadowed, glossy button with a bold outlined label child named name + "Text".
  static Button* CreateButton(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                              const std::string& label, Color color, float fontSize = 56.f);
};

}  // namespace engine
