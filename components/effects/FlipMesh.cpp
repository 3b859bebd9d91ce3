#include "components/effects/FlipMesh.h"

#include <algorithm>

#include "components/effects/SkinnedMesh.h"
#include "engine/Log.h"
#include "engine/Object.h"

bool FlipMesh::FlipMeshContext() {
  auto* mesh = object()->GetComponent<SkinnedMeshRenderer>();
  if (!mesh) {
    engine::Log::Warning("FlipMesh on '" + object()->name + "': no skinned mesh to flip");
    return false;
  }
  if (mesh->triangles.size() % 3 != 0) {
    // Reversing a list that is not whole faces would mix vertices of neighbouring faces.
    engine::Log::Warning("FlipMesh on '" + object()->name + "': the index list is not whole triangles; left as it is");
    return false;
  }
  std::reverse(mesh->triangles.begin(), mesh->triangles.end());
  return true;
}
