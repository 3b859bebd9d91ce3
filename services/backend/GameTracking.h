#pragma once
// The game's analytics events. Sent straight to the backend's analytics service once the backend
// start-up has finished (RFirebaseManager::initialized); before that, and for the whole launch
// on a device without the backend, they are dropped: neither buffered nor retried.
//
//   event                                   parameters             when
//   "show_rewarded_ads_" + placement        -                      every rewarded request
//   "show_interstitial_ads_" + placement    -                      every idle interstitial try
//   "mission_pvp_count"                     "pvp" = carried id     a duel is entered
//   "mission_pvp_count_" + NNN              -                      right after
//   "mission_win_count" / "_" + NNN         as above               a duel is won
//   "mission_lose_count" / "_" + NNN        as above               a duel is lost
//   "event_exit_" + interstitial count      -                      the app quits
//   "event_exit_" + rewarded count          -                      right after
//
// NNN is the carried dumbbell id in decimal, zero-padded to at least three digits (007, 123,
// 1234); the quit counts are the per-launch counters of GameSave, unpadded.
#include <cstdint>
#include <string>

struct GameTracking {
  GameTracking() = delete;

  // An error of the service is logged at error level; the game goes on.
  static void LogEvent(const std::string& eventName);
  static void LogEvent(const std::string& eventName, const std::string& paramName,
                       int32_t paramValue);

  static void Log_Play_PVP();
  static void Log_PlayWin();
  static void Log_PlayLose();
  static void Log_Event_Quit();

  // "007" for 7, "1234" for 1234.
  static std::string Padded3(int32_t id);
};
