#include "components/events/Yielders.h"

#include <cmath>
#include <map>
#include <memory>

#include "engine/Log.h"

const WaitForSeconds& Yielders::Get(float seconds) {
  // unique_ptr: the references handed out stay valid as the map grows.
  static std::map<float, std::unique_ptr<WaitForSeconds>> cache;
  if (std::isnan(seconds)) {
    // NaN cannot be a map key; a wait of nothing is the safe reading.
    engine::Log::Warning("Yielders.Get: duration is not a number, waiting 0 s");
    seconds = 0;
  }
  std::unique_ptr<WaitForSeconds>& slot = cache[seconds];
  if (!slot) slot = std::make_unique<WaitForSeconds>(seconds);
  return *slot;
}

const WaitForEndOfFrame& Yielders::EndOfFrame() {
  static const WaitForEndOfFrame instance;
  return instance;
}

const WaitForFixedUpdate& Yielders::FixedUpdate() {
  static const WaitForFixedUpdate instance;
  return instance;
}
