#pragma once
// The engine log: plain-text lines at three levels. Every line is kept (up to a cap) so the
// automation driver and tests can read what was logged; lines are echoed to stderr unless muted.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Lines logged since the last call (the driver's `log` command, tests).
  static std::vector<LogLine> Take();
  // Every line still kept, without draining.
  static const std::vector<LogLine>& Lines();
  static bool Contains(std::string_view fragment);
  static void Clear();

  // Echo to stderr (on by default; tests and the driver may mute it).
  static void SetEcho(bool echo);

  static const char* LevelName(LogLevel level);
};

}  // namespace engine
