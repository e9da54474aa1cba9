#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "engine/render/InstancedRenderer.h"
#include "game/scene/VisualKit.h"

// Static scenery drawn in few calls: every prop of one shape and one surface under an object goes
// into one instanced renderer, each prop with its own colour as the instance tint. Far props skip
// the shadow pass.
class PropBatch {
 public:
  explicit PropBatch(engine::GameObject* parent, std::string prefix = "props")
      : parent_(parent), prefix_(std::move(prefix)) {}

  // A prop of unit shape `s` at `pos` (its centre), of `size`, turned by `euler` degrees.
  void Add(VisualKit::Shape s, engine::Color c, const engine::Vector3& pos, const engine::Vector3& size,
           const engine::Vector3& euler = {}, bool shadows = true, bool glow = false);
  // The same, with a soft surface (water, ice, lacquer, glass).
  void AddShiny(VisualKit::Shape s, engine::Color c, const engine::Vector3& pos, const engine::Vector3& size,
                const engine::Vector3& euler = {});
  int batches() const { return static_cast<int>(batches_.size()); }

 private:
  engine::InstancedRenderer* Batch(VisualKit::Shape s, int look, bool shadows);
  engine::GameObject* parent_;
  std::string prefix_;
  std::map<std::tuple<int, int, bool>, engine::InstancedRenderer*> batches_;
};
