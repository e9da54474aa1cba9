// The game scene as a player sees it on every screen: at each size the named elements of the start
// screen, the match HUD, the bonus stage and the success panel lie whole on the screen (inside the
// safe area where one is set), do not cover one another, and the start button takes a tap.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIInput.h"
#include "game/core/PrefKeys.h"
#include "game/ui/UIManager.h"
#include "tests/game/match/MatchSceneFixture.h"

using namespace engine;

namespace {

struct ScreenCase {
  int w, h;
  SafeInsets safe;
};
const ScreenCase kScreens[] = {
    {540, 960, {}}, {1080, 1920, {}}, {1440, 3200, {0, 60, 0, 110}}, {1280, 720, {40, 0, 40, 0}}, {720, 1280, {}}};

GameObject* FindActive(const std::string& name) {
  std::function<GameObject*(GameObject*)> walk = [&](GameObject* g) -> GameObject* {
    if (!g->activeInHierarchy()) return nullptr;
    if (g->name() == name) return g;
    for (Transform* c : g->transform()->children())
      if (GameObject* r = walk(c->gameObject())) return r;
    return nullptr;
  };
  for (GameObject* r : World::Roots())
    if (GameObject* g = walk(r)) return g;
  return nullptr;
}

class ScreenLayoutTest : public MatchSceneFixture, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  void SetUp() override {
    MatchSceneFixture::SetUp();
    Screen::SetSize(GetParam().w, GetParam().h);
    Screen::SetSafeInsets(GetParam().safe);
  }
  void TearDown() override {
    Screen::Reset();
    MatchSceneFixture::TearDown();
  }
  // Every named element is shown, lies inside the safe screen, and no two overlap.
  void ExpectLaidOut(const std::vector<std::string>& names, const char* screen) {
    UI::RebuildLayouts();
    const SafeInsets s = Screen::safeInsets();
    const Rect safe{static_cast<float>(s.left), static_cast<float>(s.bottom),
                    static_cast<float>(Screen::width() - s.left - s.right),
                    static_cast<float>(Screen::height() - s.bottom - s.top)};
    std::vector<std::pair<std::string, Rect>> rects;
    for (const std::string& n : names) {
      GameObject* g = FindActive(n);
      ASSERT_NE(g, nullptr) << screen << ": " << n << " is not shown";
      auto* rt = g->GetComponent<RectTransform>();
      ASSERT_NE(rt, nullptr) << n;
      const Rect r = rt->screenRect();
      EXPECT_GT(r.width, 1.f) << screen << ": " << n << " has no size";
      EXPECT_GE(r.x, safe.x - 0.5f) << screen << ": " << n << " is cut on the left";
      EXPECT_GE(r.y, safe.y - 0.5f) << screen << ": " << n << " is cut at the bottom";
      EXPECT_LE(r.xMax(), safe.xMax() + 0.5f) << screen << ": " << n << " is cut on the right";
      EXPECT_LE(r.yMax(), safe.yMax() + 0.5f) << screen << ": " << n << " is cut at the top";
      for (auto& [other, o] : rects) {
        const bool apart =
            r.xMax() <= o.x + 0.5f || o.xMax() <= r.x + 0.5f || r.yMax() <= o.y + 0.5f || o.yMax() <= r.y + 0.5f;
        EXPECT_TRUE(apart) << screen << ": " << n << " overlaps " << other;
      }
      rects.emplace_back(n, r);
    }
  }
  // A tap at the button's centre reaches the button itself.
  void ExpectTappable(const std::string& name) {
    GameObject* g = FindActive(name);
    ASSERT_NE(g, nullptr) << name;
    Graphic* top = UIInput::RaycastTop(g->GetComponent<RectTransform>()->screenCenter());
    ASSERT_NE(top, nullptr) << name << " takes no tap";
    EXPECT_EQ(top->gameObject()->GetComponentInParent<Selectable>(), g->GetComponent<Button>())
        << name << " is covered by " << top->gameObject()->name();
  }
};

TEST_P(ScreenLayoutTest, StartMatchBonusAndResultScreensStayWholeAndApart) {
  PlayerPrefs::SetInt("LevelCounter", 2);  // level 3: no tutorial, no boss, no chest
  LoadGame();
  ExpectLaidOut({"levelCounterText", "coinBalance", "startButtonText", "upgradeButtons[0]", "upgradeButtons[1]",
                 "upgradeButtons[2]"},
                "start");
  ExpectTappable("_startGameButton");
  ExpectTappable("upgradeButtons[1]");
  ASSERT_TRUE(UI::ClickByName("_startGameButton"));
  Seconds(4.5f);
  UIManager* ui = UIManager::Instance.get();
  ASSERT_NE(ui, nullptr);
  ui->GiveFeedBackOnRace(true);  // the race sentence, as the 9 s timer shows it
  Seconds(0.5f);
  ExpectLaidOut({"levelCounterText", "coinBalance", "racingBar", "feedBackText"}, "match");
  // The bonus stage: the HUD's multiplier joins the top row and the bar.
  Match()->OnPlayerLoadInFinishArea();
  Frames(2);
  ExpectLaidOut({"levelCounterText", "coinBalance", "racingBar", "bonusMultiplierText"}, "bonus");
  // The success panel, once revealed.
  ui->LevelEnd();
  Seconds(4.f);
  ExpectLaidOut({"successTitle", "moneyPanel"}, "success");
  for (const char* b : {"buttonNextX3", "_dynamicBarButton", "buttonNext"})
    if (FindActive(b)) ExpectTappable(b);
}

// The layout follows a live resize: the same screens after the window changes shape.
TEST_P(ScreenLayoutTest, LiveResizeKeepsTheStartScreenWholeAndTappable) {
  PlayerPrefs::SetInt("LevelCounter", 2);
  LoadGame();
  // Turned sideways: the notch and the bars turn with the device.
  const SafeInsets s = GetParam().safe;
  Screen::SetSize(GetParam().h, GetParam().w);
  Screen::SetSafeInsets({s.bottom, s.right, s.top, s.left});
  Frames(2);
  ExpectLaidOut({"levelCounterText", "coinBalance", "startButtonText", "upgradeButtons[0]", "upgradeButtons[1]",
                 "upgradeButtons[2]"},
                "start after resize");
  ExpectTappable("_startGameButton");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
