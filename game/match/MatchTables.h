#pragma once

// The small decision tables of the match: which opponent and load a level uses, the chain and engine
// visuals by upgrade level, cosmetic index clamping, boost lengths, the warning icon's hysteresis and
// what one chain element's tension raises.
class MatchTables {
 public:
  // Opponent template for design index t with n opponent templates. Past the catalogue every block
  // of five levels draws one random opponent ("AI_AFTER_GAMEEND"), kept while "IS_AI_CHANGABLE" is 0.
  static int AICarIndex(int t, int n);
  // Pulled-load template: 2 on gate-shared levels, 35 on wrecking-ball levels, else t mod m (t when m is 0).
  static int PulledLoadIndex(int t, int m, bool gateShared, bool wreckingBall);

  // Chain type d and second link c (-1: none) for chain upgrade level l.
  struct ChainType {
    int d = 0;
    int c = -1;
  };
  static ChainType ChainTypeFor(int l);
  static float LinkStartSize(int d);
  static float LinkEndSize(int d, int l);

  // Engine visual for strength level s (-1: none).
  static int EngineVisualFor(int s);
  // Shown index of a cosmetic list of `count` items for the stored value (-1: none); `pastEnd` tells
  // that the value pointed past the end and the last item was taken.
  static int CosmeticIndex(int stored, int count, bool* pastEnd = nullptr);
  // Real seconds a bonus boost of `amount` lasts (0 for an unknown amount).
  static float BoostDuration(float amount);
  // The chain warning icon: on above 0.75 R, off below 0.7 R, unchanged between.
  static bool WarningShown(float force, float resistance, bool shownNow);

  // What one rope element of tension `tension` against resistance r raises.
  struct ElementEvents {
    bool tear = false;      // queued for tearing, tear event
    bool forceMax = false;  // else force min
    bool chestMax = false;  // else chest min
    bool tint = false;      // the chain takes `tintT`
    float tintT = 0.f;
  };
  static ElementEvents EvaluateElement(float tension, float r, bool onNoTearLayer);
};
