#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The level theme and environment. Here: which design index the theme was set for.
class ThemeController : public engine::Component {
 public:
  static inline engine::Ref<ThemeController> Instance;
  int themeLevel = -1;  // design index of the last SetTheme, -1 before
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance.get() == this) Instance = nullptr;
  }
  void SetTheme(int levelIndex) { themeLevel = levelIndex; }
};
