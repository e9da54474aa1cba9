/*
 * Plays the effects of a torn chain and runs the HUD and the early ending of the bonus stage.
 * LateUpdate polls the car and the match manager each frame instead of receiving events, so
 * one-time steps are guarded by flags such as snapped_ and archFolded_. Snap fills links_, which
 * UpdateLinks then moves and empties. BonusStage follows the manager's multiplier and ends the
 * level once the pile has rested long enough.
 */
#include "game/scene/MatchFeedback.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/vehicle/CustomInputManager.h"
#include "game/core/GameManager.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/cameras/ObjectTracker.h"
#include "game/match/TractionFightManager.h"
#include "game/match/cars/TractionSystemController.h"
#include "game/scene/VisualKit.h"
#include "game/services/SFXMenager.h"

using namespace engine;

namespace {
constexpr int kFlyingLinks = 12;
constexpr float kLinkLife = 1.6f;
}  // namespace

void MatchFeedback::LateUpdate() {
  // Unscaled time keeps the links and the rest timer at real speed when the game's time scale
  // changes.
  const float dt = Time::unscaledDeltaTime;
  const TractionSystemController* car = TractionSystemController::Instance.get();
  if (!snapped_ && car && car->isTeared) Snap();
  UpdateLinks(dt);
  BonusStage(dt);
}

void MatchFeedback::Snap() {
  // Set before the null checks, so the effect is tried a single time even when the manager is
  // missing.
  snapped_ = true;
  TractionFightManager* m = TractionFightManager::Instance.get();
  TractionSystemController* car = TractionSystemController::Instance.get();
  if (!m || !car) return;
  // The links fly off between the car's hook and the load's.
  const Vector3 a = car->transform()->position();
  // Without a load both ends are the car's position, and the links start from one point.
  const Vector3 b = m->playerPulledRB ? m->playerPulledRB->transform()->position() : a;
  const auto steel = VisualKit::Mat(Color::FromRGBA8(200, 205, 215), 0.7f);
  for (int i = 0; i < kFlyingLinks; ++i) {
    // The half step centres each link in its share of the chain: with 12 links, t runs from about
    // 0.04 to 0.96 and no link starts exactly on either end.
    const float t = (static_cast<float>(i) + 0.5f) / kFlyingLinks;
    const Vector3 p = a + (b - a) * t + Vector3{0.f, 0.4f, 0.f};
    GameObject* link = VisualKit::Part(nullptr, "snappedLink", VisualKit::Shape::Torus, p, {0.32f, 0.12f, 0.5f}, steel,
                                       {90.f, Random::Range(0.f, 180.f), 0.f}, false);
    FlyingLink f;
    f.go = link;
    f.velocity = {Random::Range(-5.f, 5.f), Random::Range(5.f, 9.f), Random::Range(-4.f, 4.f)};
    f.spin = {Random::Range(-720.f, 720.f), Random::Range(-720.f, 720.f), 0.f};
    links_.push_back(f);
  }
  if (snapText) {
    GameObject* w = snapText->gameObject();
    Transform* t = w->transform();
    // An older tween on this transform would fight the new scale, so it is stopped before the
    // reset to zero.
    Tween::Kill(t);
    t->SetLocalScale(Vector3::zero());
    w->SetActive(true);
    Tween::Scale(t, Vector3::one(), 0.3f).SetEase(Ease::OutBack).SetUpdate(true);
  }
  if (feedBackText) feedBackText->SetActive(false);
  if (m->gameCam) Tween::ShakePosition(m->gameCam->transform(), 0.45f, 0.6f, 14, 90.f).SetUpdate(true);
  if (SFXMenager* sfx = SFXMenager::instance.get()) sfx->PlayChainSound();
}

// Erasing moves the next link into slot i, so i advances only for a link that survives. A link
// destroyed elsewhere is dropped without a second Destroy.
void MatchFeedback::UpdateLinks(float dt) {
  for (size_t i = 0; i < links_.size();) {
    FlyingLink& f = links_[i];
    f.life += dt;
    if (!f.go || f.life > kLinkLife) {
      if (f.go) Destroy(f.go.get());
      links_.erase(links_.begin() + static_cast<long>(i));
      continue;
    }
    Transform* t = f.go->transform();
    f.velocity.y -= 18.f * dt;
    Vector3 p = t->position() + f.velocity * dt;
    if (p.y < 0.1f) {  // bounce on the road, losing most of the speed
      p.y = 0.1f;
      // A link falling at 6 leaves the road at 2.1 upwards, with its sideways speed halved.
      f.velocity = {f.velocity.x * 0.5f, -f.velocity.y * 0.35f, f.velocity.z * 0.5f};
    }
    t->SetPosition(p);
    t->SetLocalRotation(t->localRotation() * Quaternion::Euler(f.spin.x * dt, f.spin.y * dt, 0.f));
    ++i;
  }
}

void MatchFeedback::BonusStage(float dt) {
  TractionFightManager* m = TractionFightManager::Instance.get();
  if (!m || !m->isBonusStageStarted) return;
  // Called on each frame of the stage; archFolded_ makes the later calls return at once.
  FoldFinishArch();
  if (feedBackText && feedBackText->activeSelf()) feedBackText->SetActive(false);
  // The multiplier the success panel will pay: the last bonus line crossed.
  const int multiplier = m->bonusMultiplierOnLevelEnd;
  if (multiplierText) {
    GameObject* w = multiplierText->gameObject();
    if (!w->activeSelf()) w->SetActive(true);
    // shownMultiplier_ starts at 0, so the first nonzero multiplier counts as a change and writes
    // the caption.
    if (multiplier != shownMultiplier_) {
      const bool fell = multiplier < shownMultiplier_;
      multiplierText->text = MultiplierCaption(multiplier);
      multiplierText->color = fell ? Color::FromRGBA8(255, 120, 60) : Color::FromRGBA8(255, 214, 64);
      Transform* t = w->transform();
      // Stopping the last punch and restoring full scale keeps quick changes from leaving the text
      // at a partly punched size.
      Tween::Kill(t);
      t->SetLocalScale(Vector3::one());
      Tween::PunchScale(t, Vector3::one() * 0.35f, 0.35f, 6, 1.f).SetUpdate(true);
    }
  }
  shownMultiplier_ = multiplier;
  // The end of the stage: once the meter has closed and the boost is spent, a standing pile
  // completes the level at once.
  TractionSystemController* car = TractionSystemController::Instance.get();
  const GameManager* gm = GameManager::Instance.get();
  if (!car || !gm || !gm->isPlaying) return;
  const Component* meter = car->playerBonusController.get();
  // An open meter blocks the rest timer. meterSeen_ remembers that it was open, so a meter that
  // has not appeared yet is not taken for a closed one.
  if (meter && meter->gameObject()->activeInHierarchy()) {
    meterSeen_ = true;
    return;
  }
  if (!meterSeen_ || !car->isIntervalTimerEnabled) return;
  const bool boosting = car->thisInputManager && car->thisInputManager->boost > 0.f;
  const engine::Rigidbody* load = m->_playerPulledRB.get();
  const float speed = load ? load->velocity().magnitude() : 0.f;
  // Any boost or movement sets the timer back to zero, so the rest must be unbroken: at 60 frames
  // a second the default 0.5 s takes about 30 frames in a row. A missing load counts as speed 0.
  restTimer_ = (!boosting && speed < restSpeed) ? restTimer_ + dt : 0.f;
  if (restTimer_ >= restSeconds) m->LevelCompletedAfterBonus();
}

void MatchFeedback::FoldFinishArch() {
  if (archFolded_) return;
  // Set before the lookup, so a finish without a "finishVisual" child is not searched again.
  archFolded_ = true;
  const TractionFightManager* m = TractionFightManager::Instance.get();
  Transform* visual = m && m->finishObj ? m->finishObj->transform()->Find("finishVisual") : nullptr;
  if (!visual) return;
  // The checkered line stays on the road; the posts, the banner and the flag fold away.
  for (Transform* c : visual->children())
    if (c->gameObject()->name() != "checker")
      Tween::Scale(c, Vector3::zero(), 0.25f).SetEase(Ease::InBack).SetUpdate(true);
}
