/*
 * Clicks buttons from code and builds common widgets. A click first refreshes the layout, then
 * checks that the button is active, visible and uncovered at its centre, and only then calls its
 * pointer methods; a refusal comes back as a readable reason. The element builders go through
 * CreateRect and add their components to the object it makes, while CreateCanvas sets up its own.
 */
#include "engine/ui/UI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"
#include "engine/input/Screen.h"

namespace engine {

namespace {
// The first failing test supplies the message, so basic causes come before geometric ones.
// Positions are read as they stand, so callers run RebuildLayouts beforehand.
bool Check(Button* b, std::string& why) {
  const std::string& n = b->gameObject()->name();
  if (!b->gameObject()->activeInHierarchy()) {
    why = "button '" + n + "' is not active";
    return false;
  }
  if (!b->enabled()) {
    why = "button '" + n + "' is disabled";
    return false;
  }
  // The object is active and enabled by now, so the cause is its interactable flag or a
  // CanvasGroup.
  if (!b->IsInteractable()) {
    why = "button '" + n + "' is not interactable";
    return false;
  }
  auto* rt = b->gameObject()->GetComponent<RectTransform>();
  if (!rt || !rt->rootCanvas()) {
    why = "button '" + n + "' is not on a canvas";
    return false;
  }
  Rect sr = rt->screenRect();
  if (sr.width < 1 || sr.height < 1) {
    why = "button '" + n + "' has no size on screen";
    return false;
  }
  Vector2 c = rt->screenCenter();
  // Only the centre has to be on screen; a partly visible button can pass.
  if (c.x < 0 || c.y < 0 || c.x > Screen::width() || c.y > Screen::height()) {
    why = "button '" + n + "' is off screen";
    return false;
  }
  Graphic* top = UIInput::RaycastTop(c);
  GameObject* hit = top ? top->gameObject() : nullptr;
  Selectable* owner = hit ? hit->GetComponentInParent<Selectable>() : nullptr;
  // Comparing the owner rather than the graphic lets a label on top of the button count as the
  // button. A different Selectable in between takes the click instead.
  if (owner != b) {
    why = "button '" + n + "' is covered by '" + (hit ? hit->name() : std::string("nothing clickable")) + "'";
    return false;
  }
  return true;
}
}  // namespace

bool UI::Click(Button* b, std::string* error) {
  std::string why;
  if (!b || !b->alive()) {
    if (error) *error = "no button";
    return false;
  }
  RebuildLayouts();
  if (!Check(b, why)) {
    if (error) *error = why;
    return false;
  }
  // Check has already proved that the RectTransform exists.
  Vector2 c = b->gameObject()->GetComponent<RectTransform>()->screenCenter();
  b->OnPointerDown(c);
  // The base OnPointerUp clears the pressed state before the click is delivered.
  b->OnPointerUp(c);
  b->OnPointerClick();
  return true;
}

// Names may repeat, so the first button that passes Check is clicked. If none does, the error
// gives the reason for the first one found.
bool UI::ClickByName(const std::string& name, std::string* error) {
  std::string firstWhy;
  bool anyObject = false, anyButton = false;
  RebuildLayouts();
  for (Button* b : FindObjectsOfType<Button>(true)) {
    if (b->gameObject()->name() != name) continue;
    anyButton = true;
    std::string why;
    // Click runs the layout pass and Check again, so its result is the one that counts.
    if (Check(b, why)) return Click(b, error);
    if (firstWhy.empty()) firstWhy = why;
  }
  // This second search only serves the message: it tells a missing object from one without a
  // Button.
  if (!anyButton) {
    std::vector<GameObject*> all;
    detail::CollectAll(all, true);
    for (GameObject* g : all)
      if (g->name() == name) anyObject = true;
  }
  if (error) {
    if (anyButton) *error = firstWhy;
    else if (anyObject) *error = "object '" + name + "' has no Button";
    else *error = "no object named '" + name + "'";
  }
  return false;
}

Vector2 UI::ScreenCenterOf(const Button* b) {
  if (!b) return {};
  return ScreenCenterOf(b->gameObject()->GetComponent<RectTransform>());
}
Vector2 UI::ScreenCenterOf(const RectTransform* rt) { return rt ? rt->screenCenter() : Vector2{}; }

void UI::RebuildLayouts() { UIInput::LayoutPass(); }

Canvas* UI::CreateCanvas(const std::string& name, int sortingOrder, float match) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<RectTransform>();
  auto* c = go->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  c->matchWidthOrHeight = match;
  return c;
}

RectTransform* UI::CreateRect(const std::string& name, Transform* parent, Vector2 aMin, Vector2 aMax, Vector2 pos,
                              Vector2 size, Vector2 pivot) {
  GameObject* go = GameObject::Create(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  // Set takes the pivot before position and size, unlike this function's own parameters.
  rt->Set(aMin, aMax, pivot, pos, size);
  return rt;
}
RectTransform* UI::CreateRect(const std::string& name, GameObject* parent, Vector2 aMin, Vector2 aMax, Vector2 pos,
                              Vector2 size, Vector2 pivot) {
  return CreateRect(name, parent ? parent->transform() : nullptr, aMin, aMax, pos, size, pivot);
}

Image* UI::CreateImage(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, Color color,
                       float radius) {
  // With both anchors at 0.5, pos is measured from the parent's centre and size is the exact size.
  auto* rt = CreateRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  auto* img = rt->gameObject()->AddComponent<Image>();
  img->color = color;
  img->cornerRadius = radius;
  img->shape = radius > 0 ? ImageShape::RoundedRect : ImageShape::Rect;
  return img;
}

Text* UI::CreateText(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, const std::string& text,
                     float fontSize, Color color, bool bold) {
  auto* rt = CreateRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->bold = bold;
  return t;
}

Button* UI::CreateButton(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                         const std::string& label, Color color, float fontSize) {
  // The corner radius is 30% of the shorter side: a 200 by 80 button gets 24.
  Image* bg = CreateImage(name, parent, pos, size, color, std::min(size.x, size.y) * 0.3f);
  bg->shadow = true;
  bg->gradient = 0.18f;
  auto* b = bg->gameObject()->AddComponent<Button>();
  if (!label.empty()) {
    // The label spans the button less a margin: 200 by 80 leaves 176 by 68, moved up by 4.
    auto* rt = CreateRect(name + "Text", bg->gameObject(), {0, 0}, {1, 1}, {0, 4}, {-24, -12});
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = label;
    t->fontSize = fontSize;
    t->bold = true;
    t->outline = true;
    t->outlineColor = Color(0, 0, 0, 0.35f);
    // Long labels shrink instead of overflowing at full size, down to 40%: from 40 to 16.
    t->bestFit = true;
    t->maxSize = fontSize;
    t->minSize = fontSize * 0.4f;
  }
  return b;
}

}  // namespace engine
