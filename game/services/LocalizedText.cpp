#include "game/services/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Text.h"

using namespace engine;

void LocalizedText::Refresh(bool force) {
  const std::uint64_t revision = Localization::Revision();
  if (!force && revision == revision_) return;
  revision_ = revision;
  Text* label = GetComponent<Text>();
  if (!label || key.empty()) return;
  // The key is the label's own (English) text: a locale without it shows the key.
  std::string text;
  label->text = Localization::TryGet(key, text) ? text : key;
}
