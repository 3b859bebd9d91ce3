// The home screen laid out on the shapes players hold: 16:9, tall phones (19.5:9, 20:9, with
// and without a notch), landscape windows and phones, small screens. Read through the driver's
// `rect` and `bounds` answers, as the window and browser tests read them.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "app/scene/HomeLayout.h"
#include "core/ListItem.h"
#include "engine/ui/Button.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/GameHarness.h"

namespace {

struct Box {
  float x, y, w, h;  // pixels, top-left origin
  bool Overlaps(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
  bool Inside(float W, float H) const { return x >= 0 && y >= 0 && x + w <= W && y + h <= H; }
};

Box Read(const std::string& answer) {
  std::istringstream in(answer);
  Box b{};
  in >> b.x >> b.y >> b.w >> b.h;
  EXPECT_FALSE(in.fail()) << "not a rectangle: " << answer;
  return b;
}

struct Shape {
  const char* name;
  int w, h;
  float density;
  glm::vec4 insets;  // left, bottom, right, top, pixels
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

// Phones in their pixels (a 412 x 915 point phone at density 2.625 is 1081 x 2402).
const Shape kShapes[] = {
    {"16:9 window", 540, 960, 1, {}},
    {"16:9 small phone", 360, 640, 1, {}},
    {"19.5:9 phone", 1080, 2340, 2.625f, {}},
    {"20:9 phone", 1081, 2402, 2.625f, {}},
    {"20:9 phone, notch and gesture bar", 1081, 2402, 2.625f, {0, 63, 0, 126}},
    {"landscape window", 1280, 720, 1, {}},
    {"landscape phone, notch at the left", 2402, 1081, 2.625f, {126, 53, 0, 0}},
};

// After the harness is made: it resets the engine, the screen's size with it.
void Use(const Shape& s) {
  engine::Screen::SetSize(s.w, s.h);
  HomeLayout::SetDeviceFrame({s.density, s.insets});
}

class HomeLayoutShapes : public ::testing::TestWithParam<Shape> {
 protected:
  void TearDown() override {
    engine::Screen::SetSize(540, 960);
    HomeLayout::SetDeviceFrame({});
  }
};

TEST_P(HomeLayoutShapes, FirstLaunchCardsLeaveBothFiguresClear) {
  const Shape& s = GetParam();
  GameHarness game;
  Use(s);
  game.Launch();
  game.Frames(5);
  const std::vector<std::string> cards = {"TitleCard", "Gender1", "Gender2", "NameCard"};
  const Box safe{s.insets.x, s.insets.w, s.w - s.insets.x - s.insets.z, s.h - s.insets.y - s.insets.w};
  for (const char* figure : {"createAccPrefabMale", "createAccPrefabFemale"}) {
    const Box f = Read(game.Cmd(std::string("bounds ") + figure));
    EXPECT_TRUE(f.Inside(float(s.w), float(s.h))) << figure << " leaves the screen: " << game.Cmd(std::string("bounds ") + figure);
    // Big enough to tell the two bodies apart.
    EXPECT_GT(f.h, 0.18f * float(s.h)) << figure;
    for (const std::string& card : cards) {
      const Box c = Read(game.Cmd("rect " + card));
      EXPECT_FALSE(c.Overlaps(f)) << card << " covers " << figure;
      EXPECT_TRUE(c.x >= safe.x && c.y >= safe.y && c.x + c.w <= safe.x + safe.w && c.y + c.h <= safe.y + safe.h)
          << card << " outside the safe area";
    }
  }
}

TEST_P(HomeLayoutShapes, NormalPlayKeepsTextLegibleAndCaptionsApart) {
  const Shape& s = GetParam();
  GameHarness game;
  Use(s);
  game.LaunchAndFinishFirstLaunch();
  game.Frames(10);
  // Every text shown at the legible floor or above, in pixels.
  const float k = engine::Canvas::ScaleFactor();
  std::vector<engine::Text*> texts;
  game.app().scene()->Find("Canvas")->GetComponentsInChildren(texts);
  ASSERT_FALSE(texts.empty());
  for (const engine::Text* t : texts)
    EXPECT_GE(t->minFontSize * k, HomeLayout::kMinTextPoints * s.density - 0.01f) << t->object()->name;
  // The two captions of the current card hold their text and never meet.
  const Box perLift = Read(game.Cmd("rect NowItemPerLift"));
  const Box lift = Read(game.Cmd("rect LiftingCaption"));
  EXPECT_FALSE(perLift.Overlaps(lift));
  for (const char* caption : {"NowItemPerLift", "LiftingCaption"}) {
    auto* t = game.app().scene()->Find(caption)->GetComponent<engine::Text>();
    EXPECT_GE(Read(game.Cmd(std::string("rect ") + caption)).h + 1, t->fontSize * k) << caption;
  }
  // The figure stands clear of the cards and the sell button.
  const Box figure = Read(game.Cmd("bounds ScaleObject"));
  EXPECT_TRUE(figure.Inside(float(s.w), float(s.h)));
  for (const char* w : {"NowItemCard", "NextItem", "BtnSell"}) EXPECT_FALSE(Read(game.Cmd(std::string("rect ") + w)).Overlaps(figure)) << w;
}

INSTANTIATE_TEST_SUITE_P(Screens, HomeLayoutShapes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           std::string n;
                           for (const char* c = info.param.name; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return n;
                         });

// Landscape is its own arrangement: the controls in one column at the right, the figure left
// of it; a landscape window no longer leaves half the screen as an empty sheet.
TEST(HomeLayout, LandscapePutsTheControlsInOneColumnBesideTheFigure) {
  GameHarness game;
  Use({"landscape", 1280, 720, 1, {}});
  game.LaunchAndFinishFirstLaunch();
  game.Frames(5);
  const Box sheet = Read(game.Cmd("rect BottomSheet"));
  EXPECT_LT(sheet.w, 0.5f * 1280);
  EXPECT_LE(sheet.y, 0);
  EXPECT_GE(sheet.y + sheet.h, 720);
  for (const char* w : {"NowItemCard", "NextItem", "BtnSell", "ShowBagPanel", "ShowUpgradePanel", "PVPBtnFake", "PowerPill",
                        "MoneyPill"}) {
    const Box b = Read(game.Cmd(std::string("rect ") + w));
    EXPECT_GE(b.x, sheet.x) << w << " outside the column";
  }
  const Box figure = Read(game.Cmd("bounds ScaleObject"));
  EXPECT_LT(figure.x + figure.w, sheet.x);
  engine::Screen::SetSize(540, 960);
}

// With the last dumbbell owned the next card goes, as it must, and the row shows the best one
// as owned in its place, with nothing to press.
TEST(HomeLayout, LastDumbbellShowsTheFinishedCard) {
  GameHarness game;
  game.LaunchAndFinishFirstLaunch();
  EXPECT_EQ(game.Cmd("visible NextItemMax"), "0");
  const int last = int(game.gm().listItem->listItem.size());
  game.Cmd("setpref KEY_MAX_ITEM int " + std::to_string(last));
  game.Cmd("restart");
  game.Frames(2);
  EXPECT_EQ(game.Cmd("visible NextItem"), "0");
  EXPECT_EQ(game.Cmd("visible NextItemMax"), "1");
  EXPECT_EQ(game.Cmd("text NextItemMaxName"), game.gm().listItem->GetItem(last)->ItemName);
  std::vector<engine::Button*> buttons;
  game.app().scene()->Find("NextItemMax")->GetComponentsInChildren(buttons);
  EXPECT_TRUE(buttons.empty());
  EXPECT_FALSE(Read(game.Cmd("rect NextItemMax")).Overlaps(Read(game.Cmd("rect NowItemCard"))));
}

}  // namespace
