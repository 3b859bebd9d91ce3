/*
 * Keeps the one dialog list, built on first request by whichever fill function was registered for
 * its path.
 */
#include "ui/dialogs/PanelAssets.h"

#include "engine/Log.h"

std::unique_ptr<PanelAssets> PanelAssets::_Instance;

// A local static, so it exists by the time of the first registration, even one made during static
// initialisation.
std::map<std::string, std::function<void(PanelAssets&)>>& PanelAssets::Resources() {
  static std::map<std::string, std::function<void(PanelAssets&)>> resources;
  return resources;
}

PanelAssets* PanelAssets::Instance() {
  if (_Instance) return _Instance.get();
  // Set before filling, and kept when no resource is found: later calls return the same empty list
  // until Unload.
  _Instance = std::make_unique<PanelAssets>();
  auto it = Resources().find(kResourcePath);
  if (it == Resources().end() || !it->second)
    engine::Log::Warning(std::string("PanelAssets: no resource at ") + kResourcePath + "; the dialog list is empty");
  else
    it->second(*_Instance);
  return _Instance.get();
}

void PanelAssets::ProvideResource(const std::string& path, std::function<void(PanelAssets&)> fill) {
  Resources()[path] = std::move(fill);
}

void PanelAssets::Unload() { _Instance.reset(); }
