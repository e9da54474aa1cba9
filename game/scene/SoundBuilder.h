#pragma once

class GameSounds;

// The scene's sound: the "SFXMenager" object with its audio source and the twelve effects made by
// the engine's synthesiser, the level sounds (engine note, chain strain, countdown, coins, stings)
// on their own sources, and the result screens' sound link.
class SoundBuilder {
 public:
  static GameSounds* Build();
};
