/*
 * Creates materials and numbers them from one process-wide counter.
 */
#include "engine/render/Material.h"

namespace engine {

namespace {
uint64_t g_nextMaterial = 1;
}

Material::Material() : id_(g_nextMaterial++) {}

std::shared_ptr<Material> Material::Create(Color c, const std::string& name) {
  auto m = std::make_shared<Material>();
  m->color = c;
  m->name = name;
  return m;
}

std::shared_ptr<Material> Material::Clone() const {
  auto m = std::make_shared<Material>(*this);
  // The copy constructor also copied id_, so the clone needs a fresh one to stay distinct.
  m->id_ = g_nextMaterial++;
  m->name = name + " (Instance)";
  return m;
}

}  // namespace engine
