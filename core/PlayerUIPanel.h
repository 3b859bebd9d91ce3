#pragma once
// The overlay that floats over a figure: name, height, best height and the super-boots offer.
// Each label sits in a container object that is shown, hidden and moved as a whole.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class PlayerUIPanel : public engine::Component {
 public:
  engine::Ref<engine::Text> Name, ftScore, highScore;
  engine::Ref<engine::Button> SuperClick;
};
