#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Makes the game's sounds from code (no sound files): short effects and a seamless engine loop.
// Every clip is mono at `kRate` and the same on every run.
class AudioSynth {
 public:
  static constexpr int kRate = 22050;

  static AudioClipPtr Tap();            // a short click
  static AudioClipPtr UnlockCar();      // a rising arpeggio
  static AudioClipPtr WinJingle();      // success
  static AudioClipPtr SpecialOffer();   // a sparkle
  static AudioClipPtr RocksBreak();     // a low crumbling burst
  static AudioClipPtr OpenChest();      // a creak and a chime
  static AudioClipPtr Coin();           // two bright pings
  static AudioClipPtr ChainSnap();      // a crack with a metallic rattle
  static AudioClipPtr EngineRev();      // a short rev
  static AudioClipPtr KeyCollect();     // an upward glissando
  static AudioClipPtr Crash();          // a thump and a long noise tail
  static AudioClipPtr WoodBreak();      // knocks and splinters
  static AudioClipPtr Whoosh();         // a sweeping air rush
  static AudioClipPtr FailTone();       // two falling tones
  static AudioClipPtr CountdownBeep();  // a short square beep (3, 2, 1)
  static AudioClipPtr GoBeep();         // the higher, longer beep of the start word
  static AudioClipPtr CoinTick();       // a tiny bright tick for coins counting up
  // A short rising sting for the tap meter's verdict: level 0 (best) to 2 (weakest).
  static AudioClipPtr VerdictSting(int level);
  // Half a second of metal under strain (a creaking whine) that loops without a click; play it
  // with loop on and raise volume and pitch with the tension.
  static AudioClipPtr ChainStrainLoop();
  // One second of engine hum that loops without a click; play it with loop on and set the
  // source's pitch from EnginePitch.
  static AudioClipPtr EngineLoop();
  static float EnginePitch(float rpm, float idleRpm = 900.f, float maxPitch = 3.f);

  // The twelve effects in the order the sound manager's list uses: tap, unlock car, success,
  // special offer, rocks break, open chest, coin click, chain, engine, key collect, crash, woods.
  static std::vector<AudioClipPtr> GameEffects();
};

}  // namespace engine
