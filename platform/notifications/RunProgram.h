#pragma once
// Runs a helper program and waits, at most `timeoutSeconds`, for it to end: the program is
// looked up in PATH and given its arguments as they are, never through a shell. Returns its
// exit status (127 when there is no such program, as a shell says); -1 when it could not be
// started, was killed, or ran out of time (then it is killed). Its standard output and error go to *output (the first 64 KiB) when given.
#include <string>
#include <vector>

int RunProgram(const std::vector<std::string>& argv, double timeoutSeconds, std::string* output);

// The full path of `program` in PATH, or "" when there is none that may be executed.
std::string FindInPath(const std::string& program);
