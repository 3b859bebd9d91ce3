#include "core/ScaleData.h"

#include <algorithm>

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
  const std::vector<float> hip = GameConstant::stringToFloatArray(_hipList);
  const std::vector<float> head = GameConstant::stringToFloatArray(_headList);
  const std::vector<int> data = GameConstant::stringToIntArray(_dataList);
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
  InstanceShowInfoBoxField = false;
  ListScale.clear();
  for (std::size_t i = 0; i < hip.size(); ++i)
    ListScale.push_back({hip[i], head[i], data[std::min(i, data.size() - 1)]});
  return true;
}
