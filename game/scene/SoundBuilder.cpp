/*
 * Assembles the sound objects of a scene on one parent and returns the GameSounds that holds them.
 * The clips come from a cache that outlives the scene, while the objects and sources are made anew
 * by each Build. The result screens are reached through a static link instead of a pointer.
 */
#include "game/scene/SoundBuilder.h"

#include <vector>

#include "engine/audio/AudioSynth.h"
#include "engine/core/GameObject.h"
#include "game/scene/GameSounds.h"
#include "game/services/SFXMenager.h"
#include "game/ui/ResultLinks.h"

using namespace engine;

namespace {
// The clips are made once per run: the same samples every level, and no work on a scene reload.
struct Clips {
  std::vector<AudioClipPtr> effects = AudioSynth::GameEffects();
  AudioClipPtr engine = AudioSynth::EngineLoop();
  AudioClipPtr strain = AudioSynth::ChainStrainLoop();
  AudioClipPtr countdown = AudioSynth::CountdownBeep();
  AudioClipPtr go = AudioSynth::GoBeep();
  AudioClipPtr coinTick = AudioSynth::CoinTick();
  AudioClipPtr fail = AudioSynth::FailTone();
  AudioClipPtr verdicts[3] = {AudioSynth::VerdictSting(0), AudioSynth::VerdictSting(1), AudioSynth::VerdictSting(2)};
};
const Clips& SharedClips() {
  // Synthesised on the first call and kept until the program ends; later builds copy only the clip
  // pointers and the effect list.
  static const Clips clips;
  return clips;
}

// Gives a loop its own child object and source, so it can run beside other sounds. Play is not
// called here.
AudioSource* LoopSource(GameObject* parent, const std::string& name, const AudioClipPtr& clip) {
  GameObject* go = GameObject::Create(name, parent->transform());
  auto* src = go->AddComponent<AudioSource>();
  src->clip = clip;
  src->loop = true;
  return src;
}
}  // namespace

GameSounds* SoundBuilder::Build() {
  const Clips& clips = SharedClips();
  GameObject* sfxObj = GameObject::Create("SFXMenager");
  auto* sfx = sfxObj->AddComponent<SFXMenager>();
  sfx->SoundList = clips.effects;
  sfx->SFXSource = sfxObj->AddComponent<AudioSource>();

  auto* sounds = sfxObj->AddComponent<GameSounds>();
  sounds->sfx = sfx;
  sounds->engineSource = LoopSource(sfxObj, "engineSound", clips.engine);
  sounds->strainSource = LoopSource(sfxObj, "chainStrainSound", clips.strain);
  sounds->effectSource = GameObject::Create("levelSounds", sfxObj->transform())->AddComponent<AudioSource>();
  sounds->countdownClip = clips.countdown;
  sounds->goClip = clips.go;
  sounds->coinTickClip = clips.coinTick;
  sounds->failClip = clips.fail;
  for (int i = 0; i < 3; ++i) sounds->verdictClips[i] = clips.verdicts[i];

  // The instance is looked up when the sound is asked for, so the link survives a scene rebuild
  // and does nothing while no GameSounds exists.
  ResultLinks::playSound = [](const std::string& sound) {
    if (GameSounds* s = GameSounds::Instance.get()) s->PlayNamed(sound);
  };
  return sounds;
}
