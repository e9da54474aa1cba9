#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

// The layout box of a UI element, paired with its Transform.
//
// The element's pivot sits at anchoredPosition from the anchor reference point (the point between
// the anchor corners chosen by the pivot) inside the parent's rectangle; its size is the anchor span
// plus sizeDelta. The Transform's localPosition (x, y) is the pivot relative to the parent's pivot, as
// in the usual engines: writing one updates the other, so tweens may move either. The Transform's
// local scale (x, y) and z rotation apply around the pivot.
//
// Units are canvas units (reference-resolution pixels); a root Canvas maps them to screen pixels.
class RectTransform : public Component {
 public:
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const;
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 mn, Vector2 mx);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  // All at once: anchors, pivot, position, size.
  void Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta);
  // Fills the parent (anchors 0..1, no offsets).
  void Stretch();
  // Width and height along the axes (anchor span + sizeDelta) in canvas units.
  Vector2 size() const;
  void SetSizeWithCurrentAnchors(bool horizontal, float size);

  // The rectangle in this element's own space (origin at the pivot).
  Rect rect() const;
  // Local space -> screen pixels (origin bottom-left), including every parent and the canvas scale.
  Affine2D localToScreen() const;
  // The screen-space bounding box of the rectangle (the exact rectangle when nothing is rotated).
  Rect screenRect() const;
  Vector2 screenCenter() const;
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  // The root canvas this element belongs to (or nullptr).
  Canvas* rootCanvas() const;
  RectTransform* parentRect() const;

  // Re-writes the Transform's localPosition from the layout values (the layout pass calls it after
  // parents resize; setters do it themselves).
  void ApplyToTransform();

 private:
  Rect ParentRect() const;
  Vector2 AnchorReference() const;
  void SyncFromTransform() const;

  Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  mutable Vector2 anchoredPosition_{};
  mutable Vector2 lastWritten_{};
  mutable bool wrote_ = false;
};

}  // namespace engine
