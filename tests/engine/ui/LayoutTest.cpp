/*
 * These tests compare the screen rectangles of UI elements with values computed by hand. An
 * element is placed in canvas units from its anchors, pivot, position and size, and the canvas
 * scale then turns the result into pixels. In the fixture's 540 x 960 window the canvas measures
 * 1080 x 1920 units at scale 0.5, so expected pixel values are half the canvas values. Grid cells
 * are positioned by an explicit layout rebuild, which has to come before their rectangles are
 * read.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {
class LayoutTest : public ::testing::Test {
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
  Canvas* canvas = nullptr;
};
}  // namespace

TEST(CanvasScale, MatchesWidthOrHeightOnAnyWindow) {
  struct Case {
    Vector2 screen;
    float match;
    float want;
  } cases[] = {
      {{540, 960}, 0.f, 0.5f},
      {{540, 960}, 1.f, 0.5f},
      {{1080, 1920}, 0.5f, 1.f},
      {{1125, 2436}, 0.f, 1125.f / 1080},
      {{1125, 2436}, 1.f, 2436.f / 1920},
      {{1000, 1000}, 0.5f, std::sqrt((1000.f / 1080) * (1000.f / 1920))},
  };
  for (auto& c : cases)
    EXPECT_NEAR(Canvas::ScaleFor(c.screen, {1080, 1920}, c.match), c.want, 1e-4f) << c.screen.x << "x" << c.screen.y;
  // A window without any size yields scale 1 instead of 0.
  EXPECT_EQ(Canvas::ScaleFor({0, 0}, {1080, 1920}, 0), 1.f);
}

TEST_F(LayoutTest, AnchorsPivotsAndOffsetsGiveTheScreenRect) {
  // Canvas is 1080 x 1920 units at scale 0.5 on a 540 x 960 window.
  struct Case {
    // With equal anchors, size is the element's own size. With stretched anchors it is added to
    // the anchored span: in the top bar row, 1080 - 80 leaves 1000 units, or 500 px. Its top sits
    // 40 units below 1920, so its bottom is at 1680 units, or 840 px.
    Vector2 aMin, aMax, pivot, pos, size;
    Rect want;  // screen pixels
  } cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455, 100, 50}},
      {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 100}, {5, 10, 50, 50}},
      {{1, 1}, {1, 1}, {1, 1}, {-20, -40}, {200, 100}, {430, 890, 100, 50}},
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
      {{0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 200}, {20, 840, 500, 100}},  // a top bar
      {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 100}, {300, 120}, {195, 50, 150, 60}},
  };
  for (auto& c : cases) {
    auto* rt = UI::CreateRect("e", canvas->gameObject(), c.aMin, c.aMax, c.pos, c.size, c.pivot);
    Rect r = rt->screenRect();
    EXPECT_NEAR(r.x, c.want.x, 0.01f);
    EXPECT_NEAR(r.y, c.want.y, 0.01f);
    EXPECT_NEAR(r.width, c.want.width, 0.01f);
    EXPECT_NEAR(r.height, c.want.height, 0.01f);
  }
}

TEST_F(LayoutTest, ChildrenFollowTheirParentScaleAndTheWindowSize) {
  auto* panel = UI::CreateRect("panel", canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 400});
  auto* corner = UI::CreateRect("corner", panel->gameObject(), {1, 1}, {1, 1}, {0, 0}, {50, 50}, {1, 1});
  // The panel's centre is at 540 + 100 units and its right edge 200 further. The corner element
  // has both anchor and pivot at (1, 1), so its edges coincide with the panel's.
  EXPECT_NEAR(corner->screenRect().xMax(), (540 + 100 + 200) * 0.5f, 0.01f);
  EXPECT_NEAR(corner->screenRect().yMax(), (960 + 200) * 0.5f, 0.01f);
  // Scaling works around the panel's centre at 640, so its half width drops from 200 to 100. The
  // child's 50 units shrink by the panel scale and again by the canvas scale, giving 12.5 px.
  panel->gameObject()->transform()->SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_NEAR(corner->screenRect().xMax(), (640 + 100) * 0.5f, 0.01f);
  EXPECT_NEAR(corner->screenRect().width, 12.5f, 0.01f);
  // A wider window (match width 0): the canvas keeps 1080 units across and grows in height.
  Screen::SetSize(1080, 2400);
  panel->gameObject()->transform()->SetLocalScale({1, 1, 1});
  EXPECT_NEAR(canvas->scaleFactor(), 1.f, 1e-5f);
  EXPECT_NEAR(panel->screenCenter().x, 640, 0.01f);
  EXPECT_NEAR(panel->screenCenter().y, 1200, 0.01f);
}

TEST_F(LayoutTest, LocalPositionAndAnchoredPositionStayInStep) {
  auto* rt = UI::CreateRect("e", canvas->gameObject(), {0, 0}, {0, 0}, {100, 50}, {10, 10});
  // localPosition is the pivot relative to the parent's pivot (the canvas' bottom-left corner).
  EXPECT_EQ(rt->transform()->localPosition().x, 100);
  // Someone (a tween) moves the Transform: the anchored position follows.
  rt->transform()->SetLocalPosition({300, 80, 0});
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{300, 80}));
  EXPECT_NEAR(rt->screenCenter().x, 150, 0.01f);
  // Changing the anchors keeps the anchored position and moves the element.
  rt->SetAnchors({1, 0}, {1, 0});
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{300, 80}));
  EXPECT_NEAR(rt->screenCenter().x, (1080 + 300) * 0.5f, 0.01f);
  EXPECT_NEAR(rt->transform()->localPosition().x, 1380, 0.01f);
}

TEST_F(LayoutTest, GridLaysOutActiveChildrenRowByRow) {
  auto* grid = UI::CreateRect("grid", canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {700, 500});
  auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
  g->cellSize = {200, 100};
  g->spacing = {20, 10};
  g->padding = {10, 10, 10, 10};
  std::vector<RectTransform*> kids;
  for (int i = 0; i < 5; ++i)
    kids.push_back(UI::CreateRect("c", grid->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {1, 1}));
  // An inactive child takes no cell, so kids 0, 2 and 3 fill the first row and kid 4 opens the
  // second.
  kids[1]->gameObject()->SetActive(false);
  UI::RebuildLayouts();
  // 700 - 20 padding fits 3 columns of 200 + 20 gap. Grid origin: top-left of the 700 x 500 rect
  // at canvas (190, 1210).
  auto cellMin = [&](RectTransform* k) { return k->screenRect().min() * 2.f; };
  EXPECT_NEAR(cellMin(kids[0]).x, 190 + 10, 0.05f);
  EXPECT_NEAR(cellMin(kids[0]).y, 1210 - 10 - 100, 0.05f);
  EXPECT_NEAR(cellMin(kids[2]).x, 190 + 10 + 220, 0.05f);
  EXPECT_NEAR(cellMin(kids[3]).x, 190 + 10 + 440, 0.05f);
  EXPECT_NEAR(cellMin(kids[4]).x, 190 + 10, 0.05f);
  // One row step is 100 + 10 units, and the cell height of 100 on top of that makes 210.
  EXPECT_NEAR(cellMin(kids[4]).y, 1210 - 10 - 210, 0.05f);
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 1;
  UI::RebuildLayouts();
  EXPECT_NEAR(cellMin(kids[3]).x, 190 + 10, 0.05f);
  // In a single column kid 3 is the third active child, so it sits two row steps, or 220 units,
  // down.
  EXPECT_NEAR(cellMin(kids[3]).y, 1210 - 10 - 100 - 220, 0.05f);
}
