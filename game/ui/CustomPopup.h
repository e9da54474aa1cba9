#pragma once
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/CustomPopupData.h"

// The one general announcement popup on the main canvas. LoadPopup shows an asset's content in it
// and opens it (the panel scales in over 1 s while the dimmer darkens); the action button runs the
// asset's callbacks once, sends its "seen" event and closes; the close button only closes.
class CustomPopup : public engine::Component {
 public:
  static inline engine::Ref<CustomPopup> Instance;
  static constexpr float kAnimSeconds = 1.f;

  engine::Ref<engine::Image> _popupBackground;  // the full-screen dimmer
  engine::Ref<engine::Image> _contentBackgroundImage, _executeButtonImage, _contentImage, _maskImage, _borderImage;
  engine::Ref<engine::Button> _executeButton, _exitButton;
  engine::Ref<engine::Text> _executeButtonText, _titleText, _subtitleText, _descriptionText;
  engine::Ref<engine::GameObject> _panel;  // scales in and out
  engine::Color _targetBackgroundColor{0.f, 0.f, 0.f, 0.f};
  engine::Color _defaultBackgroundColor{0.f, 0.f, 0.f, 0.7f};
  std::shared_ptr<CustomPopupData> _popupData;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void LoadPopup(std::shared_ptr<CustomPopupData> _targetData);
  void OverrideContentImage(const std::string& _targetSprite);
  void SetPanelVisible(int _flag);
  void ExecuteButtonFunction();
  void ExitButtonFunction();
  void OpenPopup();
  void ClosePopup();
  void LoadPopupSettings(const CustomPopupData& _targetData);
  void WriteData(CustomPopupData& _targetData) const;

  bool isOpen() const { return _panel && _panel->transform()->localScale().x > 0.5f; }
};
