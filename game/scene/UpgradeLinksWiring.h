#pragma once

// Wires the upgrade shop's links to the game scene's receivers: the balance labels of the result
// screens, the match's player car (torque and chain resistance), the chain visuals and the
// administrator downgrade. Every link reads the receiver's instance when it fires, so a purchase
// on the start screen reaches the level about to be played at once.
class UpgradeLinksWiring {
 public:
  static void Wire();
};
