/*
 * Builds the scale tweens for buttons and panels, returning an empty handle or doing nothing when
 * the target is null. The entrances and PunchUIElement first kill the transform's running tweens,
 * so two animations do not fight over one scale.
 */
#include "game/ui/UIAnimations.h"

#include "engine/tween/Tween.h"

using namespace engine;

TweenHandle UIAnimations::ShowAfter(GameObject* go, float delay) {
  if (!go) return {};
  Transform* t = go->transform();
  Tween::Kill(t);
  t->SetLocalScale(Vector3::zero());
  go->SetActive(true);
  TweenHandle h = Tween::Scale(t, 1.f, 0.5f);
  h.SetEase(Ease::OutBack).SetDelay(delay);
  return h;
}

TweenHandle UIAnimations::ScaleIn(GameObject* go) { return ShowAfter(go, 0.1f); }

TweenHandle UIAnimations::AttentionPunch(Transform* t) {
  if (!t) return {};
  TweenHandle h = Tween::PunchScale(t, Vector3::one() * 0.1f, 1.f, 1, 1.f);
  h.SetLoops(-1).SetDelay(1.f);
  return h;
}

TweenHandle UIAnimations::PunchUIElement(Transform* target, float punchPower, float duration, int vibrato,
                                         float elasticity) {
  if (!target) return {};
  Tween::Kill(target);
  target->SetLocalScale(Vector3::one());
  return Tween::PunchScale(target, Vector3::one() * punchPower, duration, vibrato, elasticity);
}

void UIAnimations::CustomButtonAnimation(GameObject* target, bool isPunch, float multiplier) {
  if (!target) return;
  Transform* t = target->transform();
  Tween::Kill(t);
  t->SetLocalScale(Vector3::zero());
  target->SetActive(true);
  Tween::Scale(t, multiplier, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f);
  // AttentionPunch kills nothing, so the entrance survives; its 1 s delay starts the punch after
  // the entrance has ended at 0.6 s.
  if (isPunch) AttentionPunch(t);
}
