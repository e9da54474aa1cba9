/*
 * Turns one pointer's position and button 0 into presses, drags, releases and clicks on UI
 * elements, and re-applies the layout. Process raycasts once per call and uses that single hit for
 * the hover flag and for its press, hold and release steps. The pressed Selectable and the focused
 * InputField are file-level state, so a press can be matched to a release in a later frame; Reset
 * drops both.
 */
#include "engine/ui/UIInput.h"
#include "engine/ui/SafeArea.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {
bool g_installed = false;
Ref<Selectable> g_pressed;
Ref<InputField> g_focused;

// The hit may be a child graphic, such as a button's label, so descendants of the Selectable's
// object count as inside it. A null on either side gives false.
bool Within(const GameObject* hit, const Selectable* s) {
  return hit && s && (hit == s->gameObject() || hit->transform()->IsChildOf(s->gameObject()->transform()));
}
}  // namespace

void UIInput::Install() {
  if (g_installed) return;
  g_installed = true;
  Input::Install();
  Engine::AddHook(
      LoopPhase::FrameStart, [] { UIInput::Process(); }, -900);
  Engine::AddHook(
      LoopPhase::LateFrame, [] { UIInput::LayoutPass(); }, -500);
  Engine::onReset.Add([] { UIInput::Reset(); });
}

void UIInput::Reset() {
  g_pressed = nullptr;
  g_focused = nullptr;
}

Selectable* UIInput::pressed() { return g_pressed.get(); }

Graphic* UIInput::RaycastTop(Vector2 p) {
  auto roots = Canvas::RootsInDrawOrder();
  std::vector<CanvasItem> items;
  // Both lists are in draw order, so walking them backwards meets the top-most graphic first, and
  // the first one that accepts the point ends the search.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    items.clear();
    (*it)->Collect(items);
    for (auto jt = items.rbegin(); jt != items.rend(); ++jt) {
      if (!jt->blocksRaycasts || !jt->graphic->raycastTarget) continue;
      if (jt->graphic->Raycast(p)) return jt->graphic;
    }
  }
  return nullptr;
}

void UIInput::Process() {
  Vector2 pos = Input::mousePosition();
  Graphic* hit = RaycastTop(pos);
  EventSystem::SetPointerOverUI(hit != nullptr);
  GameObject* hitGo = hit ? hit->gameObject() : nullptr;

  if (Input::GetMouseButtonDown(0)) {
    EventSystem::SetPressStartedOverUI(hit != nullptr);
    Selectable* s = hitGo ? hitGo->GetComponentInParent<Selectable>() : nullptr;
    // Pressing anything but the focused field, empty space included, takes its focus away.
    if (g_focused && g_focused.get() != s) {
      g_focused->OnDeselect();
      g_focused = nullptr;
    }
    g_pressed = s;
    // A Selectable that is not interactable stays remembered as pressed but gets no OnPointerDown,
    // drag or click.
    if (s && s->IsInteractable()) s->OnPointerDown(pos);
  }
  if (Selectable* s = g_pressed.get()) {
    bool inside = Within(hitGo, s);
    s->SetPointerInside(inside);
    if (Input::GetMouseButton(0) && s->IsInteractable()) s->OnDrag(pos);
  }
  // A press and a release seen in the same call run in that order, so a quick tap still clicks.
  if (Input::GetMouseButtonUp(0)) {
    Selectable* s = g_pressed.get();
    // Cleared before the callbacks, so pressed() returns null while they run.
    g_pressed = nullptr;
    if (s) {
      s->OnPointerUp(pos);
      if (Within(hitGo, s) && s->IsInteractable()) {
        onPointerClick.Invoke(s->gameObject()->name());
        s->OnPointerClick();
        if (auto* f = dynamic_cast<InputField*>(s); f && f->isFocused()) g_focused = f;
      }
    }
  }
}

void UIInput::LayoutPass() {
  for (Canvas* c : Canvas::RootsInDrawOrder()) {
    // Safe areas first (they set their own anchors from the screen), grids next (they set their
    // children's anchors), then every element re-anchors.
    for (auto* a : c->gameObject()->GetComponentsInChildren<SafeArea>()) a->Apply();
    for (auto* g : c->gameObject()->GetComponentsInChildren<GridLayoutGroup>()) g->Apply();
    for (auto* rt : c->gameObject()->GetComponentsInChildren<RectTransform>()) rt->ApplyToTransform();
  }
}

}  // namespace engine
