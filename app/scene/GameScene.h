#pragma once
// Builds the game scene the way the engine's scene file would: every named object with its
// configured references, the content tables, the UI and the stage.
struct GameContent;

namespace engine {
class Scene;
}

// `content` must outlive the scene (the tables are referenced, not copied).
void BuildGameScene(engine::Scene& scene, const GameContent& content);
