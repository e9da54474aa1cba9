#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

// The localisation binding of one label: keeps the label's text at the selected locale's text for
// `key`, the label's own English text (shown as it is where no table has it), refreshed whenever
// the tables or the selected locale change. Disable it to let code write the label.
class LocalizedText : public engine::Component {
 public:
  std::string key;

  void OnEnable() override { Refresh(true); }
  void LateUpdate() override { Refresh(false); }
  void Refresh(bool force);

 private:
  std::uint64_t revision_ = 0;
};
