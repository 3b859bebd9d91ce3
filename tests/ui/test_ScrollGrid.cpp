// The scrolling grid: cells laid out in rows, only those overlapping the viewport shown, the
// wheel and a drag moving the content within its ends, and a press that became a drag
// clicking nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "support/EngineFixture.h"
#include "ui/widgets/ScrollGrid.h"

namespace {

constexpr int kCells = 30, kColumns = 4;
constexpr float kCellH = 230, kGap = 16, kPitch = kCellH + kGap, kPadTop = 8, kViewH = 840;

class ScrollGridTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Screen::SetSize(1080, 1920);  // one pixel per canvas unit
    NewScene();
    engine::Object* canvas = scene->CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    viewport = scene->CreateObject("Viewport", canvas);
    viewport->SetActive(false);
    viewport->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {880, kViewH});
    viewport->AddComponent<engine::Image>(glm::vec4(0.0f))->raycastTarget = true;
    engine::Object* content = scene->CreateObject("Content", viewport);
    content->AddComponent<engine::RectTransform>();
    for (int i = 0; i < kCells; ++i) {
      engine::Object* cell = scene->CreateObject("Cell" + std::to_string(i), content);
      cell->AddComponent<engine::RectTransform>();
      cell->AddComponent<engine::Image>();
      cell->AddComponent<engine::Button>()->AddListener([this, i] { clicked.push_back(i); });
    }
    grid = viewport->AddComponent<ui::ScrollGrid>();
    grid->content = content->GetComponent<engine::RectTransform>();
    grid->columns = kColumns;
    grid->cellSize = {208, kCellH};
    grid->spacing = {16, kGap};
    grid->padding = {4, kPadTop};
    viewport->SetActive(true);
    Frames(1);
  }
  void TearDown() override {
    engine::UiInput::Reset();
    engine::Input::Reset();
    EngineFixture::TearDown();
  }

  engine::Object* Cell(int i) const { return viewport->FindChild("Cell" + std::to_string(i)); }
  // The rows whose cells are shown, checking every cell of a row agrees.
  std::vector<int> ShownRows() const {
    std::vector<int> rows;
    const int cells = int(grid->content->object()->childCount());
    for (int i = 0; i < cells; ++i) {
      const int row = i / kColumns;
      if (Cell(i)->activeSelf() && (rows.empty() || rows.back() != row)) rows.push_back(row);
      if (i % kColumns) {
        EXPECT_EQ(Cell(i)->activeSelf(), Cell(i - 1)->activeSelf()) << "cell " << i;
      }
    }
    return rows;
  }
  glm::vec2 CentreOf(engine::Object* o) const { return o->GetComponent<engine::RectTransform>()->WorldRect().center(); }

  engine::Object* viewport = nullptr;
  ui::ScrollGrid* grid = nullptr;
  std::vector<int> clicked;
};

TEST_F(ScrollGridTest, ShowsTheRowsThatOverlapTheViewportInRowsFromTheTop) {
  // 8 rows of 246 do not fit 840: rows 0..3 show (row 3 only in part).
  EXPECT_EQ(ShownRows(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_FLOAT_EQ(grid->maxOffset(), 2 * kPadTop + 8 * kCellH + 7 * kGap - kViewH);
  const engine::UiRect view = viewport->GetComponent<engine::RectTransform>()->WorldRect();
  const engine::UiRect first = Cell(0)->GetComponent<engine::RectTransform>()->WorldRect();
  const engine::UiRect fifth = Cell(5)->GetComponent<engine::RectTransform>()->WorldRect();
  EXPECT_FLOAT_EQ(first.min.x, view.min.x + 4);
  EXPECT_FLOAT_EQ(first.min.y + first.size.y, view.min.y + view.size.y - kPadTop);
  EXPECT_FLOAT_EQ(fifth.min.x, first.min.x + 208 + 16) << "cell 5 is the second of row 1";
  EXPECT_FLOAT_EQ(fifth.min.y, first.min.y - kPitch);
}

TEST_F(ScrollGridTest, TheWheelScrollsARowANotchAndStopsAtBothEnds) {
  const glm::vec2 at = CentreOf(viewport);
  ASSERT_TRUE(ui::ScrollGrid::Wheel(*scene, at, 1));
  EXPECT_FLOAT_EQ(grid->offset(), kPitch);
  // Row 0 is now wholly above the viewport, row 4 in part inside it.
  EXPECT_EQ(ShownRows(), (std::vector<int>{1, 2, 3, 4}));

  ui::ScrollGrid::Wheel(*scene, at, 100);
  EXPECT_FLOAT_EQ(grid->offset(), grid->maxOffset());
  EXPECT_EQ(ShownRows().back(), 7) << "the last row is reachable";
  ui::ScrollGrid::Wheel(*scene, at, -100);
  EXPECT_FLOAT_EQ(grid->offset(), 0.0f);

  // Not over the grid: nothing scrolls.
  EXPECT_FALSE(ui::ScrollGrid::Wheel(*scene, {5, 5}, 1));
  EXPECT_FLOAT_EQ(grid->offset(), 0.0f);
  // Over a cell: the cell's grid scrolls.
  EXPECT_TRUE(ui::ScrollGrid::Wheel(*scene, CentreOf(Cell(1)), 1));
  EXPECT_FLOAT_EQ(grid->offset(), kPitch);
}

TEST_F(ScrollGridTest, ADragMovesTheContentWithThePointerAndClicksNothing) {
  const glm::vec2 press = CentreOf(Cell(13));  // row 3
  engine::UiInput::PointerDown(*scene, press);
  Frames(1);
  // Up by 10, less than the threshold: not yet a drag.
  engine::UiInput::PointerMove(*scene, press + glm::vec2(0, 10));
  Frames(1);
  EXPECT_FALSE(grid->dragging());
  EXPECT_FLOAT_EQ(grid->offset(), 0.0f);
  engine::UiInput::PointerMove(*scene, press + glm::vec2(0, 300));
  Frames(1);
  EXPECT_TRUE(grid->dragging());
  EXPECT_FLOAT_EQ(grid->offset(), 300.0f);
  // The cell followed the finger, so the release lands on it again: still no click.
  EXPECT_NEAR(CentreOf(Cell(13)).y, press.y + 300, 0.01f);
  engine::UiInput::PointerUp(*scene, press + glm::vec2(0, 300));
  Frames(1);
  EXPECT_TRUE(clicked.empty());
  EXPECT_FALSE(grid->dragging());
  EXPECT_FLOAT_EQ(grid->offset(), 300.0f);

  // Dragged far down: stops at the top.
  const glm::vec2 again = CentreOf(Cell(13));
  engine::UiInput::PointerDown(*scene, again);
  Frames(1);
  engine::UiInput::PointerMove(*scene, again - glm::vec2(0, 2000));
  Frames(1);
  EXPECT_FLOAT_EQ(grid->offset(), 0.0f);
  engine::UiInput::PointerUp(*scene, again - glm::vec2(0, 2000));
  Frames(1);

  // A press that stays put clicks, once the drag has given the controls back.
  const glm::vec2 tap = CentreOf(Cell(2));
  engine::UiInput::PointerDown(*scene, tap);
  Frames(1);
  engine::UiInput::PointerUp(*scene, tap);
  Frames(1);
  EXPECT_EQ(clicked, std::vector<int>{2});
  EXPECT_FLOAT_EQ(grid->offset(), 0.0f);
}

TEST_F(ScrollGridTest, ADisabledCellStaysDisabledAfterADrag) {
  Cell(1)->GetComponent<engine::Button>()->interactable = false;  // a locked entry
  const glm::vec2 press = CentreOf(Cell(0));
  engine::UiInput::PointerDown(*scene, press);
  Frames(1);
  engine::UiInput::PointerMove(*scene, press + glm::vec2(0, 100));
  Frames(1);
  ASSERT_TRUE(grid->dragging());
  engine::UiInput::PointerUp(*scene, press + glm::vec2(0, 100));
  Frames(1);
  EXPECT_TRUE(Cell(0)->GetComponent<engine::Button>()->interactable);
  EXPECT_FALSE(Cell(1)->GetComponent<engine::Button>()->interactable);
}

TEST_F(ScrollGridTest, APressOnAWidgetOverTheGridDoesNotScroll) {
  // An opaque band drawn over the top of the viewport, as the bag has.
  engine::Object* cover = scene->CreateObject("Cover", viewport->parent());
  cover->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, kViewH / 2 - 50}, {880, 100});
  cover->AddComponent<engine::Image>()->raycastTarget = true;
  const glm::vec2 press = CentreOf(cover);
  engine::UiInput::PointerDown(*scene, press);
  Frames(1);
  engine::UiInput::PointerMove(*scene, press + glm::vec2(0, 300));
  Frames(1);
  EXPECT_FALSE(grid->dragging());
  EXPECT_FLOAT_EQ(grid->offset(), 0.0f);
  engine::UiInput::PointerUp(*scene, press + glm::vec2(0, 300));
  EXPECT_FALSE(ui::ScrollGrid::Wheel(*scene, press, 1));
}

TEST_F(ScrollGridTest, RevealScrollsAsLittleAsBringsTheCellsRowIntoView) {
  grid->Reveal(Cell(5));  // row 1, in view already
  EXPECT_FLOAT_EQ(grid->offset(), 0.0f);
  grid->Reveal(Cell(13));  // row 3, cut by the bottom edge: its bottom comes up to the edge
  EXPECT_FLOAT_EQ(grid->offset(), kPadTop + 3 * kPitch + kCellH + kPadTop - kViewH);
  grid->Reveal(Cell(29));  // the last row: the end of the list
  EXPECT_FLOAT_EQ(grid->offset(), grid->maxOffset());
  grid->Reveal(Cell(2));  // back to the top
  EXPECT_FLOAT_EQ(grid->offset(), 0.0f);
  EXPECT_EQ(ShownRows(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ScrollGridTest, FewerCellsThanFitDoNotScroll) {
  for (int i = 4; i < kCells; ++i) scene->Destroy(Cell(i));
  Frames(1);
  EXPECT_FLOAT_EQ(grid->maxOffset(), 0.0f);
  ui::ScrollGrid::Wheel(*scene, CentreOf(viewport), 3);
  EXPECT_FLOAT_EQ(grid->offset(), 0.0f);
  EXPECT_EQ(ShownRows(), std::vector<int>{0});
}

}  // namespace
