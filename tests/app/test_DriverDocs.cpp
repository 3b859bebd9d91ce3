// The driver's commands are documented where people look: `help` and the README's table.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/driver/CommandInterpreter.h"
#include "support/GameHarness.h"

namespace {

// The commands named in the first column of the README's "Automation driver" table, such as
// "| `frames N` · `run SECONDS` | ...".
std::set<std::string> ReadmeCommands() {
  std::ifstream in(std::string(LIFTER_CONTENT_DIR) + "/../README.md");
  EXPECT_TRUE(in) << "README.md not found";
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  const std::size_t section = text.find("## Automation driver");
  EXPECT_NE(section, std::string::npos);
  // When no section follows, `end` is npos and the length below exceeds what is left, so substr
  // simply runs to the end of the text.
  const std::size_t end = text.find("\n## ", section + 1);
  std::istringstream lines(text.substr(section, end - section));
  std::set<std::string> names;
  // Captures only the leading lower-case word of a code span: `run SECONDS` yields "run".
  const std::regex code("`([a-z]+)[^`]*`");
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("| `", 0) != 0) continue;
    // The row's opening bar has no space before it, so the first " | " is the end of the first
    // column; code in the description column is not collected.
    const std::string first = line.substr(0, line.find(" | "));
    for (std::sregex_iterator it(first.begin(), first.end(), code), e; it != e; ++it) names.insert((*it)[1]);
  }
  return names;
}

// Checks one direction only: a name in the README that the interpreter lacks does not fail here.
TEST(DriverDocs, TheReadmeTableNamesEveryCommand) {
  const std::set<std::string> documented = ReadmeCommands();
  for (const CommandInterpreter::Command& c : CommandInterpreter::Commands())
    EXPECT_TRUE(documented.count(c.name)) << "README's driver table does not name `" << c.name << "`";
}

TEST(DriverDocs, HelpListsEveryCommandWithItsArguments) {
  GameHarness game;
  const std::string help = game.Cmd("help");
  for (const CommandInterpreter::Command& c : CommandInterpreter::Commands()) {
    std::string usage = c.name;
    // A command without arguments has an empty string here, and skipping it avoids a doubled space
    // that help would not contain.
    if (*c.args) usage += std::string(" ") + c.args;
    EXPECT_NE(help.find(usage + "  -  " + c.help), std::string::npos) << usage;
  }
}

}  // namespace
