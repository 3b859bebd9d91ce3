/*
 * Drives a PlayerUI figure through body changes, arm lifts, its overlay labels and the super-boots
 * offer, and checks what a player would see. Each test makes its figures on the RigFixture stage,
 * changes something by a direct call, a Messenger broadcast or the controller's mode, and where
 * the result depends on updates steps Frames before reading it. The ad and boost hooks are static
 * members of PlayerUI, so they outlive a figure, and the fixture's TearDown clears them between
 * tests.
 */
#include "core/PlayerUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/GameConstant.h"
#include "core/GameSave.h"
#include "core/Pref.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "rig/RigFixture.h"

namespace {

using Mode = GameplayManager::Mode;

// The dot product is the cosine of half the angle: for a 90 degree turn it is 0.7071, acos gives
// 45, and doubling gives 90. abs is there because q and -q are the same rotation, and min keeps a
// rounded 1.0000001 out of acos. Near zero the result is coarse: the float just below 1 already
// reads as about 0.04 degrees, so a limit of 0.01 asks for a dot product that rounds to exactly 1.
float AngleDegrees(const glm::quat& a, const glm::quat& b) {
  const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return glm::degrees(2.0f * std::acos(d));
}

// Counts activation changes of the object it sits on.
class ActivationProbe : public engine::Component {
 public:
  int enables = 0, disables = 0;

 protected:
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

// Relies on each label having a container of its own, because visibility and screen position are
// checked on that container and not on the label.
engine::Object* BoxOf(const engine::Component* label) { return label->object()->parent(); }
// Looks at the whole parent chain, so a label also counts as hidden when something above its
// container is inactive.
bool Shown(const engine::Component* label) { return BoxOf(label)->activeInHierarchy(); }

class PlayerUITest : public RigFixture {
 protected:
  // v is the body number, 1 to 4, as in the scale table and in PlayerUI::data; it is not a
  // zero-based index.
  Pref* Variant(PlayerUI* f, int v) {
    Pref* all[4] = {f->prefab1.get(), f->prefab2.get(), f->prefab3.get(), f->prefab4.get()};
    return all[v - 1];
  }
  int ActiveVariants(PlayerUI* f) {
    // Counts the builds' own flags, so the answer doesn't depend on whether the figure itself is
    // active.
    int n = 0;
    for (int v = 1; v <= 4; ++v) n += Variant(f, v)->object()->activeSelf() ? 1 : 0;
    return n;
  }
};

// ---- Body shape -----------------------------------------------------------------------------

struct ShapeCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  std::vector<int> steps;  // SetScale calls in order
  int variant;             // body shown afterwards
  // Expected x and z scale of the hips and head; y is expected to stay 1, so a wider body is not a
  // taller one.
  float hip, head;
};

class PlayerUIShapeTest : public PlayerUITest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PlayerUIShapeTest, PicksTheBodyAndWidths) {
  const ShapeCase& c = GetParam();
  PlayerUI* f = MakeFigure();
  ASSERT_NE(f, nullptr);
  for (int s : c.steps) f->SetScale(s);

  Pref* shown = Variant(f, c.variant);
  EXPECT_EQ(f->nowPref.get(), shown);
  // data holds the number of the body really shown, which differs from the table when the step
  // names an unknown one.
  EXPECT_EQ(f->data, c.variant);
  EXPECT_TRUE(shown->object()->activeSelf());
  EXPECT_EQ(ActiveVariants(f), 1);
  EXPECT_EQ(shown->hips->transform.localScale, glm::vec3(c.hip, 1.0f, c.hip));
  EXPECT_EQ(shown->head->transform.localScale, glm::vec3(c.head, 1.0f, c.head));
  EXPECT_EQ(f->itemHolder->parent(), shown->itemHolderPos.get());
  EXPECT_EQ(f->itemHolder2->parent(), shown->itemHolderPos2.get());
}

// The expected values come from the five-row table in RigFixture. Step 5000 and step -1 both end
// on the last row, index 4: body 4 with widths 1.9 and 1.6. Step 3 names body 7, which doesn't
// exist, so after step 2 the figure keeps body 2 but still takes the widths of row 3, 1.4 and
// 1.25.
INSTANTIATE_TEST_SUITE_P(
    Steps, PlayerUIShapeTest,
    ::testing::Values(ShapeCase{"NegativeUsesStep999", {-1}, 4, 1.9f, 1.6f},
                      ShapeCase{"StepPastTheTableClamps", {5000}, 4, 1.9f, 1.6f},
                      ShapeCase{"FirstStep", {0}, 1, 1.0f, 1.0f},
                      ShapeCase{"SwitchesBody", {0, 2}, 2, 1.3f, 1.2f},
                      ShapeCase{"BackToASmallerBody", {-1, 1}, 1, 1.1f, 1.05f},
                      ShapeCase{"UnknownBodyKeepsTheCurrentOne", {2, 3}, 2, 1.4f, 1.25f},
                      // Nothing shown yet and the step names no body: show body 1 rather than nothing.
                      ShapeCase{"UnknownBodyFirstFallsBackToBody1", {3}, 1, 1.4f, 1.25f}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerUITest, SameBodyTwiceReanchorsWithoutRetoggling) {
  PlayerUI* f = MakeFigure();
  f->SetScale(2);
  // Going through body 2 first makes this a real switch to body 1, so the later call is tested on
  // a body reached in the ordinary way.
  f->SetScale(0);
  Pref* body1 = f->prefab1.get();
  auto* probe = body1->object()->AddComponent<ActivationProbe>();
  const int enablesBefore = probe->enables;  // the probe's own first enable

  // Knock the holders and widths off, with a dumbbell in hand.
  engine::Object* dumbbell = scene->CreateObject("dumbbell", f->itemHolder.get());
  // The two holders are displaced differently, one under the figure with an offset and the other
  // without a parent and shrunk, so both position and scale have to be restored.
  f->itemHolder->SetParent(f->object(), true);
  f->itemHolder->transform.localPosition = {3, 4, 5};
  f->itemHolder2->SetParent(nullptr, true);
  f->itemHolder2->transform.localScale = glm::vec3(0.25f);
  body1->hips->transform.localScale = glm::vec3(7.0f);

  f->SetScale(1);  // same body as step 0, wider hips

  // Unchanged counters prove that the body was never switched off and on again, not even within
  // the call.
  EXPECT_EQ(probe->enables, enablesBefore);
  EXPECT_EQ(probe->disables, 0);
  EXPECT_EQ(f->nowPref.get(), body1);
  EXPECT_EQ(f->itemHolder->parent(), body1->itemHolderPos.get());
  EXPECT_EQ(f->itemHolder->transform.localPosition, glm::vec3(0.0f));
  EXPECT_EQ(f->itemHolder2->parent(), body1->itemHolderPos2.get());
  EXPECT_EQ(f->itemHolder2->transform.localScale, glm::vec3(1.0f));
  // The dumbbell stays a child of the holder, so moving the holder back brings it along.
  EXPECT_EQ(dumbbell->parent(), f->itemHolder.get());
  EXPECT_EQ(body1->hips->transform.localScale, glm::vec3(1.1f, 1.0f, 1.1f));
  EXPECT_EQ(body1->head->transform.localScale, glm::vec3(1.05f, 1.0f, 1.05f));
}

TEST_F(PlayerUITest, BodySwitchedMidSwingKeepsTheGripInTheFist) {
  PlayerUI* f = MakeFigure();
  f->SetScale(0);
  Frames(1);
  f->RightLift(0.375f);
  Frames(6);  // the arm is well up
  f->SetScale(2);
  // The holder must match the anchor exactly, whatever angle the old arm had reached. Had it kept
  // its world rotation from the raised arm, a tilt would remain here. The quaternion (1, 0, 0, 0)
  // has w first and is no rotation.
  EXPECT_TRUE(AngleDegrees(f->itemHolder->transform.localRotation, glm::quat(1, 0, 0, 0)) < 0.01f);
  EXPECT_EQ(f->itemHolder->parent(), f->prefab2->itemHolderPos.get());
}

// ---- Arm lift -------------------------------------------------------------------------------

class PlayerUILiftTest : public PlayerUITest {
 protected:
  // The base SetUp has to come first, since MakeFigure needs the scene and the templates. SetScale
  // then sets nowPref, through which the lift tests reach the arms.
  void SetUp() override {
    PlayerUITest::SetUp();
    f = MakeFigure();
    f->SetScale(0);
    Frames(1);  // a frame time to count with
  }
  // Frames stepped until `bone` is within 0.01 degrees of `q` (limit 120).
  int FramesUntilAt(engine::Object* bone, const glm::quat& q) {
    // Returns 0 if the bone is already there. Reaching the limit raises no failure by itself; it
    // only returns 120, so a caller must check the pose or the count.
    int n = 0;
    while (AngleDegrees(bone->transform.rotation(), q) > 0.01f && n < 120) {
      Frames(1);
      ++n;
    }
    return n;
  }
  // World rotation that points the bone's forward axis at the figure's aim point, worked out from
  // where the two are at the time of the call.
  glm::quat AimOf(engine::Object* bone) {
    return engine::LookRotation(f->point->transform.position() - bone->transform.position());
  }
  // How far a bone turned between two frames, as the largest change of a quaternion component.
  static float Moved(glm::quat a, glm::quat b) {
    // Without the flip, a bone standing still could seem to jump when its quaternion comes back
    // with the opposite sign.
    if (glm::dot(a, b) < 0) b = -b;
    return std::max(std::max(std::abs(a.w - b.w), std::abs(a.x - b.x)), std::max(std::abs(a.y - b.y), std::abs(a.z - b.z)));
  }
  // The phases of one swing: frames from the start until the bone comes to rest at the aim,
  // then frames until it comes to rest again (back home). The bone's world rotation is read
  // after every frame.
  struct Phases {
    int aimFrames = -1, backFrames = -1;
    glm::quat atAim, atEnd;
  };
  // Records first and analyses afterwards: limit frames give limit + 1 rotations, the first taken
  // before any frame. The motion has to begin in the first frame, since two equal rotations at the
  // start would be taken for the rest at the aim.
  Phases Measure(engine::Object* bone, int limit = 120) {
    std::vector<glm::quat> q{bone->transform.rotation()};
    for (int i = 0; i < limit; ++i) {
      Frames(1);
      q.push_back(bone->transform.rotation());
    }
    // Compares components because AngleDegrees can't resolve steps this small; a slow last bit of
    // the turn would look like rest.
    const float still = 1e-6f;
    Phases p;
    std::size_t n = 0;
    while (n + 1 < q.size() && Moved(q[n], q[n + 1]) >= still) ++n;  // turning toward the aim
    // An index into q is also a number of frames. If the rotation changes up to q[7] and q[8]
    // equals q[7], the aim took 7 frames.
    p.aimFrames = int(n);
    p.atAim = q[n];
    std::size_t m = n;
    while (m + 1 < q.size() && Moved(q[m], q[m + 1]) < still) ++m;  // holding at the aim
    while (m + 1 < q.size() && Moved(q[m], q[m + 1]) >= still) ++m;  // turning back
    // Counted from the arrival at the aim, so frames spent holding there belong to the return:
    // arriving at 7 and resting again at 20 gives 13.
    p.backFrames = int(m - n);
    p.atEnd = q[m];
    return p;
  }
  PlayerUI* f = nullptr;
};

TEST_F(PlayerUILiftTest, AimAndReturnPhasesFollowTheArmTime) {
  engine::Object* bone = f->nowPref->Righthand.get();
  const glm::quat rest = bone->transform.rotation();
  const glm::quat aim = AimOf(bone);
  // Makes sure that there is a real swing to time; with the aim near the rest pose the phases
  // would say nothing.
  ASSERT_GT(AngleDegrees(rest, aim), 45.0f);

  f->RightLift(0.375f);
  const Phases p = Measure(bone);
  // 0.45 and 0.75 of the arm time, give or take the frame each phase adds.
  EXPECT_NEAR(float(p.aimFrames) * kStep, 0.45f * 0.375f, 2.0f * kStep);
  // For an arm time of 0.375 s the aim phase should last about 0.169 s and the return about 0.281
  // s. Multiplying by kStep turns frames into seconds.
  EXPECT_NEAR(float(p.backFrames) * kStep, 0.75f * 0.375f, 2.0f * kStep);
  EXPECT_LT(AngleDegrees(p.atAim, aim), 0.05f);
  EXPECT_LT(AngleDegrees(p.atEnd, rest), 0.05f);
  EXPECT_TRUE(engine::RotationsEqual(f->rightHand, rest));
}

TEST_F(PlayerUILiftTest, TheLiftRaisesTheFistOverTheHead) {
  Pref* body = f->nowPref.get();
  const float headTop = 1.9f;
  EXPECT_LT(body->itemHolderPos->transform.position().y, 1.2f);  // at the side

  f->RightLift(0.375f);
  // The aim is worked out before the first frame, and stepping ends as soon as the arm gets there,
  // so the fist is read at the top of the swing and not on its way back.
  FramesUntilAt(body->Righthand.get(), AimOf(body->Righthand.get()));
  const glm::vec3 fist = f->itemHolder->transform.position();
  EXPECT_GT(fist.y, headTop);
  EXPECT_GT(fist.z, 0.0f);  // ahead of the body, toward the camera
  EXPECT_LT(body->itemHolderPos2->transform.position().y, 1.2f);  // the left arm stays down
}

TEST_F(PlayerUILiftTest, LeftLiftTurnsTheLeftArmAndCapturesBothRests) {
  Pref* body = f->nowPref.get();
  const glm::quat rightRest = body->Righthand->transform.rotation();
  const glm::quat leftRest = body->Lefthand->transform.rotation();
  const glm::quat leftAim = AimOf(body->Lefthand.get());

  f->leftLift(0.25f);
  // Read before any frame has run, so both rest poses must be stored by the call itself, including
  // that of the arm which isn't lifted.
  EXPECT_TRUE(engine::RotationsEqual(f->rightHand, rightRest));
  EXPECT_TRUE(engine::RotationsEqual(f->leftHand, leftRest));
  const Phases p = Measure(body->Lefthand.get());
  // With 0.25 s the phases are about 0.113 s and 0.188 s; a second arm time shows that they scale
  // with it.
  EXPECT_NEAR(float(p.aimFrames) * kStep, 0.45f * 0.25f, 2.0f * kStep);
  EXPECT_NEAR(float(p.backFrames) * kStep, 0.75f * 0.25f, 2.0f * kStep);
  EXPECT_LT(AngleDegrees(p.atAim, leftAim), 0.05f);
  EXPECT_LT(AngleDegrees(p.atEnd, leftRest), 0.05f);
  EXPECT_LT(AngleDegrees(body->Righthand->transform.rotation(), rightRest), 0.01f);  // the right arm stayed
}

TEST_F(PlayerUILiftTest, RapidLiftsReturnToTheFirstRestPose) {
  engine::Object* bone = f->nowPref->Righthand.get();
  const glm::quat rest = bone->transform.rotation();
  f->RightLift(0.375f);
  Frames(5);  // mid-swing
  f->RightLift(0.375f);
  // The second lift starts with the arm partly raised. Storing that pose as the rest would leave
  // the arm up after the swing.
  EXPECT_TRUE(engine::RotationsEqual(f->rightHand, rest));  // not re-captured mid-swing
  Frames(60);
  EXPECT_LT(AngleDegrees(bone->transform.rotation(), rest), 0.01f);
}

TEST_F(PlayerUILiftTest, ZeroTimeSnapsWithoutCorruptingTheBone) {
  engine::Object* bone = f->nowPref->Righthand.get();
  const glm::quat rest = bone->transform.rotation();
  f->RightLift(0.0f);
  Frames(5);
  const glm::quat q = bone->transform.rotation();
  // The angle check can't find this: std::min(1.0f, NaN) returns 1, so AngleDegrees would report 0
  // degrees for a NaN rotation.
  EXPECT_FALSE(std::isnan(q.w) || std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z));
  EXPECT_LT(AngleDegrees(q, rest), 0.01f);
}

// ---- Overlay --------------------------------------------------------------------------------

TEST_F(PlayerUITest, OverlayIsCreatedUnderTheCanvasWithLabelsHidden) {
  PlayerUI* f = MakeFigure();
  // No frame has run yet, so the overlay has to exist as soon as the figure is made.
  ASSERT_TRUE(f->init);
  ASSERT_TRUE(f->UI);
  EXPECT_TRUE(f->UI->object()->IsChildOf(engine::Canvas::First()->object()));
  EXPECT_FALSE(Shown(f->UI->Name.get()));
  EXPECT_FALSE(Shown(f->UI->ftScore.get()));
  EXPECT_FALSE(Shown(f->UI->highScore.get()));
  // The button's own object is checked here, not its container as for the labels, because the
  // offer is followed by the button.
  EXPECT_FALSE(f->UI->SuperClick->object()->activeInHierarchy());

  f->SetName("Ann");
  EXPECT_EQ(f->UI->Name->text, "Ann");
  EXPECT_EQ(scene->FindObjectsOfType<PlayerUIPanel>(true).size(), 1u);  // created once
}

TEST_F(PlayerUITest, DestroyRemovesTheOverlayAndTheListeners) {
  PlayerUI* f = MakeFigure();
  // A handle kept outside the figure, so the test can still ask about the panel after the figure
  // is destroyed.
  engine::Ref<PlayerUIPanel> ui = f->UI;
  // Exactly one listener before the destroy, so the zero afterwards means that it was removed and
  // not that it was never added.
  EXPECT_EQ(Messenger::ListenerCount(GameConstant::START_PLAY), 1u);
  scene->Destroy(f->object());
  EXPECT_FALSE(ui);
  EXPECT_EQ(Messenger::ListenerCount(GameConstant::START_PLAY), 0u);
  EXPECT_EQ(Messenger::ListenerCount(GameConstant::WAIT_PLAY), 0u);
  EXPECT_EQ(Messenger::ListenerCount(GameConstant::SUPERBOOTS), 0u);
  // A listener left behind would be called here on a destroyed figure.
  Messenger::Broadcast(GameConstant::START_PLAY);  // nothing left to call
  Frames(1);
}

TEST_F(PlayerUITest, DisablingTheFigureHidesItsLabels) {
  PlayerUI* f = MakeFigure();
  f->ShowUI();
  ASSERT_TRUE(Shown(f->UI->Name.get()));
  // The overlay hangs under the canvas, not under the figure, so the labels don't go inactive with
  // it through the hierarchy; the figure has to hide them itself.
  f->object()->SetActive(false);
  EXPECT_FALSE(Shown(f->UI->Name.get()));
  EXPECT_FALSE(Shown(f->UI->ftScore.get()));
  EXPECT_FALSE(Shown(f->UI->highScore.get()));
}

TEST_F(PlayerUITest, NormalPlayShowsTheHeightOverTheFigure) {
  PlayerUI* f = MakeFigure();
  f->ShowUI();
  // Called for its effect, despite its name: the value passed becomes the height that the label
  // shows, and it can raise the record.
  GameSave::Getscore(5.0f);
  Frames(1);
  EXPECT_TRUE(Shown(f->UI->Name.get()));
  EXPECT_TRUE(Shown(f->UI->ftScore.get()));
  EXPECT_EQ(f->UI->ftScore->text, "5.00 ft");
  // The four containers are expected at the projected pivot, within half a pixel, including that
  // of the button, which is not on offer here.
  const glm::vec3 s = camera->WorldToScreenPoint(f->pivotRoot->transform.position());
  for (const engine::Component* label : {static_cast<const engine::Component*>(f->UI->Name.get()),
                                         static_cast<const engine::Component*>(f->UI->ftScore.get()),
                                         static_cast<const engine::Component*>(f->UI->highScore.get()),
                                         static_cast<const engine::Component*>(f->UI->SuperClick.get())}) {
    const glm::vec2 at = BoxOf(label)->GetComponent<engine::RectTransform>()->ScreenPosition();
    EXPECT_NEAR(at.x, s.x, 0.5f);
    EXPECT_NEAR(at.y, s.y, 0.5f);
  }
  // Placed at one point, the name reads above the height and the height above the best.
  const float nameY = f->UI->Name->object()->GetComponent<engine::RectTransform>()->ScreenPosition().y;
  const float ftY = f->UI->ftScore->object()->GetComponent<engine::RectTransform>()->ScreenPosition().y;
  const float bestY = f->UI->highScore->object()->GetComponent<engine::RectTransform>()->ScreenPosition().y;
  // Screen y grows upward, so the higher label has the larger value. The spacing comes from the
  // labels' places inside their containers, which share one point.
  EXPECT_GT(nameY, ftY);
  EXPECT_GT(ftY, bestY);
}

struct FeetCase {
  float ft;
  const char* text;
};
// GoogleTest finds this by the argument's type, so it must stay in the same namespace as FeetCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const FeetCase& c, std::ostream* os) { *os << c.text; }

class PlayerUIFeetTest : public PlayerUITest, public ::testing::WithParamInterface<FeetCase> {};

TEST_P(PlayerUIFeetTest, HeightReadsInFeetWithTwoDecimals) {
  PlayerUI* f = MakeFigure();
  f->ShowUI();
  // Sets the controller's height directly, so only the formatting is tested and the record is left
  // out of it.
  gm->ft = GetParam().ft;
  Frames(1);
  EXPECT_EQ(f->UI->ftScore->text, GetParam().text);
}

// 7604.52 has no exact float, but floats of that size are about 0.0005 apart, so two decimals
// still print correctly.
INSTANTIATE_TEST_SUITE_P(Heights, PlayerUIFeetTest,
                         ::testing::Values(FeetCase{5.0f, "5.00 ft"}, FeetCase{17.5f, "17.50 ft"},
                                           FeetCase{102.43f, "102.43 ft"}, FeetCase{7604.52f, "7604.52 ft"}),
                         [](const ::testing::TestParamInfo<FeetCase>& info) {
                           // Named by index because the texts contain spaces and dots, which test
                           // names don't allow.
                           return "Case" + std::to_string(info.index);
                         });

TEST_F(PlayerUITest, BestHeightShowsOnlyAtTheRecord) {
  PlayerUI* f = MakeFigure();
  f->ShowUI();
  GameSave::Getscore(20.0f);
  GameSave::Getscore(5.0f);  // below the record of 20
  Frames(1);
  EXPECT_FALSE(Shown(f->UI->highScore.get()));

  // Equalling the record is enough to show it again; it needn't be beaten.
  GameSave::Getscore(20.0f);
  Frames(1);
  EXPECT_TRUE(Shown(f->UI->highScore.get()));
  EXPECT_EQ(f->UI->highScore->text, "20.00 ft");

  GameSave::Getscore(27.5f);
  Frames(1);
  EXPECT_EQ(f->UI->highScore->text, "27.50 ft");
}

TEST_F(PlayerUITest, DuelFloatsOnlyTheNamesOverEachFigure) {
  PlayerUI* me = MakeFigure("Prefab", {-1.5f, 0, 0});
  PlayerUI* rival = MakeFigure("Prefab2", {1.5f, 0, 0});
  GameSave::Getscore(5.0f);
  gm->mode = Mode::PVP;
  // The mode is set before the broadcast, and ShowUI isn't called: the message alone has to bring
  // up the names on both figures.
  Messenger::Broadcast(GameConstant::START_PLAY);
  Frames(1);
  for (PlayerUI* f : {me, rival}) {
    EXPECT_TRUE(Shown(f->UI->Name.get()));
    EXPECT_FALSE(Shown(f->UI->ftScore.get()));
    EXPECT_FALSE(Shown(f->UI->highScore.get()));
    const glm::vec3 s = camera->WorldToScreenPoint(f->pivotRoot->transform.position());
    const glm::vec2 at = BoxOf(f->UI->Name.get())->GetComponent<engine::RectTransform>()->ScreenPosition();
    EXPECT_NEAR(at.x, s.x, 0.5f);
    EXPECT_NEAR(at.y, s.y, 0.5f);
  }
  // The camera looks from +Z toward the figures, so +X is on the right of the screen and the
  // figure at -1.5 has the smaller x.
  EXPECT_LT(BoxOf(me->UI->Name.get())->GetComponent<engine::RectTransform>()->ScreenPosition().x,
            BoxOf(rival->UI->Name.get())->GetComponent<engine::RectTransform>()->ScreenPosition().x);
}

TEST_F(PlayerUITest, WaitPlayHidesLabelsAndStartPlayShowsThemOnActiveFigures) {
  PlayerUI* shown = MakeFigure("Prefab", {-1.5f, 0, 0});
  PlayerUI* parked = MakeFigure("Prefab2", {1.5f, 0, 0});
  GameSave::Getscore(5.0f);
  shown->ShowUI();
  parked->ShowUI();
  Frames(1);

  // The duel ends.
  gm->mode = Mode::WAIT;
  Messenger::Broadcast(GameConstant::WAIT_PLAY);
  // Further frames run in the waiting mode, so a per-frame update that shows the labels again
  // would be noticed.
  Frames(2);
  for (PlayerUI* f : {shown, parked}) {
    EXPECT_FALSE(Shown(f->UI->Name.get()));
    EXPECT_FALSE(Shown(f->UI->ftScore.get()));
    EXPECT_FALSE(Shown(f->UI->highScore.get()));
  }

  // Back to normal play with one of the figures put away.
  parked->object()->SetActive(false);
  gm->mode = Mode::NORMAL;
  Messenger::Broadcast(GameConstant::START_PLAY);
  Frames(1);
  EXPECT_TRUE(Shown(shown->UI->Name.get()));
  EXPECT_TRUE(Shown(shown->UI->ftScore.get()));
  // The only score given was 5, so the current height is also the record and the best height
  // belongs on screen.
  EXPECT_TRUE(Shown(shown->UI->highScore.get()));
  // The message mustn't bring back labels for a figure that is put away, since they would float
  // over nothing.
  EXPECT_FALSE(Shown(parked->UI->Name.get()));
  EXPECT_FALSE(Shown(parked->UI->ftScore.get()));
}

// ---- Super-boots offer ----------------------------------------------------------------------

TEST_F(PlayerUITest, SuperBootsOfferShowsOnlyInNormalPlay) {
  PlayerUI* f = MakeFigure();
  gm->mode = Mode::PVP;
  // The same message is sent in both modes, so the mode alone decides whether the offer appears.
  Messenger::Broadcast(GameConstant::SUPERBOOTS);
  EXPECT_FALSE(f->UI->SuperClick->object()->activeInHierarchy());
  gm->mode = Mode::NORMAL;
  Messenger::Broadcast(GameConstant::SUPERBOOTS);
  EXPECT_TRUE(f->UI->SuperClick->object()->activeInHierarchy());
}

TEST_F(PlayerUITest, SuperBootsClickWithoutAdServiceAsksNothingAndKeepsTheOffer) {
  PlayerUI* f = MakeFigure();
  Messenger::Broadcast(GameConstant::SUPERBOOTS);
  // Empties the log first, so the lines taken after the click are the click's own.
  engine::Log::Take();
  f->UI->SuperClick->Click();
  const auto lines = engine::Log::Take();
  ASSERT_EQ(lines.size(), 1u);
  // A missing ad service is expected to be reported as plain information, not as an error.
  EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
  EXPECT_TRUE(f->UI->SuperClick->object()->activeInHierarchy());
}

TEST_F(PlayerUITest, SuperBootsAdResultDecidesTheBoost) {
  PlayerUI* f = MakeFigure();
  std::vector<std::string> placements;
  PlayerUI::AdCompleted pending;
  // Stands in for the ad service: it notes the request and keeps the callback, so the test decides
  // when the ad ends and how. It captures locals by reference, so it mustn't be called after the
  // test; TearDown clears it.
  PlayerUI::RequestRewardedAd = [&](const std::string& placement, PlayerUI::AdCompleted done) {
    placements.push_back(placement);
    pending = std::move(done);
  };
  int boosts = 0;
  PlayerUI::StartSuperBoots = [&] { ++boosts; };
  Messenger::Broadcast(GameConstant::SUPERBOOTS);

  f->UI->SuperClick->Click();
  ASSERT_EQ(placements, std::vector<std::string>{"SuperBoots"});
  pending(false);  // closed without reward
  EXPECT_EQ(boosts, 0);
  // An ad closed early costs the player nothing: the offer stays, and the second click below can
  // ask again.
  EXPECT_TRUE(f->UI->SuperClick->object()->activeInHierarchy());

  f->UI->SuperClick->Click();
  pending(true);
  EXPECT_EQ(boosts, 1);
  // The offer goes away only once the reward is granted.
  EXPECT_FALSE(f->UI->SuperClick->object()->activeInHierarchy());
}

TEST_F(PlayerUITest, SuperBootsRewardAfterTheFigureIsGoneStillStartsTheBoost) {
  PlayerUI* f = MakeFigure();
  PlayerUI::AdCompleted pending;
  PlayerUI::RequestRewardedAd = [&](const std::string&, PlayerUI::AdCompleted done) { pending = std::move(done); };
  int boosts = 0;
  PlayerUI::StartSuperBoots = [&] { ++boosts; };
  // Calls the handler directly, without a broadcast or a button, because only the fate of the
  // callback matters here.
  f->OnClickSuperBoots();
  scene->Destroy(f->object());
  // The callback outlives the figure, so it mustn't need the figure to start the boost; the static
  // hook is still there to be called.
  pending(true);
  EXPECT_EQ(boosts, 1);
}

}  // namespace
