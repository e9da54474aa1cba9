#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;
class Graphic;

// A one-line text entry. A click focuses it; typed text (Input::inputString) is appended,
// Backspace deletes, Return or a press elsewhere ends the edit. `textComponent` shows the text;
// `placeholder` shows while it is empty.
class InputField : public Selectable {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber };

  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;
  Text* textComponent = nullptr;
  Graphic* placeholder = nullptr;
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  // 0 = none

  const std::string& text() const { return text_; }
  void SetText(const std::string& s, bool notify = true);
  bool isFocused() const { return focused_; }
  void ActivateInputField() { focused_ = true; }
  void DeactivateInputField();

  void OnPointerClick() override;
  void OnDeselect() override { DeactivateInputField(); }
  void Update() override;
  void Start() override { Refresh(); }
  void OnDisable() override;

 private:
  std::string Filter(const std::string& s) const;
  void Refresh();
  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
