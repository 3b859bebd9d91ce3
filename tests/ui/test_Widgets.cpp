// The UI widgets: press feedback and the inactive state of buttons, the sliding toggle and the
// toggle group's highlight, the sprite progress bar and switcher, the grid-cell limits, the
// content sizer and the pointer-over-UI tests.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "events/EventsFixture.h"
#include "ui/widgets/ContentRectSizeFilter.h"
#include "ui/widgets/CustomProgressBar.h"
#include "ui/widgets/CustomToggleGroup.h"
#include "ui/widgets/CustomToggleSlider.h"
#include "ui/widgets/RaycastUtilities.h"
#include "ui/widgets/SimpleTMPButton.h"
#include "ui/widgets/SwitchSpriteGraphic.h"
#include "ui/widgets/UIGridScaler.h"

namespace {

using namespace Utilities::Components;

// Gives each widget test a canvas in a fresh scene and input with no press left over. The base
// SetUp has to run first because it provides the scene the canvas is created in; TearDown goes the
// other way round and resets the input before the base cleans up.
class WidgetsTest : public EventsFixture {
 protected:
  void SetUp() override {
    EventsFixture::SetUp();
    engine::Screen::SetSize(1080, 1920);
    engine::UiInput::Reset();
    engine::Input::Reset();
    canvas = scene->CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }
  void TearDown() override {
    engine::UiInput::Reset();
    engine::Input::Reset();
    // The screen size is shared by the whole program, so it is set again here for the tests that
    // follow.
    engine::Screen::SetSize(540, 960);
    EventsFixture::TearDown();
  }
  // Without a parent the element goes on the canvas. The position is an offset from the parent's
  // centre, so {0, 0} puts it in the middle.
  engine::Object* Rect(const char* name, engine::Object* parent, glm::vec2 pos, glm::vec2 size) {
    engine::Object* o = scene->CreateObject(name, parent ? parent : canvas);
    o->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, pos, size);
    return o;
  }
  // A press and a release at the centre of an element, a frame each (canvas = screen pixels here).
  void Tap(engine::Object* o) {
    // The point is worked out once, before the press, because pressing may scale the element and
    // move its centre.
    const glm::vec2 p = o->GetComponent<engine::RectTransform>()->WorldRect().center();
    engine::UiInput::PointerDown(*scene, p);
    Frames(1);
    engine::UiInput::PointerUp(*scene, p);
    Frames(1);
  }
  engine::Object* canvas = nullptr;
};

TEST_F(WidgetsTest, APressShrinksTheButtonAboutItsPivotAndTheReleaseRestoresIt) {
  engine::Object* o = Rect("Btn", nullptr, {0, 0}, {200, 100});
  o->AddComponent<engine::Image>();
  engine::Object* badge = Rect("Badge", nullptr, {300, 0}, {50, 50});
  auto* b = o->AddComponent<SimpleTMPButton>();
  // With this pivot the button shrinks towards its bottom-left corner. At 0.95 a 200 by 100 button
  // becomes 190 by 95, so its centre moves 5 left and 2.5 down while the corner stays, which is
  // what the corner checks below rely on.
  b->mPivotForFX = PivotForScale::BotLeft;
  // A related object takes on the same scale as the button although it is no child of it.
  b->mRelatedObjects.emplace_back(badge->GetComponent<engine::RectTransform>());
  int down = 0, up = 0, clicks = 0, events = 0;
  b->onPointerDown = [&] { ++down; };
  b->onPointerUp = [&] { ++up; };
  b->AddListener([&] { ++clicks; });
  b->ClickEvent.AddListener([&] { ++events; });
  const glm::vec2 corner = o->GetComponent<engine::RectTransform>()->WorldRect().min;

  const glm::vec2 p = o->GetComponent<engine::RectTransform>()->WorldRect().center();
  // No frame runs between the press and the checks, so the callback and the shrink must happen
  // within this call.
  engine::UiInput::PointerDown(*scene, p);
  EXPECT_EQ(down, 1);
  EXPECT_FLOAT_EQ(o->transform.localScale.x, 0.95f);
  EXPECT_FLOAT_EQ(badge->transform.localScale.x, 0.95f);
  // The bottom-left corner stays where it was.
  const glm::vec2 pressedCorner = o->GetComponent<engine::RectTransform>()->WorldRect().min;
  EXPECT_NEAR(pressedCorner.x, corner.x, 1e-3f);
  EXPECT_NEAR(pressedCorner.y, corner.y, 1e-3f);
  Frames(1);
  engine::UiInput::PointerUp(*scene, p);
  Frames(1);
  EXPECT_EQ(up, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(events, 1);
  EXPECT_FLOAT_EQ(o->transform.localScale.x, 1.0f);
  EXPECT_FLOAT_EQ(badge->transform.localScale.x, 1.0f);

  // SetUpEvent replaces the listeners of ClickEvent rather than adding one. The count goes from 1
  // to 11; had the earlier listener stayed, it would be 12.
  b->SetUpEvent([&] { events += 10; });
  Tap(o);
  EXPECT_EQ(events, 11);
}

TEST_F(WidgetsTest, AnInactiveButtonRunsItsInactionStateActionInstead) {
  engine::Object* o = Rect("Btn", nullptr, {0, 0}, {200, 100});
  auto* img = o->AddComponent<engine::Image>(glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  auto* b = o->AddComponent<SimpleTMPButton>();
  engine::Object* label = Rect("Label", o, {0, 0}, {200, 100});
  label->AddComponent<engine::Text>();
  b->mImg = img;
  b->mImgSwapEnabled = true;
  b->mImgActive = "coin";
  b->mImgInactive = "lock";
  b->mFontColorSwap = true;
  int down = 0, clicks = 0, refused = 0;
  b->onPointerDown = [&] { ++down; };
  b->AddListener([&] { ++clicks; });

  b->SetEnable(false);  // no inaction action: it takes no presses at all
  EXPECT_FALSE(b->interactable);
  EXPECT_EQ(img->sprite, "lock");
  EXPECT_EQ(b->imageMaterial(), JustButton::Greyscale());
  // The image was created pure red, so equal red and green show that the colour itself was
  // changed, not only the material.
  EXPECT_FLOAT_EQ(img->color.r, img->color.g);  // drawn in greys
  EXPECT_EQ(b->labelTMP()->color, b->mFontColorInactive);
  Tap(o);
  EXPECT_EQ(down + clicks, 0);

  b->mInactionStateAction = [&] { ++refused; };
  // SetEnable(false) is called again now that an action is set. This time the button stays
  // interactable, since it must receive the tap in order to run that action.
  b->SetEnable(false);
  EXPECT_TRUE(b->interactable);
  Tap(o);
  EXPECT_EQ(refused, 1);
  // The refused tap runs the inaction action alone: the normal callbacks stay silent and the
  // button ends at full scale.
  EXPECT_EQ(down + clicks, 0);
  EXPECT_FLOAT_EQ(o->transform.localScale.x, 1.0f);

  b->SetEnable(true);
  EXPECT_EQ(img->sprite, "coin");
  // The colour set at creation has to come back, so the button must keep it while the grey is
  // shown.
  EXPECT_EQ(img->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(b->imageMaterial(), nullptr);
  Tap(o);
  EXPECT_EQ(down, 1);
  EXPECT_EQ(clicks, 1);
  // The inaction action is still assigned, but an enabled button does not run it.
  EXPECT_EQ(refused, 1);
}

TEST_F(WidgetsTest, TheSliderKnobAndContentsFollowTheValue) {
  engine::Object* o = Rect("Switch", nullptr, {0, 0}, {160, 80});
  // The object is inactive while its fields are filled in, so that activating it refreshes the
  // slider with the knob, contents and colour switch already in place.
  o->SetActive(false);
  auto* slider = o->AddComponent<CustomToggleSlider>();
  engine::Object* knob = Rect("Knob", o, {0, 0}, {70, 70});
  auto* knobImage = knob->AddComponent<engine::Image>();
  slider->toggleTransform = knob->GetComponent<engine::RectTransform>();
  slider->enableOnOffContent = true;
  slider->onObject = Rect("On", o, {0, 0}, {10, 10});
  slider->offObject = Rect("Off", o, {0, 0}, {10, 10});
  slider->enableOnOffColor = true;
  o->SetActive(true);  // enabled: refreshed to "off"
  EXPECT_EQ(knob->GetComponent<engine::RectTransform>()->anchoredPosition, slider->offPosition);
  EXPECT_FALSE(slider->onObject->activeSelf());
  EXPECT_TRUE(slider->offObject->activeSelf());
  EXPECT_EQ(knobImage->color, slider->offColor);

  Tap(o);
  EXPECT_TRUE(slider->isOn());
  EXPECT_EQ(knob->GetComponent<engine::RectTransform>()->anchoredPosition, slider->onPosition);
  EXPECT_TRUE(slider->onObject->activeSelf());
  EXPECT_FALSE(slider->offObject->activeSelf());
  EXPECT_EQ(knobImage->color, slider->onColor);

  // Disabled, it stops listening; enabled again, it catches up.
  slider->SetEnabled(false);
  // The value changes while the component is disabled, so the knob is left on the "on" side until
  // the slider is enabled again.
  slider->SetIsOn(false);
  EXPECT_EQ(knob->GetComponent<engine::RectTransform>()->anchoredPosition, slider->onPosition);
  slider->SetEnabled(true);
  EXPECT_EQ(knob->GetComponent<engine::RectTransform>()->anchoredPosition, slider->offPosition);
}

TEST_F(WidgetsTest, TheGroupKeepsOneToggleOnAndMovesTheHighlightToIt) {
  engine::Object* g = Rect("Tabs", nullptr, {0, 0}, {600, 100});
  auto* group = g->AddComponent<CustomToggleGroup>();
  engine::Object* highlight = Rect("Highlight", g, {0, 0}, {10, 10});
  group->dynamicBackground = highlight->GetComponent<engine::RectTransform>();
  engine::Toggle* tabs[3];
  engine::Object* tabObjects[3];
  for (int i = 0; i < 3; ++i) {
    // The tabs sit at x = -200, 0 and 200 with widths 150, 160 and 170. As no two widths match,
    // the size of the highlight shows which tab it was fitted to.
    tabObjects[i] = Rect("Tab", g, {-200.0f + 200.0f * float(i), 0}, {150.0f + 10.0f * float(i), 80});
    tabs[i] = tabObjects[i]->AddComponent<engine::Toggle>();
  }
  // Set without a notification and before registration, so the group has to notice by itself that
  // a toggle is already on and move the highlight there.
  tabs[0]->SetIsOnWithoutNotify(true);
  for (auto* t : tabs) group->RegisterToggle(t);
  EXPECT_EQ(group->dynamicBackground->anchoredPosition, glm::vec2(-200, 0));

  Tap(tabObjects[2]);
  EXPECT_TRUE(tabs[2]->isOn());
  EXPECT_FALSE(tabs[0]->isOn());
  EXPECT_EQ(group->ActiveToggle(), tabs[2]);
  EXPECT_EQ(group->dynamicBackground->anchoredPosition, glm::vec2(200, 0));
  EXPECT_EQ(group->dynamicBackground->sizeDelta, glm::vec2(170, 80));

  Tap(tabObjects[2]);  // the one on cannot be switched off
  EXPECT_TRUE(tabs[2]->isOn());
  EXPECT_EQ(group->ActiveToggle(), tabs[2]);
}

struct FillCase {
  float written;
  float shown;
};
// Runs one fill value per case through a bar built by hand. CustomProgressBar is a plain object
// here, not a component, and is given only the background renderer.
class ProgressBarFill : public WidgetsTest, public ::testing::WithParamInterface<FillCase> {};
TEST_P(ProgressBarFill, TheValueSpriteScaleIsTheClampedFill) {
  engine::Object* bg = Rect("Bar", nullptr, {0, 0}, {400, 40});
  CustomProgressBar bar;
  bar.sprProgressBar = bg->AddComponent<SpriteRenderer>();
  // The holder has no renderer, so the search for the value sprite must go past direct children to
  // find it one level further down.
  engine::Object* holder = Rect("Holder", bg, {0, 0}, {400, 40});
  engine::Object* value = Rect("Value", holder, {0, 0}, {400, 40});
  value->AddComponent<SpriteRenderer>();
  // Three different scale values, so that a fill written to y or z, or a reset of the whole
  // vector, would be caught.
  value->transform.localScale = {1, 2, 3};
  bar.set_fillAmount(GetParam().written);
  EXPECT_FLOAT_EQ(bar.fillAmount(), GetParam().shown);
  EXPECT_EQ(bar.sprProgressBarValue(), value->GetComponent<SpriteRenderer>());
  EXPECT_FLOAT_EQ(value->transform.localScale.y, 2);
  EXPECT_FLOAT_EQ(value->transform.localScale.z, 3);
}
// NaN fails every ordered comparison and can slip through a plain clamp, so it has a case of its
// own and must read as empty. Infinity is clamped to full like any value above 1.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressBarFill,
                         ::testing::Values(FillCase{1.7f, 1.0f}, FillCase{-0.2f, 0.0f}, FillCase{0.25f, 0.25f},
                                           FillCase{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                           FillCase{std::numeric_limits<float>::infinity(), 1.0f}));

TEST_F(WidgetsTest, TheProgressBarsColoursAndVisibility) {
  engine::Object* bg = Rect("Bar", nullptr, {0, 0}, {400, 40});
  CustomProgressBar bar;
  EXPECT_FLOAT_EQ(bar.fillAmount(), 0.0f);  // nothing configured: reads as empty
  bar.sprProgressBar = bg->AddComponent<SpriteRenderer>();
  // Drains the log so that the warning looked for below can only come from the next call.
  engine::Log::Take();
  bar.set_fillAmount(0.5f);  // no value sprite below: warned, nothing else
  EXPECT_TRUE(engine::Log::Contains("no value sprite"));
  // The value sprite is added after a call that failed to find one. The colour set below must
  // still reach it, so a failed search may not be remembered as final.
  Rect("Value", bg, {0, 0}, {400, 40})->AddComponent<SpriteRenderer>();
  bar.set_bgColor({0, 0, 1, 1});
  bar.set_valueColor({0, 1, 0, 1});
  EXPECT_EQ(bar.bgColor(), glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(bar.valueColor(), glm::vec4(0, 1, 0, 1));
  bar.SetActive(false);
  EXPECT_FALSE(bar.gameObject()->activeSelf());
  EXPECT_EQ(bar.transform(), &bg->transform);
}

TEST_F(WidgetsTest, TheSwitcherShowsTheSecondSpriteWhenActive) {
  engine::Object* o = Rect("Star", nullptr, {0, 0}, {80, 80});
  auto* renderer = o->AddComponent<SpriteRenderer>();
  auto* sw = o->AddComponent<SwitchSpriteGraphic>();
  // Index 0 is shown when inactive and index 1 when active, so the order of the two names matters.
  sw->sprites = {"lock", "star"};
  // Switching must work before a frame has run, so it cannot depend on set-up done in the first
  // one.
  sw->SwitchSprite(true);  // before its first frame
  EXPECT_EQ(renderer->sprite(), "star");
  Frames(1);
  sw->SwitchSprite(false);
  EXPECT_EQ(renderer->sprite(), "lock");
  EXPECT_FALSE(sw->isActive);
}

struct GridCase {
  float cell;
  float shown;
};
class GridWidth : public WidgetsTest, public ::testing::WithParamInterface<GridCase> {};
// The limits are percentages of the grid's own width. At 1000 wide, 20 and 50 allow cells from 200
// to 500: 700 is cut to 500, 100 is raised to 200 and 300 is kept.
TEST_P(GridWidth, TheCellWidthStaysWithinTheLimits) {
  engine::Object* o = Rect("Grid", nullptr, {0, 0}, {1000, 600});
  // Kept inactive until the cell size and limits are set, because activation is what makes the
  // scaler apply them.
  o->SetActive(false);
  auto* grid = o->AddComponent<GridLayoutGroup>();
  grid->cellSize = {GetParam().cell, 77};
  auto* scaler = o->AddComponent<UIGridScaler>();
  scaler->autoScaleWidth = true;
  scaler->cellMinWidth = 20;
  scaler->cellMaxWidth = 50;
  o->SetActive(true);
  EXPECT_FLOAT_EQ(grid->cellSize.x, GetParam().shown);
  EXPECT_FLOAT_EQ(grid->cellSize.y, 77);  // no height limits: left alone
}
INSTANTIATE_TEST_SUITE_P(Cases, GridWidth,
                         ::testing::Values(GridCase{700, 500}, GridCase{100, 200}, GridCase{300, 300}));

// The three children span x from 50 to 450 and y from 0 to 300, a box of 400 by 300 with its
// bottom-left at (50, 0). The bonus of (20, 40) is added to the content's size only, which gives
// 420 by 340.
TEST_F(WidgetsTest, TheContentIsSizedAndCentredOnItsChildrenAndMovesToOne) {
  engine::Object* viewport = Rect("Viewport", nullptr, {0, 0}, {600, 400});
  engine::Object* content = Rect("Content", viewport, {0, 0}, {10, 10});
  Rect("A", content, {100, 50}, {100, 100});
  Rect("B", content, {400, 50}, {100, 100});
  Rect("C", content, {250, 250}, {100, 100});
  engine::Object* f = Rect("Filter", nullptr, {0, 0}, {1, 1});
  auto* filter = f->AddComponent<ContentRectSizeFilter>();
  filter->m_Content = content->GetComponent<engine::RectTransform>();
  filter->m_ContentSizeBonus = {20, 40};
  filter->AutoSize();
  EXPECT_EQ(filter->m_Content->sizeDelta, glm::vec2(400 + 20, 300 + 40));
  EXPECT_EQ(filter->m_ChilBotLeft, glm::vec2(50, 0));
  // The centre of the box was (250, 150) and moves to the origin. The children shift together, so
  // the box and the content keep their size.
  filter->RepositionChildren();
  // The children's box is centred on (0, 0) now.
  EXPECT_EQ((filter->m_ChildTopRight + filter->m_ChilBotLeft) * 0.5f, glm::vec2(0, 0));
  EXPECT_EQ(filter->m_Content->sizeDelta, glm::vec2(420, 340));

  filter->MoveContentToChild(1);
  engine::RectTransform* b = filter->m_Children[1].get();
  EXPECT_NEAR(b->WorldRect().center().x, viewport->GetComponent<engine::RectTransform>()->WorldRect().center().x, 1e-3f);
  // A second move to the same child must change nothing, so the target may not be added on top of
  // the position already reached.
  const glm::vec2 once = filter->m_Content->anchoredPosition;
  filter->MoveContentToChild(1);
  EXPECT_EQ(filter->m_Content->anchoredPosition, once);
  engine::Log::Take();
  // There are three children, so 3 is one past the end. Both bad indexes must be refused without
  // touching m_Index, which stays at 1 from the last good move.
  filter->MoveContentToChild(3);
  filter->MoveContentToChild(-1);
  EXPECT_TRUE(engine::Log::Contains("Index is invalid"));
  EXPECT_EQ(filter->m_Index, 1);
}

TEST_F(WidgetsTest, PointerOverUiCountsEveryElementThatTakesPresses) {
  engine::Object* card = Rect("Card", nullptr, {0, 0}, {400, 400});
  card->AddComponent<engine::Image>();
  // The button covers the upper part of the card and the label the lower part. They do not
  // overlap, so each centre tests one of them together with the card behind it.
  engine::Object* button = Rect("Button", card, {0, 100}, {200, 100});
  button->AddComponent<engine::Button>();
  engine::Object* label = Rect("Label", card, {0, -100}, {200, 100});
  label->AddComponent<engine::Text>();  // labels do not take presses
  const auto at = [&](engine::Object* o) { return o->GetComponent<engine::RectTransform>()->WorldRect().center(); };
  EXPECT_TRUE(RaycastUtilities::IsPointerOverUIElement(*scene, at(button)));
  EXPECT_TRUE(RaycastUtilities::IsPointerOverUIButtonElement(*scene, at(button)));
  EXPECT_TRUE(RaycastUtilities::IsPointerOverUIElement(*scene, at(label)));  // over the card
  EXPECT_FALSE(RaycastUtilities::IsPointerOverUIButtonElement(*scene, at(label)));
  EXPECT_FALSE(RaycastUtilities::IsPointerOverUIElement(*scene, {5, 5}));
  // Hiding the card hides its children too, so the button's centre no longer hits anything.
  card->SetActive(false);
  EXPECT_FALSE(RaycastUtilities::IsPointerOverUIElement(*scene, at(button)));
  // The current pointer, in the current scene.
  card->SetActive(true);
  // The call without arguments takes its point from engine::Input, so the pointer has to be moved
  // there first.
  engine::Input::PointerMoved(at(button));
  EXPECT_TRUE(RaycastUtilities::IsPointerOverUIButtonElement());
}

}  // namespace
