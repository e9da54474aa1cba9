#pragma once
#include "engine/core/Component.h"

// A pulled load; its id selects the load's mass entry.
class PulledCar : public engine::Component {
 public:
  int pulledCarID = 0;
};
