#pragma once
// The headless front-end: no window, no audio; reads driver commands from a stream, one per
// line, and answers on another. Returns the process exit code (1 when any command failed).
#include <iosfwd>

struct LaunchOptions;

int RunHeadless(const LaunchOptions& options, std::istream& in, std::ostream& out);
