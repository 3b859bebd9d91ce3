/*
 * Every line passes through Write, which echoes it to stderr and appends it to one process-wide
 * list. Take follows that list with a cursor and leaves the lines in place, so Lines and Contains
 * still find what Take has returned.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine {
namespace {

constexpr std::size_t kMaxKept = 20000;

struct LogState {
  std::vector<LogLine> lines;
  std::size_t taken = 0;  // index of the first line not yet returned by Take()
  bool echo = true;
};

LogState& State() {
  static LogState s;
  return s;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  // The view need not end in a zero byte, so its length is passed as the precision.
  if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
  if (s.lines.size() >= kMaxKept) {
    // Drop the oldest half so a very long session cannot grow the log without bound.
    const std::size_t drop = kMaxKept / 2;
    s.lines.erase(s.lines.begin(), s.lines.begin() + drop);
    // The cursor moves with the lines: 15000 becomes 5000, while 4000 becomes 0 and the 6000
    // dropped lines not yet taken never reach Take.
    s.taken = s.taken > drop ? s.taken - drop : 0;
  }
  s.lines.push_back({level, std::string(text)});
}

std::vector<LogLine> Log::Take() {
  LogState& s = State();
  std::vector<LogLine> out(s.lines.begin() + s.taken, s.lines.end());
  s.taken = s.lines.size();
  return out;
}

const std::vector<LogLine>& Log::Lines() { return State().lines; }

bool Log::Contains(std::string_view fragment) {
  for (const LogLine& l : State().lines)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

void Log::Clear() {
  State().lines.clear();
  // Without this, Take would start past the end of the emptied list.
  State().taken = 0;
}

void Log::SetEcho(bool echo) { State().echo = echo; }

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace engine
