/*
 * Sorts props by shape, surface and shadow flag, and makes a child object with one instanced
 * renderer the first time a combination is asked for. Later props of that combination only append
 * an instance.
 */
#include "game/scene/PropBatch.h"

using namespace engine;

namespace {
enum Look { kMatte = 0, kShiny = 1, kGlow = 2 };
}

InstancedRenderer* PropBatch::Batch(VisualKit::Shape s, int look, bool shadows) {
  // A reference into the map: a new key starts as null, and assigning `ir` below stores the
  // renderer under it.
  InstancedRenderer*& ir = batches_[{static_cast<int>(s), look, shadows}];
  if (ir) return ir;
  GameObject* g = VisualKit::Node(
      parent_, prefix_ + "_" + std::to_string(static_cast<int>(s)) + "_" + std::to_string(look) + (shadows ? "s" : ""));
  ir = g->AddComponent<InstancedRenderer>();
  ir->mesh = VisualKit::MeshOf(s);
  if (look == kGlow) {
    // Lamps and neon keep their own colour whatever the light: unlit, tinted per lamp.
    ir->material = VisualKit::Mat(Color::white(), 0.5f, true);
  } else {
    // White base, so the instance tint alone decides the colour.
    ir->material = VisualKit::Mat(Color::white(), look == kShiny ? 0.7f : 0.12f);
  }
  ir->castShadows = shadows;
  return ir;
}

void PropBatch::Add(VisualKit::Shape s, Color c, const Vector3& pos, const Vector3& size, const Vector3& euler,
                    bool shadows, bool glow) {
  // Glowing props drop the shadow flag, so those of one shape share a batch.
  Batch(s, glow ? kGlow : kMatte, shadows && !glow)
      ->Add(pos, euler == Vector3{} ? Quaternion::identity() : Quaternion::Euler(euler), size, c);
}

void PropBatch::AddShiny(VisualKit::Shape s, Color c, const Vector3& pos, const Vector3& size, const Vector3& euler) {
  Batch(s, kShiny, false)->Add(pos, euler == Vector3{} ? Quaternion::identity() : Quaternion::Euler(euler), size, c);
}
