/*
 * Holds the text of an entry field and routes edits through one filter. Update turns typed
 * characters and Backspace into SetText calls, which filter, store, refresh the visuals and then
 * notify, while focus decides whether input is read at all.
 */
#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

// Works on code points, so characterLimit counts them and not bytes, and cutting cannot split a
// UTF-8 sequence.
std::string InputField::Filter(const std::string& s) const {
  std::u32string in = DecodeUtf8(s), out;
  for (char32_t c : in) {
    if (c < 0x20) continue;
    // out holds what was kept so far, so a minus passes only as the first kept character.
    if (contentType == ContentType::IntegerNumber && !(std::isdigit(static_cast<int>(c)) || (c == '-' && out.empty())))
      continue;
    if (contentType == ContentType::DecimalNumber &&
        !(std::isdigit(static_cast<int>(c)) || c == '.' || (c == '-' && out.empty())))
      continue;
    out.push_back(c);
  }
  if (characterLimit > 0 && static_cast<int>(out.size()) > characterLimit)
    out.resize(static_cast<size_t>(characterLimit));
  return EncodeUtf8(out);
}

void InputField::SetText(const std::string& s, bool notify) {
  std::string f = Filter(s);
  // Text that filters to the current value raises no event.
  if (f == text_) return;
  text_ = f;
  Refresh();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::Refresh() {
  if (textComponent && textComponent->alive()) textComponent->text = text_;
  if (placeholder && placeholder->alive()) placeholder->SetEnabled(text_.empty());
}

void InputField::OnPointerClick() {
  if (IsInteractable()) focused_ = true;
}

void InputField::DeactivateInputField() {
  // Makes onEndEdit fire once when Return is followed by a deselect.
  if (!focused_) return;
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  // Focus is dropped here without onEndEdit.
  focused_ = false;
}

void InputField::Update() {
  if (!focused_ || !IsInteractable()) return;
  if (!Input::inputString().empty()) {
    // The whole text is filtered, so the sign and length rules take existing characters into
    // account.
    std::string f = Filter(text_ + Input::inputString());
    if (f != text_) SetText(f);
  }
  if (Input::GetKeyDown(KeyCode::Backspace) && !text_.empty()) {
    std::u32string u = DecodeUtf8(text_);
    // Removes a whole code point, which may be several bytes.
    u.pop_back();
    SetText(EncodeUtf8(u));
  }
  if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

}  // namespace engine
