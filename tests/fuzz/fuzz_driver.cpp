// The automation driver's command lines, on any text: the headless front-end reads the input as
// its standard input, on a memory store and a fixed clock, as `lifter --headless` would.
//
// Lines that would only make the run long (frames or run beyond a few seconds of play) are left
// out, and at most 64 lines are read. Property: no line crashes the game or the driver (nor trips
// a sanitizer), and the run ends with the driver's own exit codes (0, or 1 after a bad line).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/driver/LaunchOptions.h"
#include "app/headless/HeadlessDriver.h"
#include "common/Messenger.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/UiInput.h"
#include "fuzz/FuzzCheck.h"

namespace {

constexpr int kMaxLines = 64;
constexpr double kMaxFrames = 300;  // 5 s at the driver's step

// Whether a line asks for more play than a fuzz input should take.
bool TooLong(const std::string& line) {
  std::istringstream words(line);
  std::string cmd, arg;
  words >> cmd >> arg;
  if (cmd != "frames" && cmd != "run") return false;
  const double v = std::strtod(arg.c_str(), nullptr);
  return !std::isfinite(v) || (cmd == "frames" ? v : v * 60.0) > kMaxFrames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  engine::Time::Reset();
  Messenger::Cleanup();
  engine::Input::Reset();
  engine::UiInput::Reset();

  std::istringstream in{std::string(fuzz::Text(data, size))};
  std::string script, line;
  for (int n = 0; n < kMaxLines && std::getline(in, line);) {
    if (TooLong(line)) continue;
    script += line + "\n";
    ++n;
  }
  LaunchOptions options;
  options.headless = true;
  options.seed = 7;
  options.now = "2024-03-10T12:00:00";
  std::istringstream commands(script);
  std::ostringstream answers;
  const int code = RunHeadless(options, commands, answers);
  fuzz::Require(code == 0 || code == 1, "the driver ends with 0 or 1");
  engine::Log::Clear();
  return 0;
}
