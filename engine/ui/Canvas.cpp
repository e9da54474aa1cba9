/*
 * Keeps a list of enabled canvases and flattens a canvas into an ordered list of graphics with
 * their group effects worked out. OnEnable and OnDisable maintain the shared list,
 * RootsInDrawOrder filters and sorts it, and Collect walks one canvas's hierarchy depth first. The
 * scale functions relate the window size to canvas units.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIInput.h"

namespace engine {

namespace {
std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> v;
  return v;
}
uint64_t g_serial = 0;

// The group state is passed by value, so a CanvasGroup changes it for its own object and the
// subtree below, but not for siblings. An object's graphics are pushed before its children's,
// which puts the children on top.
void CollectRec(const GameObject* go, float alpha, bool blocks, bool inter, std::vector<CanvasItem>& out) {
  if (!go->activeInHierarchy()) return;
  for (auto& c : go->components()) {
    if (!c->alive() || !c->enabled()) continue;
    if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) {
      if (g->ignoreParentGroups) {
        alpha = g->alpha;
        blocks = g->blocksRaycasts;
        inter = g->interactable;
      } else {
        alpha *= g->alpha;
        blocks = blocks && g->blocksRaycasts;
        inter = inter && g->interactable;
      }
    }
  }
  // This is a second pass so that a CanvasGroup also affects a Graphic that stands before it in
  // the component list.
  for (auto& c : go->components())
    if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->alive() && gr->enabled())
      out.push_back({gr, alpha, blocks, inter});
  for (Transform* ch : go->transform()->children()) CollectRec(ch->gameObject(), alpha, blocks, inter, out);
}
}  // namespace

Canvas::Canvas() { UIInput::Install(); }
Canvas::~Canvas() {
  auto& v = Enabled();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Canvas::OnEnable() {
  // Each enable takes a fresh serial, so a canvas switched off and on again draws above others
  // with the same sortingOrder.
  serial_ = ++g_serial;
  Enabled().push_back(this);
}
void Canvas::OnDisable() {
  auto& v = Enabled();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

float Canvas::ScaleFor(Vector2 screen, Vector2 ref, float match) {
  if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.f;
  // Blending logarithms lets opposite ratios cancel: twice the reference width and half its height
  // give 1 and -1, so match 0.5 yields 2^0 = 1.
  float lw = std::log2(screen.x / ref.x), lh = std::log2(screen.y / ref.y);
  return std::exp2(lw + (lh - lw) * std::clamp(match, 0.f, 1.f));
}

float Canvas::ScaleFor(Vector2 screen, Vector2 ref, float match, ScreenMatchMode mode) {
  if (mode == ScreenMatchMode::Expand) {
    if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.f;
    // With ratios 1.5 and 1 the scale is 1, and the canvas becomes 1.5 reference widths wide.
    return std::min(screen.x / ref.x, screen.y / ref.y);
  }
  return ScaleFor(screen, ref, match);
}

float Canvas::scaleFactor() const {
  return ScaleFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}, referenceResolution,
                  matchWidthOrHeight, screenMatchMode);
}

Vector2 Canvas::sizeInUnits() const {
  float f = scaleFactor();
  return {Screen::width() / f, Screen::height() / f};
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = gameObject()->transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::Collect(std::vector<CanvasItem>& out) const {
  // Groups above the canvas still count.
  float alpha = 1.f;
  bool blocks = true, inter = true;
  // Starts at the parent because CollectRec handles a group on the canvas's own object.
  for (Transform* t = gameObject()->transform()->parent(); t; t = t->parent())
    if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->enabled()) {
      alpha *= g->alpha;
      blocks = blocks && g->blocksRaycasts;
      inter = inter && g->interactable;
    }
  CollectRec(gameObject(), alpha, blocks, inter, out);
}

std::vector<Canvas*> Canvas::RootsInDrawOrder() {
  std::vector<Canvas*> roots;
  for (Canvas* c : Enabled())
    if (c->alive() && c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->serial_ < b->serial_;
  });
  return roots;
}

}  // namespace engine
