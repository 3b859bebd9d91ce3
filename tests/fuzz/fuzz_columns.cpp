// The designer's column parsers and the three table converts, on any text.
//
// Input: a byte that sets how many records the tables hold, then up to four columns separated
// by NUL bytes. Properties: what a parser reads prints back to text that reads to the same
// values with nothing unreadable; a convert succeeds exactly when its columns read whole, and
// a convert that fails leaves every record as it was.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/GameConstant.h"
#include "core/ListItem.h"
#include "core/ScaleData.h"
#include "core/UpgradeData.h"
#include "engine/Log.h"
#include "fuzz/FuzzCheck.h"

namespace {

using fuzz::Require;

// Each Join puts a different separator after its values, here a space, below a tab and a line
// break, so printing back also tries the parsers on all three. The last value has one too: {1, -2}
// gives "1 -2 ", and the trailing space must not count as an unreadable piece.
std::string Join(const std::vector<int>& v) {
  std::string out;
  for (int x : v) out += std::to_string(x) + " ";
  return out;
}

std::string Join(const std::vector<uint64_t>& v) {
  std::string out;
  for (uint64_t x : v) out += std::to_string(x) + "\t";
  return out;
}

std::string Join(const std::vector<float>& v) {
  std::string out;
  char buf[32];
  for (float x : v) {
    // Nine significant digits are enough to tell any two floats apart, so reading the text gives
    // back the same bits.
    std::snprintf(buf, sizeof buf, "%.9g\n", double(x));
    out += buf;
  }
  return out;
}

// Compares bits because == takes 0 and -0 as equal. Empty vectors are settled first, as their
// data() may be null and memcmp must not get a null pointer.
bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

void CheckParsers(const std::string& column) {
  // Both start non-empty, so again.empty() holds only if the parser cleared the string itself.
  // What lands in bad is not checked, since any text may have unreadable pieces; the property
  // covers the values that did read.
  std::string bad = "x", again = "x";
  const std::vector<int> ints = GameConstant::stringToIntArray(column, &bad);
  Require(GameConstant::stringToIntArray(Join(ints), &again) == ints && again.empty(), "ints print back");
  const std::vector<uint64_t> u64 = GameConstant::stringToUlongArray(column, &bad);
  Require(GameConstant::stringToUlongArray(Join(u64), &again) == u64 && again.empty(), "u64 print back");
  const std::vector<float> floats = GameConstant::stringToFloatArray(column, &bad);
  // f == f rules out NaN, and f - f is 0 for finite values only, because infinity minus infinity
  // is NaN.
  for (float f : floats) Require(f == f && f - f == 0.0f, "a float column reads only finite numbers");
  Require(SameBits(GameConstant::stringToFloatArray(Join(floats), &again), floats) && again.empty(),
          "floats print back bit for bit");
}

// Whether every piece of the column reads, and how many values it has.
template <class Parse>
std::size_t Readable(const std::string& column, Parse parse, bool* whole) {
  // The flag behind whole can only turn from true to false here, so a caller sets it to true once
  // and passes it through the calls for all its columns.
  std::string bad;
  const std::size_t n = parse(column, &bad).size();
  *whole = *whole && bad.empty();
  return n;
}

void CheckListItem(const std::vector<std::string>& col, int records) {
  ListItem list;
  for (int i = 0; i < records; ++i) list.AddItem();
  // Marks each record with known values, so that a refused convert which wrote to some of them
  // would show.
  for (Item& it : list.listItem) it.Cost = it.PowPerLift = 7;
  const ListItem before = list;
  list._cost = col[0];
  list._PowPerLift = col[1];
  bool whole = true;
  const std::size_t a = Readable(col[0], GameConstant::stringToUlongArray, &whole);
  const std::size_t b = Readable(col[1], GameConstant::stringToUlongArray, &whole);
  const bool ok = list.Convert();
  // The number of records already in the list plays no part: two values in both columns must
  // convert whether it held 0 or 7, and two against one must be refused.
  Require(ok == (whole && a == b && a > 0), "ListItem converts exactly the readable columns of one length");
  Require(ok != list.InstanceShowInfoBoxField, "ListItem raises the flag when it refuses");
  if (!ok) Require(list.listItem == before.listItem, "a refused ListItem convert changes no record");
}

void CheckUpgrades(const std::vector<std::string>& col) {
  UpgradeData table;
  // Starts with two unlike rows, so a refused convert that emptied, shortened or partly overwrote
  // the table would be noticed.
  table.ListUpgrade = {{1.f, 1.f, 30.f, 0}, {0.5f, 2.f, 60.f, 99}};
  const std::vector<Upgrade> before = table.ListUpgrade;
  table._liftSpeed = col[0];
  table._earnBonus = col[1];
  table._offlineBonus = col[2];
  table._Cost = col[3];
  bool whole = true;
  // The calls share one flag, which is well defined because a braced list is evaluated from left
  // to right.
  const std::size_t n[4] = {Readable(col[0], GameConstant::stringToFloatArray, &whole),
                            Readable(col[1], GameConstant::stringToFloatArray, &whole),
                            Readable(col[2], GameConstant::stringToIntArray, &whole),
                            Readable(col[3], GameConstant::stringToUlongArray, &whole)};
  const bool ok = table.Convert();
  // With all four counts equal, testing one of them for zero covers the rest. Four empty columns
  // agree in length and must still be refused.
  const bool oneLength = n[0] == n[1] && n[1] == n[2] && n[2] == n[3] && n[0] > 0;
  Require(ok == (whole && oneLength), "UpgradeData converts exactly the readable columns of one length");
  Require(ok != table.InstanceShowInfoBoxField, "UpgradeData raises the flag when it refuses");
  if (ok)
    Require(table.ListUpgrade.size() == n[0], "one upgrade level per column value");
  else
    Require(table.ListUpgrade == before, "a refused UpgradeData convert keeps the table");
}

// Looser than the two checks above: it tests what a success or a refusal implies, but does not
// work out beforehand which columns should convert.
void CheckScales(const std::vector<std::string>& col) {
  ScaleData table;
  table.ListScale = {{1.f, 1.f, 1}, {1.5f, 0.5f, 2}};
  const std::vector<Scale> before = table.ListScale;
  table._hipList = col[0];
  table._headList = col[1];
  table._dataList = col[2];
  const bool ok = table.Convert();
  Require(ok != table.InstanceShowInfoBoxField, "ScaleData raises the flag when it refuses");
  if (ok) {
    Require(table.ListScale.size() == GameConstant::stringToFloatArray(col[0]).size(), "one shape step per hip value");
    for (const Scale& s : table.ListScale) Require(ScaleData::IsBodyVariant(s.Data), "every step has a body variant");
  } else {
    Require(table.ListScale == before, "a refused ScaleData convert keeps the table");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  engine::Log::SetEcho(false);
  // Without a first byte there is no record count to read, and size - 1 would wrap round to a huge
  // length.
  if (size == 0) return 0;
  // Gives 0 to 7 records, the empty list included; a first byte of 10 gives 2.
  const int records = data[0] % 8;
  // Pieces pads its answer to four strings, so the checks may index col[0] to col[3] even when the
  // input has no NUL byte.
  const std::vector<std::string> columns = fuzz::Pieces(fuzz::Text(data + 1, size - 1), 4);
  // Each column goes through all three parsers, whatever type the tables read from its place.
  for (const std::string& c : columns) CheckParsers(c);
  CheckListItem(columns, records);
  CheckUpgrades(columns);
  CheckScales(columns);
  // The fuzzer runs many inputs in one process, so lines kept from each would pile up.
  engine::Log::Clear();
  return 0;
}
