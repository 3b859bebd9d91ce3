#pragma once
// The list of dialog templates the dialog host makes its dialogs from, in the order the host
// looks through them. Loaded on first use from the resource "UI/PanelAssets": the scene code
// that packages the dialogs provides that resource (ProvideResource) before the first use.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Template.h"

class PanelAssets {
 public:
  static constexpr const char* kResourcePath = "UI/PanelAssets";

  struct Entry {
    std::string name;  // the prefab's name
    engine::Template build;
  };
  std::vector<Entry> Datas;

  // The asset, loaded on first use (empty, with a warning, when no one provided the resource).
  static PanelAssets* Instance();
  // Registers what the resource at `path` holds; a later load of that path reads it.
  static void ProvideResource(const std::string& path, std::function<void(PanelAssets&)> fill);
  // Forgets the loaded asset, so the next Instance() loads it again.
  static void Unload();

 private:
  static std::map<std::string, std::function<void(PanelAssets&)>>& Resources();
  static std::unique_ptr<PanelAssets> _Instance;
};
