#pragma once
// Turns every face of the skinned mesh on its object the other way, by reversing the order of
// its triangle index list (each face's winding reverses with it).
#include "engine/Component.h"

class FlipMesh : public engine::Component {
 public:
  // False (with a warning) when there is no mesh or its index list is not whole faces.
  bool FlipMeshContext();
};
