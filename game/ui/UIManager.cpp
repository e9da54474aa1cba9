#include "game/ui/UIManager.h"

#include "engine/core/Routine.h"
#include "game/core/GameManager.h"
#include "game/services/ServiceLinks.h"

using namespace engine;

namespace {
void Show(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

Routine Countdown(UIManager* ui) {
  for (int s = static_cast<int>(UIManager::kCountdownSeconds); s > 0; --s) {
    ui->countdown = s;
    co_await WaitForSeconds(1.f);
  }
  ui->countdown = 0;
  if (GameManager::Instance) GameManager::Instance->StartGameSystem();
}
}  // namespace

void UIManager::Awake() {
  Instance = this;
  ServiceLinks::selectedChallengesLevel = [] { return Instance ? Instance->selectedChallengesLevel : 0; };
}

void UIManager::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void UIManager::LevelStart() {
  Show(garagePanel, false);
  Show(startPanel, true);
  StartCoroutine(Countdown(this));
}

void UIManager::LevelEnd() {
  Invoke(
      [this] {
        GameManager::isPlayerWon = 1;
        Show(panelSuccess, true);
      },
      kSuccessPanelDelay);
}

void UIManager::LevelFail() {
  Invoke(
      [this] {
        GameManager::isPlayerWon = -1;
        Show(panelFail, true);
      },
      kFailPanelDelay);
}

void UIManager::SetLevelCounter(int number) { levelCounterNumber = number; }
