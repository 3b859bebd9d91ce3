#pragma once
// Keeps a grid's cells within limits relative to the container: each time it is enabled, the
// cell width is limited to at most cellMaxWidth % and then at least cellMinWidth % of the
// container's width (its size delta), and likewise the height. A dimension without auto-scale is
// left as it is.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/widgets/GridLayoutGroup.h"

namespace Utilities::Components {

class UIGridScaler : public engine::Component {
 public:
  engine::Ref<GridLayoutGroup> mGridLayoutGroup;  // found on this object on first use
  bool autoScaleWidth = false;
  float cellMinWidth = 0, cellMaxWidth = 100;  // percent
  bool autoScaleHeight = false;
  float cellMinHeight = 0, cellMaxHeight = 100;  // percent

  void Validate();

 protected:
  void OnEnable() override { Validate(); }
};

}  // namespace Utilities::Components
