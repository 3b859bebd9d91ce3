#include "core/ScaleData.h"

#include <algorithm>
#include <string>

#include "core/GameConstant.h"
#include "engine/Log.h"

const Scale& ScaleData::GetScale(int level) const {
  if (ListScale.empty()) {
    static const Scale kNeutral;
    static bool warned = false;
    // Looked up on every lift: say it once rather than flood the log.
    if (!warned) engine::Log::Warning("ScaleData: the shape table is empty; using a neutral shape");
    warned = true;
    return kNeutral;
  }
  const int last = static_cast<int>(ListScale.size()) - 1;
  return ListScale[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

bool ScaleData::Convert() {
  std::string bad[3];
  const std::vector<float> hip = GameConstant::stringToFloatArray(_hipList, &bad[0]);
  const std::vector<float> head = GameConstant::stringToFloatArray(_headList, &bad[1]);
  const std::vector<int> data = GameConstant::stringToIntArray(_dataList, &bad[2]);
  // A typo must not shift the values after it onto the wrong steps.
  static constexpr const char* kColumns[3][2] = {{"_hipList", "a decimal number"},
                                                 {"_headList", "a decimal number"},
                                                 {"_dataList", "a whole number"}};
  bool unreadable = false;
  for (int i = 0; i < 3; ++i)
    if (!bad[i].empty()) {
      engine::Log::Error(std::string("ScaleData convert: ") + kColumns[i][0] + " holds \"" +
                         bad[i] + "\", which is not " + kColumns[i][1]);
      unreadable = true;
    }
  if (unreadable) {
    InstanceShowInfoBoxField = true;
    return false;
  }
  if (hip.size() != head.size()) {
    InstanceShowInfoBoxField = true;
    return false;
  }
  if (hip.empty() || data.empty()) {
    // Nothing to build (or no variant to repeat): keep the table the game relies on.
    engine::Log::Warning("ScaleData convert: _hipList " + std::to_string(hip.size()) +
                         ", _headList " + std::to_string(head.size()) + ", _dataList " +
                         std::to_string(data.size()) + "; the table is kept");
    InstanceShowInfoBoxField = true;
    return false;
  }
  // The loader refuses any other variant, so such a table must never be built (it would be
  // saved and the game would not start).
  for (std::size_t i = 0; i < hip.size(); ++i) {
    const int variant = data[std::min(i, data.size() - 1)];
    if (!IsBodyVariant(variant)) {
      engine::Log::Error("ScaleData convert: _dataList gives step " + std::to_string(i) +
                         " the body variant " + std::to_string(variant) +
                         ", expected 1..4; the table is kept");
      InstanceShowInfoBoxField = true;
      return false;
    }
  }
  InstanceShowInfoBoxField = false;
  ListScale.clear();
  for (std::size_t i = 0; i < hip.size(); ++i)
    ListScale.push_back({hip[i], head[i], data[std::min(i, data.size() - 1)]});
  return true;
}
