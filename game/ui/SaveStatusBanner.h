#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"

// The small notice that the player's progress cannot be saved right now, with the reason (a full
// disk, a data folder that takes no writes, a failing disk). It shows while the preference store
// reports a problem and hides again once saving works; the store keeps every change in memory
// meanwhile and retries every frame. Sits on an always-active object and switches `banner`.
class SaveStatusBanner : public engine::Component {
 public:
  engine::Ref<engine::GameObject> banner;  // the notice itself
  engine::Ref<engine::Text> reasonText;    // its second line

  static constexpr const char* kTitle = "PROGRESS CANNOT BE SAVED";
  // The second line for a problem of the store ("" for none).
  static std::string ReasonLabel(engine::PlayerPrefs::Problem problem);

  void Start() override;
  void Update() override;

 private:
  void Show(const engine::PlayerPrefs::SaveStatus& status);
};
