/*
 * Keeps enabled cameras in a shared registry and converts points between world, viewport and
 * screen space. The conversions chain: the view matrix takes a world point to eye space, the
 * projection takes it to clip space, and the screen size turns that into pixels. Matrices are
 * rebuilt from the transform and public fields on every call, so changes take effect at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/RendererRegistry.h"

namespace engine {

Camera::~Camera() { RendererRegistry<Camera>::Remove(this); }
void Camera::OnEnable() { RendererRegistry<Camera>::Add(this); }
void Camera::OnDisable() { RendererRegistry<Camera>::Remove(this); }

std::vector<Camera*> Camera::AllInDrawOrder() {
  std::vector<Camera*> v;
  for (Camera* c : RendererRegistry<Camera>::All())
    if (c->alive() && c->isActiveAndEnabled()) v.push_back(c);
  // Stable, so cameras of equal depth keep their registry order.
  std::stable_sort(v.begin(), v.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return v;
}

Camera* Camera::main() {
  auto all = AllInDrawOrder();
  // The list is sorted, so among several tagged cameras the lowest depth wins.
  for (Camera* c : all)
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  return all.empty() ? nullptr : all.front();
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

// Uses unit scale, so scaling the camera's object does not distort the view. The z flip turns
// forward +z into GL's -z: a point 5 units ahead ends at eye z = -5.
Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform* t = gameObject()->transform();
  Matrix4x4 camToWorld = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
  return Matrix4x4::Scale({1, 1, -1}) * camToWorld.Inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

// Maps -1..1 to 0..1, so the view centre gives 0.5. Behind the camera z is negative and x and y
// come out mirrored; check z first.
Vector3 Camera::WorldToViewportPoint(const Vector3& w) const {
  Vector3 eye = worldToCameraMatrix().MultiplyPoint3x4(w);
  Vector3 ndc = projectionMatrix().MultiplyPoint(eye);
  return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, -eye.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& w) const {
  Vector3 v = WorldToViewportPoint(w);
  return {v.x * Screen::width(), v.y * Screen::height(), v.z};
}

// Unprojects the pixel at both depth ends (-1 near, 1 far). The ray therefore starts on the near
// plane, not at the camera's position.
Ray Camera::ScreenPointToRay(Vector2 s) const {
  Matrix4x4 inv = (projectionMatrix() * worldToCameraMatrix()).Inverse();
  float nx = s.x / Screen::width() * 2 - 1, ny = s.y / Screen::height() * 2 - 1;
  Vector3 a = inv.MultiplyPoint({nx, ny, -1}), b = inv.MultiplyPoint({nx, ny, 1});
  return {a, (b - a).normalized()};
}

}  // namespace engine
