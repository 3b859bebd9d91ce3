#pragma once
// Builds the game scene the way the engine's scene file would: every named object with its
// configured references, the content tables, the UI and the stage.
namespace engine {
class Scene;
}

void BuildGameScene(engine::Scene& scene);
