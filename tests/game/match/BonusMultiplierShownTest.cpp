// The bonus stage as the player reads it, in the real game scene: the HUD shows at every frame the
// multiplier that the success panel then pays (the last bonus line crossed, also when it falls),
// and the panel follows soon after the pile stands instead of after a wait of standing cars.
#include "engine/ui/Text.h"
#include "game/match/road/CollidableObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/scene/MatchFeedback.h"
#include "game/ui/UIManager.h"
#include "tests/game/match/MatchSceneFixture.h"

using engine::PlayerPrefs;

namespace {
engine::Text* ShownMultiplier() {
  UIManager* ui = UIManager::Instance.get();
  if (!ui || !ui->panelGame) return nullptr;
  engine::Transform* t = ui->panelGame->transform()->Find("bonusMultiplierText");
  return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
}
}  // namespace

TEST_F(MatchSceneFixture, TheMultiplierOnScreenIsTheOneThePanelPays) {
  PlayerPrefs::SetInt("LevelCounter", 2);  // level 3: 75 x 3 coins before the multiplier
  LoadGame();
  GameManager::Instance->StartGame();
  Seconds(4.2f);
  // Hold the gas to the finish area.
  TouchInput::SetPointer(true);
  for (int i = 0; i < 60 * 40 && !Match()->isBonusStageStarted; ++i) Frames(1);
  TouchInput::SetPointer(false);
  ASSERT_TRUE(Match()->isBonusStageStarted);
  engine::Text* shown = ShownMultiplier();
  ASSERT_NE(shown, nullptr);
  auto* relay = Match()->playerPulledRB->transform()->GetChild(0)->gameObject()->GetComponent<CollidableObject>();
  engine::Transform* finish = Match()->finishObj->transform();
  int frame = 0, lastShown = 0, meterClosedAt = -1, rolledBackAt = -1, wonAt = -1;
  bool fellSeen = false;
  // Tap fast through the meter, then let the boost carry the pile; a pile rolling back over a
  // lower line is played by crossing "10" and then "4" once the meter has closed.
  for (; frame < 60 * 20 && GameManager::isPlayerWon != 1; ++frame) {
    const bool meterOpen = Player()->playerBonusController->gameObject()->activeInHierarchy();
    if (meterOpen) TouchInput::SetPointer(frame % 2 == 0);
    else TouchInput::SetPointer(false);
    if (!meterOpen && meterClosedAt < 0) meterClosedAt = frame;
    // Once the boost is spent and the pile slows: up to x10, then back over x4.
    const bool slowing = meterClosedAt >= 0 && Player()->thisInputManager->boost == 0.f &&
                         Match()->_playerPulledRB->velocity().magnitude() < 2.f;
    if (slowing && rolledBackAt < 0) {
      relay->CollidedObject = finish->Find("10")->gameObject();
      Match()->OnPassFinish(relay);
      rolledBackAt = frame + 10;
    }
    if (frame == rolledBackAt) {
      relay->CollidedObject = finish->Find("4")->gameObject();
      Match()->OnPassFinish(relay);
    }
    Frames(1);
    if (GameManager::Instance->isPlaying || GameManager::isPlayerWon == 0) {
      ASSERT_TRUE(shown->gameObject()->activeInHierarchy()) << "frame " << frame;
      EXPECT_EQ(shown->text, MatchFeedback::MultiplierCaption(Match()->bonusMultiplierOnLevelEnd)) << "frame " << frame;
      const int now = Match()->bonusMultiplierOnLevelEnd;
      if (now < lastShown) fellSeen = true;
      lastShown = now;
    }
    if (!GameManager::Instance->isPlaying && wonAt < 0) wonAt = frame;
  }
  ASSERT_EQ(GameManager::isPlayerWon, 1);
  EXPECT_TRUE(fellSeen);
  EXPECT_EQ(lastShown, 4);
  EXPECT_EQ(UIManager::Instance->_finishGoldAmount, 75 * 3 * lastShown);
  // The level completes once the boost is spent and the pile stands: well before the bonus
  // timer's 5 s after the last line.
  ASSERT_GE(wonAt, 0);
  EXPECT_LT(wonAt - rolledBackAt, 4 * 60);
}
