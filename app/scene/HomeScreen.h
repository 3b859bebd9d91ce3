#pragma once
// Builds every widget of the home screen, the duel screens and the popups under the canvas,
// named as the controller's fields, in the visibility the game expects at start, and returns
// the PanelHome controller wired to them.
namespace engine {
class Scene;
class Object;
}  // namespace engine
class PanelHome;

PanelHome* BuildHomeScreen(engine::Scene& scene, engine::Object* canvas);
