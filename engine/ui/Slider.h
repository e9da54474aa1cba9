#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A left-to-right slider. Dragging sets the value from the pointer's place along the slider's own
// rectangle. `fillRect` is stretched from the left to the value; `handleRect` is anchored at it.
class Slider : public Selectable {
 public:
  Event<float> onValueChanged;
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;
  float minValue = 0.f;
  float maxValue = 1.f;
  bool wholeNumbers = false;

  float value() const { return value_; }
  void SetValue(float v, bool notify = true);
  float normalizedValue() const;
  void SetNormalizedValue(float t, bool notify = true);

  void OnPointerDown(Vector2 p) override;
  void OnDrag(Vector2 p) override;
  void Start() override { UpdateVisuals(); }
  void UpdateVisuals();

 private:
  void SetFromPointer(Vector2 p);
  float value_ = 0.f;
};

}  // namespace engine
