/*
 * Covers the three data tables: items, upgrades and body scales. Lookups are tested on lists
 * filled by hand, including what comes back for an id or index that is not there. Convert is
 * tested by setting the text columns, calling it, and comparing the list, its return value and
 * InstanceShowInfoBoxField, which is raised when the columns are refused and lowered on success. A
 * refused conversion must leave the old list as it was. The log is drained between steps, since
 * some refusals are reported there and others are silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ListItem.h"
#include "core/ScaleData.h"
#include "core/UpgradeData.h"
#include "engine/Log.h"

namespace {

// Empties the log as it reads it, so a second call returns only what was logged after the first.
std::vector<std::string> TakeLogTexts() {
  std::vector<std::string> out;
  for (const engine::LogLine& l : engine::Log::Take()) out.push_back(l.text);
  return out;
}

class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Take();
  }
  void TearDown() override { engine::Log::SetEcho(true); }

  // Leaves Cost and PowPerLift at their defaults. Those are the two fields that ListItem::Convert
  // fills in.
  static Item MakeItem(int id, const std::string& name, float scale) {
    Item it;
    it.ItemId = id;
    it.ItemName = name;
    it.ItemSprite = "item_" + std::to_string(id);
    it.ItemPrefab = "Dumbbell_" + std::to_string(id);
    it.scale = scale;
    return it;
  }
};

TEST_F(TablesTest, GetItemReturnsTheFirstMatchOrNothing) {
  ListItem list;
  // The id is searched for and is not a position in the list. Two items share id 2, and the
  // earlier one wins.
  list.listItem = {MakeItem(1, "a", 0.9f), MakeItem(2, "first two", 0.5f),
                   MakeItem(2, "second two", 0.4f)};
  ASSERT_NE(list.GetItem(2), nullptr);
  EXPECT_EQ(list.GetItem(2)->ItemName, "first two");
  EXPECT_EQ(list.GetItem(1)->ItemName, "a");
  EXPECT_EQ(list.GetItem(0), nullptr);
  EXPECT_EQ(list.GetItem(3), nullptr);
  EXPECT_EQ(ListItem().GetItem(1), nullptr);
}

TEST_F(TablesTest, GetUpgradeIsNothingOutsideTheTable) {
  UpgradeData table;
  table.ListUpgrade = {{1.f, 1.f, 30.f, 0}, {0.9f, 2.f, 60.f, 100}, {0.8f, 3.f, 90.f, 200}};
  // The argument is a zero-based position, so with three rows 0 and 2 are the ends, and -1 and 3
  // give nullptr. Callers must check the result.
  EXPECT_EQ(table.GetUpgrade(-1), nullptr);
  EXPECT_EQ(table.GetUpgrade(3), nullptr);
  ASSERT_NE(table.GetUpgrade(0), nullptr);
  EXPECT_EQ(table.GetUpgrade(0)->Cost, 0u);
  ASSERT_NE(table.GetUpgrade(2), nullptr);
  EXPECT_EQ(table.GetUpgrade(2)->Cost, 200u);
}

TEST_F(TablesTest, GetScaleClampsIntoTheTable) {
  ScaleData table;
  table.ListScale = {{1.f, 1.f, 1}, {1.1f, 1.05f, 2}, {1.2f, 1.1f, 3}};
  // Unlike GetUpgrade, an index outside the table is pulled to the nearest end: -5 gives the first
  // row and 999 the last, without a log line.
  EXPECT_EQ(table.GetScale(-5), table.ListScale.front());
  EXPECT_EQ(table.GetScale(999), table.ListScale.back());
  EXPECT_EQ(table.GetScale(1), table.ListScale[1]);
  EXPECT_TRUE(TakeLogTexts().empty());
}

TEST_F(TablesTest, GetScaleOnAnEmptyTableGivesANeutralShape) {
  const ScaleData empty;
  // With no row to clamp to, a default Scale is returned whatever the index; its Data is 1.
  EXPECT_EQ(empty.GetScale(0), Scale());
  EXPECT_EQ(empty.GetScale(5).Data, 1);
}

TEST_F(TablesTest, ListItemConvertCopiesTheColumnsAndRepeatsTheLastValue) {
  ListItem list;
  list.listItem = {MakeItem(1, "a", 0.9f), MakeItem(2, "b", 0.5f), MakeItem(3, "c", 0.1f)};
  // Values are separated by spaces, and a run of spaces counts as one separator. The comma groups
  // digits, so "0 1,500" is the two values 0 and 1500. The third item then gets the last value
  // again.
  list._cost = "0 1,500";
  list._PowPerLift = "1  4";
  list.InstanceShowInfoBoxField = true;
  EXPECT_TRUE(list.Convert());
  EXPECT_FALSE(list.InstanceShowInfoBoxField);
  const uint64_t cost[] = {0, 1500, 1500}, pow[] = {1, 4, 4};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(list.listItem[i].Cost, cost[i]) << i;
    EXPECT_EQ(list.listItem[i].PowPerLift, pow[i]) << i;
  }
  // Everything the columns do not cover is left alone.
  EXPECT_EQ(list.listItem[2].ItemName, "c");
  EXPECT_EQ(list.listItem[2].ItemPrefab, "Dumbbell_3");
  EXPECT_FLOAT_EQ(list.listItem[2].scale, 0.1f);
}

TEST_F(TablesTest, ListItemConvertRefusesUnusableColumns) {
  struct Case {
    const char* cost;
    const char* pow;
    const char* logged;
  };
  // The two columns must have the same number of values. In the second row, silently skipping "x"
  // would turn a typing error into a misleading complaint about lengths, so the bad word itself is
  // logged.
  const Case cases[] = {
      {"0 10 20", "1 2", "_cost has 3 values, _PowPerLift has 2"},
      {"0 10 20", "1 2 x", "_PowPerLift holds \"x\""},  // named, not skipped
      {"", "", "_cost has 0 values, _PowPerLift has 0"},  // nothing to repeat
  };
  for (const Case& c : cases) {
    ListItem list;
    list.listItem = {MakeItem(1, "a", 0.9f), MakeItem(2, "b", 0.5f)};
    // A value that a partly applied conversion would overwrite. Comparing the whole list with the
    // copy taken below shows that nothing changed.
    list.listItem[1].Cost = 77;
    const std::vector<Item> before = list.listItem;
    list._cost = c.cost;
    list._PowPerLift = c.pow;
    EXPECT_FALSE(list.Convert()) << c.cost;
    EXPECT_TRUE(list.InstanceShowInfoBoxField) << c.cost;
    EXPECT_EQ(list.listItem, before) << c.cost;
    const std::vector<std::string> log = TakeLogTexts();
    ASSERT_EQ(log.size(), 1u) << c.cost;
    EXPECT_NE(log[0].find(c.logged), std::string::npos) << log[0];
  }
}

TEST_F(TablesTest, AddItemAppendsTheNextNumberedPlaceholder) {
  ListItem list;
  list.listItem = {MakeItem(1, "a", 0.9f), MakeItem(2, "b", 0.5f)};
  list.AddItem();
  ASSERT_EQ(list.listItem.size(), 3u);
  // Fields not set here must equal the defaults of a new Item, so the placeholder carries only an
  // id and a name.
  Item expected;
  expected.ItemId = 3;
  expected.ItemName = "Item 3";
  EXPECT_EQ(list.listItem[2], expected);
}

TEST_F(TablesTest, UpgradeDataConvertBuildsOneLevelPerPosition) {
  UpgradeData table;
  // This row must be gone afterwards: Convert rebuilds the list from the columns and does not
  // merge into it. Two values per column give two levels.
  table.ListUpgrade = {{9.f, 9.f, 9.f, 9}};
  table._liftSpeed = "1 0.75";
  table._earnBonus = "1 2.5";
  table._offlineBonus = "30 1,440";
  // The second cost is the largest uint64_t. It would lose digits if it were parsed through a
  // floating-point type, as the other columns can be.
  table._Cost = "0 18446744073709551615";
  table.InstanceShowInfoBoxField = true;
  EXPECT_TRUE(table.Convert());
  EXPECT_FALSE(table.InstanceShowInfoBoxField);
  const std::vector<Upgrade> expected = {{1.f, 1.f, 30.f, 0},
                                         {0.75f, 2.5f, 1440.f, 18446744073709551615ULL}};
  EXPECT_EQ(table.ListUpgrade, expected);
  EXPECT_TRUE(TakeLogTexts().empty());
}

TEST_F(TablesTest, UpgradeDataConvertMismatchLogsTheFourLengthsInOrder) {
  UpgradeData table;
  const std::vector<Upgrade> kept = {{1.f, 1.f, 30.f, 0}};
  table.ListUpgrade = kept;
  // The columns hold 3, 2, 4 and 3 values. Unlike the item table, there is no repeating of a last
  // value here; a mismatch refuses the conversion and logs one line per column.
  table._liftSpeed = "1 0.9 0.8";
  table._earnBonus = "1 2";
  table._offlineBonus = "30 60 90 120";
  table._Cost = "0 100 200";
  EXPECT_FALSE(table.Convert());
  EXPECT_TRUE(table.InstanceShowInfoBoxField);
  EXPECT_EQ(table.ListUpgrade, kept);
  const std::vector<std::string> log = TakeLogTexts();
  ASSERT_EQ(log.size(), 4u);
  const char* expected[] = {"_liftSpeed 3", "_earnBonus 2", "_offlineBonus 4", "_Cost 3"};
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_NE(log[i].find(expected[i]), std::string::npos) << log[i];
}

TEST_F(TablesTest, UpgradeDataConvertKeepsTheTableWhenEveryColumnIsEmpty) {
  UpgradeData table;
  const std::vector<Upgrade> kept = {{1.f, 1.f, 30.f, 0}};
  table.ListUpgrade = kept;
  // The lengths agree, but a table with no levels is still refused and reported with the same four
  // lines, so the existing levels survive.
  EXPECT_FALSE(table.Convert());
  EXPECT_TRUE(table.InstanceShowInfoBoxField);
  EXPECT_EQ(table.ListUpgrade, kept);
  EXPECT_EQ(TakeLogTexts().size(), 4u);
}

TEST_F(TablesTest, ScaleDataConvertRepeatsTheLastVariant) {
  ScaleData table;
  // The hip and head columns set the number of rows and must match each other. The data column may
  // be shorter: here its last value, 2, also fills rows three and four.
  table._hipList = "1 1.1 1.2 1.3";
  table._headList = "1 1.05 1.1 1.15";
  table._dataList = "1 2";
  table.InstanceShowInfoBoxField = true;
  EXPECT_TRUE(table.Convert());
  EXPECT_FALSE(table.InstanceShowInfoBoxField);
  const std::vector<Scale> expected = {
      {1.f, 1.f, 1}, {1.1f, 1.05f, 2}, {1.2f, 1.1f, 2}, {1.3f, 1.15f, 2}};
  EXPECT_EQ(table.ListScale, expected);
}

TEST_F(TablesTest, ScaleDataConvertMismatchRaisesTheFlagSilently) {
  ScaleData table;
  const std::vector<Scale> kept = {{1.f, 1.f, 1}};
  table.ListScale = kept;
  // Two hip values against one head value. Only the flag and the return value report this, whereas
  // the upgrade table also logs its lengths.
  table._hipList = "1 1.1";
  table._headList = "1";
  table._dataList = "1";
  EXPECT_FALSE(table.Convert());
  EXPECT_TRUE(table.InstanceShowInfoBoxField);
  EXPECT_EQ(table.ListScale, kept);
  EXPECT_TRUE(TakeLogTexts().empty());
}

TEST_F(TablesTest, ScaleDataConvertWithoutVariantsKeepsTheTable) {
  ScaleData table;
  const std::vector<Scale> kept = {{1.f, 1.f, 1}};
  table.ListScale = kept;
  table._hipList = "1 1.1";
  table._headList = "1 1.05";
  table._dataList = "";
  EXPECT_FALSE(table.Convert());
  EXPECT_TRUE(table.InstanceShowInfoBoxField);
  EXPECT_EQ(table.ListScale, kept);
  // Hip and head agree, but there is no variant to repeat. This refusal does log a line, unlike a
  // hip and head mismatch.
  EXPECT_EQ(TakeLogTexts().size(), 1u);
}

}  // namespace
