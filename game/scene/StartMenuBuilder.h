#pragma once
#include "engine/core/GameObject.h"

class AdminPanel;
class CustomPopup;
class GameManager;
class ProgressBarController;
class StartScreenPanels;
class UIManager;

// Builds the start screen's own panels and wires their components: the loading panel (its own
// top canvas), the settings button and panel (sound, vibration, privacy), the strip of five level
// boxes, the general announcement popup with the assets of data/popups.json, and the testers'
// panel (only while "Admin_Mode_On" is on it shows).
class StartMenuBuilder {
 public:
  struct Options {
    GameManager* gm = nullptr;
    UIManager* results = nullptr;
    engine::GameObject* menuCanvas = nullptr;  // the start screen's canvas
    engine::GameObject* gamePanel = nullptr;
    engine::GameObject* garageButton = nullptr;  // the settings gear sits above it
    engine::GameObject* tractionCamera = nullptr;
    engine::GameObject* bossCamera = nullptr;
  };
  struct Built {
    StartScreenPanels* panels = nullptr;
    AdminPanel* admin = nullptr;
    ProgressBarController* strip = nullptr;
    CustomPopup* popup = nullptr;
  };
  static Built Build(const Options& options);
};
