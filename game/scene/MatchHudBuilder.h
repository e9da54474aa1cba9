#pragma once

namespace engine {
class GameObject;
}
class GameManager;
class TractionFightManager;
class UIManager;

// Lays the screens out for every screen size: the menus and the HUD sit on the screen's safe
// area, anchored to its edges (the level label and the progress bar at the top, the coin balance
// top right, the hint low above the upgrade strip), and the canvases scale so the whole reference
// screen always fits. Adds the HUD pieces of the match: the live progress bar, the bonus
// multiplier, the tear word, and the marker over the player's car.
class MatchHudBuilder {
 public:
  static void Build(GameManager* gm, UIManager* ui, TractionFightManager* match, engine::GameObject* menuCanvas);
};
