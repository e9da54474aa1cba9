/*
 * Registers enabled lights and picks the strongest as the main one.
 */
#include "engine/render/Light.h"

#include "engine/render/RendererRegistry.h"

namespace engine {

Light::~Light() { RendererRegistry<Light>::Remove(this); }
void Light::OnEnable() { RendererRegistry<Light>::Add(this); }
void Light::OnDisable() { RendererRegistry<Light>::Remove(this); }

Light* Light::Main() {
  Light* best = nullptr;
  // The strict comparison keeps the first registered light on a tie; even zero intensity wins when
  // alone.
  for (Light* l : RendererRegistry<Light>::All())
    if (l->alive() && l->isActiveAndEnabled() && (!best || l->intensity > best->intensity)) best = l;
  return best;
}

}  // namespace engine
