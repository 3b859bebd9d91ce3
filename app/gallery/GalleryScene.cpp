#include "app/gallery/GalleryScene.h"

#include <array>
#include <string>

#include "app/gallery/GalleryKit.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "ui/panels/Prefab.h"
#include "ui/widgets/CustomToggleGroup.h"

namespace {

constexpr float kTopBar = 250.0f;  // title and tabs; the pages fill the rest

struct Page {
  const char* name;
  const char* tab;
  void (*build)(engine::Object*, gallery::Context&);
  bool opaque;  // the Effects page leaves the world visible
};
constexpr std::array<Page, 4> kPages = {{{"PanelsPage", "Panels", gallery::BuildPanelsPage, true},
                                         {"DialogsPage", "Dialogs", gallery::BuildDialogsPage, true},
                                         {"WidgetsPage", "Widgets", gallery::BuildWidgetsPage, true},
                                         {"EffectsPage", "Effects", gallery::BuildEffectsPage, false}}};

// Shows one page (and the world with the Effects page), hides the others.
void ShowPage(const std::array<engine::Ref<engine::Object>, 4>& pages, engine::Ref<engine::Object> world, std::size_t i) {
  for (std::size_t k = 0; k < pages.size(); ++k)
    if (pages[k]) pages[k]->SetActive(k == i);
  if (world) world->SetActive(i == 3);
}

}  // namespace

engine::Object* BuildGalleryScene(engine::Scene& scene) {
  engine::Scene::SetCurrent(&scene);  // the shared runner and the singletons live in this scene

  engine::Object* camObject = scene.CreateObject("Main Camera");
  auto* camera = camObject->AddComponent<engine::Camera>();
  camera->farClip = 200.0f;
  camObject->transform.localPosition = {0, 9.0f, 24.0f};
  camObject->transform.localRotation = engine::LookRotation(glm::vec3(0, 0.2f, 0) - camObject->transform.localPosition);
  scene.skyMaterial->SetFloat("_Exposure", 1.2f);

  engine::Object* canvas = scene.CreateObject("GalleryCanvas");
  canvas->AddComponent<engine::Canvas>();
  gallery::Context ctx;
  ctx.scene = &scene;
  ctx.canvas = canvas;
  // The overlay is needed by the pages' buttons; it is moved in front of them at the end.
  gallery::BuildDialogHost(canvas, ctx);
  engine::Object* host = canvas->FindChild("DialogHost");
  engine::Object* messages = canvas->FindChild("Messages");

  // Pages below the top bar.
  std::array<engine::Ref<engine::Object>, 4> pages;
  for (std::size_t i = 0; i < kPages.size(); ++i) {
    engine::Object* page = UiStyle::Stretch(canvas, kPages[i].name, glm::vec4(0, 0, 0, kTopBar));
    if (kPages[i].opaque) {
      engine::Image* back = UiStyle::Panel(page, "Backdrop", UiStyle::At{{0.5f, 0.5f}, {0, 0}, {4000, 4000}},
                                           UiStyle::kCardTint, 0, false, true);
      (void)back;
    }
    kPages[i].build(page, ctx);
    pages[i] = page;
  }

  // Title and tabs: a toggle group whose highlight ring jumps to the chosen tab.
  engine::Image* bar = UiStyle::Panel(canvas, "TopBar", UiStyle::At{{0.5f, 1.0f}, {0, 0}, {4000, kTopBar}, {0.5f, 1.0f}},
                                      UiStyle::kSky, 0, true, true);
  engine::Text* title = UiStyle::Label(bar->object(), "Title", "Lifter UI gallery",
                                       UiStyle::Anchored({0.5f, 1.0f}, 0, -20, 1000, 90), 64, UiStyle::kWhite);
  title->outlineColor = UiStyle::kSkyDeep;
  engine::Object* tabs = UiStyle::Rect(canvas, "Tabs", UiStyle::Anchored({0.5f, 1.0f}, 0, -125, 1040, 110));
  auto* group = tabs->AddComponent<Utilities::Components::CustomToggleGroup>();
  engine::Ref<engine::Object> world(ctx.world);
  std::array<engine::Toggle*, 4> toggles{};
  for (std::size_t i = 0; i < kPages.size(); ++i) {
    engine::Object* tab = UiStyle::Rect(tabs, std::string("Tab") + kPages[i].tab,
                                        UiStyle::Center(-390.0f + 260.0f * float(i), 0, 240, 100));
    // A face over the toggle, which the renderer would draw as a switch.
    UiStyle::Panel(tab, "Face", UiStyle::Center(0, 0, 240, 100), UiStyle::kWhite, 30, true);
    UiStyle::Label(tab, "Label", kPages[i].tab, UiStyle::Center(0, 0, 220, 80), 44, UiStyle::kSkyDeep);
    engine::Toggle* t = tab->AddComponent<engine::Toggle>();
    t->AddListener([pages, world, i](bool on) {
      if (on) ShowPage(pages, world, i);
    });
    toggles[i] = t;
  }
  engine::Image* ring = UiStyle::Panel(tabs, "Highlight", UiStyle::Center(0, 0, 240, 100), glm::vec4(0.0f), 30);
  ring->outlineColor = UiStyle::kSun;
  ring->outlineWidth = 10.0f;
  group->dynamicBackground = ring->object()->GetComponent<engine::RectTransform>();
  toggles[0]->SetIsOnWithoutNotify(true);
  for (engine::Toggle* t : toggles) group->RegisterToggle(t);
  ShowPage(pages, world, 0);

  // Dialogs and messages in front of everything.
  ui::SetAsLastSibling(host);
  ui::SetAsLastSibling(messages);
  engine::Log::Info("gallery: built");
  return canvas;
}
