#pragma once
// Content templates built from primitives: the two character figures ("Prefab" male,
// "Prefab2" female) with their rig, the overlay panel, the dumbbell models ("Dumbbell_<id>")
// and the two posed previews of the character-creation screen.
#include "engine/Template.h"

namespace engine {
class Scene;
class Object;
}  // namespace engine

// Registers "Prefab", "Prefab2", "PlayerUIPanel" and "Dumbbell_1".."Dumbbell_30" with engine::Templates.
void RegisterFigureTemplates();
// A preview figure for the creation screen (isMale picks the body) carrying an engine::Animator
// whose "Victory" parameter (0 or 1) poses it.
engine::Object* BuildCreationPreview(engine::Scene& scene, engine::Object* parent, bool isMale);
