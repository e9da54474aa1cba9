#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The garage screen. Here: opening it and the class selection.
class GarageSystem : public engine::Component {
 public:
  static inline engine::Ref<GarageSystem> Instance;
  bool isOpen = false;
  int customizePanel = 0;
  int selectedClass = 0;
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance.get() == this) Instance = nullptr;
  }
  void ShopOpenEvent(int index) {
    isOpen = true;
    customizePanel = index;
    selectedClass = 0;
  }
  void SelectClass(int index) { selectedClass = index; }
};
