/*
 * Animates expanding, fading rings. StartParticle plays out the pre-placed rings and starts Emit,
 * which adds rings from MakeRing until isParticle turns false. The colour of ringTemplate is
 * shared state: StartParticle and SetGreen set it, and MakeRing copies it into new rings.
 */
#include "game/ui/CircleParticle.h"

#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {
TweenHandle FadeOut(Image* img, float seconds) {
  // The tween callbacks hold a Ref, so they do nothing once the ring is destroyed.
  Ref<Image> ref = img;
  return Tween::Fade(
      img->gameObject(), [ref] { return ref ? ref->color : Color(); },
      [ref](Color c) {
        if (ref) ref->color = c;
      },
      0.f, seconds);
}
}  // namespace

Image* CircleParticle::MakeRing() {
  GameObject* go = GameObject::Create("ring", transform());
  auto* rt = go->AddComponent<RectTransform>();
  Vector2 size{120.f, 120.f};
  if (ringTemplate)
    if (auto* src = ringTemplate->gameObject()->GetComponent<RectTransform>()) size = src->sizeDelta();
  rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, size);
  auto* img = go->AddComponent<Image>();
  img->shape = ImageShape::Circle;
  img->raycastTarget = false;
  img->color = ringTemplate ? ringTemplate->color : orangeColor;
  img->outlineWidth = 0.f;
  go->transform()->SetAsFirstSibling();
  return img;
}

void CircleParticle::StartParticle() {
  isParticle = true;
  if (ringTemplate) ringTemplate->color = orangeColor;
  // A repeated start replaces the running emitter; otherwise two would emit side by side.
  if (_emitter) StopCoroutine(_emitter);
  _emitter = StartCoroutine(Emit());
  for (size_t i = 0; i < defaultParticles.size(); ++i) {
    Image* ring = defaultParticles[i].get();
    if (!ring) continue;
    // Times grow with the position: the first ring fades in 0.8 s and goes after 2 s, the third
    // fades in 2.4 s and goes after 6 s.
    const float k = static_cast<float>(i + 1);
    Tween::Scale(ring->gameObject()->transform(), kRingScale, 1.8f * k);
    FadeOut(ring, 0.8f * k);
    Destroy(ring->gameObject(), 2.f * k);
  }
  defaultParticles.clear();
}

Routine CircleParticle::Emit() {
  while (isParticle) {
    co_await WaitForSeconds(kEmitEvery);
    // The flag may have been cleared during the wait.
    if (!isParticle) break;
    Image* ring = MakeRing();
    ring->gameObject()->transform()->SetLocalScale(Vector3::one());
    Tween::Scale(ring->gameObject()->transform(), kRingScale, 15.f);
    // The fade ends at 2.6 + 6 = 8.6 s, just before the ring is destroyed at 9 s, while it is
    // still growing.
    FadeOut(ring, 6.f).SetDelay(2.6f);
    _rings.emplace_back(ring);
    Destroy(ring->gameObject(), 9.f);
    std::erase_if(_rings, [](const Ref<Image>& r) { return !r; });
  }
  _emitter = 0;
}

void CircleParticle::SetGreen() {
  // Recolouring the template makes later rings green too. Alpha is kept so that a half-faded ring
  // does not flash back.
  if (ringTemplate) ringTemplate->color = Color(greenColor.r, greenColor.g, greenColor.b, ringTemplate->color.a);
  for (const Ref<Image>& r : _rings)
    if (r) r->color = Color(greenColor.r, greenColor.g, greenColor.b, r->color.a);
}

int CircleParticle::liveRings() const {
  int n = 0;
  for (const Ref<Image>& r : _rings)
    if (r) ++n;
  return n;
}
