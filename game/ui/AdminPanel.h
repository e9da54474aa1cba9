#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

// The testers' panel, present only while the remote switch "Admin_Mode_On" is on: unlock every
// car, pay rewarded requests at once, jump to a level, the green-screen mode, and the opponent's
// numbers. Its toggles live in the preference store and take effect with a reload.
class AdminPanel : public engine::Component {
 public:
  static inline engine::Ref<AdminPanel> Instance;
  // What "unlock all" switched from locked to owned ("Rare3*Legend0*..."), so that switching it
  // off locks exactly those again.
  static inline const char* const kUnlockedByAdmin = "Car_Status_Unlocked";

  bool adminPanel = false;  // the remote value, read at the first frame
  engine::Ref<engine::GameObject> adminPanelObject, _adminUpgadePanel, _AICarStatsPanel;
  std::vector<engine::Ref<engine::Text>> _carStatTexts;  // 7
  engine::Ref<engine::Text> carStatusText, adStatusText, greenScreenStatusText, customLevelMessage;
  engine::Ref<engine::InputField> customLevel;
  std::vector<engine::Ref<engine::GameObject>> environments;
  engine::Ref<engine::GameObject> mainCam, mainCam2;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void UnlockAllCars();
  void DeactivateAds();
  void GoCustomLevel(const std::string& field);
  void GoCustomLevel() { GoCustomLevel(customLevel ? customLevel->text() : std::string()); }
  void GetGreenScreen();
  void LoadCarStatus(float _mass, float _torque, float _maxSpeed, float _AIForce, float _minGas, float _maxGas,
                     float _minFree, float _maxFree);
  void RefreshRopeResistanceText();

  // Whether the administrator mode is on (the remote switch); false without a panel.
  static bool IsOn();

 private:
  void Reload();
};
