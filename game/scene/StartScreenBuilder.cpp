#include "game/scene/StartScreenBuilder.h"

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

using namespace engine;

namespace {
RectTransform* EnsureRect(GameObject* g) {
  auto* rt = g->GetComponent<RectTransform>();
  return rt ? rt : g->AddComponent<RectTransform>();
}

void EnsureCamera(GameObject* g, float depth) {
  if (!g || g->GetComponent<Camera>()) return;
  auto* cam = g->AddComponent<Camera>();
  cam->fieldOfView = 55.f;
  cam->farClipPlane = 400.f;
  cam->depth = depth;
}
}  // namespace

void StartScreenBuilder::Build(GameManager* gm, GameObject* canvas, GameObject* gamePanel, GameObject* startButton,
                               GameObject* startButtonText, GameObject* tractionCamera, GameObject* bossCamera) {
  // The menu canvas on the portrait reference screen.
  EnsureRect(canvas);
  if (!canvas->GetComponent<Canvas>()) canvas->AddComponent<Canvas>();
  EnsureRect(gamePanel)->Stretch();

  // Tap anywhere that is not another button to start: a clear, full-screen target.
  EnsureRect(startButton)->Stretch();
  auto* hit = startButton->AddComponent<Image>();
  hit->color = Color(0, 0, 0, 0);
  auto* button = startButton->AddComponent<Button>();
  button->pressedScale = 1.f;
  Ref<GameManager> manager = gm;
  Ref<GameObject> self = startButton;
  button->onClick.Add([manager, self] {
    if (!manager || manager->isPlaying) return;
    manager->StartGame();
    // The start screen steps aside for the level: this button and the menus around it.
    const Ref<GameObject>* menus[] = {&manager->upgradeUI,        &manager->garageButton,
                                      &manager->mapButton,        &manager->dailyRewardObject,
                                      &manager->challangesButton, &manager->_valentinesDayButtonObject,
                                      &manager->uiProgression};
    for (const Ref<GameObject>* m : menus)
      if (*m) (*m)->SetActive(false);
    if (self) self->SetActive(false);
  });

  // "TAP TO PLAY", low on the screen, above the upgrade strip.
  auto* labelRect = EnsureRect(startButtonText);
  labelRect->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, -300.f}, {900.f, 140.f});
  auto* label = startButtonText->AddComponent<Text>();
  label->text = "TAP TO PLAY";
  label->fontSize = 96.f;
  label->bold = true;
  label->outline = true;
  label->outlineColor = Color(0.05f, 0.1f, 0.2f, 0.8f);
  label->outlineWidth = 6.f;
  label->shadow = true;
  label->alignment = TextAnchor::MiddleCenter;

  // Cameras and the sun (the camera followers move the camera objects).
  EnsureCamera(tractionCamera, 0.f);
  EnsureCamera(bossCamera, 1.f);
  if (!Light::Main()) {
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->SetRotation(Quaternion::Euler(50.f, -30.f, 0.f));
    sun->AddComponent<Light>();
  }
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::Linear;
  RenderSettings::fogStartDistance = 60.f;
  RenderSettings::fogEndDistance = 220.f;
}
