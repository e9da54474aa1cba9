/*
 * Turns anchors, pivot, offset and size into a position on the paired Transform, and into screen
 * rectangles and hit tests. The layout values and localPosition describe the same place twice;
 * lastWritten_ and wrote_ remember the last agreed position, so a write by other code can be
 * noticed. Single-value setters sync from the Transform, change their field, then write back.
 * Geometry queries climb through the parents to the root canvas, which supplies the final size and
 * scale.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* RectTransform::parentRect() const {
  Transform* p = gameObject()->transform()->parent();
  return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

namespace {
bool IsRootCanvasObject(const RectTransform* rt) {
  Canvas* c = rt->gameObject()->GetComponent<Canvas>();
  return c && c->isRootCanvas();
}
}  // namespace

Rect RectTransform::ParentRect() const {
  if (RectTransform* p = parentRect()) return p->rect();
  return Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

// With that parent, anchors 0 and 1 and pivot 0.25 give corners -100 and 100 and a reference of
// -50. When both anchors coincide the pivot has no effect.
Vector2 RectTransform::AnchorReference() const {
  Rect pr = ParentRect();
  Vector2 aMin{pr.x + pr.width * anchorMin_.x, pr.y + pr.height * anchorMin_.y};
  Vector2 aMax{pr.x + pr.width * anchorMax_.x, pr.y + pr.height * anchorMax_.y};
  return {aMin.x + (aMax.x - aMin.x) * pivot_.x, aMin.y + (aMax.y - aMin.y) * pivot_.y};
}

// The Transform is the authority only when someone else wrote its position since we last did.
void RectTransform::SyncFromTransform() const {
  if (IsRootCanvasObject(this)) return;
  const Vector3& lp = gameObject()->transform()->localPosition();
  Vector2 local{lp.x, lp.y};
  // Before the first write, a Transform at zero counts as untouched and the stored offset stays.
  Vector2 expected = wrote_ ? lastWritten_ : Vector2{0, 0};
  if (local == expected) return;
  // Uses the current anchors and pivot, so a sync must run before either changes.
  anchoredPosition_ = local - AnchorReference();
  lastWritten_ = local;
  wrote_ = true;
}

void RectTransform::ApplyToTransform() {
  if (IsRootCanvasObject(this)) return;
  SyncFromTransform();
  Vector2 want = AnchorReference() + anchoredPosition_;
  Transform* t = gameObject()->transform();
  const Vector3& lp = t->localPosition();
  // Depth is not part of the layout, so z is carried over.
  if (lp.x != want.x || lp.y != want.y) t->SetLocalPosition({want.x, want.y, lp.z});
  lastWritten_ = want;
  wrote_ = true;
}

Vector2 RectTransform::anchoredPosition() const {
  SyncFromTransform();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  // Also records the current position as seen. Without this, the sync inside ApplyToTransform
  // could take an earlier outside move and overwrite v.
  SyncFromTransform();
  anchoredPosition_ = v;
  ApplyToTransform();
}
void RectTransform::SetAnchorMin(Vector2 v) {
  SyncFromTransform();
  anchorMin_ = v;
  ApplyToTransform();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  SyncFromTransform();
  anchorMax_ = v;
  ApplyToTransform();
}
void RectTransform::SetAnchors(Vector2 mn, Vector2 mx) {
  SyncFromTransform();
  anchorMin_ = mn;
  anchorMax_ = mx;
  ApplyToTransform();
}
void RectTransform::SetPivot(Vector2 v) {
  SyncFromTransform();
  pivot_ = v;
  ApplyToTransform();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  SyncFromTransform();
  sizeDelta_ = v;
  ApplyToTransform();
}
void RectTransform::Set(Vector2 mn, Vector2 mx, Vector2 pv, Vector2 pos, Vector2 sd) {
  anchorMin_ = mn;
  anchorMax_ = mx;
  pivot_ = pv;
  // The fields are stored before AnchorReference runs, because it reads the anchors and pivot.
  sizeDelta_ = sd;
  anchoredPosition_ = pos;
  wrote_ = false;
  // Our values win over whatever the Transform held.
  Vector2 want = AnchorReference() + anchoredPosition_;
  Transform* t = gameObject()->transform();
  t->SetLocalPosition({want.x, want.y, t->localPosition().z});
  lastWritten_ = want;
  wrote_ = true;
}
void RectTransform::Stretch() { Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}); }

void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float s) {
  Rect pr = ParentRect();
  Vector2 sd = sizeDelta_;
  // Solves size = span + sizeDelta: a parent 200 wide, anchors 0 to 1 and s = 150 give -50.
  if (horizontal) sd.x = s - pr.width * (anchorMax_.x - anchorMin_.x);
  else sd.y = s - pr.height * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(sd);
}

Vector2 RectTransform::size() const {
  if (IsRootCanvasObject(this)) return gameObject()->GetComponent<Canvas>()->sizeInUnits();
  Rect pr = ParentRect();
  return {pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
          pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::rect() const {
  Vector2 s = size();
  if (IsRootCanvasObject(this)) return Rect(0, 0, s.x, s.y);
  return Rect(-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y);
}

Affine2D RectTransform::localToScreen() const {
  if (IsRootCanvasObject(this)) {
    float f = gameObject()->GetComponent<Canvas>()->scaleFactor();
    return Affine2D::Scale({f, f});
  }
  SyncFromTransform();
  RectTransform* p = parentRect();
  // Without a parent rectangle the identity applies, so units are screen pixels.
  Affine2D parentM = p ? p->localToScreen() : Affine2D{};
  const Transform* t = gameObject()->transform();
  const Vector3& sc = t->localScale();
  float rz = t->localEulerAngles().z;
  // Brings angles into the signed range: 350 becomes -10.
  if (rz > 180.f) rz -= 360.f;
  Vector2 pos = AnchorReference() + anchoredPosition_;
  // The element's own transform acts first, then the parent's.
  return parentM * Affine2D::TRS(pos, rz * Mathf::Deg2Rad, {sc.x, sc.y});
}

Rect RectTransform::screenRect() const {
  Rect r = rect();
  Affine2D m = localToScreen();
  Vector2 c[4] = {m.Apply(r.min()), m.Apply({r.xMax(), r.y}), m.Apply(r.max()), m.Apply({r.x, r.yMax()})};
  Vector2 mn = c[0], mx = c[0];
  for (auto& p : c) {
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
  }
  return Rect::MinMax(mn, mx);
}

Vector2 RectTransform::screenCenter() const { return localToScreen().Apply(rect().center()); }

bool RectTransform::ContainsScreenPoint(Vector2 sp) const {
  Affine2D m = localToScreen();
  // A scale of zero flattens the element and leaves no inverse to compute.
  if (std::fabs(m.determinant()) < 1e-9f) return false;
  Rect r = rect();
  if (r.width <= 0 || r.height <= 0) return false;
  // Testing in local space keeps the hit area exact when the element is rotated.
  return r.Contains(m.Inverse().Apply(sp));
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // Later finds replace earlier ones, so the topmost canvas wins over nested ones.
  for (const Transform* t = gameObject()->transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

}  // namespace engine
