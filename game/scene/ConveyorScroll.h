#pragma once
#include "engine/core/Component.h"

class MovingTexture;

// Shows a conveyor strip's scrolling: its arrow marks ride along with the strip's texture offset
// and wrap round every `spacing` units.
class ConveyorScroll : public engine::Component {
 public:
  MovingTexture* strip = nullptr;
  float spacing = 1.5f;
  float length = 6.f;
  void LateUpdate() override;
};
