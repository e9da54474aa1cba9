#include "game/match/SwipeManager.h"

#include <cmath>

#include "game/match/TouchInput.h"

using namespace engine;

void SwipeManager::Awake() {
  Instance = this;
  // Subscribers of this scene may have joined before this object woke: they stay. Those of the
  // scene before went when it was unloaded (OnDestroy).
  _canSwipe = true;
}

void SwipeManager::OnDestroy() {
  if (Instance.get() == this) {
    Instance = nullptr;
    OnSwipeExecute.Clear();
  }
}

void SwipeManager::Update() {
  if (TouchInput::GetPointerDown() && _canSwipe) {
    firstPosition = TouchInput::position();
    _isDragging = true;
  }
  if (!TouchInput::GetPointer() || !_isDragging) return;
  lastPosition = TouchInput::position();
  distance = lastPosition - firstPosition;
  const Vector2 screen = TouchInput::screenSize();
  if (_inputSwipeType == SwipeType::HORIZONTAL) _inputValue = screen.x > 0.f ? distance.x / screen.x : 0.f;
  else _inputValue = screen.y > 0.f ? distance.y / screen.y : 0.f;
  _direction = _inputValue > 0.f ? 1.f : (_inputValue < 0.f ? -1.f : 0.f);
  if (_sensivity > 0.f && std::fabs(_inputValue) >= 1.f / _sensivity) {
    _canSwipe = false;
    _isDragging = false;
    OnSwipeExecute.Invoke(_direction);
  }
}
