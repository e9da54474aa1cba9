/*
 * Translates between layer names and numbers through one table and switches off layer collisions
 * the match does not want. Both lookups scan that table, so a layer without an entry has neither
 * name nor number here. SetupCollisions does not use the table: it writes to the engine's Physics
 * settings, while PhysicsSpace sets the rules of its own world in its constructor.
 */
#include "game/match/MatchLayers.h"

#include <array>
#include <utility>

#include "engine/physics/Physics.h"

namespace {
// A new layer needs an entry here besides its constant, and the array length must grow with it.
// "Water" has no constant, only its number.
constexpr std::array<std::pair<const char*, int>, 14> kLayers{{{"Default", MatchLayers::Default},
                                                               {"Ground", MatchLayers::Ground},
                                                               {"Cars", MatchLayers::Cars},
                                                               {"Player_Pulled", MatchLayers::Player_Pulled},
                                                               {"AI_Pulled", MatchLayers::AI_Pulled},
                                                               {"Finish", MatchLayers::Finish},
                                                               {"NoTear", MatchLayers::NoTear},
                                                               {"BonusLine", MatchLayers::BonusLine},
                                                               {"Chest", MatchLayers::Chest},
                                                               {"TapTimer", MatchLayers::TapTimer},
                                                               {"Hazard", MatchLayers::Hazard},
                                                               {"Loads", MatchLayers::Loads},
                                                               {"FinishArea", MatchLayers::FinishArea},
                                                               {"Water", 4}}};
}  // namespace

// The comparison is exact and case-sensitive: "Water" gives 4, "water" gives -1.
int MatchLayers::NameToLayer(const std::string& name) {
  for (auto& [n, l] : kLayers)
    if (name == n) return l;
  return -1;
}

std::string MatchLayers::LayerToName(int layer) {
  for (auto& [n, l] : kLayers)
    if (layer == l) return n;
  // A number without an entry, such as 5, gives an empty string.
  return {};
}

void MatchLayers::SetupCollisions() {
  using engine::Physics;
  Physics::IgnoreLayerCollision(Player_Pulled, Cars);
  Physics::IgnoreLayerCollision(AI_Pulled, Cars);
  Physics::IgnoreLayerCollision(Cars, Cars);
  // The pulled loads slide over the road's obstacles (the cars' wheels ride them): a hump or a
  // barrier must never wedge the loads and stall the match.
  Physics::IgnoreLayerCollision(Loads, Hazard);
}
