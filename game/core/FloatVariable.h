#pragma once

// A shared float value asset: several components hold the same instance and read or write it.
// The value lives as long as the application and starts from the asset's stored value.
class FloatVariable {
 public:
  FloatVariable() = default;
  explicit FloatVariable(float v) : value(v) {}
  float value = 0.f;
};
