/*
 * Holds the quick JSON scan to the general reader: a text the scan takes must give the same asset
 * in both, and a text it declines must leave the asset as it was. QuickAgrees runs the readers
 * from copies of one sentinel and compares them as text made by the Print overloads. It is fed the
 * shipped files, hand-written texts on both sides of what the scan accepts, and 20000 generated
 * decimals. Being declined does not make a text invalid, as several declined ones are proper JSON.
 */
#include "core/ContentJson.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "core/GameContent.h"
#include "engine/Resources.h"

namespace {

// Every field of an asset, floats by their bits (so -0 and 0 differ), in one comparable text.
std::string Bits(float f) {
  // Eight hex digits and the closing zero fit easily. 1.0f prints as 3f800000, +0 as 00000000 and
  // -0 as 80000000.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(std::bit_cast<uint32_t>(f)));
  return buf;
}
// Appends each part after a separator.
template <class... Parts>
void Add(std::string* s, const Parts&... parts) {
  ((s->append(1, '|').append(parts)), ...);
}
// The Print overloads decide what equality means in these tests: a field left out here could
// differ between the two readers without a test noticing. QuickAgrees picks the overload by the
// asset's type.
std::string Print(const ListItem& a) {
  std::string s;
  Add(&s, a._cost, a._PowPerLift, std::to_string(a.InstanceShowInfoBoxField), a.keptJson);
  for (const Item& i : a.listItem)
    Add(&s, std::to_string(i.ItemId), i.ItemName, i.ItemSprite, i.ItemPrefab, std::to_string(i.Cost),
        std::to_string(i.PowPerLift), Bits(i.scale));
  return s;
}
std::string Print(const UpgradeData& a) {
  std::string s;
  Add(&s, a._liftSpeed, a._earnBonus, a._offlineBonus, a._Cost, std::to_string(a.InstanceShowInfoBoxField),
      a.keptJson);
  for (const Upgrade& u : a.ListUpgrade)
    Add(&s, Bits(u.LiftSpeed), Bits(u.EarnBonus), Bits(u.OfflineBonus), std::to_string(u.Cost));
  return s;
}
// Covers both lists, the shape steps and the characters, after the plain members.
std::string Print(const ScaleData& a) {
  std::string s;
  Add(&s, a._hipList, a._headList, a._dataList, std::to_string(a.InstanceShowInfoBoxField), a.keptJson);
  for (const Scale& st : a.ListScale) Add(&s, Bits(st.Hip), Bits(st.Head), std::to_string(st.Data));
  for (const GenChar& c : a.ListChar) Add(&s, std::to_string(c.type), std::to_string(c.sex), c.prefab);
  return s;
}
std::string Print(const GameData& a) {
  std::string s;
  Add(&s, Bits(a.BaseLiftSpeed), std::to_string(a.PVPTime));
  return s;
}

// Reads `text` both ways. Where the quick scan takes it, the general path must give the very same
// asset; where it does not, the asset must be untouched. Returns whether the quick scan took it.
template <class Asset>
bool QuickAgrees(const std::string& text, const Asset& sentinel) {
  // The scan works on a copy, so the sentinel stays intact for the comparison and for the second
  // reader.
  Asset quick = sentinel;
  const bool took = ContentJson::ReadQuick(text, &quick);
  if (!took) {
    EXPECT_EQ(Print(quick), Print(sentinel)) << "declined, yet changed the asset:\n" << text;
    return false;
  }
  // Starts from the sentinel again and not from the quick result, so the general path cannot
  // inherit values the scan has filled in.
  Asset general = sentinel;
  std::string error;
  EXPECT_TRUE(ContentJson::ReadGeneral(text, &general, &error)) << error << "\n" << text;
  EXPECT_EQ(Print(quick), Print(general)) << text;
  return true;
}

// A file that fails to load is reported by name and the test carries on with whatever text holds.
std::string Shipped(const char* name) {
  std::string text;
  EXPECT_TRUE(engine::Resources::LoadText(name, &text)) << name;
  return text;
}

TEST(ContentJsonTest, ShippedFilesTakeTheQuickScanAndReadAsTheGeneralPath) {
  EXPECT_TRUE(QuickAgrees(Shipped(GameContent::LIST_ITEM_FILE), ListItem{}));
  EXPECT_TRUE(QuickAgrees(Shipped(GameContent::UPGRADE_DATA_FILE), UpgradeData{}));
  EXPECT_TRUE(QuickAgrees(Shipped(GameContent::SCALE_DATA_FILE), ScaleData{}));
  EXPECT_TRUE(QuickAgrees(Shipped(GameContent::GAME_DATA_FILE), GameData{}));
  // What Write makes of them is plain as well.
  ScaleData steps;
  std::string error;
  // Asserted, since writing out an asset that was not read would test nothing.
  ASSERT_TRUE(ContentJson::Read(Shipped(GameContent::SCALE_DATA_FILE), &steps, &error)) << error;
  // Reading and writing back must not push a file off the quick scan.
  EXPECT_TRUE(QuickAgrees(ContentJson::Write(steps), ScaleData{}));
}

TEST(ContentJsonTest, QuickScanTakesOnlyWhatItReadsExactly) {
  // The marked _hipList appears in none of the texts below, so a scan that writes the asset before
  // it declines is caught.
  const ScaleData sentinel = [] {
    ScaleData s;
    s._hipList = "sentinel";
    return s;
  }();
  // One shape step and one character around the piece under test.
  auto shapes = [](const std::string& hip, const std::string& data = "1", const std::string& tail = "") {
    // hip and data go in unquoted, so a row can place any token there, even a string or null. tail
    // lands after the last member, just before the closing brace, so a lone comma becomes a
    // trailing comma.
    return R"({"_hipList":"1 2","_headList":"1","_dataList":"1","InstanceShowInfoBoxField":false,)"
           R"("ListScale":[{"Hip":)" + hip + R"(,"Head":1.5,"Data":)" + data + R"(}],)"
           R"("ListChar":[{"type":1,"sex":0,"prefab":"Character_Male"}])" + tail + "}";
  };
  struct Case {
    std::string text;
    bool quick;  // the quick scan takes it
  };
  // The decimal rows follow from double arithmetic. Whole numbers up to 2^53 and powers of ten up
  // to 10^22 are exact, so a single multiplication or division of the two rounds once and gives
  // the nearest double. Thus 1e22 is taken and 1e23 is not, and 1000000000000000000e-22 passes as
  // 1 with exponent -4 once its zeros are off.
  const std::vector<Case> cases = {
      {shapes("1.014"), true},
      {shapes("1"), true},
      {shapes("-0"), true},    // an integer: +0 through the library's integer
      {shapes("-0.0"), true},  // a decimal: -0
      {shapes("0e5"), true},
      {shapes("1e22"), true},
      {shapes("1E-22"), true},
      {shapes("3.4028234e38"), false},  // scaled past 10^22
      {shapes("1e-40"), false},
      {shapes("1000000000000000000e-22"), true},  // past 2^53 till its trailing zeros come off
      {shapes("9007199254740992.0"), true},    // 2^53 digits: still exact
      {shapes("123456789012345678901"), false},  // past 64 bits: the library's double
      {shapes("18446744073709551615"), true},   // u64 max, rounded like the library's
      {shapes("9007199254740993.0"), false},     // 2^53 + 1 digits
      {shapes("1.00000000000000000001"), false},
      {shapes("1e23"), false},
      {shapes("1e-23"), false},
      {shapes("1e39"), false},   // beyond float range: the general path says so
      {shapes("1e400"), false},  // beyond double range
      {shapes("01"), false},
      {shapes("1."), false},
      {shapes(".5"), false},
      {shapes("+1"), false},
      {shapes("1e"), false},
      {shapes("1e+"), false},
      {shapes("-"), false},
      {shapes("1.5x"), false},
      {shapes("\"1\""), false},
      {shapes("true"), false},
      {shapes("null"), false},
      {shapes("1", "4"), true},
      {shapes("1", "5"), false},    // not a body variant
      {shapes("1", "1.0"), false},  // not a whole number
      {shapes("1", "1e0"), false},
      {shapes("1", "2147483648"), false},
      {shapes("1", "-2147483649"), false},
      {shapes("1", "1", R"(,"_comment":"kept")"), false},  // a member to keep
      {shapes("1", "1", R"(,"_hipList":"3")"), false},     // a repeated member
      {shapes("1", "1", ",") , false},
      {" \t\r\n" + shapes("1") + " \n", true},
      {"\xEF\xBB\xBF" + shapes("1"), false},  // a byte-order mark
      {shapes("1") + "x", false},
      {shapes("1") + "{}", false},
      {shapes("1").substr(0, 40), false},
      {R"({"_hipList":"1\u0020","_headList":"1","_dataList":"1","InstanceShowInfoBoxField":false,"ListScale":[{"Hip":1,"Head":1,"Data":1}],"ListChar":[]})",
       false},  // an escape
      {R"({"_hipList":"\u00e9","_headList":"1","_dataList":"1","InstanceShowInfoBoxField":false,"ListScale":[{"Hip":1,"Head":1,"Data":1}],"ListChar":[]})",
       false},
      {"{\"_hipList\":\"\xC3\xA9\",\"_headList\":\"1\",\"_dataList\":\"1\",\"InstanceShowInfoBoxField\":false,"
       "\"ListScale\":[{\"Hip\":1,\"Head\":1,\"Data\":1}],\"ListChar\":[]}",
       false},  // UTF-8
      {"{\"_hipList\":\"a\tb\",\"_headList\":\"1\",\"_dataList\":\"1\",\"InstanceShowInfoBoxField\":false,"
       "\"ListScale\":[{\"Hip\":1,\"Head\":1,\"Data\":1}],\"ListChar\":[]}",
       false},  // a raw tab: not valid JSON
      // Any member order, empty character list.
      {R"({"ListChar":[],"ListScale":[{"Data":2,"Head":1.25,"Hip":0.5}],"InstanceShowInfoBoxField":true,)"
       R"("_dataList":"","_headList":"~","_hipList":"x y"})",
       true},
      {R"({"_hipList":"","_headList":"","_dataList":"","InstanceShowInfoBoxField":false,"ListScale":[],"ListChar":[]})",
       false},  // no shape step
      {R"({"_hipList":"","_headList":"","_dataList":"","InstanceShowInfoBoxField":0,"ListScale":[{"Hip":1,"Head":1,"Data":1}],"ListChar":[]})",
       false},
      {R"({"_headList":"","_dataList":"","InstanceShowInfoBoxField":false,"ListScale":[{"Hip":1,"Head":1,"Data":1}],"ListChar":[]})",
       false},  // a member missing
      {R"({"_hipList":"","_headList":"","_dataList":"","InstanceShowInfoBoxField":false,"ListScale":[{"Hip":1,"Head":1}],"ListChar":[]})",
       false},
      {R"({"_hipList":"","_headList":"","_dataList":"","InstanceShowInfoBoxField":false,"ListScale":[{"Hip":1,"Head":1,"Data":1,"note":"x"}],"ListChar":[]})",
       false},
      {R"({"_hipList":"","_headList":"","_dataList":"","InstanceShowInfoBoxField":false,"ListScale":[{"Hip":1,"Head":1,"Data":1},],"ListChar":[]})",
       false},
      {R"({"_hipList":"","_headList":"","_dataList":"","InstanceShowInfoBoxField":false,"ListScale":[[1]],"ListChar":[]})",
       false},
      {"[1]", false},
      {"", false},
  };
  // The result is compared in both directions: a scan that starts to decline what it used to take
  // fails here as well, even though the asset would still be read correctly by the general path.
  for (const Case& c : cases) EXPECT_EQ(QuickAgrees(c.text, sentinel), c.quick) << c.text;
}

TEST(ContentJsonTest, QuickScanOfTheOtherAssetsAgrees) {
  const std::string item1 = R"({"ItemId":1,"ItemName":"Rusty Bar","ItemSprite":"item_1","ItemPrefab":"Dumbbell_1",)"
                            R"("Cost":"0","PowPerLift":"1","scale":0.95})";
  const std::string item2 = R"({"scale":-0.0,"PowPerLift":"18446744073709551615","Cost":"9",)"
                            R"("ItemPrefab":"","ItemSprite":"","ItemName":"~ \u007f","ItemId":2})";
  // cost carries its own quotes, which lets a row pass a bare number in place of the string.
  auto list = [](const std::string& records, const std::string& cost = "\"0 9\"") {
    return R"({"_cost":)" + cost + R"(,"_PowPerLift":"1 2","InstanceShowInfoBoxField":false,"listItem":[)" +
           records + "]}";
  };
  ListItem items;
  items._cost = "sentinel";
  // The same record with the byte 0x7f itself, spliced in through an ordinary literal. JSON allows
  // that byte unescaped, and PowPerLift sits at the largest 64-bit value, so this record must be
  // taken.
  const std::string plain2 = R"({"scale":-0.0,"PowPerLift":"18446744073709551615","Cost":"9",)"
                             R"("ItemPrefab":"","ItemSprite":"","ItemName":"~ )" "\x7f" R"(","ItemId":2})";
  EXPECT_TRUE(QuickAgrees(list(item1 + "," + plain2), items));
  EXPECT_FALSE(QuickAgrees(list(item1 + "," + item2), items));  // an escape
  EXPECT_FALSE(QuickAgrees(list(item1), items));                 // one dumbbell only
  EXPECT_FALSE(QuickAgrees(list(plain2 + "," + item1), items));  // ids out of order
  // The same id twice is declined just as a falling order is.
  EXPECT_FALSE(QuickAgrees(list(item1 + "," + item1), items));
  // A bare number where a record belongs.
  EXPECT_FALSE(QuickAgrees(list(item1 + ",7"), items));
  EXPECT_FALSE(QuickAgrees(list(item1 + "," + plain2, "0"), items));  // a number for a string
  std::string big = plain2;
  // The search includes the quotes, so it hits the whole value 9 of Cost and no digit inside
  // another number. The new value is one more than 64 bits can hold.
  big.replace(big.find("\"9\""), 3, "\"18446744073709551616\"");
  EXPECT_FALSE(QuickAgrees(list(item1 + "," + big), items));
  std::string negative = plain2;
  // The amounts are unsigned, so a minus sign is enough to decline the record.
  negative.replace(negative.find("\"9\""), 3, "\"-9\"");
  EXPECT_FALSE(QuickAgrees(list(item1 + "," + negative), items));

  UpgradeData ups;
  ups._Cost = "sentinel";
  // Ends at the list's key, leaving each text below to supply the array and the closing brace.
  const std::string upHead = R"({"_liftSpeed":"1","_earnBonus":"1","_offlineBonus":"30",)"
                             R"("_Cost":"0","InstanceShowInfoBoxField":true,"ListUpgrade":)";
  EXPECT_TRUE(QuickAgrees(upHead + R"([{"LiftSpeed":0.972,"EarnBonus":1e7,"OfflineBonus":5760,"Cost":"0"},)"
                                   R"({"LiftSpeed":1e-7,"EarnBonus":2.9,"OfflineBonus":-1,"Cost":"123"}]})",
                          ups));
  // An upgrade table without a single level is declined.
  EXPECT_FALSE(QuickAgrees(upHead + "[]}", ups));
  // Cost must be a string, as it is in the accepted text above.
  EXPECT_FALSE(QuickAgrees(upHead + R"([{"LiftSpeed":1,"EarnBonus":1,"OfflineBonus":30,"Cost":0}]})", ups));

  // Neither value occurs in the texts below, so any write to a declined asset shows.
  GameData data{0.25f, -7};
  EXPECT_TRUE(QuickAgrees(R"({"BaseLiftSpeed":1.1,"PVPTime":30})", data));
  EXPECT_TRUE(QuickAgrees(R"({"PVPTime":-2147483648,"BaseLiftSpeed":340282346638528859811704183484516925440})", data) ==
              false);  // 39 digits: the library's double
  // The least 32-bit value is accepted for PVPTime, so it was the long lift speed that got the
  // text above declined.
  EXPECT_TRUE(QuickAgrees(R"({"PVPTime":-2147483648,"BaseLiftSpeed":-1})", data));
  EXPECT_FALSE(QuickAgrees(R"({"BaseLiftSpeed":1.1,"PVPTime":"30"})", data));
  // Fits a double but not a float.
  EXPECT_FALSE(QuickAgrees(R"({"BaseLiftSpeed":1e300,"PVPTime":30})", data));
  EXPECT_FALSE(QuickAgrees(R"({"BaseLiftSpeed":1.1,"PVPTime":30,"Other":1})", data));
  EXPECT_FALSE(QuickAgrees(R"({"BaseLiftSpeed":1.1})", data));
}

// Decimals of every length and scale in the number of a file: the quick scan must read each
// the way the JSON library does, and take every one it can compute exactly.
TEST(ContentJsonTest, QuickScanReadsEveryDecimalAsTheLibrary) {
  // A fixed start makes the sequence the same on each run, so a failing number can be reproduced.
  uint64_t state = 12345;
  auto next = [&] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The low bits of such a generator repeat after short periods, so just the upper 31 are used.
    return state >> 33;
  };
  const GameData sentinel{0.25f, -7};
  int taken = 0;
  for (int n = 0; n < 20000; ++n) {
    const int digits = 1 + static_cast<int>(next() % 18);
    std::string mantissa;
    for (int i = 0; i < digits; ++i) mantissa += static_cast<char>('0' + next() % 10);
    while (mantissa.size() > 1 && mantissa[0] == '0') mantissa.erase(0, 1);
    // May equal the digit count, which means no fraction. For digits 123, point 0 gives 0.123,
    // point 1 gives 1.23 and point 3 gives 123.
    const int point = static_cast<int>(next() % (mantissa.size() + 1));
    const int exponent = static_cast<int>(next() % 61) - 30;
    std::string number = next() % 4 == 0 ? "-" : "";
    number.append(mantissa, 0, static_cast<std::size_t>(point));
    // JSON wants a digit before the point, and the check below leaves the point out when no digit
    // would follow it.
    if (point == 0) number += '0';
    if (static_cast<std::size_t>(point) < mantissa.size())
      number.append(1, '.').append(mantissa, static_cast<std::size_t>(point));
    if (next() % 2) number.append(1, 'e').append(std::to_string(exponent));
    std::string text = R"({"BaseLiftSpeed":)";
    text.append(number).append(R"(,"PVPTime":30})");
    const bool took = QuickAgrees(text, sentinel);
    taken += took;
    // Fifteen digits stay below 2^53, and the fraction can shift the exponent by no more than the
    // digit count. If the two together stay within 22, the power of ten is exact and the scan has
    // no ground to decline. With 12 digits, an exponent of -10 just qualifies.
    if (mantissa.size() <= 15 && std::abs(exponent) + static_cast<int>(mantissa.size()) <= 22) {
      EXPECT_TRUE(took) << number;
    }
  }
  // Guards against a scan that agrees merely because it declines nearly everything: over a quarter
  // of the numbers must be taken.
  EXPECT_GT(taken, 5000);
}

}  // namespace
