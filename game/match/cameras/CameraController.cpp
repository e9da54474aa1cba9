/*
 * Chooses the live virtual camera by writing priorities, and passes targets, offsets and shake on
 * to the rig. Awake applies the offsets by index, so both lists must keep the same order. Lookups
 * by number go through Cam, which gives null for an index out of range or an empty slot.
 */
#include "game/match/cameras/CameraController.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

using namespace engine;

void CameraController::Awake() {
  Singleton<CameraController>::Awake();
  if (_cameras.size() > 1 && !Cam(1)) Debug::LogWarning("CameraController: camera 1 has no noise channel");
  for (size_t i = 0; i < _cameras.size(); ++i) {
    VirtualCamera* c = _cameras[i].get();
    if (!c) continue;
    if (i < _cameraOffsets.size()) {
      c->followOffset = _cameraOffsets[i];
    } else {
      Debug::LogWarning("CameraController: no follow offset for camera " + std::to_string(i));
    }
  }
}

void CameraController::OnDestroy() {
  // A second rig being destroyed must not clear the registered one.
  if (Instance.get() == this) Instance = nullptr;
}

VirtualCamera::Noise* CameraController::noise() const {
  VirtualCamera* c = Cam(1);
  return c ? &c->noise : nullptr;
}

VirtualCamera* CameraController::Cam(int i) const {
  if (i < 0 || i >= static_cast<int>(_cameras.size())) return nullptr;
  return _cameras[static_cast<size_t>(i)].get();
}

void CameraController::ChangeCamera(int i) {
  // Resetting all of them also takes the finish camera from 12 back to 10; otherwise it would
  // outrank the new choice.
  for (auto& c : _cameras)
    if (c) c->priority = kBasePriority;
  if (VirtualCamera* c = Cam(i)) {
    c->priority = kLivePriority;
  } else if (!_cameras.empty()) {
    Debug::LogWarning("CameraController: no camera " + std::to_string(i));
  }
  activeCamera = i;
}

void CameraController::SetTargetObject(GameObject* target) {
  for (auto& c : _cameras) {
    if (!c) continue;
    c->follow = target;
    c->lookAt = target;
  }
}

void CameraController::ShakeCamera(float duration, float amplitude, float frequency) {
  VirtualCamera* shaker = Cam(1);
  if (!shaker) return;
  shaker->noise.amplitudeGain = amplitude;
  shaker->noise.frequencyGain = frequency;
  // The callback runs later, so it holds a Ref and tests it before writing.
  Ref<VirtualCamera> keep = shaker;
  shakeEnd_ = Invoke(
      [keep] {
        if (keep) keep->noise.amplitudeGain = 0.f;
      },
      duration);
}

void CameraController::CallFinishCamera() {
  if (VirtualCamera* c = Cam(2)) c->priority = kFinishPriority;
}
