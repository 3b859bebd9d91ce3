/*
 * Assembles whole characters from the bodies that figure::BuildBody makes and connects their bones
 * to the components that drive them. RegisterFigureTemplates hands the builders to
 * engine::Templates by name, while BuildCreationPreview is called directly and makes a lighter
 * figure with one body and no PlayerUI. Both kinds of figure follow the same order: create the
 * root, switch it off, add components and fill in their fields, then switch it on.
 */
#include "app/scene/FigureTemplates.h"

#include "app/scene/DumbbellModels.h"
#include "app/scene/FigureBuilder.h"
#include "app/scene/OverlayPanel.h"
#include "core/PlayerUI.h"
#include "core/Pref.h"
#include "core/VictoryPose.h"
#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace {

engine::Object* Marker(engine::Object* parent, const char* name, glm::vec3 at) {
  engine::Object* o = parent->scene()->CreateObject(name, parent);
  o->transform.localPosition = at;
  return o;
}

// A full character figure: the four builds (build 1 shown), the holders in build 1's fists, the
// aim point, the overlay anchor and the camera targets, and the rig on the root.
engine::Object* BuildFigure(engine::Scene& scene, engine::Object* parent, figure::Body body) {
  engine::Object* root = scene.CreateObject(body == figure::Body::Female ? "Character_Female" : "Character_Male", parent);
  // Configured while inactive, so the rig wakes up with its fields set.
  root->SetActive(false);
  Pref* builds[figure::kVariantCount];
  for (int v = 1; v <= figure::kVariantCount; ++v) {
    // Variants count from 1 and the array from 0, so variant 4 lands in builds[3].
    builds[v - 1] = figure::BuildBody(root, body, v);
    builds[v - 1]->object()->SetActive(v == 1);
  }
  // Both holders start as children of build 1's hand anchors, the one build left active above, so
  // they follow its arms.
  engine::Object* holder = scene.CreateObject("itemHolder", builds[0]->itemHolderPos.get());
  engine::Object* holder2 = scene.CreateObject("itemHolder2", builds[0]->itemHolderPos2.get());

  PlayerUI* rig = root->AddComponent<PlayerUI>();
  rig->pivotRoot = Marker(root, "pivotRoot", figure::kPivotRoot);
  rig->point = Marker(root, "point", figure::kAimPoint);
  rig->target = Marker(root, "target", figure::kCameraTarget);
  rig->targetPvp = Marker(root, "targetPvp", figure::kCameraTarget);
  rig->UIPrefab = BuildOverlayPanel;
  rig->prefab1 = builds[0];
  rig->prefab2 = builds[1];
  rig->prefab3 = builds[2];
  rig->prefab4 = builds[3];
  rig->itemHolder = holder;
  rig->itemHolder2 = holder2;
  root->SetActive(true);
  return root;
}

}  // namespace

void RegisterFigureTemplates() {
  // The builder signature has no room for a body, so each lambda fixes one.
  engine::Templates::Register("Prefab", [](engine::Scene& scene, engine::Object* parent) {
    return BuildFigure(scene, parent, figure::Body::Male);
  });
  engine::Templates::Register("Prefab2", [](engine::Scene& scene, engine::Object* parent) {
    return BuildFigure(scene, parent, figure::Body::Female);
  });
  engine::Templates::Register("PlayerUIPanel", BuildOverlayPanel);
  dumbbells::RegisterAll();
}

engine::Object* BuildCreationPreview(engine::Scene& scene, engine::Object* parent, bool isMale) {
  const figure::Body body = isMale ? figure::Body::Male : figure::Body::Female;
  engine::Object* root = scene.CreateObject(isMale ? "PreviewMale" : "PreviewFemale", parent);
  root->SetActive(false);
  Pref* build = figure::BuildBody(root, body, 1);
  auto* animator = root->AddComponent<engine::Animator>();
  animator->SetFloat(VictoryPose::kParameter, 0.0f);
  auto* pose = root->AddComponent<VictoryPose>();
  pose->animator = animator;
  pose->rightArm = build->Righthand;
  pose->leftArm = build->Lefthand;
  pose->head = build->head;
  // The same rotations BuildBody gives the arm bones, so the relaxed pose matches the arms as
  // built.
  pose->rightRelaxed = figure::ArmRest(true);
  pose->leftRelaxed = figure::ArmRest(false);
  // Arms up and out in a V, a little ahead of the body; chin up.
  const glm::quat forward = glm::angleAxis(glm::radians(80.0f), glm::vec3(1, 0, 0));
  // The 80 degree tip takes the arm's +Z to about (0, -0.98, 0.17). Turning that by -148 degrees
  // about z gives (-0.52, 0.84, 0.17): out to the figure's right (-X), up and slightly forward.
  // The left arm mirrors it in x.
  pose->rightRaised = glm::angleAxis(glm::radians(-148.0f), glm::vec3(0, 0, 1)) * forward;
  pose->leftRaised = glm::angleAxis(glm::radians(148.0f), glm::vec3(0, 0, 1)) * forward;
  // A negative turn about x lifts the +Z the face looks along.
  pose->headRaised = glm::angleAxis(glm::radians(-12.0f), glm::vec3(1, 0, 0));
  root->SetActive(true);
  return root;
}
