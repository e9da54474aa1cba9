#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {

class Graphic;

// One drawable or hit-testable element of a canvas, in draw order, with the effect of the
// CanvasGroups above it already combined.
struct CanvasItem {
  Graphic* graphic = nullptr;
  float alpha = 1.f;
  bool blocksRaycasts = true;
  bool interactable = true;
};

// A screen-space canvas. Its units are reference-resolution pixels: the canvas is scaled to the
// window by 2^lerp(log2(screenW/refW), log2(screenH/refH), matchWidthOrHeight), so with 0 the width
// always spans referenceResolution.x units and with 1 the height spans referenceResolution.y.
// With screenMatchMode Expand the scale is the smaller of screenW/refW and screenH/refH instead: the
// whole reference rectangle always fits on the screen (centred), and the canvas grows past it on
// the longer side, so an element placed inside the reference rectangle is never cut off.
// Canvases draw by sortingOrder (higher on top; equal orders by creation); inside one canvas later
// siblings draw over earlier ones. A Canvas inside another one is part of its parent's drawing.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class Canvas : public Component {
 public:
  Canvas();
  ~Canvas() override;

  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.f;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  int sortingOrder = 0;

  static float ScaleFor(Vector2 screen, Vector2 reference, float match);
  static float ScaleFor(Vector2 screen, Vector2 reference, float match, ScreenMatchMode mode);
  float scaleFactor() const;
  Vector2 sizeInUnits() const;  // screen size / scaleFactor
  bool isRootCanvas() const;

  // Active graphics in draw order (bottom first).
  void Collect(std::vector<CanvasItem>& out) const;

  // Enabled root canvases, bottom first.
  static std::vector<Canvas*> RootsInDrawOrder();

  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t serial_ = 0;
};

}  // namespace engine
