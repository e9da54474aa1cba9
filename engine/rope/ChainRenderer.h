#pragma once
// Describes how a rope is drawn as a chain: a list of link models repeated along the rope (one
// model, or two that alternate) at a link scale. build() lays the links out along every intact
// piece of the rope: one link every `linkLength * linkScale.z` metres of rope, each link facing
// along the rope and turned 90 degrees about it from the previous one, as chain links are.
// The models are ids that the render layer maps to meshes.
#include <vector>

#include "engine/rope/Rope.h"

namespace engine {

struct ChainLink {
  int model = 0;  // index into linkModels
  RopeVec3 position;
  RopeQuat rotation;  // the link's local z runs along the rope
  RopeVec3 scale{1, 1, 1};
};

class ChainRenderer {
 public:
  std::vector<int> linkModels;  // link model ids; link k uses linkModels[k % size]
  RopeVec3 linkScale{1.0f, 1.0f, 1.0f};
  float linkLength = 0.01f;  // length of one link model at scale 1 (metres)
  bool enabled = true;

  // Appends nothing when disabled or without models. With `positions` (one per particle) the
  // links are laid along those instead of the particles' own positions (a rope drawn between
  // two simulation steps).
  void build(const Rope& rope, std::vector<ChainLink>& out, const std::vector<RopeVec3>* positions = nullptr) const;
};

}  // namespace engine
