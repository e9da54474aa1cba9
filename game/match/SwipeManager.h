#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

enum class SwipeType { HORIZONTAL = 0, VERTICAL = 1 };

// Reads one swipe per release from the primary pointer: a drag of at least 1 / sensitivity of
// the screen width (or height) raises OnSwipeExecute with the drag's direction (+1 or -1).
class SwipeManager : public engine::Component {
 public:
  static inline engine::Ref<SwipeManager> Instance;
  static inline engine::Event<float> OnSwipeExecute;

  SwipeType _inputSwipeType = SwipeType::HORIZONTAL;
  float _sensivity = 2.f;
  engine::Vector2 firstPosition, lastPosition, distance;
  float _inputValue = 0.f;
  bool _canSwipe = true, _isDragging = false;
  float _direction = 0.f;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void Release() { _canSwipe = true; }
  void SetSwipe(SwipeType type, float sensitivity) {
    _inputSwipeType = type;
    _sensivity = sensitivity;
  }
};
