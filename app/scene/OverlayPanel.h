#pragma once
// The overlay template "PlayerUIPanel": the labels that float over a character figure. Four
// containers, each placed as a whole at the figure's anchor point on screen; inside them the
// labels sit at fixed offsets so that, placed at the same point, they stack from the top: the
// name, the height, the best height, with the super-boots offer beside the figure.
namespace engine {
class Object;
class Scene;
}  // namespace engine

engine::Object* BuildOverlayPanel(engine::Scene& scene, engine::Object* parent);
