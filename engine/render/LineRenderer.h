#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

// A camera-facing ribbon through a list of points; width and colour blend from start to end
// unless per-point colours (same count as positions) are given.
class LineRenderer : public Component {
 public:
  ~LineRenderer() override;
  bool useWorldSpace = true;
  float startWidth = 0.1f, endWidth = 0.1f, widthMultiplier = 1.f;
  Color startColor = Color::white(), endColor = Color::white();
  std::vector<Color> colors;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPositionCount(int n) { positions_.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
  void SetPosition(int i, const Vector3& p) {
    if (i >= 0 && i < positionCount()) positions_[static_cast<size_t>(i)] = p;
  }
  Vector3 GetPosition(int i) const {
    return (i >= 0 && i < positionCount()) ? positions_[static_cast<size_t>(i)] : Vector3{};
  }
  void SetPositions(const std::vector<Vector3>& p) { positions_ = p; }
  const std::vector<Vector3>& positions() const { return positions_; }
  // World-space point i (applies the transform when not useWorldSpace).
  Vector3 WorldPosition(int i) const;
  float WidthAt(float t) const { return (startWidth + (endWidth - startWidth) * t) * widthMultiplier; }
  Color ColorAt(int i, float t) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Vector3> positions_;
};

}  // namespace engine
