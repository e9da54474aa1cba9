/*
 * Enabling resets the clock and the scale, then Update advances both and finally deactivates the
 * object, so the next activation replays the pop-up from nothing.
 */
#include "game/scene/ShowBriefly.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"

using namespace engine;

void ShowBriefly::OnEnable() {
  shown_ = 0.f;
  transform()->SetLocalScale(Vector3::zero());
}

void ShowBriefly::Update() {
  shown_ += Time::unscaledDeltaTime;
  // Zero or negative growSeconds avoids the division and shows full size at once.
  const float k = growSeconds > 0.f ? Easing::Evaluate(Ease::OutBack, std::clamp(shown_ / growSeconds, 0.f, 1.f)) : 1.f;
  transform()->SetLocalScale(Vector3::one() * k);
  if (shown_ >= seconds) gameObject()->SetActive(false);
}
