/*
 * Prepares three title and text pairs in each language when the component wakes, and selects one
 * set by the device's language, with English used when no device service exists.
 */
#include "game/services/NotificationTexts.h"

#include <sstream>

#include "game/services/GameServices.h"

namespace {
// At most three `*`-separated entries of a list.
void CopyList(const std::string& text, std::array<std::string, 3>& out) {
  std::istringstream in(text);
  std::string item;
  // A short list such as "a*b" fills two entries and leaves the third untouched.
  for (size_t i = 0; i < out.size() && std::getline(in, item, '*'); ++i) out[i] = item;
}
}  // namespace

void NotificationTexts::Awake() {
  instance = this;
  CopyList(notificationHeaderLists, TITLE_ENG);
  CopyList(notificationBodyLists, TEXT_ENG);
  TITLE_CH = {"你無聊嗎", "拖車比賽正等著您!", "一點樂趣如何"};
  TEXT_CH = {"快來參加拖車比賽!", "🚀打開並測試自己!", "參加比賽並擊敗對手！"};
  const platform::IDeviceInfo* device = GameServices::Get().device.get();
  const bool chinese = device && device->IsLanguageChinese();
  TITLE_SELECTED = chinese ? TITLE_CH : TITLE_ENG;
  TEXT_SELECTED = chinese ? TEXT_CH : TEXT_ENG;
}

void NotificationTexts::OnDestroy() {
  // Clears the pointer only if a newer instance has not replaced it.
  if (instance.get() == this) instance = nullptr;
}
