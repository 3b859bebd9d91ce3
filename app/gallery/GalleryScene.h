#pragma once
// The UI library's gallery: one scene that shows every panel, dialog, toast, widget and effect
// of the library, operable by mouse and touch. Four pages chosen by tabs at the top: Panels (the
// panel stack), Dialogs (the dialog host and the message overlay), Widgets, Effects (the 3-D
// effect components over a small world). Every control is named, so the driver can press it.
namespace engine {
class Object;
class Scene;
}  // namespace engine

// Builds the gallery into `scene` (made current while building) and returns its canvas.
engine::Object* BuildGalleryScene(engine::Scene& scene);
