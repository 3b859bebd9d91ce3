#pragma once
// The real game as a separate process: `lifter --headless ARGS`, driven through its standard
// input and read back from its standard output, as a tester at a terminal would; it can be
// killed at any moment. Standard error (the log's echo) goes to a file.
#include <sys/types.h>

#include <string>
#include <vector>

class GameProcess {
 public:
  // The game built with these tests.
  static std::string Binary();

  // Starts the game. With `asUser` >= 0 (the tests run as root) the game runs as that user, so
  // file permissions apply to it.
  GameProcess(const std::vector<std::string>& args, const std::string& stderrFile, int asUser = -1);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Writes to the game's standard input (false once the game has gone).
  bool Send(const std::string& text);
  void CloseInput();
  // The next whole line of output; false at the end of output or after `timeoutMs`.
  bool ReadLine(std::string* line, int timeoutMs);
  // Every line still to come, until the output ends (the game exited or was killed).
  std::vector<std::string> ReadRest(int timeoutMs);

  void Kill();
  // Waits for the end: the exit code, or -N when signal N ended it.
  int Wait();
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string buffer_;
  bool ended_ = false;
  int status_ = 0;
};
