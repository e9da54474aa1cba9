/*
 * Registers two small scenes that try out the object tree and per-frame updates: scene 0 only asks
 * for scene 1, which builds a root with a turning, a moving and an inactive child.
 */
#include "app/chaintug/DemoScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {
class Spinner : public Component {
 public:
  // Scaled by the frame's time, so the rate stays 90 per second whatever the frame length.
  void Update() override { transform()->Rotate({0, 90.f * Time::deltaTime, 0}); }
};
class Mover : public Component {
 public:
  void Update() override { transform()->Translate({0, 0, 1.f * Time::deltaTime}, true); }
};
}  // namespace

void RegisterDemoScenes() {
  SceneManager::Register(0, "Startup", [] { SceneManager::LoadScene(1); });
  SceneManager::Register(1, "Demo", [] {
    auto* root = GameObject::Create("DemoRoot");
    GameObject::Create("cube", root->transform())->AddComponent<Spinner>();
    GameObject::Create("car", root->transform())->AddComponent<Mover>();
    auto* hidden = GameObject::Create("hidden", root->transform());
    hidden->SetActive(false);
  });
}
