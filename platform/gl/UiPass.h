#pragma once
// Turns the scene's canvases into UI quads: every active element in hierarchy order (children
// over their parent, later siblings over earlier ones), canvases by sorting order.
//
// What each widget looks like:
//   Image       rounded rectangle or sprite, outline, soft shadow, fill amount
//   Button      pressed: its whole subtree darker and slightly smaller; not interactable: greyed
//   Text        aligned in its rectangle, shrunk to fit, then cut with an ellipsis
//   InputField  a white rounded field (unless the object has its own Image) with its text and a
//               blinking caret while focused; a Text on the same object only lends its style
//   Toggle      a switch showing isOn
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/gl/TextLayout.h"
#include "platform/gl/UiBatch.h"

namespace engine {
class Scene;
class Object;
class Text;
}  // namespace engine

namespace gl {

class Font;
class SpriteAtlas;

class UiPass {
 public:
  UiPass(const Font& font, const SpriteAtlas& sprites) : font_(font), sprites_(sprites) {}
  // `seconds`: real time, for the caret's blink. `occluders` (may be null) receives the parts of
  // the screen that opaque panels cover completely.
  void Build(engine::Scene& scene, double seconds, UiBatch* out, std::vector<UiRectPx>* occluders = nullptr);

 private:
  void Visit(engine::Object& o, const UiLook& look);
  void DrawImage(engine::Object& o, const UiRectPx& r, float scale, float angle, glm::vec2 pivot, const UiLook& look);
  void DrawText(const std::string& text, const engine::Text& style, const UiRectPx& r, float scale,
                const UiLook& look);
  void DrawInput(engine::Object& o, const UiRectPx& r, float scale, const UiLook& look);
  void DrawToggle(engine::Object& o, const UiRectPx& r, const UiLook& look);
  void EmitGlyphs(const TextLayout& layout, glm::vec4 color, glm::vec4 outline, float sizePx, const UiLook& look);

  const Font& font_;
  const SpriteAtlas& sprites_;
  UiBatch* out_ = nullptr;
  std::vector<UiRectPx>* occluders_ = nullptr;
  float minOccluderArea_ = 0;
  float pixelsPerUnit_ = 1;
  double seconds_ = 0;
  TextLayout layout_;  // reused between labels
  std::unordered_set<std::string> warnedSprites_;
};

}  // namespace gl
