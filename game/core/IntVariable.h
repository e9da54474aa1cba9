#pragma once

// A shared integer value asset (see FloatVariable).
class IntVariable {
 public:
  IntVariable() = default;
  explicit IntVariable(int v) : value(v) {}
  int value = 0;
};
