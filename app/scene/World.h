#pragma once
// The 3D world around the lifter, built from shaded primitives: a grass plain, the little gym
// stage the figure stands on (feet at the origin), gym props, and rings of ever bigger things
// further out (fences and trees, houses, a town with towers, hills and mountains, clouds), so
// the figure's growth reads as scale. Deterministic; a few hundred objects.
namespace engine {
class Object;
class Scene;
}  // namespace engine

// Builds the root "World" and returns it.
engine::Object* BuildWorld(engine::Scene& scene);
