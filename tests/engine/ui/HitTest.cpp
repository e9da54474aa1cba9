/*
 * These tests send simulated pointer input through the UI and check which control reacts. Buttons
 * made by the fixture append their name to a shared list when clicked, so the list shows both who
 * was hit and in what order. Input calls only set the pointer state; an engine tick has to follow
 * before the UI responds. Positions and sizes given to UI elements are in canvas units, while taps
 * are in screen pixels, and the 540 x 960 window makes one unit half a pixel.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIInput.h"

using namespace engine;

namespace {
class HitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    Screen::SetSize(540, 960);
    canvas = UI::CreateCanvas("Canvas");
  }
  void TearDown() override {
    Engine::Reset();
    Screen::Reset();
  }
  // Without a parent the button goes directly on the canvas. The listener copies the name because
  // it runs long after this call has returned.
  Button* Make(const std::string& name, Vector2 pos, Vector2 size, GameObject* parent = nullptr) {
    Button* b = UI::CreateButton(name, parent ? parent : canvas->gameObject(), pos, size, "label", Color::green());
    b->onClick.Add([this, name] { clicked.push_back(name); });
    return b;
  }
  // Press and release get a tick each, so the UI sees them as two separate states.
  void Tap(Vector2 p) {
    Input::SimulatePress(p.x, p.y);
    Engine::Tick(0.016);
    Input::SimulateRelease();
    Engine::Tick(0.016);
  }
  Canvas* canvas = nullptr;
  std::vector<std::string> clicked;
};
}  // namespace

// In pixels, "under" spans x 170 to 370 and "over" spans 220 to 420. The tap at 295 lies in both
// and the tap at 180 only in the first. Sibling order decides within a canvas, and sortingOrder
// decides between canvases.
TEST_F(HitTest, TopMostTargetWinsBySiblingOrderAndSortingOrder) {
  Make("under", {0, 0}, {400, 400});
  Make("over", {100, 0}, {400, 400});
  Tap({270 + 25, 480});  // both overlap here; the later sibling draws on top
  Tap({270 - 90, 480});  // only "under"
  EXPECT_EQ(clicked, (std::vector<std::string>{"over", "under"}));

  Canvas* top = UI::CreateCanvas("Popup", 5);
  Make("popup", {0, 0}, {200, 200}, top->gameObject());
  // 10 beats the popup's 5, and setting it back to 0 below lets the popup win at the same point.
  canvas->sortingOrder = 10;  // the first canvas now draws above the popup canvas
  clicked.clear();
  Tap({270, 480});
  EXPECT_EQ(clicked, (std::vector<std::string>{"over"}));
  canvas->sortingOrder = 0;
  Tap({270, 480});
  EXPECT_EQ(clicked, (std::vector<std::string>{"over", "popup"}));
}

TEST_F(HitTest, DisabledButtonIgnoresClicksButStillCoversWhatIsBelow) {
  Button* below = Make("below", {0, 0}, {400, 400});
  Button* off = Make("off", {0, 0}, {200, 200});
  // The disabled button still takes the hit, so the tap reaches neither its own listener nor the
  // button underneath.
  off->interactable = false;
  Tap({270, 480});
  EXPECT_TRUE(clicked.empty());
  EXPECT_EQ(off->clickCount(), 0);
  EXPECT_EQ(below->clickCount(), 0);
  std::string err;
  EXPECT_FALSE(UI::ClickByName("off", &err));
  EXPECT_NE(err.find("not interactable"), std::string::npos) << err;
  // ClickByName respects what lies on top: an enabled button fails too if another element covers
  // its centre.
  EXPECT_FALSE(UI::ClickByName("below", &err)) << "its centre is covered";
  EXPECT_NE(err.find("covered"), std::string::npos) << err;
  off->interactable = true;
  EXPECT_TRUE(UI::ClickByName("off", &err)) << err;
  EXPECT_EQ(clicked, (std::vector<std::string>{"off"}));
}

TEST_F(HitTest, ClickNeedsPressAndReleaseOverTheSameButton) {
  Button* a = Make("a", {-200, 0}, {200, 200});
  Make("b", {200, 0}, {200, 200});
  Vector2 ca = UI::ScreenCenterOf(a);
  Input::SimulatePress(ca.x, ca.y);
  Engine::Tick(0.016);
  EXPECT_TRUE(a->isPressed());
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
  EXPECT_TRUE(EventSystem::PressStartedOverUI());
  // The centres are 400 canvas units apart, which is 200 pixels, so this lands on the centre of b.
  // Leaving a ends its pressed state, and releasing over b clicks neither button.
  Input::SimulateMove(ca.x + 200, ca.y);  // slide onto b
  Engine::Tick(0.016);
  EXPECT_FALSE(a->isPressed());
  Input::SimulateRelease();
  Engine::Tick(0.016);
  EXPECT_TRUE(clicked.empty());
  // A press on empty screen is not over the UI.
  Input::SimulatePress(10, 10);
  Engine::Tick(0.016);
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
  EXPECT_FALSE(EventSystem::PressStartedOverUI());
  Input::SimulateRelease();
  Engine::Tick(0.016);
}

TEST_F(HitTest, CanvasGroupsAndInactiveObjectsAndRotatedOrScaledButtons) {
  auto* panel = UI::CreateRect("panel", canvas->gameObject(), {0, 0}, {1, 1}, {}, {});
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  Button* b = Make("b", {0, 0}, {300, 100}, panel->gameObject());
  // The two group flags are tested one at a time. With interactable off the button does not click;
  // with blocksRaycasts off the raycast finds nothing at all.
  group->interactable = false;
  Tap({270, 480});
  group->interactable = true;
  group->blocksRaycasts = false;
  Tap({270, 480});
  EXPECT_TRUE(clicked.empty());
  EXPECT_EQ(UIInput::RaycastTop({270, 480}), nullptr);
  group->blocksRaycasts = true;
  // Rotated a quarter turn: the 300 x 100 button now stands upright.
  b->transform()->SetLocalEulerAngles({0, 0, 90});
  Tap({270, 480 + 60});  // inside (75 px up from the centre in a 150 px tall box)
  // Upright, the box is only 50 px wide and reaches 25 px to each side. Without the rotation this
  // tap would hit and the previous one would miss.
  Tap({270 + 60, 480});  // outside now
  EXPECT_EQ(clicked.size(), 1u);
  b->transform()->SetLocalEulerAngles({0, 0, 0});
  b->transform()->SetLocalScale({0, 0, 1});  // mid scale-in: nothing to hit
  std::string err;
  EXPECT_FALSE(UI::ClickByName("b", &err));
  b->transform()->SetLocalScale({1, 1, 1});
  // Deactivating the parent is enough to make the button count as not active.
  panel->gameObject()->SetActive(false);
  EXPECT_FALSE(UI::ClickByName("b", &err));
  EXPECT_NE(err.find("not active"), std::string::npos) << err;
  EXPECT_FALSE(UI::ClickByName("nobody", &err));
  EXPECT_NE(err.find("no object"), std::string::npos) << err;
  EXPECT_FALSE(UI::ClickByName("panel", &err));
  EXPECT_NE(err.find("has no Button"), std::string::npos) << err;
  EXPECT_EQ(clicked.size(), 1u);
}

// The inactive namesake is created first, so a search that stopped at the first match would fail.
TEST_F(HitTest, ClickByNamePicksTheClickableOneOfTwoNamesakes) {
  Button* hidden = Make("buttonNext", {0, 300}, {200, 100});
  hidden->gameObject()->SetActive(false);
  Make("buttonNext", {0, -300}, {200, 100});
  EXPECT_TRUE(UI::ClickByName("buttonNext"));
  EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(HitTest, SliderFollowsTheDragAndToggleFlips) {
  auto* srt = UI::CreateRect("slider", canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 60});
  srt->gameObject()->AddComponent<Image>();
  auto* s = srt->gameObject()->AddComponent<Slider>();
  auto* fill = UI::CreateRect("fill", srt->gameObject(), {0, 0}, {0, 1}, {}, {});
  s->fillRect = fill;
  s->maxValue = 10;
  s->wholeNumbers = true;
  // Starts outside the slider's range, so a later 10 can only have come from the listener.
  float seen = -1;
  s->onValueChanged.Add([&](float v) { seen = v; });
  // The slider spans x 70..470 on screen.
  Input::SimulatePress(70 + 100, 480);
  Engine::Tick(0.016);
  EXPECT_EQ(s->value(), 3);  // 2.5 rounds to a whole number
  Input::SimulateMove(70 + 400, 480);
  Engine::Tick(0.016);
  EXPECT_EQ(s->value(), 10);
  EXPECT_EQ(seen, 10);
  // At the maximum the fill covers the full 800 units of the slider, which is 400 px.
  EXPECT_NEAR(fill->screenRect().width, 400, 0.01f);
  Input::SimulateRelease();
  Engine::Tick(0.016);

  auto* trt = UI::CreateRect("toggle", canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 400}, {100, 100});
  trt->gameObject()->AddComponent<Image>();
  auto* t = trt->gameObject()->AddComponent<Toggle>();
  Tap(trt->screenCenter());
  // The toggle starts switched on, so one tap turns it off.
  EXPECT_FALSE(t->isOn());
}
