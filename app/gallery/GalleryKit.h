#pragma once
// What the gallery's pages share: the canvas, the message overlay, and the builders of its
// controls (press-feedback buttons, readouts that refresh every frame).
#include <functional>
#include <string>

#include "app/scene/UiStyle.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "ui/messages/MessagesManager.h"
#include "ui/widgets/SimpleTMPButton.h"

namespace gallery {

struct Context {
  engine::Scene* scene = nullptr;
  engine::Object* canvas = nullptr;
  engine::Object* world = nullptr;  // the 3-D objects of the Effects page
  Utilities::Components::MessagesManager* messages = nullptr;
};

// A label whose text is asked for every frame.
class Readout : public engine::Component {
 public:
  engine::Ref<engine::Text> label;
  std::function<std::string()> text;

 protected:
  void Update() override {
    if (label && text) label->text = text();
  }
};

// A rounded button with a label, press feedback and a click action.
Utilities::Components::SimpleTMPButton* PressButton(engine::Object* parent, const std::string& name,
                                                    const std::string& label, const UiStyle::At& at,
                                                    glm::vec4 color, std::function<void()> onClick,
                                                    float fontSize = 40.0f);
engine::Text* AddReadout(engine::Object* parent, const std::string& name, const UiStyle::At& at,
                         std::function<std::string()> text, float fontSize = 36.0f);
// A section heading on the page.
engine::Text* Heading(engine::Object* parent, const std::string& text, float y);
// The grid cell (column, row) of a two- or three-column button area starting at `top`.
UiStyle::At Cell(int column, int row, int columns, float top, float height = 110.0f);

void BuildPanelsPage(engine::Object* page, Context& ctx);
void BuildDialogsPage(engine::Object* page, Context& ctx);
void BuildWidgetsPage(engine::Object* page, Context& ctx);
void BuildEffectsPage(engine::Object* page, Context& ctx);
// The dialog host with its dialog templates, and the message overlay (drawn over everything).
void BuildDialogHost(engine::Object* canvas, Context& ctx);

}  // namespace gallery
