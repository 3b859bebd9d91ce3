#pragma once
// The dumbbell models "Dumbbell_1" .. "Dumbbell_30": a bar along the model's x axis with plates
// on both ends. Higher tiers carry more, larger plates in ten finishes, three tiers each: iron,
// bronze, silver, gold, ruby, emerald, sapphire, amethyst, obsidian, rainbow diamond.
//
// Sizes are authored at twice the size seen in hand, because the game halves a model's own
// scale when it puts it in a scale-1 figure's fist. The bar lies along x so that, attached at
// rest, it runs sideways through the fist.
#include <string>

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace dumbbells {

constexpr int kTierCount = 30;

// "Dumbbell_<tier>".
std::string ModelName(int tier);
// Builds the model of a tier (clamped into 1..30) under `parent`, centred on the grip.
engine::Object* Build(engine::Scene& scene, engine::Object* parent, int tier);
// Registers every tier's template with engine::Templates.
void RegisterAll();

}  // namespace dumbbells
