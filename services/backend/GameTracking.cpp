/*
 * Turns game moments into named events that leave through Send. Mission events read the carried id
 * when called; quit events read the session counters.
 */
#include "services/backend/GameTracking.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "core/GameSave.h"
#include "engine/Log.h"
#include "services/backend/IBackendPlatform.h"
#include "services/backend/RFirebaseManager.h"

namespace {

// Does nothing before initialisation or without a platform. An error text from the platform is
// logged and the event is not retried.
void Send(const std::string& name, const std::vector<AnalyticsParameter>& params) {
  if (!RFirebaseManager::initialized) return;
  std::shared_ptr<IBackendPlatform> platform = BackendPlatform::Current();
  if (!platform) return;
  if (std::optional<std::string> error = platform->LogEvent(name, params))
    engine::Log::Error(*error);
}

// Reports the id as a parameter, then in the name: for id 7, mission_win_count with pvp = 7, then
// mission_win_count_007.
void LogMission(const std::string& prefix) {
  const int32_t id = GameSave::GetItemCarry();
  GameTracking::LogEvent(prefix, "pvp", id);
  GameTracking::LogEvent(prefix + "_" + GameTracking::Padded3(id));
}

}  // namespace

std::string GameTracking::Padded3(int32_t id) {
  // Room enough for the longest int32_t, -2147483648, at 11 characters plus the terminator.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", static_cast<int>(id));
  return buf;
}

void GameTracking::LogEvent(const std::string& eventName) { Send(eventName, {}); }

void GameTracking::LogEvent(const std::string& eventName, const std::string& paramName,
                            int32_t paramValue) {
  Send(eventName, {{paramName, static_cast<int64_t>(paramValue)}});
}

void GameTracking::Log_Play_PVP() { LogMission("mission_pvp_count"); }
void GameTracking::Log_PlayWin() { LogMission("mission_win_count"); }
void GameTracking::Log_PlayLose() { LogMission("mission_lose_count"); }

void GameTracking::Log_Event_Quit() {
  LogEvent("event_exit_" + std::to_string(GameSave::SessionInternCount()));
  LogEvent("event_exit_" + std::to_string(GameSave::SessionRewardCount()));
}
