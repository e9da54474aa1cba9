#include "game/levels/ChestKey.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/TAGS.h"
#include "game/services/SFXMenager.h"
#include "game/ui/UIManager.h"

using namespace engine;

void ChestKey::OnTriggerEnter(Collider* other) {
  // The player's pulled load: its hull and its sensor carry the tag.
  if (other && other->gameObject()->CompareTag(TAGS::PlayerPulled)) GatherKey();
}

void ChestKey::GatherKey() {
  // Several shapes of the load can touch the key in the same step: it counts once.
  if (isKeyGathered) return;
  isKeyGathered = true;
  if (UIManager::Instance) UIManager::Instance->GiveKey();
  const int level = GameManager::Instance ? GameManager::Instance->tmpActiveLevel + 1 : 1;
  PrefKeys::KeyStatus(level).Set(1);
  if (particle) {
    GameObject* fx = Instantiate(particle, transform()->position(), Quaternion::identity());
    Destroy(fx, 2.f);
  }
  if (SFXMenager::instance) SFXMenager::instance->PlayKeyCollectSound();
  Destroy(gameObject());
}
