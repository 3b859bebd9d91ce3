/*
 * Exercises the game's content files from loading through conversion to saving, inside a scratch
 * folder so the shipped files stay unchanged. The fixture copies the five files and points the
 * resource root at the copy; Load and LoadAsset find files by name under that root, while Save
 * takes a full path into the same folder. The tests check the shipped tables, save and reload
 * hand-made assets, break one file at a time, and run Convert, which rebuilds a table from its
 * text columns. The root and log echo are global, so TearDown has to put them back for later
 * tests.
 */
#include "core/GameContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ContentJson.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace {

namespace fs = std::filesystem;

// A scratch content folder holding a copy of the shipped content; the root is restored after.
class GameContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stored before the first ASSERT, because TearDown also runs after a failed SetUp and restores
    // the root from this field.
    shipped_ = engine::Resources::Root();
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/lifter-content-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    for (const char* name : {GameContent::LIST_ITEM_FILE, GameContent::UPGRADE_DATA_FILE,
                             GameContent::SCALE_DATA_FILE, GameContent::GAME_DATA_FILE,
                             GameContent::PLAYER_NAME_FILE})
      fs::copy_file(fs::path(shipped_) / name, fs::path(dir_) / name);
    // The root moves only after the copies are made, so no test meets a half-filled folder.
    engine::Resources::SetRoot(dir_);
    engine::Log::SetEcho(false);
  }
  void TearDown() override {
    engine::Resources::SetRoot(shipped_);
    engine::Log::SetEcho(true);
    std::error_code ec;
    // With an error code, a folder that cannot be removed does not throw out of TearDown.
    fs::remove_all(dir_, ec);
  }

  void Write(const std::string& name, const std::string& text) {
    // The unnamed stream is destroyed at the end of the statement, which closes the file before a
    // caller loads it. Binary mode keeps line ends as given.
    std::ofstream(fs::path(dir_) / name, std::ios::binary | std::ios::trunc) << text;
  }
  // Save needs this full path, whereas Load finds the same file by its bare name under the root.
  std::string Path(const std::string& name) const { return (fs::path(dir_) / name).string(); }

  std::string shipped_;
  std::string dir_;
};

TEST_F(GameContentTest, ShippedContentLoadsAndIsPlayable) {
  // Reads the shipped folder itself rather than the scratch copy.
  engine::Resources::SetRoot(shipped_);
  GameContent c;
  std::string error;
  ASSERT_TRUE(GameContent::Load(&c, &error)) << error;

  const std::vector<Item>& items = c.listItem.listItem;
  ASSERT_EQ(items.size(), 30u);
  EXPECT_EQ(items[0].PowPerLift, 1u);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string id = std::to_string(i + 1);
    // Ids are the list position plus one, a rule the loader enforces too, and the sprite and
    // prefab names are built from the same number.
    EXPECT_EQ(items[i].ItemId, static_cast<int>(i) + 1);
    EXPECT_FALSE(items[i].ItemName.empty()) << id;
    EXPECT_EQ(items[i].ItemSprite, "item_" + id);
    EXPECT_EQ(items[i].ItemPrefab, "Dumbbell_" + id);
    // The first item has no predecessor to compare with.
    if (i == 0) continue;
    EXPECT_GT(items[i].Cost, items[i - 1].Cost) << id;
    EXPECT_GT(items[i].PowPerLift, items[i - 1].PowPerLift) << id;
    EXPECT_LT(items[i].scale, items[i - 1].scale) << id;
  }

  const std::vector<Upgrade>& ups = c.upgradeData.ListUpgrade;
  ASSERT_GE(ups.size(), 40u);
  EXPECT_EQ(ups[0].Cost, 0u);
  EXPECT_FLOAT_EQ(ups[0].EarnBonus, 1.f);
  EXPECT_GT(ups.back().OfflineBonus, 4320.f);
  EXPECT_GE(ups.back().EarnBonus, 20.f);
  for (std::size_t i = 1; i < ups.size(); ++i) {
    // Each level has to improve on the one before: lift time falls but stays above zero, while
    // both bonuses and the cost rise strictly.
    EXPECT_LT(ups[i].LiftSpeed, ups[i - 1].LiftSpeed) << i;
    EXPECT_GT(ups[i].LiftSpeed, 0.f) << i;
    EXPECT_EQ(ups[i].EarnBonus, std::floor(ups[i].EarnBonus)) << i;  // only the whole part counts
    EXPECT_GT(ups[i].EarnBonus, ups[i - 1].EarnBonus) << i;
    EXPECT_GT(ups[i].OfflineBonus, ups[i - 1].OfflineBonus) << i;
    EXPECT_GT(ups[i].Cost, ups[i - 1].Cost) << i;
  }

  const std::vector<Scale>& steps = c.scaleData.ListScale;
  ASSERT_GE(steps.size(), 1000u);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_GE(steps[i].Data, 1) << i;
    EXPECT_LE(steps[i].Data, 4) << i;
    if (i == 0) continue;
    // Neighbouring steps may be equal here, unlike upgrade levels; the shape just must not shrink
    // or go back to a lower variant.
    EXPECT_GE(steps[i].Hip, steps[i - 1].Hip) << i;
    EXPECT_GE(steps[i].Head, steps[i - 1].Head) << i;
    EXPECT_GE(steps[i].Data, steps[i - 1].Data) << i;
  }

  EXPECT_FLOAT_EQ(c.gameData.BaseLiftSpeed, 1.1f);
  EXPECT_EQ(c.gameData.PVPTime, 30);
  EXPECT_GE(c.playerNames.size(), 200u);
  for (const std::string& name : c.playerNames) {
    EXPECT_FALSE(name.empty());
    // SplitNames keeps blanks and carriage returns, so this checks that none of them end up in the
    // names the game gets.
    EXPECT_EQ(name.find_first_of(" \r\n"), std::string::npos) << name;
  }
}

TEST_F(GameContentTest, ShippedColumnsReproduceTheRecords) {
  GameContent c;
  std::string error;
  ASSERT_TRUE(GameContent::Load(&c, &error)) << error;
  // A Convert that fails on a bad column leaves this field true, as the conversion cases further
  // down show, so the shipped assets must hold false.
  for (bool set : {c.listItem.InstanceShowInfoBoxField, c.upgradeData.InstanceShowInfoBoxField,
                   c.scaleData.InstanceShowInfoBoxField})
    EXPECT_FALSE(set);
  // Convert rewrites the table inside its asset, so it runs on copies and the loaded tables remain
  // for comparison.
  ListItem items = c.listItem;
  UpgradeData ups = c.upgradeData;
  ScaleData steps = c.scaleData;
  ASSERT_TRUE(items.Convert() && ups.Convert() && steps.Convert());
  EXPECT_EQ(items.listItem, c.listItem.listItem);
  EXPECT_EQ(ups.ListUpgrade, c.upgradeData.ListUpgrade);
  EXPECT_EQ(steps.ListScale, c.scaleData.ListScale);
}

TEST_F(GameContentTest, SaveThenLoadGivesTheSameAssets) {
  ListItem items;
  // The columns are kept as raw text, so the thousands separators must survive the round trip. The
  // second value is the largest uint64_t.
  items._cost = "0 18,446,744,073,709,551,615";
  items._PowPerLift = "1 9007199254740993";  // 2^53 + 1: a JSON number would lose it
  // The records cover an escaped quote, non-ASCII text, an empty prefab, 64-bit values at their
  // limit and 1/3, which comes back equal only if enough digits are written.
  items.listItem = {{1, "Rusty \"Bar\"", "item_1", "", 0, 1, 0.1f},
                    {2, "Ünïcode ✓", "item_2", "Dumbbell_2", 18446744073709551615ULL,
                     9007199254740993ULL, 1.f / 3.f}};
  UpgradeData ups;
  // One cost value stands beside two levels, and the file still loads: Load does not hold the text
  // columns against the table. That comparison belongs to Convert.
  ups._Cost = "0";
  ups.InstanceShowInfoBoxField = true;
  // 1e-7 and 1e7 test very small and large floats, and the cost is beyond 2^53, where a double no
  // longer holds every whole number.
  ups.ListUpgrade = {{0.972f, 2.9f, 5760.f, 0}, {1e-7f, 1e7f, 0.f, 123456789012345678ULL}};
  ScaleData steps;
  steps._dataList = "1 4";
  steps.ListScale = {{1.f, 1.f, 1}, {1.899f, 1.6f, 4}};
  steps.ListChar = {{1, 0, "Character_Male"}};
  GameData data{0.3f, 45};

  std::string error;
  // The four saves replace the scratch copies. The name file stays as copied, so Load still finds
  // all five files.
  ASSERT_TRUE(GameContent::Save(Path(GameContent::LIST_ITEM_FILE), items, &error)) << error;
  ASSERT_TRUE(GameContent::Save(Path(GameContent::UPGRADE_DATA_FILE), ups, &error)) << error;
  ASSERT_TRUE(GameContent::Save(Path(GameContent::SCALE_DATA_FILE), steps, &error)) << error;
  ASSERT_TRUE(GameContent::Save(Path(GameContent::GAME_DATA_FILE), data, &error)) << error;
  GameContent c;
  ASSERT_TRUE(GameContent::Load(&c, &error)) << error;
  EXPECT_EQ(c.listItem.listItem, items.listItem);
  EXPECT_EQ(c.listItem._cost, items._cost);
  EXPECT_EQ(c.listItem._PowPerLift, items._PowPerLift);
  EXPECT_EQ(c.upgradeData.ListUpgrade, ups.ListUpgrade);
  EXPECT_TRUE(c.upgradeData.InstanceShowInfoBoxField);
  EXPECT_EQ(c.scaleData.ListScale, steps.ListScale);
  EXPECT_EQ(c.scaleData.ListChar, steps.ListChar);
  EXPECT_EQ(c.scaleData._dataList, steps._dataList);
  EXPECT_EQ(c.gameData, data);
  // Saving what was loaded writes the very same text: member order and numbers are stable.
  EXPECT_EQ(ContentJson::Write(c.upgradeData), ContentJson::Write(ups));
  // A finished save must not leave a temporary neighbour beside the file.
  EXPECT_FALSE(fs::exists(Path(GameContent::LIST_ITEM_FILE) + ".tmp"));
}

TEST_F(GameContentTest, BrokenFilesAreReportedByNameAndWhat) {
  const std::string item1 = R"({"ItemId":1,"ItemName":"a","ItemSprite":"item_1","ItemPrefab":"",)"
                            R"("Cost":"0","PowPerLift":"1","scale":0.5})";
  const std::string item2 = R"({"ItemId":2,"ItemName":"b","ItemSprite":"item_2","ItemPrefab":"",)"
                            R"("Cost":"9","PowPerLift":"2","scale":0.4})";
  auto list = [](const std::string& records) {
    return R"({"_cost":"0 9","_PowPerLift":"1 2","InstanceShowInfoBoxField":false,"listItem":[)" +
           records + "]}";
  };
  // Replaces the first match only. The text searched for must occur, since replace throws when
  // find returns npos.
  auto with = [](std::string text, const char* from, const char* to) {
    return text.replace(text.find(from), std::string(from).size(), to);
  };
  // Both heads stop right after the last member's colon, so a case supplies that member's value
  // and the closing brace.
  const std::string upHead = R"({"_liftSpeed":"1","_earnBonus":"1","_offlineBonus":"30",)"
                             R"("_Cost":"0","InstanceShowInfoBoxField":false,"ListUpgrade":)";
  const std::string scaleHead = R"({"_hipList":"1","_headList":"1","_dataList":"1",)"
                                R"("InstanceShowInfoBoxField":false,"ListChar":[],"ListScale":)";
  struct Case {
    const char* file;
    std::string text;  // empty: the file is removed
    const char* why;
  };
  // An empty reason marks the one valid entry, which shows that the hand-written list loads when
  // nothing is broken. Record errors name the table and index: with the two items swapped,
  // position 0 holds id 2 and the message says 1 was expected. Costs must be strings of digits, so
  // both the bare number 9 and "-9" are refused.
  const std::vector<Case> cases = {
      {GameContent::LIST_ITEM_FILE, "", "file not found"},
      {GameContent::LIST_ITEM_FILE, "{\"_cost\": ", "not valid JSON"},
      {GameContent::LIST_ITEM_FILE, "[1, 2]", "top level"},
      {GameContent::LIST_ITEM_FILE, with(list(item1 + "," + item2), "\"_cost\"", "\"cost\""),
       "\"_cost\" is missing"},
      {GameContent::LIST_ITEM_FILE, " " + list(item1 + "," + item2), ""},  // valid
      {GameContent::LIST_ITEM_FILE, list(item1), "at least 2"},
      {GameContent::LIST_ITEM_FILE, list(""), "at least 2"},
      {GameContent::LIST_ITEM_FILE, list(item2 + "," + item1),
       "listItem[0]: ItemId is 2, expected 1"},
      {GameContent::LIST_ITEM_FILE, list(item1 + "," + item1), "listItem[1]: ItemId is 1"},
      {GameContent::LIST_ITEM_FILE, list(item1 + "," + R"({"ItemId":2})"),
       "listItem[1]: member \"ItemName\" is missing"},
      {GameContent::LIST_ITEM_FILE, list(item1 + ",7"), "listItem[1]: must be a JSON object"},
      {GameContent::LIST_ITEM_FILE,
       list(item1 + "," + with(item2, "\"9\"", "9")),
       "listItem[1]: member \"Cost\" must be a decimal string"},
      {GameContent::LIST_ITEM_FILE,
       list(item1 + "," + with(item2, "\"9\"", "\"-9\"")),
       "\"Cost\" must be a decimal string"},
      {GameContent::LIST_ITEM_FILE,
       list(item1 + "," + with(item2, "0.4", "\"big\"")),
       "\"scale\" must be a number"},
      {GameContent::UPGRADE_DATA_FILE, upHead + "[]}", "ListUpgrade: needs at least one level"},
      {GameContent::UPGRADE_DATA_FILE,
       upHead + R"([{"LiftSpeed":1,"EarnBonus":1,"OfflineBonus":30,"Cost":0}]})",
       "ListUpgrade[0]: member \"Cost\""},
      {GameContent::UPGRADE_DATA_FILE, upHead + R"({}})", "\"ListUpgrade\" must be an array"},
      {GameContent::SCALE_DATA_FILE, scaleHead + R"([{"Hip":1,"Head":1,"Data":5}]})",
       "ListScale[0]: Data is 5"},
      {GameContent::SCALE_DATA_FILE, scaleHead + R"([{"Hip":1,"Head":1,"Data":1.5}]})",
       "\"Data\" must be a whole number"},
      {GameContent::SCALE_DATA_FILE, scaleHead + "[]}", "at least one shape step"},
      {GameContent::GAME_DATA_FILE, R"({"BaseLiftSpeed":1.1,"PVPTime":"30"})", "\"PVPTime\""},
      {GameContent::GAME_DATA_FILE, R"({"BaseLiftSpeed":1e300,"PVPTime":30})", "float range"},
      {GameContent::PLAYER_NAME_FILE, "", "file not found"},
      {GameContent::PLAYER_NAME_FILE, ",\n,", "holds no names"},
  };
  // Loaded before anything is broken, as the state that a failed Load must preserve.
  GameContent loaded;
  std::string error;
  ASSERT_TRUE(GameContent::Load(&loaded, &error)) << error;
  for (const Case& c : cases) {
    // The lambda's stream closes when it returns, so the file is no longer open when it is removed
    // or overwritten below.
    const std::string original = [&] {
      std::ifstream in(Path(c.file), std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    if (c.text.empty()) fs::remove(Path(c.file));
    else Write(c.file, c.text);
    // The target starts with valid content rather than empty, so a failed Load that replaced the
    // item table would be noticed.
    GameContent out = loaded;
    error.clear();
    const bool ok = GameContent::Load(&out, &error);
    if (*c.why == '\0') {
      EXPECT_TRUE(ok) << error;
    } else {
      EXPECT_FALSE(ok) << c.file << ": " << c.why;
      // Searching backwards from position 0 can match only at the start, so the message has to
      // begin with the file name.
      EXPECT_EQ(error.rfind(std::string(c.file) + ": ", 0), 0u) << error;
      EXPECT_NE(error.find(c.why), std::string::npos) << error;
      EXPECT_EQ(out.listItem.listItem, loaded.listItem.listItem);  // untouched on failure
    }
    // Puts the file back, also when it was removed, so the next case has a single broken file.
    Write(c.file, original);
  }
}

// What `lifter-data convert` does with a file: read it, run the convert, save it either way.
struct Converted {
  bool converted = false;
  std::string log;      // every line the convert logged
  std::string written;  // the saved file
  bool reloads = false; // the loader accepts the saved file
  std::string reloadError;
};

// The name and path must denote the same file: Save writes to the path, and LoadAsset finds the
// result by name under the current root. The input text is read from memory and does not need to
// be on disk first.
template <typename Asset>
Converted ConvertAndSave(const std::string& name, const std::string& path,
                         const std::string& text) {
  Converted out;
  Asset asset;
  std::string error;
  // The checks here are EXPECT because an ASSERT needs a function that returns void.
  EXPECT_TRUE(ContentJson::Read(text, &asset, &error)) << error;
  // Drops earlier lines, including those from reading the text, so the log collected below is
  // Convert's own.
  engine::Log::Take();
  out.converted = asset.Convert();
  for (const engine::LogLine& l : engine::Log::Take()) out.log += l.text + "\n";
  // Saved even when Convert returned false, since a failed convert must leave a usable file as
  // well.
  EXPECT_TRUE(GameContent::Save(path, asset, &error)) << error;
  std::ifstream in(path, std::ios::binary);
  out.written.assign(std::istreambuf_iterator<char>(in), {});
  Asset back;
  out.reloads = GameContent::LoadAsset(name, &back, &out.reloadError);
  return out;
}

TEST_F(GameContentTest, ConvertedFilesKeepEveryValueAndStayLoadable) {
  // Cost and PowPerLift start at 7 in each item, a value the columns do not hold for them, so the
  // saved file shows whether the columns were applied. Extra text lands right after ItemId, which
  // lets a case check that an added member keeps its place.
  auto item = [](int id, const char* extra = "") {
    const std::string n = std::to_string(id);
    return "{\"ItemId\":" + n + extra + ",\"ItemName\":\"d" + n + "\",\"ItemSprite\":\"item_" + n +
           "\",\"ItemPrefab\":\"\",\"Cost\":\"7\",\"PowPerLift\":\"7\",\"scale\":0.5}";
  };
  auto items = [&](const std::string& cost, const std::string& pow, const std::string& head = "",
                   const char* firstExtra = "") {
    return "{" + head + "\"_cost\":\"" + cost + "\",\"_PowPerLift\":\"" + pow +
           "\",\"InstanceShowInfoBoxField\":false,\"listItem\":[" + item(1, firstExtra) + "," +
           item(2) + "," + item(3) + "]}";
  };
  // The table has two levels, so columns with three values also show a level being added. Extra
  // text goes into the second level, between EarnBonus and OfflineBonus.
  auto upgrades = [](const std::string& lift, const std::string& earn, const std::string& off,
                     const std::string& cost, const std::string& head = "",
                     const char* levelExtra = "") {
    return "{" + head + "\"_liftSpeed\":\"" + lift + "\",\"_earnBonus\":\"" + earn +
           "\",\"_offlineBonus\":\"" + off + "\",\"_Cost\":\"" + cost +
           "\",\"InstanceShowInfoBoxField\":false,\"ListUpgrade\":["
           "{\"LiftSpeed\":1,\"EarnBonus\":1,\"OfflineBonus\":30,\"Cost\":\"0\"},"
           "{\"LiftSpeed\":0.9,\"EarnBonus\":2" + levelExtra +
           ",\"OfflineBonus\":60,\"Cost\":\"100\"}]}";
  };
  // One step and one character record. A convert that works replaces the step list, while the note
  // inside the character record must survive even a failure.
  auto shapes = [](const std::string& hip, const std::string& head, const std::string& data) {
    return "{\"_hipList\":\"" + hip + "\",\"_headList\":\"" + head + "\",\"_dataList\":\"" +
           data + "\",\"InstanceShowInfoBoxField\":false,"
           "\"ListScale\":[{\"Hip\":1,\"Head\":1,\"Data\":1}],"
           "\"ListChar\":[{\"type\":1,\"note\":\"male\",\"sex\":0,\"prefab\":\"Character_Male\"}]}";
  };
  // The shape step as the writer prints it: the input 1 becomes 1.0 for the two float members and
  // stays 1 for the integer Data.
  const std::string kept = R"({"Hip":1.0,"Head":1.0,"Data":1})";
  struct Case {
    const char* what;
    const char* file;
    std::string text;
    bool converts;
    std::vector<std::string> logged;  // fragments of the log; none means nothing is logged
    std::vector<std::string> holds;   // fragments of the saved file, in this order
  };
  // In the column arguments, \\n reaches the JSON as the escape \n and turns into a real line feed
  // when parsed. A failed convert changes no record: with "0 10 3O" the third item keeps its cost
  // of 7 although the first two values are readable. An empty log list also applies to failures,
  // as in the last case, where two hip values meet one head value and nothing is logged.
  const Case cases[] = {
      // Line breaks and tabs separate values like the blank; what still does not read is named.
      {"columns ending in a line break keep their last value", GameContent::LIST_ITEM_FILE,
       items("0 10 30\\n", "1 2 5\\n"), true, {},
       {R"("ItemId":3,"ItemName":"d3","ItemSprite":"item_3","ItemPrefab":"",)"
        R"("Cost":"30","PowPerLift":"5")"}},
      {"tabs and CR LF separate values", GameContent::UPGRADE_DATA_FILE,
       upgrades("1\\t0.9\\r\\n0.8", "1\\t2\\r\\n3", "30\\t60\\r\\n90", "0\\t100\\r\\n200"), true,
       {},
       {R"({"LiftSpeed":0.9,"EarnBonus":2.0,"OfflineBonus":60.0,"Cost":"100"})",
        R"({"LiftSpeed":0.8,"EarnBonus":3.0,"OfflineBonus":90.0,"Cost":"200"})"}},
      {"an unreadable piece in each column is an error, not a skip", GameContent::LIST_ITEM_FILE,
       items("0 10 3O", "1 2 5x"), false, {"_cost holds \"3O\"", "_PowPerLift holds \"5x\""},
       {R"("InstanceShowInfoBoxField": true)", R"("ItemId":3,)", R"("Cost":"7","PowPerLift":"7")"}},
      {"a fraction in a whole-number column is an error", GameContent::UPGRADE_DATA_FILE,
       upgrades("1 0.9", "1 2", "30 60.5", "0 100"), false, {"_offlineBonus holds \"60.5\""},
       {R"("InstanceShowInfoBoxField": true)", R"("OfflineBonus":60.0,"Cost":"100")"}},
      // The shape convert refuses what the loader would refuse, before it changes a step.
      {"a body variant above 4 keeps the table", GameContent::SCALE_DATA_FILE,
       shapes("1 1.1", "1 1.05", "1 5"), false, {"_dataList", "5", "1..4"},
       {R"("InstanceShowInfoBoxField": true)", "\"ListScale\": [\n    " + kept + "\n  ]"}},
      {"a repeated body variant 0 keeps the table", GameContent::SCALE_DATA_FILE,
       shapes("1 1.1 1.2", "1 1.05 1.1", "0"), false, {"_dataList", "0", "1..4"},
       {"\"ListScale\": [\n    " + kept + "\n  ]"}},
      {"body variants 1 and 4 are fine", GameContent::SCALE_DATA_FILE,
       shapes("1 1.1", "1 1.05", "4 1"), true, {},
       {R"({"Hip":1.0,"Head":1.0,"Data":4})", R"({"Hip":1.1,"Head":1.05,"Data":1})"}},
      // Members the game has no use for are the designer's: they stay where they were.
      {"a top-level comment and a record note stay in place", GameContent::LIST_ITEM_FILE,
       items("0 10 30", "1 2 5", R"("_comment":"costs in coins",)", R"(,"note":"starter")"),
       true, {},
       {R"("_comment": "costs in coins")", R"("_cost": "0 10 30")",
        R"({"ItemId":1,"note":"starter","ItemName":"d1")", R"("Cost":"0","PowPerLift":"1")"}},
      {"kept members survive a rebuilt table, whatever their type",
       GameContent::UPGRADE_DATA_FILE,
       upgrades("1 0.9 0.8", "1 2 3", "30 60 90", "0 100 200",
                R"("_meta":{"by":"ann","v":[1,2.5,null]},)", R"(,"note":"double")"),
       true, {},
       {R"("_meta": {"by":"ann","v":[1,2.5,null]})",
        R"({"LiftSpeed":0.9,"EarnBonus":2.0,"note":"double","OfflineBonus":60.0,"Cost":"100"})",
        R"({"LiftSpeed":0.8,"EarnBonus":3.0,"OfflineBonus":90.0,"Cost":"200"})"}},
      {"a failed convert keeps them too", GameContent::SCALE_DATA_FILE,
       shapes("1 1.1", "1", "1"), false, {},
       {R"({"type":1,"note":"male","sex":0,"prefab":"Character_Male"})"}},
  };
  for (const Case& c : cases) {
    // Adds the case's description to each failure message, including those raised inside
    // ConvertAndSave.
    SCOPED_TRACE(c.what);
    const std::string file = c.file;
    // The asset type is a template argument and so fixed at compile time, which is why the file
    // name selects the call. Any name other than the item and upgrade files is handled as shape
    // data.
    const Converted got =
        file == GameContent::LIST_ITEM_FILE
            ? ConvertAndSave<ListItem>(file, Path(file), c.text)
        : file == GameContent::UPGRADE_DATA_FILE
            ? ConvertAndSave<UpgradeData>(file, Path(file), c.text)
            : ConvertAndSave<ScaleData>(file, Path(file), c.text);
    EXPECT_EQ(got.converted, c.converts);
    if (c.logged.empty()) {
      EXPECT_EQ(got.log, "");
    }
    for (const std::string& part : c.logged)
      EXPECT_NE(got.log.find(part), std::string::npos) << part << "\nlog:\n" << got.log;
    // The search resumes after the previous match, so the fragments must appear in the listed
    // order and cannot overlap. A missing fragment leaves the position alone, and the remaining
    // ones are still checked.
    std::size_t at = 0;
    for (const std::string& part : c.holds) {
      const std::size_t found = got.written.find(part, at);
      EXPECT_NE(found, std::string::npos) << part << "\nfile:\n" << got.written;
      if (found != std::string::npos) at = found + part.size();
    }
    // Required after failed converts too: a file saved with the old table must still be accepted
    // by the loader.
    EXPECT_TRUE(got.reloads) << got.reloadError;
  }
}

TEST(GameContentNamesTest, SplitsAtLineFeedsThenCommasWithoutTrimming) {
  struct Case {
    const char* text;
    std::vector<std::string> names;
  };
  // Each separator yields one more name, so a final line feed adds an empty name, "," gives two
  // and an empty text gives one. The blank before Bob and the carriage return after it stay,
  // because nothing is trimmed at this stage.
  const Case cases[] = {
      {"Ann,Bob\nCid", {"Ann", "Bob", "Cid"}},
      {"Ann\n", {"Ann", ""}},
      {"Ann, Bob\r\nCid", {"Ann", " Bob\r", "Cid"}},
      {",", {"", ""}},
      {"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(GameContent::SplitNames(c.text), c.names) << c.text;
}

}  // namespace
