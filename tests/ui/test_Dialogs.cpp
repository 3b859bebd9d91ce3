// The dialog host and its dialogs: made on first use from the listed templates, answers reaching
// their callback once, the single-button form, the waiting label; the faults (no template, no
// host) give no dialog.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "events/EventsFixture.h"
#include "ui/dialogs/PanelAssets.h"
#include "ui/dialogs/PanelConfirmController.h"
#include "ui/dialogs/PanelController.h"
#include "ui/dialogs/PanelWaitingController.h"

namespace {

engine::Text* LabelUnder(engine::Object* parent, const char* name) {
  engine::Object* o = parent->scene()->CreateObject(name, parent);
  o->AddComponent<engine::RectTransform>();
  return o->AddComponent<engine::Text>();
}

// The caption text sits on a child named "Label", so it is handed back through `caption` while the
// button itself is returned.
engine::Button* ButtonUnder(engine::Object* parent, const char* name, engine::Text** caption) {
  engine::Object* o = parent->scene()->CreateObject(name, parent);
  o->AddComponent<engine::RectTransform>();
  auto* b = o->AddComponent<engine::Button>();
  *caption = LabelUnder(o, "Label");
  return b;
}

// Template builder that makes the hidden root under `parent` and wires the controller's public
// fields by hand, since no scene file does it here.
engine::Object* BuildConfirm(engine::Scene& s, engine::Object* parent) {
  engine::Object* root = s.CreateObject("PanelConfirm", parent);
  root->SetActive(false);  // a dialog starts hidden
  root->AddComponent<engine::RectTransform>();
  auto* c = root->AddComponent<PanelConfirmController>();
  c->txt_title = LabelUnder(root, "Title");
  c->txt_Content = LabelUnder(root, "Content");
  engine::Text *yes = nullptr, *no = nullptr;
  c->btn_yes = ButtonUnder(root, "Yes", &yes);
  c->btn_no = ButtonUnder(root, "No", &no);
  c->txt_yes = yes;
  c->txt_no = no;
  return root;
}

engine::Object* BuildWaiting(engine::Scene& s, engine::Object* parent) {
  engine::Object* root = s.CreateObject("PanelWaiting", parent);
  root->SetActive(false);
  root->AddComponent<engine::RectTransform>();
  root->AddComponent<PanelWaitingController>()->txt_text = LabelUnder(root, "Text");
  return root;
}

// Each test starts with a canvas, a dialog host under it and two templates on offer, but no dialog
// made yet.
class DialogsTest : public EventsFixture {
 protected:
  void SetUp() override {
    EventsFixture::SetUp();
    PanelAssets::ProvideResource(PanelAssets::kResourcePath, [](PanelAssets& a) {
      // The waiting template is listed first, so a lookup of the confirm dialog has to pass over
      // an entry that does not fit.
      a.Datas.push_back({"PanelWaiting", BuildWaiting});
      a.Datas.push_back({"PanelConfirm", BuildConfirm});
    });
    // Unload follows ProvideResource so that the next lookup loads these templates and not a list
    // kept from an earlier test.
    PanelAssets::Unload();
    canvas = scene->CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    hostObject = scene->CreateObject("Dialogs", canvas);
    hostObject->AddComponent<engine::RectTransform>()->Stretch();
    host = hostObject->AddComponent<::PanelController>();
  }
  void TearDown() override {
    PanelAssets::Unload();
    EventsFixture::TearDown();
  }
  engine::Object* canvas = nullptr;
  engine::Object* hostObject = nullptr;
  ::PanelController* host = nullptr;
};

// The second Instance() call must return the same dialog, so the host ends with two children: one
// confirm dialog and one waiting dialog.
TEST_F(DialogsTest, TheDialogIsMadeOnceUnderTheHostFromTheFirstTemplateThatFits) {
  EXPECT_EQ(::PanelController::Instance(), host);
  PanelConfirmController* dialog = PanelConfirmController::Instance();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->object()->parent(), hostObject);
  EXPECT_EQ(PanelConfirmController::Instance(), dialog);
  EXPECT_FALSE(dialog->object()->activeSelf());
  ASSERT_NE(PanelWaitingController::Instance(), nullptr);
  EXPECT_EQ(hostObject->childCount(), 2u);
}

// InitConfirm lower-cases the title and content but leaves the caption "OK" as given, and it hides
// the no button. The later Init keeps the case of its texts and does not bring that button back.
TEST_F(DialogsTest, InitConfirmIsOneLowerCaseButtonAndALaterInitKeepsNoHidden) {
  PanelConfirmController* d = PanelConfirmController::Instance();
  int oks = 0;
  d->InitConfirm("Not Enough MONEY", "Watch An Ad?", "OK", [&] { ++oks; });
  EXPECT_TRUE(d->object()->activeSelf());
  EXPECT_EQ(d->txt_title->text, "not enough money");
  EXPECT_EQ(d->txt_Content->text, "watch an ad?");
  EXPECT_EQ(d->txt_yes->text, "OK");
  EXPECT_EQ(d->txt_no->text, "");
  EXPECT_TRUE(d->btn_yes->object()->activeSelf());
  EXPECT_FALSE(d->btn_no->object()->activeSelf());

  d->btn_yes->Click();
  d->btn_yes->Click();  // the dialog is hidden by the first answer
  EXPECT_EQ(oks, 1);
  EXPECT_FALSE(d->object()->activeSelf());

  d->Init("Title", "Body", "Yes", "No", nullptr, nullptr);
  EXPECT_TRUE(d->object()->activeSelf());
  EXPECT_EQ(d->txt_title->text, "Title");
  EXPECT_FALSE(d->btn_no->object()->activeSelf());
}

TEST_F(DialogsTest, EachAnswerReachesOnlyItsCallbackOnce) {
  PanelConfirmController* d = PanelConfirmController::Instance();
  // Init leaves the no button's active state alone, so the test turns it on itself before clicking
  // it.
  d->btn_no->object()->SetActive(true);
  int yes = 0, no = 0;
  d->Init("t", "c", "y", "n", [&] { ++yes; }, [&] { ++no; });
  // The first click answers no and hides the dialog. The two clicks after it must reach neither
  // callback, leaving no at 1 and yes at 0.
  d->btn_no->Click();
  d->btn_yes->Click();
  d->btn_no->Click();
  EXPECT_EQ(no, 1);
  EXPECT_EQ(yes, 0);
  // Answering without callbacks only hides.
  d->Init("t", "c", "y", "n", nullptr, nullptr);
  d->btn_yes->Click();
  EXPECT_FALSE(d->object()->activeSelf());
}

TEST_F(DialogsTest, ShowAndHideActOnTheClassDialog) {
  PanelConfirmController* d = PanelConfirmController::Instance();
  d->Show();
  EXPECT_TRUE(d->object()->activeSelf());
  d->Hide();
  EXPECT_FALSE(d->object()->activeSelf());
}

TEST_F(DialogsTest, ADialogWithoutTemplateIsNotFound) {
  PanelAssets::ProvideResource(PanelAssets::kResourcePath,
                               [](PanelAssets& a) { a.Datas.push_back({"PanelWaiting", BuildWaiting}); });
  // SetUp already offered both templates, so the shorter list counts only once the loaded one is
  // dropped.
  PanelAssets::Unload();
  // Emptying the log here means the messages found below come from the failed lookup and not from
  // SetUp.
  engine::Log::Take();
  EXPECT_EQ(PanelConfirmController::Instance(), nullptr);
  EXPECT_TRUE(engine::Log::Contains("Not found PanelConfirmController"));
  EXPECT_TRUE(engine::Log::Contains("Not found panel"));
  EXPECT_EQ(hostObject->childCount(), 0u);  // nothing is created
}

// Dialogs are made under the host, so once it is destroyed a dialog lookup gives null even though
// the waiting template is still listed.
TEST_F(DialogsTest, WithoutAHostThereIsNoDialog) {
  scene->Destroy(hostObject);
  EXPECT_EQ(::PanelController::Instance(), nullptr);
  EXPECT_EQ(PanelWaitingController::Instance(), nullptr);
}

// Samples fall at 0.5, 1.5, 2.5, 3.5 and 4.5 s, giving 0, 1, 2, 3 and again 0 dots. Staying half a
// second away from each change keeps small rounding errors in the summed frame times from shifting
// a result.
TEST_F(DialogsTest, TheWaitingLabelCyclesItsDotsOncePerSecond) {
  PanelWaitingController* w = PanelWaitingController::Instance();
  w->Init("Loading");
  EXPECT_FALSE(w->object()->activeSelf());  // Init does not show
  w->Show();
  std::vector<std::string> seen;
  Frames(30);  // sampled in the middle of each second: 0.5 s, 1.5 s, ...
  for (int second = 0; second < 5; ++second) {
    seen.push_back(w->txt_text->text);
    Frames(60);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Loading", "Loading.", "Loading..", "Loading...", "Loading"}));
}

// One elapsed time and the full label expected for it, with "Wait" as the base text.
struct LabelCase {
  double seconds;
  const char* label;
};
class WaitingLabel : public ::testing::TestWithParam<LabelCase> {};
TEST_P(WaitingLabel, DotsAreWholeSecondsModuloFour) {
  EXPECT_EQ(PanelWaitingController::LabelAt("Wait", GetParam().seconds), GetParam().label);
}
// The cases sit on and between the changes: 0.99 still has no dot, 1.0 has one, and 4.0 wraps to
// none because 4 modulo 4 is 0. A negative time gives the bare text. 1e12 is a multiple of 4, so
// 1e12 + 2 leaves two dots, and it is far beyond a 32-bit int, so the count of seconds must not be
// narrowed to one.
INSTANTIATE_TEST_SUITE_P(Cases, WaitingLabel,
                         ::testing::Values(LabelCase{0.0, "Wait"}, LabelCase{0.99, "Wait"}, LabelCase{1.0, "Wait."},
                                           LabelCase{2.5, "Wait.."}, LabelCase{3.2, "Wait..."},
                                           LabelCase{4.0, "Wait"}, LabelCase{-1.0, "Wait"},
                                           LabelCase{1e12 + 2.0, "Wait.."}));

}  // namespace
