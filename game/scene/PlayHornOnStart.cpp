/*
 * While enabled, listens for the match's start event and sounds the equipped horn on it, counting
 * just the plays that HornSounds reports as done.
 */
#include "game/scene/PlayHornOnStart.h"

#include "engine/core/Ref.h"
#include "game/core/PrefKeys.h"
#include "game/economy/HornSounds.h"
#include "game/match/TractionFightManager.h"

using namespace engine;

void PlayHornOnStart::OnEnable() {
  Ref<PlayHornOnStart> self = this;
  TractionFightManager::OnStartSystem.Add(this, [self] {
    if (self && HornSounds::Play(PrefKeys::ActiveHorn.Get())) ++self->playedCount;
  });
}

void PlayHornOnStart::OnDisable() { TractionFightManager::OnStartSystem.Remove(this); }
