// The message overlay: the toast's lifetime in game or real time and its replacement, the bubble
// closed by a press outside it, the notification boards reused by id and pooled.
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "events/EventsFixture.h"
#include "ui/messages/MessagesManager.h"
#include "ui/panels/Prefab.h"

namespace {

using Utilities::Components::ImageWithText;
using Utilities::Components::MessagesManager;
using Utilities::Components::MessageWithPointer;
using Utilities::Components::PointerAlignment;

// The anchor is the parent's centre, so pos is measured from there with y up: {0, -300} on a 1080
// x 1920 canvas puts the centre at (540, 660) from the lower left corner.
engine::Object* Rect(engine::Object* parent, const char* name, glm::vec2 pos, glm::vec2 size) {
  engine::Object* o = parent->scene()->CreateObject(name, parent);
  o->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, pos, size);
  return o;
}

ImageWithText* ImageWithLabel(engine::Object* parent, const char* name) {
  engine::Object* o = Rect(parent, name, {0, 0}, {300, 120});
  o->AddComponent<engine::Image>();
  engine::Object* label = Rect(o, "Label", {0, 0}, {300, 120});
  label->AddComponent<engine::Text>();
  return o->AddComponent<ImageWithText>();
}

// Serves as a builder for Prefab::Place, so it must make a complete board from just a scene and a
// parent, with the arrow, box and label fields set by hand. The label hangs under the box, which
// makes it move and vanish with it.
engine::Object* BuildBoard(engine::Scene& s, engine::Object* parent) {
  engine::Object* board = s.CreateObject("Board", parent);
  board->AddComponent<engine::RectTransform>();
  auto* m = board->AddComponent<MessageWithPointer>();
  m->arrow = Rect(board, "Arrow", {0, 0}, {60, 60})->GetComponent<engine::RectTransform>();
  engine::Object* box = Rect(board, "Box", {0, 0}, {200, 80});
  m->messageBox = box->GetComponent<engine::RectTransform>();
  m->label = Rect(box, "Label", {0, 0}, {200, 80})->AddComponent<engine::Text>();
  return board;
}

// Each test gets a fresh manager with one bubble, one toast, one full-canvas block and a pool of
// one board, already initialised and with nothing shown.
class MessagesTest : public EventsFixture {
 protected:
  void SetUp() override {
    EventsFixture::SetUp();
    engine::Screen::SetSize(1080, 1920);
    engine::Input::Reset();
    canvas = scene->CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::Object* o = scene->CreateObject("Messages", canvas);
    // Stays inactive until the fields below are filled, so that the manager starts up with its
    // parts in place when SetActive(true) is reached.
    o->SetActive(false);
    o->AddComponent<engine::RectTransform>()->Stretch();
    manager = o->AddComponent<MessagesManager>();
    manager->mToastPop = false;
    manager->mIwtMessage = ImageWithLabel(o, "Bubble");
    manager->mIwtToastMessage = ImageWithLabel(o, "Toast");
    engine::Object* block = Rect(o, "Block", {0, 0}, {1080, 1920});
    manager->mImgBlock = block->AddComponent<engine::Image>();
    // Placed through its builder instead of built directly, because the pool grows by copying this
    // board.
    engine::Object* board = ui::Prefab::Place(*scene, BuildBoard, o);
    manager->mNotifications.emplace_back(board->GetComponent<MessageWithPointer>());
    o->SetActive(true);
    target = Rect(canvas, "Target", {0, -300}, {200, 100})->GetComponent<engine::RectTransform>();
    Frames(1);
  }
  void TearDown() override {
    engine::Input::Reset();
    engine::Screen::SetSize(540, 960);
    EventsFixture::TearDown();
  }
  bool ToastUp() const { return manager->mIwtToastMessage->object()->activeSelf(); }
  bool BubbleUp() const { return manager->mIwtMessage->object()->activeSelf(); }
  // Takes canvas units and scales them to the pixels that Input expects. Press and release get a
  // frame each, so the manager's per-frame work can see the press before it ends.
  void PressAt(glm::vec2 canvasPoint) {
    engine::Input::PointerPressed(canvasPoint * engine::Canvas::ScaleFactor());
    Frames(1);
    engine::Input::PointerReleased(canvasPoint * engine::Canvas::ScaleFactor());
    Frames(1);
  }
  // Real seconds of frames.
  void RunFor(double seconds) { Frames(int(seconds * 60.0 + 0.5)); }

  engine::Object* canvas = nullptr;
  MessagesManager* manager = nullptr;
  engine::RectTransform* target = nullptr;
};

TEST_F(MessagesTest, InitHidesEveryPart) {
  EXPECT_TRUE(manager->initialized());
  EXPECT_FALSE(BubbleUp());
  EXPECT_FALSE(ToastUp());
  EXPECT_FALSE(manager->mImgBlock->object()->activeSelf());
  EXPECT_FALSE(manager->mNotifications[0]->object()->activeSelf());
  // Nothing shown: the per-frame work switched itself off.
  EXPECT_FALSE(manager->enabled());
}

TEST_F(MessagesTest, TheToastCountsGameTimeUnlessToldToCountRealTime) {
  // At half speed a toast of 1.0 s lasts 2 real seconds when it counts game time.
  engine::Time::SetTimeScale(0.5f);
  manager->ShowToastMessage("Saved", 1.0f);
  EXPECT_TRUE(ToastUp());
  EXPECT_EQ(manager->mIwtToastMessage->label()->text, "Saved");
  RunFor(1.5);  // 0.75 s of game time
  EXPECT_TRUE(ToastUp());
  // 2.1 real seconds in all, so 1.05 s of game time, just past the lifetime.
  RunFor(0.6);
  EXPECT_FALSE(ToastUp());

  // The scale is still 0.5, which tells the two clocks apart: the toast below ends within 1.1 real
  // seconds, when only 0.55 s of game time have gone by.
  manager->mToastUnscaledTime = true;
  manager->ShowToastMessage("Saved", 1.0f);
  RunFor(0.9);
  EXPECT_TRUE(ToastUp());
  RunFor(0.2);
  EXPECT_FALSE(ToastUp());
}

TEST_F(MessagesTest, ASecondToastGetsItsWholeLifetime) {
  manager->ShowToastMessage("first", 1.0f);
  RunFor(0.5);
  // The same widget is reused, so the end time of the first toast must not apply to the second: at
  // 1.3 s the first is overdue while the second is 0.8 s old.
  manager->ShowToastMessage("second", 1.0f);
  RunFor(0.8);  // past the first one's end
  EXPECT_TRUE(ToastUp());
  EXPECT_EQ(manager->mIwtToastMessage->label()->text, "second");
  RunFor(0.3);
  EXPECT_FALSE(ToastUp());
  // The manager may need a few more frames after the toast's end to notice that nothing is shown
  // and switch itself off.
  FramesUntil([&] { return !manager->enabled(); }, 5);
  EXPECT_FALSE(manager->enabled());
}

TEST_F(MessagesTest, APressInsideKeepsTheBubbleAndOneOutsideClosesIt) {
  engine::RectTransform* bubble =
      manager->ShowMessageBubble(target, MessagesManager::Bubble("Tap here", {400, 160}, true, 10));
  ASSERT_NE(bubble, nullptr);
  EXPECT_TRUE(BubbleUp());
  EXPECT_TRUE(manager->enabled());
  EXPECT_TRUE(manager->mImgBlock->object()->activeSelf());
  EXPECT_EQ(manager->mIwtMessage->label()->color, MessagesManager::kMessageColor);
  // Raised above the target's pivot by half its height less the offset.
  EXPECT_EQ(bubble->sizeDelta, glm::vec2(400, 160));
  EXPECT_NEAR(bubble->WorldFrame().origin.y, target->WorldFrame().origin.y + 80 - 10, 1e-3f);

  // The bubble is centred 70 above the target, and the press there also lies within the block,
  // which spans the canvas, so being over the block is not enough to close it.
  PressAt(bubble->WorldRect().center());
  EXPECT_TRUE(BubbleUp());
  PressAt({50, 50});
  EXPECT_FALSE(BubbleUp());
  EXPECT_FALSE(manager->mImgBlock->object()->activeSelf());
}

TEST_F(MessagesTest, AWarningBubbleIsRedAndWithoutTargetSitsInTheMiddle) {
  // Shares its widget with the plain bubble, so the colour has to be set on each show. The false
  // argument leaves the block off, and the null target means the canvas centre.
  engine::RectTransform* bubble = manager->ShowWarningBubble(nullptr, MessagesManager::Bubble("No!", {300, 100}, false, 0));
  EXPECT_EQ(manager->mIwtMessage->label()->color, MessagesManager::kWarningColor);
  EXPECT_EQ(bubble->anchoredPosition, glm::vec2(0.0f));
  EXPECT_FALSE(manager->mImgBlock->object()->activeSelf());
}

TEST_F(MessagesTest, BoardsAreReusedByIdAndThePoolGrowsByCopies) {
  MessagesManager::Notification n(7);
  n.target = target;
  n.message = "Upgrade";
  n.alignment = PointerAlignment::Top;
  MessageWithPointer* first = manager->ShowNotificationBoard(n);
  ASSERT_NE(first, nullptr);
  // The board is moved under its target, so it follows the target's transform.
  EXPECT_EQ(first->object()->parent(), target->object());
  EXPECT_EQ(first->label->text, "Upgrade");
  n.message = "Upgrade now";
  // Id 7 is still active, so its own board is updated in place and the pool stays at one.
  EXPECT_EQ(manager->ShowNotificationBoard(n), first);
  EXPECT_EQ(first->label->text, "Upgrade now");
  EXPECT_EQ(manager->mNotifications.size(), 1u);

  MessagesManager::Notification other(8);
  other.target = target;
  other.displayArrow = false;
  // Id 8 has no board and the only one in the pool is taken, so a copy is made and appended.
  MessageWithPointer* second = manager->ShowNotificationBoard(other);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(manager->mNotifications.size(), 2u);
  EXPECT_EQ(second->object()->name, "Board_1");
  EXPECT_FALSE(second->arrow->object()->activeSelf());
  EXPECT_FALSE(second->messageBox->object()->activeSelf());  // no message: no box

  EXPECT_EQ(manager->GetActiveNotification(8), second);
  manager->HideNotificationBoard(8);
  EXPECT_EQ(manager->GetActiveNotification(8), nullptr);
  manager->HideNotificationBoard(99);  // unknown id: nothing
  EXPECT_EQ(manager->GetActiveNotification(7), first);
}

// The direction is used only for signs and comparisons along one axis, so it needs no unit length
// and corners can be written as {1, 1}.
struct SideCase {
  PointerAlignment alignment;
  glm::vec2 direction;  // where the box lies from the target's centre
};
class BoardSides : public MessagesTest, public ::testing::WithParamInterface<SideCase> {};
TEST_P(BoardSides, TheArrowAndBoxStandOnTheNamedSide) {
  MessagesManager::Notification n(1);
  n.target = target;
  n.message = "Here";
  n.alignment = GetParam().alignment;
  MessageWithPointer* board = manager->ShowNotificationBoard(n);
  // Measuring from the target's centre turns each dot product below into a score along d: with
  // Left, d is (-1, 0), so a part 80 to the left scores 80 and one on the right scores below zero.
  const glm::vec2 centre = target->WorldRect().center();
  const glm::vec2 arrow = board->arrow->WorldRect().center() - centre;
  const glm::vec2 box = board->messageBox->WorldRect().center() - centre;
  const glm::vec2 d = GetParam().direction;
  EXPECT_GT(glm::dot(arrow, d), 0.0f);
  EXPECT_GT(glm::dot(box, d), glm::dot(arrow, d));  // the box beyond the arrow
  EXPECT_FALSE(board->arrow->WorldRect().Contains(centre));
}
INSTANTIATE_TEST_SUITE_P(Sides, BoardSides,
                         ::testing::Values(SideCase{PointerAlignment::Top, {0, 1}}, SideCase{PointerAlignment::Bot, {0, -1}},
                                           SideCase{PointerAlignment::Left, {-1, 0}},
                                           SideCase{PointerAlignment::Right, {1, 0}},
                                           SideCase{PointerAlignment::TopRight, {1, 1}},
                                           SideCase{PointerAlignment::BotLeft, {-1, -1}}));

TEST_F(MessagesTest, ABoxThatWouldLeaveTheCanvasIsPulledBack) {
  // Centred at x = 540 + 480 = 1020, the target ends at 1070 on a canvas 1080 wide. A box 600 wide
  // to its right would run past 1670.
  engine::RectTransform* edge = Rect(canvas, "Edge", {480, 0}, {100, 100})->GetComponent<engine::RectTransform>();
  MessagesManager::Notification n(3);
  n.target = edge;
  n.message = "Off the edge";
  n.size = {600, 100};
  n.alignment = PointerAlignment::Right;
  MessageWithPointer* board = manager->ShowNotificationBoard(n);
  const engine::UiRect r = board->messageBox->WorldRect();
  EXPECT_LE(r.min.x + r.size.x, engine::Canvas::Size().x + 1e-3f);
}

}  // namespace
