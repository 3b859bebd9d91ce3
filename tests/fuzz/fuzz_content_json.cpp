// The content JSON loader, on any text.
//
// Input: a byte that picks the asset (ListItem, UpgradeData, ScaleData, GameData), then the
// file's text. Properties: the quick scan of the plain form reads as the general path or leaves
// the text to it; a refused text leaves the asset untouched and says why; a text that
// reads writes back to a text that reads to the same asset and writes the same text again.
#include <cstdint>
#include <string>

#include "core/ContentJson.h"
#include "fuzz/FuzzCheck.h"

namespace {

using fuzz::Require;

bool Same(const ListItem& a, const ListItem& b) {
  return a._cost == b._cost && a._PowPerLift == b._PowPerLift &&
         a.InstanceShowInfoBoxField == b.InstanceShowInfoBoxField && a.listItem == b.listItem && a.keptJson == b.keptJson;
}
bool Same(const UpgradeData& a, const UpgradeData& b) {
  return a._liftSpeed == b._liftSpeed && a._earnBonus == b._earnBonus && a._offlineBonus == b._offlineBonus &&
         a._Cost == b._Cost && a.InstanceShowInfoBoxField == b.InstanceShowInfoBoxField &&
         a.ListUpgrade == b.ListUpgrade && a.keptJson == b.keptJson;
}
bool Same(const ScaleData& a, const ScaleData& b) {
  return a._hipList == b._hipList && a._headList == b._headList && a._dataList == b._dataList &&
         a.InstanceShowInfoBoxField == b.InstanceShowInfoBoxField && a.ListScale == b.ListScale &&
         a.ListChar == b.ListChar && a.keptJson == b.keptJson;
}
bool Same(const GameData& a, const GameData& b) { return a == b; }

template <class Asset>
void Check(std::string_view text, const Asset& sentinel) {
  // The quick scan takes a text only to read it as the general path does (Write tells floats
  // apart by their bits, -0 too).
  Asset quick = sentinel;
  if (ContentJson::ReadQuick(text, &quick)) {
    Asset general = sentinel;
    std::string why;
    Require(ContentJson::ReadGeneral(text, &general, &why), "what the quick scan takes reads");
    Require(Same(quick, general) && ContentJson::Write(quick) == ContentJson::Write(general),
            "the quick scan reads as the general path");
  } else {
    Require(Same(quick, sentinel), "a text the quick scan declines leaves the asset as it was");
  }
  Asset asset = sentinel;
  std::string error;
  if (!ContentJson::Read(text, &asset, &error)) {
    Require(!error.empty(), "a refused text says why");
    Require(Same(asset, sentinel), "a refused text leaves the asset as it was");
    return;
  }
  const std::string written = ContentJson::Write(asset);
  Asset again = sentinel;
  error.clear();
  Require(ContentJson::Read(written, &again, &error), "what was written reads back");
  Require(Same(again, asset), "what was written reads back to the same asset");
  Require(ContentJson::Write(again) == written, "writing it again gives the same text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text = fuzz::Text(data + 1, size - 1);
  switch (data[0] % 4) {
    case 0: {
      ListItem sentinel;
      sentinel._cost = "sentinel";
      Check(text, sentinel);
      break;
    }
    case 1: {
      UpgradeData sentinel;
      sentinel._Cost = "sentinel";
      Check(text, sentinel);
      break;
    }
    case 2: {
      ScaleData sentinel;
      sentinel._hipList = "sentinel";
      Check(text, sentinel);
      break;
    }
    default: {
      GameData sentinel;
      sentinel.PVPTime = -12345;
      Check(text, sentinel);
      break;
    }
  }
  return 0;
}
