// The success panel as drawn: the claim buttons sit where the layout puts them, in their colours.
// Skipped where no OpenGL ES context can be made; CHAINTUG_SCREENSHOT_DIR keeps a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "engine/window/WindowApp.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/scene/GameScene.h"
#include "game/services/ScopedLocalServices.h"
#include "game/ui/ResultLinks.h"
#include "game/ui/UIManager.h"

using namespace engine;

// Wins the second level in a real window, lets the panel settle, draws one frame and checks it in
// two ways: by the pixels read back from the picture and by the layout rectangles of the buttons.
TEST(ResultScreensRenderTest, SuccessPanelShowsBothClaimButtons) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the GL driver keeps allocations the leak checker reports";
#endif
  Engine::Reset();
  auto services = std::make_unique<ScopedLocalServices>();
  PlayerPrefs::Open(services->dataDir());
  WindowApp app;
  WindowOptions o;
  o.title = "result screens";
  if (!app.Open(o)) {
    // The store is already open at this point, so it is closed before the test leaves early.
    PlayerPrefs::Close();
    GTEST_SKIP() << "no OpenGL ES 3.0 context: " << app.lastError();
  }
  GameScene::Register();
  PlayerPrefs::SetInt("LevelCounter", 1);
  SceneManager::LoadSceneNow(GameScene::kGameScene);
  // Changed after the load, on the instance the scene created. A fixed claim button keeps the
  // multiplier bar out of the picture.
  RemoteConfigManager::Instance->dynamicClaimButton = false;
  RemoteConfigManager::Instance->isDynamicRewardedBarActive = false;
  RemoteConfigManager::Instance->getButtonDelay = 0.5f;
  Engine::Tick(1.0 / 60);
  GameManager::Instance->isPlaying = true;
  GameManager::Instance->FinishGame();
  // 360 frames are 6 s of game time, enough for the win sequence and the delayed plain button.
  for (int i = 0; i < 60 * 6; ++i) Engine::Tick(1.0 / 60);
  app.Render();

  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(app.Capture(px, w, h));
  if (const char* dir = std::getenv("CHAINTUG_SCREENSHOT_DIR")) app.Screenshot(std::string(dir) + "/success_panel.png");
  auto at = [&](Vector2 p) {
    const int ix = std::clamp(static_cast<int>(p.x), 0, w - 1), iy = std::clamp(static_cast<int>(p.y), 0, h - 1);
    // Four bytes per pixel, row by row. The screen y is used as the row without flipping, so the
    // captured rows must run the same way as screen coordinates.
    return &px[(static_cast<size_t>(iy) * w + ix) * 4];
  };
  // Well inside the button, away from the label: the body colour.
  UIManager* ui = UIManager::Instance.get();
  auto* xrt = ui->buttonNextX3->gameObject()->GetComponent<RectTransform>();
  const Rect xr = xrt->screenRect();
  const uint8_t* green = at({xr.x + xr.width * 0.88f, xr.y + xr.height * 0.5f});
  // A margin of 40 separates a clear green from grey or white, where the channels are about equal.
  EXPECT_GT(int(green[1]), int(green[0]) + 40) << "x-claim button body is green";
  EXPECT_GT(xr.width, 100.f);
  auto* nrt = ui->buttonNext->gameObject()->GetComponent<RectTransform>();
  // Screen y grows upwards, so the lower button has the smaller value.
  EXPECT_LT(nrt->screenCenter().y, xrt->screenCenter().y) << "plain claim below the x-claim";
  app.Close();
  Engine::Reset();
  ResultLinks::Clear();
  PlayerPrefs::Close();
}
