#include "game/core/SceneLoader.h"

#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/SceneManager.h"

using namespace engine;

void SceneLoader::Start() { LoadLevel(2); }

void SceneLoader::LoadLevel(int sceneIndex) { StartCoroutine(LoadAsynchronously(sceneIndex)); }

float SceneLoader::BarValue(float progress) { return Mathf::Clamp01(progress / 0.9f); }

Routine SceneLoader::LoadAsynchronously(int sceneIndex) {
  if (GameObject* screen = loadingScreen.get()) screen->SetActive(true);
  SceneManager::LoadScene(sceneIndex);
  // Our scenes build in one go: the load is ready to switch at once and switches at the end of
  // this frame, which ends this routine with the rest of the scene.
  while (SceneManager::HasPending()) {
    float value = BarValue(0.9f);
    if (Slider* s = slider.get()) s->SetValue(value);
    std::ostringstream msg;
    msg << value;
    Debug::Log(msg.str());
    co_await NextFrame();
  }
}
