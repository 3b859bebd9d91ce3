// The renderer's smoke test, independent of the game scene: draws a scene with every primitive,
// every sprite and every kind of widget (pressed, disabled, fills, a focused input, switches,
// over-long and malformed text) into the window, saves the frame as a PNG and writes each
// widget's rectangle (pixels, top-left origin) to a text file for tests/e2e/window to check.
//
//   lifter_render_smoke OUT.png RECTS.txt
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "app/desktop/Desktop.h"
#include "app/scene/World.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "platform/window/DesktopWindow.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/SpriteArt.h"

namespace {

using glm::vec2;
using glm::vec4;

// Callers give y as a distance downwards, while the interface's y axis points up, hence the sign
// change: {40, 760} is placed at {40, -760}.
engine::Object* Widget(engine::Scene& scene, engine::Object* parent, const std::string& name, vec2 topLeft, vec2 size) {
  engine::Object* o = scene.CreateObject(name, parent);
  // Placed from the canvas's top-left corner, y down, as the checks read them.
  o->AddComponent<engine::RectTransform>()->Place({0, 1}, {topLeft.x, -topLeft.y}, size, {0, 1});
  return o;
}

// Returns the image rather than the object, so that the caller can go on to set its sprite,
// outline, shadow or fill; object() leads back to the widget when something has to be hung under
// it.
engine::Image* Panel(engine::Scene& scene, engine::Object* parent, const std::string& name, vec2 at, vec2 size,
                     vec4 colour, float radius = 24) {
  return Widget(scene, parent, name, at, size)->AddComponent<engine::Image>(colour, radius);
}

engine::Text* Label(engine::Scene& scene, engine::Object* parent, const std::string& name, vec2 at, vec2 size,
                    const std::string& text, float fontSize, vec4 colour) {
  auto* t = Widget(scene, parent, name, at, size)->AddComponent<engine::Text>(text, fontSize, colour);
  // The floor for shrinking text. The over-long labels below start at 40 to 56, so they have room
  // to shrink before they must be cut.
  t->minFontSize = 28;
  return t;
}

// The object names given here are a contract with WriteRects, which looks the same names up
// without a null check. Rename or drop a widget in both places together.
void BuildScene(engine::Scene& scene) {
  engine::Object* cam = scene.CreateObject("Main Camera");
  cam->AddComponent<engine::Camera>();
  // Looking over the stage so the row of primitives shows between the sprites and the buttons.
  cam->transform.localPosition = {0, 1.9f, 7};
  // The direction is target minus position, (0, 0.5, -7): the camera looks down the negative z
  // axis and slightly upwards.
  cam->transform.localRotation = engine::LookRotation(glm::vec3(0, 2.4f, 0) - cam->transform.localPosition);
  BuildWorld(scene);
  const vec4 colours[6] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.7f, 0.3f, 1}, {0.2f, 0.4f, 0.9f, 1},
                           {0.9f, 0.7f, 0.1f, 1}, {0.7f, 0.3f, 0.8f, 1}, {0.2f, 0.8f, 0.8f, 1}};
  // The loop index is cast straight to engine::Primitive, so the closed shapes must stay the first
  // five enumerators. Their x runs from -1.25 to 0.75 in steps of 0.5, which leaves the sixth
  // place, 1.25, to the mirrored cube.
  for (int i = 0; i < 5; ++i) {  // every closed primitive, in a row on the stage
    engine::Object* o = scene.CreateObject("Primitive" + std::to_string(i));
    o->transform.localPosition = {-1.25f + 0.5f * float(i), 3.3f, 0};
    o->transform.localScale = glm::vec3(0.32f);
    o->AddComponent<engine::MeshRenderer>(static_cast<engine::Primitive>(i), colours[i]);
  }
  // Mirroring one axis reverses the winding of the triangles, so a renderer that culls back faces
  // by winding alone would show the cube inside out.
  engine::Object* mirrored = scene.CreateObject("MirroredCube");  // negative scale: still drawn
  mirrored->transform.localPosition = {1.25f, 3.3f, 0};
  mirrored->transform.localScale = {-0.32f, 0.32f, 0.32f};
  mirrored->AddComponent<engine::MeshRenderer>(engine::Primitive::Cube, colours[5]);

  engine::Object* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();

  // Every sprite, in a grid, then one that does not exist (a plain rectangle).
  const auto recipes = gl::SpriteRecipes();
  // The bound is <= on purpose: the extra last pass adds the unknown sprite. Twelve cells fill a
  // row, 88 units apart and 84 wide, so index 13 lands in column 1 of row 1, at {100, 100}.
  for (std::size_t i = 0; i <= recipes.size(); ++i) {
    const std::string sprite = i < recipes.size() ? recipes[i].name : "no_such_sprite";
    auto* img = Panel(scene, canvas, "Sprite_" + sprite, {12.0f + float(i % 12) * 88.0f, 12.0f + float(i / 12) * 88.0f},
                      {84, 84}, {1, 1, 1, 1}, 0);
    img->sprite = sprite;
  }

  // The sprite grid has to end above this line. Its eighth row ends at 12 + 7 * 88 + 84 = 712, but
  // a ninth would reach 800 and run into the buttons, so there is room for 96 cells, the unknown
  // sprite's included.
  const float y = 760;
  for (int i = 0; i < 3; ++i) {
    const char* names[3] = {"BtnNormal", "BtnPressed", "BtnDisabled"};
    engine::Image* b = Panel(scene, canvas, names[i], {40.0f + float(i) * 340.0f, y}, {300, 130}, {1.0f, 0.55f, 0.15f, 1}, 40);
    b->shadow = true;
    b->outlineColor = {1, 0.85f, 0.3f, 1};
    b->outlineWidth = 6;
    auto* button = b->object()->AddComponent<engine::Button>();
    // The states are set directly on the component, with no input event behind them: index 1 is
    // held down, index 2 is disabled and index 0 stays normal.
    button->pressed = i == 1;
    button->interactable = i != 2;
    // The label is a child of its button and has the button's full size, so the text is laid out
    // over the whole face.
    Label(scene, b->object(), std::string(names[i]) + "Label", {0, 0}, {300, 130}, "SELL", 70, {1, 1, 1, 1})
        ->outlineColor = {0.55f, 0.25f, 0.05f, 1};
  }

  // Text that cannot fit, on a plain panel: it must shrink, then end in an ellipsis, inside.
  engine::Object* textPanel = Panel(scene, canvas, "TextPanel", {40, 930}, {1000, 300}, {0.12f, 0.14f, 0.3f, 1}, 0)->object();
  std::string longName;
  // Forty times eleven characters, 440 in all: far too long for a box 400 units wide even at the
  // smallest font size.
  for (int i = 0; i < 40; ++i) longName += "Maximilian ";
  Label(scene, textPanel, "LongText", {300, 30}, {400, 60}, longName, 56, {1, 1, 0.4f, 1});
  // Mixes valid two-byte and four-byte UTF-8 with bytes that cannot occur in UTF-8 (FF, FE) and a
  // three-byte sequence cut off after its second byte. The plain "ok" at the end gives the decoder
  // something to recover on.
  Label(scene, textPanel, "WeirdText", {300, 120}, {400, 60}, "\xC3\xA9t\xC3\xA9 \xFF\xFE \xF0\x9F\x98\x80 \xE2\x82 ok", 44,
        {1, 1, 1, 1});
  // The same long text as LongText, but with wrapping on, so it runs over several lines and must
  // still stay within the height of 80.
  engine::Text* wrapped = Label(scene, textPanel, "WrappedText", {300, 200}, {400, 80}, longName, 40, {0.6f, 1, 0.6f, 1});
  wrapped->wrap = true;

  engine::Object* field = Widget(scene, canvas, "Field", {40, 1280}, {600, 110});
  auto* input = field->AddComponent<engine::InputField>();
  // The text is longer than the field is wide, which exercises clipping together with the focused
  // look.
  input->SetTextWithoutNotify("Player_12345 with a very long tail that keeps going");
  input->focused = true;

  for (int i = 0; i < 2; ++i) {
    engine::Object* t = Widget(scene, canvas, i ? "ToggleOn" : "ToggleOff", {700.0f + float(i) * 180.0f, 1290}, {160, 90});
    t->AddComponent<engine::Toggle>()->SetIsOnWithoutNotify(i == 1);
  }

  const char* fills[3] = {"FillHorizontal", "FillVertical", "FillRadial"};
  const engine::FillMethod methods[3] = {engine::FillMethod::Horizontal, engine::FillMethod::Vertical,
                                         engine::FillMethod::Radial};
  for (int i = 0; i < 3; ++i) {
    // The back has exactly the fill's rectangle, so the half that fillAmount 0.5 leaves empty
    // shows the back's pale colour instead of the scene.
    Panel(scene, canvas, std::string(fills[i]) + "Back", {40.0f + float(i) * 340.0f, 1450}, {300, 200}, {0.85f, 0.88f, 0.93f, 1}, 0);
    engine::Image* f = Panel(scene, canvas, fills[i], {40.0f + float(i) * 340.0f, 1450}, {300, 200}, {0.2f, 0.8f, 0.3f, 1}, 0);
    f->fillMethod = methods[i];
    f->fillAmount = 0.5f;
  }
  // Magenta is used for nothing else in this scene, so a stray pixel of it gives the panel away.
  // ShadowBack covers x 240 to 840 of the same area, but the strips on both sides of it stay open
  // to view.
  engine::Object* hidden = Panel(scene, canvas, "Hidden", {40, 1700}, {1000, 150}, {1, 0, 1, 1}, 0)->object();
  hidden->SetActive(false);  // must not be drawn
  // A light surface for the shadow to fall on. It reaches beyond the Shadowed panel by 60 units
  // left and right, 30 above and 50 below.
  Panel(scene, canvas, "ShadowBack", {240, 1690}, {600, 200}, {0.8f, 0.85f, 0.9f, 1}, 0);
  Panel(scene, canvas, "Shadowed", {300, 1720}, {480, 120}, {1, 1, 1, 1}, 30)->shadow = true;
}

void WriteRects(engine::Scene& scene, const std::string& file) {
  std::ofstream out(file);
  // Widget rectangles are in canvas units with y up. Multiplying by k gives pixels, and
  // subtracting the top edge from h turns y downwards: with k 0.5 and h 960, a rectangle with
  // min.y 100 and height 60 has its top at 960 - 160 * 0.5 = 880.
  const float k = engine::Canvas::ScaleFactor();
  const float h = float(engine::Screen::height());
  // Where the primitives' centres land on screen, for the checks to look at.
  engine::Camera* cam = engine::Camera::main();
  for (const char* name : {"Primitive0", "Primitive1", "Primitive2", "Primitive3", "Primitive4", "MirroredCube"}) {
    // The projected point is already in pixels, so k is not applied, but its y still counts from
    // the bottom. Width and height are written as 0 because this is a point, which keeps five
    // columns on each line.
    const glm::vec3 p = cam->WorldToScreenPoint(scene.Find(name)->transform.position());
    out << name << " " << p.x << " " << h - p.y << " 0 0\n";
  }
  // Hidden is listed too, although it is inactive: a check needs its rectangle to know where
  // nothing may show.
  for (const char* name :
       {"BtnNormal", "BtnPressed", "BtnDisabled", "TextPanel", "LongText", "WeirdText", "WrappedText", "Field",
        "ToggleOff", "ToggleOn", "FillHorizontal", "FillVertical", "FillRadial", "Hidden", "Shadowed",
        "Sprite_no_such_sprite"}) {
    engine::Object* o = scene.Find(name);
    const engine::UiRect r = o->GetComponent<engine::RectTransform>()->WorldRect();
    out << name << " " << r.min.x * k << " " << h - (r.min.y + r.size.y) * k << " " << r.size.x * k << " "
        << r.size.y * k << "\n";
  }
  // Walks the same recipe list that BuildScene used, so a new sprite gets its line here without
  // further work.
  for (const auto& recipe : gl::SpriteRecipes()) {
    engine::Object* o = scene.Find("Sprite_" + recipe.name);
    const engine::UiRect r = o->GetComponent<engine::RectTransform>()->WorldRect();
    out << "Sprite_" << recipe.name << " " << r.min.x * k << " " << h - (r.min.y + r.size.y) * k << " "
        << r.size.x * k << " " << r.size.y * k << "\n";
  }
}

}  // namespace

// Exit codes: 2 for wrong arguments, 3 when the window or the renderer cannot start, 1 when the
// picture cannot be saved or the unknown sprite left no trace in the log, 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: lifter_render_smoke OUT.png RECTS.txt\n";
    return 2;
  }
  DesktopWindow window;
  std::string error;
  if (!window.Open(540, 960, "Lifter", &error)) {
    std::cerr << "lifter_render_smoke: " << error << "\n";
    return 3;
  }
  gl::Renderer renderer;
  ApplyAntiAliasing(window, renderer);
  if (!renderer.Init(&error)) {
    std::cerr << "lifter_render_smoke: " << error << "\n";
    return 3;
  }
  engine::Scene scene;
  engine::Scene::SetCurrent(&scene);
  window.Poll();
  // WriteRects flips y with this height, so it must be the height of the framebuffer the scene is
  // rendered into.
  engine::Screen::SetSize(window.framebufferWidth(), window.framebufferHeight());
  BuildScene(scene);
  scene.Step(1.0f / 60.0f);
  renderer.Render(scene, window.framebufferWidth(), window.framebufferHeight());
  // Read before the swap, because the back buffer's contents are undefined afterwards.
  if (!renderer.ReadPixelsToPng(argv[1], &error)) {
    std::cerr << "lifter_render_smoke: " << error << "\n";
    return 1;
  }
  WriteRects(scene, argv[2]);
  window.Swap();
  // Checked last, so the PNG and the rectangles are already written and can be looked at when this
  // test fails.
  const bool warned = engine::Log::Contains("no_such_sprite");
  engine::Scene::SetCurrent(nullptr);
  if (!warned) {
    std::cerr << "lifter_render_smoke: an unknown sprite was not reported\n";
    return 1;
  }
  return 0;
}
