// The save code: every stored value comes back exactly; every code that is not a whole save of
// this game is refused with its reason and changes nothing, from the settings popup as from
// the driver; a good one asks first, can be declined, and then replaces the save and starts
// the game again on it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include "core/SaveTransfer.h"
#include "engine/Prefs.h"
#include "engine/SaveCode.h"
#include "support/GameHarness.h"

namespace {

using engine::PrefValue;
using engine::SaveCode;

uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// Equal values, floats bit for bit (NaN and -0 included).
void ExpectSame(const std::map<std::string, PrefValue>& a, const std::map<std::string, PrefValue>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [key, value] : a) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(b.count(key));
    const PrefValue& other = b.at(key);
    ASSERT_EQ(value.index(), other.index());
    if (const float* f = std::get_if<float>(&value))
      EXPECT_EQ(Bits(*f), Bits(std::get<float>(other)));
    else
      EXPECT_TRUE(value == other);
  }
}

TEST(SaveCode, EveryValueComesBackExactlyAndWhiteSpaceIsIgnored) {
  const std::map<std::string, PrefValue> values = {
      {"KEY_ITEM", int32_t(3)},
      {"min", std::numeric_limits<int32_t>::min()},
      {"max", std::numeric_limits<int32_t>::max()},
      {"nan", std::numeric_limits<float>::quiet_NaN()},
      {"negzero", -0.0f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"KEY_POWER", std::string("18446744073709551615")},
      {"empty", std::string()},
      {"looks like a length 12:", std::string("3:abc\n\t\"{}\\ \xC3\xA9\xF0\x9F\x92\xAA")},
      {"", std::string("an empty key")},
      {"nul", std::string("a\0b", 3)},
  };
  const std::string code = SaveCode::Encode(values);
  ASSERT_EQ(code.rfind(SaveCode::kPrefix, 0), 0u) << code;
  for (char c : code.substr(std::strlen(SaveCode::kPrefix)))
    ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << "'" << c << "' in " << code;

  std::map<std::string, PrefValue> back;
  std::string why;
  ASSERT_TRUE(SaveCode::Decode(code, &back, &why)) << why;
  ExpectSame(values, back);

  // Wrapped and indented as a chat or a note may paste it.
  std::string wrapped = "  ";
  for (std::size_t i = 0; i < code.size(); ++i) wrapped += code.substr(i, 1) + (i % 40 == 39 ? "\r\n\t" : "");
  back.clear();
  ASSERT_TRUE(SaveCode::Decode(wrapped + "\n", &back, &why)) << why;
  ExpectSame(values, back);

  // An empty store has a code too.
  ASSERT_TRUE(SaveCode::Decode(SaveCode::Encode({}), &back, &why)) << why;
  EXPECT_TRUE(back.empty());
}

// A started game's code, and a code of the given values.
std::string StartedGame() {
  return SaveCode::Encode({{"KEY_ITEM", int32_t(2)}, {"KEY_MAX_ITEM", int32_t(3)}, {"KEY_NAME", std::string("Ann")},
                           {"KEY_POWER", std::string("1234")}, {"KEY_MONEY", std::string("5678")},
                           {"KEY_SCORE", 7.5f}, {"MUSIC_KEY", 1.0f}});
}

struct BadCode {
  const char* name;
  std::function<std::string()> make;
  const char* reason;  // part of the refusal the player reads
};

// One character changed for another of the alphabet, in the middle of the code.
std::string Edited(std::string code) {
  char& c = code[code.size() / 2];
  c = c == 'A' ? 'B' : 'A';
  return code;
}

const BadCode kBadCodes[] = {
    {"nothing pasted", [] { return std::string(" \n "); }, "paste a save code first"},
    {"cut to half", [] { const std::string c = StartedGame(); return c.substr(0, c.size() / 2); }, "cut short"},
    {"its last character missing", [] { const std::string c = StartedGame(); return c.substr(0, c.size() - 1); },
     "cut short"},
    {"only the prefix", [] { return std::string("LIFTER1-"); }, "cut short"},
    {"one character edited", [] { return Edited(StartedGame()); }, "was changed"},
    {"a character no code has", [] { std::string c = StartedGame(); c[c.size() / 2] = '!'; return c; },
     "characters a save code never has"},
    {"more text glued after it", [] { return StartedGame() + "ABCD"; }, "more after its end"},
    {"foreign text", [] { return std::string("Hello! Here is my save: 42"); }, "not a Lifter save code"},
    {"another game's code", [] { return std::string("MINECRAFT1-AAAABBBB"); }, "not a Lifter save code"},
    {"a newer format", [] { std::string c = StartedGame(); c[6] = '2'; return c; }, "newer version of Lifter"},
    {"a much newer format", [] { std::string c = StartedGame(); return "LIFTER12" + c.substr(7); },
     "newer version of Lifter"},
    {"huge (10 MB)", [] { return "LIFTER1-" + std::string(10u << 20, 'A'); }, "far too long"},
    {"a store with no started game", [] { return SaveCode::Encode({{"MUSIC_KEY", 1.0f}}); }, "no started game"},
    {"power stored as an int", [] {
       return SaveCode::Encode({{"KEY_ITEM", int32_t(1)}, {"KEY_POWER", int32_t(5)}});
     }, "does not hold a save of this game (KEY_POWER"},
    {"power that is not a number", [] {
       return SaveCode::Encode({{"KEY_ITEM", int32_t(1)}, {"KEY_MONEY", std::string("12abc")}});
     }, "does not hold a save of this game (KEY_MONEY"},
    {"a score that is not finite", [] {
       return SaveCode::Encode({{"KEY_ITEM", int32_t(1)}, {"KEY_SCORE", std::numeric_limits<float>::infinity()}});
     }, "does not hold a save of this game (KEY_SCORE"},
};

class SaveCodeImport : public ::testing::Test {
 protected:
  void SetUp() override {
    game.LaunchAndFinishFirstLaunch();
    game.Cmd("tap");
    game.Run(1);
    game.Cmd("click ConfigBtn");
    ASSERT_EQ(game.Cmd("visible configPanel"), "1");
  }
  GameHarness game;
};

TEST_F(SaveCodeImport, EachBadCodeIsRefusedWithItsReasonAndChangesNothing) {
  const std::map<std::string, PrefValue> before = engine::Prefs::All();
  for (const BadCode& c : kBadCodes) {
    SCOPED_TRACE(c.name);
    const std::string code = c.make();
    const SaveTransfer::Checked checked = SaveTransfer::Check(code);
    EXPECT_FALSE(checked.ok);
    EXPECT_NE(checked.why.find(c.reason), std::string::npos) << checked.why;
    std::string why;
    EXPECT_FALSE(SaveTransfer::Import(checked, &why)) << "an unchecked code was imported";

    // The settings popup: the reason under the buttons, no question asked.
    engine::Object* field = game.app().scene()->Find("SaveCode");
    ASSERT_TRUE(field);
    field->GetComponent<engine::InputField>()->SetText(code);
    game.Cmd("click ImportBtn");
    EXPECT_EQ(game.Cmd("visible importConfirm"), "0");
    EXPECT_NE(game.Cmd("text SaveCodeMessage").find(c.reason), std::string::npos) << game.Cmd("text SaveCodeMessage");
    // The driver says the same.
    if (code.size() < 100000 && code.find_first_of("\n") == std::string::npos) {
      const std::string err = game.CmdError("import " + code + " confirm");
      EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
    EXPECT_TRUE(engine::Prefs::All() == before) << "a refused code changed the save";
  }
}

TEST(SaveCodeRoundTrip, APlayedSaveMovesWholeToAnotherGameAfterItsQuestion) {
  std::string code;
  std::map<std::string, PrefValue> played;
  {
    GameHarness from;
    from.LaunchAndFinishFirstLaunch();
    for (int i = 0; i < 5; ++i) {
      from.Cmd("tap");
      from.Run(1);
    }
    from.Cmd("click BtnSell");
    from.Run(2);
    from.Cmd("setpref FailedEvents string [\"from the first device\"]");
    from.Cmd("click ConfigBtn");
    from.Cmd("click ExportBtn");
    code = from.Cmd("text SaveCode");
    EXPECT_EQ(code, from.Cmd("export"));
    EXPECT_NE(from.Cmd("text SaveCodeMessage").find("keep it somewhere safe"), std::string::npos) << "no clipboard here";
    played = engine::Prefs::All();
  }
  ASSERT_GT(std::stoull(std::get<std::string>(played.at("KEY_MONEY"))), 0u) << "the sale did not pay";

  GameHarness to;  // a new player on another device
  to.LaunchAndFinishFirstLaunch();
  to.Cmd("setpref FailedEvents string [\"this device's own\"]");
  const std::map<std::string, PrefValue> mine = engine::Prefs::All();
  to.Cmd("click ConfigBtn");
  to.Cmd("type SaveCode " + code);

  // Declined twice, by its button and by its close button: nothing changes.
  for (const char* dismiss : {"ImportNo", "ImportClose"}) {
    to.Cmd("click ImportBtn");
    ASSERT_EQ(to.Cmd("visible importConfirm"), "1");
    EXPECT_NE(to.Cmd("text importConfirm/Text").find(std::get<std::string>(played.at("KEY_NAME"))), std::string::npos);
    to.Cmd(std::string("click ") + dismiss);
    EXPECT_EQ(to.Cmd("visible importConfirm"), "0");
    to.Frames(2);
    EXPECT_TRUE(engine::Prefs::All() == mine);
  }
  // Closing the settings closes the question with them.
  to.Cmd("click ImportBtn");
  to.Cmd("click configPanel/CloseBtn");
  EXPECT_EQ(to.Cmd("visible importConfirm"), "0");
  EXPECT_TRUE(engine::Prefs::All() == mine);

  to.Cmd("click ConfigBtn");
  to.Cmd("type SaveCode " + code);
  to.Cmd("click ImportBtn");
  to.Cmd("click ImportYes");
  to.Frames(1);  // the game starts again on the new save once the frame ends
  to.Frames(2);
  // The analytics buffer stays this device's (the quit before the new launch writes it);
  // per-launch counters and the stamp are the new launch's, as at any launch.
  std::map<std::string, PrefValue> expected = played, now = engine::Prefs::All();
  ASSERT_TRUE(now.count("FailedEvents"));
  EXPECT_EQ(std::get<std::string>(now.at("FailedEvents")).find("from the first device"), std::string::npos);
  for (const char* k : {"FailedEvents", "KEY_INTERN_COUNT", "KEY_REWARD_COUNT", "OFFTIME"}) {
    expected.erase(k);
    now.erase(k);
  }
  ExpectSame(expected, now);
  EXPECT_EQ(to.Cmd("visible configPanel"), "0") << "the new launch starts on the home screen";
  EXPECT_EQ(to.Cmd("visible FirstPanel"), "0");
  EXPECT_EQ(to.Cmd("state ItemCarry"), std::to_string(std::get<int32_t>(played.at("KEY_ITEM"))));
}

}  // namespace
