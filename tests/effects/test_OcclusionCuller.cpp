// Culling against the camera's view: groups in view drawn, groups out of view switched off, all
// back on while the culler is disabled; checks only when the camera moves.
#include <gtest/gtest.h>

#include "components/effects/OcclusionCulledRenderer.h"
#include "components/effects/OcclusionCuller.h"
#include "engine/Camera.h"
#include "engine/MeshRenderer.h"
#include "events/EventsFixture.h"

namespace {

class CullingTest : public EventsFixture {
 protected:
  void SetUp() override {
    EventsFixture::SetUp();
    engine::Object* cam = scene->CreateObject("Camera");
    camera = cam->AddComponent<engine::Camera>();
    // At z = 10 looking down -z at the origin.
    cam->transform.localPosition = {0, 0, 10};
    cam->transform.localRotation = engine::LookRotation({0, 0, -1});
    culler = scene->CreateObject("Culler")->AddComponent<OcclusionCuller>();
  }
  OcclusionCulledRenderer* Group(const char* name, glm::vec3 at, RendererCachingScheme scheme) {
    engine::Object* o = scene->CreateObject(name);
    o->transform.localPosition = at;
    // Kept inactive while it is put together: components on an inactive object wake at its first
    // activation, so scheme is set and both mesh renderers exist before the group can look for
    // them.
    o->SetActive(false);
    o->AddComponent<engine::MeshRenderer>();
    engine::Object* child = scene->CreateObject("Part", o);
    child->AddComponent<engine::MeshRenderer>();
    auto* g = o->AddComponent<OcclusionCulledRenderer>();
    g->scheme = scheme;
    o->SetActive(true);
    return g;
  }
  // True when every cached renderer is on; an empty list gives false, so a group that cached
  // nothing cannot pass as visible.
  static bool Drawn(OcclusionCulledRenderer* g) {
    for (auto& r : g->renderers)
      if (!r->enabled()) return false;
    return !g->renderers.empty();
  }
  engine::Camera* camera = nullptr;
  OcclusionCuller* culler = nullptr;
};

TEST_F(CullingTest, GroupsOutOfViewAreSwitchedOffAndBackOnWhenSeen) {
  auto* inView = Group("InView", {0, 0, 0}, RendererCachingScheme::Self);
  auto* behind = Group("Behind", {0, 0, 30}, RendererCachingScheme::Children);
  // The camera stands at z = 10 looking down -z, so Behind at z = 30 is 20 units at its back, and
  // Aside is 500 units sideways at a depth of 10, almost 89 degrees off the view axis.
  auto* aside = Group("Aside", {500, 0, 0}, RendererCachingScheme::Self);
  // Each group has one renderer on itself and one on its Part child: Self takes just the first,
  // Children takes both.
  EXPECT_EQ(inView->renderers.size(), 1u);
  EXPECT_EQ(behind->renderers.size(), 2u);
  Frames(2);
  ASSERT_TRUE(culler->initialized);
  EXPECT_TRUE(Drawn(inView));
  EXPECT_FALSE(Drawn(behind));
  EXPECT_FALSE(Drawn(aside));
  EXPECT_EQ(culler->visibleCount, 1);

  // Turn the camera round: what was behind comes into view.
  camera->transform().localRotation = engine::LookRotation({0, 0, 1});
  // The camera turned without changing place, so rotation alone has to count as movement, or the
  // old result would stay.
  Frames(1);
  EXPECT_FALSE(Drawn(inView));
  EXPECT_TRUE(Drawn(behind));
}

TEST_F(CullingTest, ACulledGroupIsVisibleAgainWhileTheCullerIsDisabled) {
  auto* aside = Group("Aside", {500, 0, 0}, RendererCachingScheme::Self);
  Frames(2);
  EXPECT_FALSE(Drawn(aside));
  culler->SetEnabled(false);
  EXPECT_TRUE(Drawn(aside));
  culler->SetEnabled(true);
  // The camera has not moved since the last check, so enabling has to bring about a new one;
  // otherwise Aside would stay drawn.
  Frames(1);
  EXPECT_FALSE(Drawn(aside));
}

TEST_F(CullingTest, AStillCameraIsNotCheckedAgainButNewGroupsAreTestedAtOnce) {
  auto* inView = Group("InView", {0, 0, 0}, RendererCachingScheme::Self);
  Frames(2);
  ASSERT_TRUE(Drawn(inView));
  // Someone else switches it off: with the camera still, the culler leaves it so.
  inView->SetVisible(false);
  Frames(2);
  EXPECT_FALSE(Drawn(inView));
  auto* late = Group("Late", {800, 0, 0}, RendererCachingScheme::Self);
  EXPECT_FALSE(Drawn(late));  // tested as it registered
}

TEST_F(CullingTest, ADestroyedGroupLeavesTheCuller) {
  auto* g = Group("G", {0, 0, 0}, RendererCachingScheme::Self);
  Frames(1);
  ASSERT_EQ(culler->culledRenderers.size(), 1u);
  scene->Destroy(g->object());
  EXPECT_TRUE(culler->culledRenderers.empty());
  // Moving the camera forces a check; with a still camera the list would not be gone through and a
  // leftover pointer would go unnoticed.
  camera->transform().localPosition.x += 1;
  Frames(1);  // and nothing stale is touched
  EXPECT_EQ(culler->visibleCount, 0);
}

TEST_F(CullingTest, WithoutACameraNothingIsCulled) {
  scene->Destroy(camera->object());
  // A group at this spot is culled when there is a camera, so staying drawn here comes from its
  // absence.
  auto* aside = Group("Aside", {500, 0, 0}, RendererCachingScheme::Self);
  Frames(3);
  EXPECT_TRUE(Drawn(aside));
}

TEST_F(CullingTest, ACullerMadeBeforeTheCameraWaitsForIt) {
  scene->Destroy(culler->object());
  scene->Destroy(camera->object());
  Frames(1);
  culler = scene->CreateObject("Culler2")->AddComponent<OcclusionCuller>();
  Frames(2);
  EXPECT_FALSE(culler->initialized);
  engine::Object* cam = scene->CreateObject("Camera2");
  cam->transform.localPosition = {0, 0, 10};
  cam->transform.localRotation = engine::LookRotation({0, 0, -1});
  cam->AddComponent<engine::Camera>();
  // One frame after the camera appears must be enough, so the culler has to keep looking for it
  // beyond its own first frames.
  Frames(1);
  EXPECT_TRUE(culler->initialized);
  auto* aside = Group("Aside", {500, 0, 0}, RendererCachingScheme::Self);
  EXPECT_FALSE(Drawn(aside));
}

}  // namespace
