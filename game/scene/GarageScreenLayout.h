#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"

// Lays the garage screen out for the screen's shape: on a portrait screen the lists run along the
// bottom under the 3D view; on a landscape one they fill the right half and the car stands on the
// left. Re-applied whenever the shape changes.
class GarageScreenLayout : public engine::Component {
 public:
  struct Place {
    engine::Ref<engine::RectTransform> rect;
    engine::Vector2 anchorMin, anchorMax, pivot{0.5f, 0.5f}, position, size;
  };
  // Per element: its place on a portrait screen and on a landscape one.
  std::vector<Place> portrait, landscape;

  void Update() override;
  void Apply(bool isLandscape);
  int appliedShape = -1;  // 0 portrait, 1 landscape
};
