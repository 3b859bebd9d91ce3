/*
 * Pins down the text side of the game's constants: shortened numbers, fixed ad texts, upgrade
 * names, number columns and ad settings read from JSON. The column tests feed text to the three
 * array parsers and expect unreadable pieces to be skipped without losing their neighbours. For
 * floats, strtof serves as the reference, applied to hand-picked, shipped and generated decimals.
 * The settings tests share the engine log, which they empty before a parse so that the warnings
 * counted afterwards belong to it.
 */
#include "core/GameConstant.h"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/GameContent.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace {

TEST(GameConstantTest, ConvertIntToStringKeepsAtMostFiveDigitsAndTruncates) {
  struct Case {
    uint64_t n;
    const char* shown;
  };
  // A unit is left only when the value exceeds 10000 of it, so 10000000 is still "10000K" and
  // 10000001 is "10M". The limit has to be compared with the full number: 10000001 / 1000
  // truncates to 10000, which would no longer look too large.
  const Case cases[] = {
      {0, "0"},
      {9999, "9999"},
      {10000, "10000"},
      {10001, "10K"},
      {1234567, "1234K"},
      {10000000, "10000K"},
      {10000001, "10M"},
      {19999999, "19M"},  // dropped, not rounded
      {10000000000ULL, "10000M"},
      {10000000001ULL, "10B"},
      {10000000000000ULL, "10000B"},
      {10000000000001ULL, "10KB"},
      {10000000000000000ULL, "10000KB"},
      {10000000000000001ULL, "10MB"},
      {10000000000000000000ULL, "10000MB"},
      {10000000000000000001ULL, "10BB"},
      {18446744073709551615ULL, "18BB"},
  };
  for (const Case& c : cases) EXPECT_EQ(GameConstant::ConvertIntToString(c.n), c.shown) << c.n;
}

TEST(GameConstantTest, AdsDefaultsAreTheExactTexts) {
  EXPECT_STREQ(GameConstant::Ads::INTER_ADS_CONFIG, "InterstitialConfig");
  // The comparison is character by character, so the double blanks inside the JSON count too.
  EXPECT_STREQ(GameConstant::Ads::INTER_ADS_DEFAULT,
               R"({"InterTime1":45,  "InterTime2":35,  "InterTime3":35})");
  EXPECT_STREQ(GameConstant::Ads::REWARD_ADS_CONFIG, "RewardedAdsConfig");
  EXPECT_STREQ(GameConstant::Ads::REWARD_ADS_DEFAULT, R"({"DelayRebirth":0 })");
}

TEST(GameConstantTest, UpgradeTypeNamesFormThePlacementNames) {
  using T = GameConstant::UpgradeType;
  EXPECT_EQ(static_cast<int>(T::LIFT), 0);
  EXPECT_EQ(static_cast<int>(T::EARN), 1);
  EXPECT_EQ(static_cast<int>(T::OFFBONUS), 2);
  EXPECT_STREQ(GameConstant::UpgradeTypeName(T::LIFT), "LIFT");
  EXPECT_STREQ(GameConstant::UpgradeTypeName(T::EARN), "EARN");
  EXPECT_STREQ(GameConstant::UpgradeTypeName(T::OFFBONUS), "OFFBONUS");
  // A value outside the enum gets a fixed name instead of a null pointer or a read past a table.
  EXPECT_STREQ(GameConstant::UpgradeTypeName(static_cast<T>(7)), "UNKNOWN");
}

TEST(GameConstantTest, IntColumnDropsCommasAndSkipsWhatIsNotAnInt) {
  EXPECT_EQ(GameConstant::stringToIntArray("1,000 2,500  3"), (std::vector<int>{1000, 2500, 3}));
  EXPECT_EQ(GameConstant::stringToIntArray("a 5"), (std::vector<int>{5}));
  // A leading plus, a trailing letter and a value one above INT_MAX each drop just their own
  // piece; both ends of the int range are read.
  EXPECT_EQ(GameConstant::stringToIntArray(" -4 +4 4x 2147483648 -2147483648 2147483647 "),
            (std::vector<int>{-4, INT_MIN, INT_MAX}));
  EXPECT_TRUE(GameConstant::stringToIntArray("").empty());
  // The lone comma is removed like a thousands separator, which leaves nothing to read.
  EXPECT_TRUE(GameConstant::stringToIntArray("1.5 - ,").empty());
  // Tabs, CR and LF separate like the blank.
  EXPECT_EQ(GameConstant::stringToIntArray("1\t2 3\n4\r\n5\n"), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(GameConstantTest, UlongColumnTakesTheWholeRangeButNoSign) {
  // The second number is 2^64, one more than fits. It is skipped rather than wrapped to 0 or
  // clamped, and a sign rules a piece out even when the digits would fit.
  EXPECT_EQ(GameConstant::stringToUlongArray(
                "18446744073709551615 18446744073709551616 -1 +1 7 99999999999999999999"),
            (std::vector<uint64_t>{18446744073709551615ULL, 7}));
  EXPECT_EQ(GameConstant::stringToUlongArray("1,000,000,000,000 0"),
            (std::vector<uint64_t>{1000000000000ULL, 0}));
}

TEST(GameConstantTest, FloatColumnReadsPlainDecimalsOnly) {
  EXPECT_EQ(GameConstant::stringToFloatArray("0.5 1.25"), (std::vector<float>{0.5f, 1.25f}));
  EXPECT_EQ(GameConstant::stringToFloatArray("-0.75 .5 5. 1e3 2.5E-1 0.972"),
            (std::vector<float>{-0.75f, 0.5f, 5.f, 1000.f, 0.25f, 0.972f}));
  // "1,5" loses its comma like every column; the rest are not plain decimals or overflow.
  EXPECT_EQ(GameConstant::stringToFloatArray("1,5 abc 1.2.3 inf nan 0x10 1e40 1e . - +1 1.5f"),
            (std::vector<float>{15.f}));
}

// The float column reads a piece to strtof's float, bit for bit, or skips it.
void ExpectReadsAsStrtof(const std::string& piece) {
  // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would be
  // taken for this piece's.
  errno = 0;
  char* end = nullptr;
  const float want = std::strtof(piece.c_str(), &end);
  // The piece must be a decimal that strtof consumes whole; otherwise there is no reference value
  // to compare with.
  ASSERT_EQ(end, piece.c_str() + piece.size()) << piece;
  // ERANGE alone is not enough, since strtof may also report it for tiny results such as 1e-50,
  // which the column has to read as 0.
  const bool overflows = errno == ERANGE && std::isinf(want);
  const std::vector<float> got = GameConstant::stringToFloatArray(piece);
  if (overflows) {
    EXPECT_TRUE(got.empty()) << piece;
    return;
  }
  ASSERT_EQ(got.size(), 1u) << piece;
  // Comparing bits tells -0 from 0, which == would treat as equal.
  EXPECT_EQ(std::bit_cast<uint32_t>(got[0]), std::bit_cast<uint32_t>(want)) << piece;
}

TEST(GameConstantTest, FloatColumnReadsEachDecimalAsStrtofDoes) {
  struct Case {
    const char* piece;
    bool reads;
  };
  // Several rows sit on rounding edges. 16777217 is 2^24 + 1, which a float cannot hold, so it
  // becomes 16777216. 3.40282356e38 lies just below the midpoint above the largest float and
  // rounds down to it, while 3.4028236e38 lies above that midpoint and overflows.
  const Case cases[] = {
      {"1.014", true}, {"0.972", true}, {"-0", true}, {"-0.0", true}, {"0", true},
      {"16777216", true}, {"16777217", true}, {"1.6777217", true}, {"0.16777216", true},
      {"123456789", true}, {"1.00000000000000000001", true}, {"0.1000000000000000055511151231257827", true},
      {"00012.50", true}, {".5", true}, {"5.", true}, {"-.5", true}, {"0.5e1", true}, {"5E-1", true},
      {"1e+3", true}, {"1e10", true}, {"1e11", true}, {"7e-10", true}, {"7e-11", true},
      {"0.0000000001", true}, {"9999999e10", true}, {"1e-38", true}, {"1e-45", true},  // denormals
      {"1e-50", true},  // underflows to 0
      {"3.4028234e38", true}, {"-3.4028235e38", true}, {"3.40282356e38", true},  // rounds to the largest
      {"3.4028236e38", false}, {"1e39", false}, {"-1e39", false}, {"1e999", false},
      {"99999999999999999999999999999", true}, {"1e-999", true}, {"0e99", true},
      {"", false}, {"-", false}, {".", false}, {"-.", false}, {"e3", false}, {"1e", false},
      {"1e+", false}, {"1e-x", false}, {"+1", false}, {"--1", false}, {"1-", false},
      {"1.2.3", false}, {"1e5.5", false}, {"0x10", false}, {"inf", false}, {"nan", false},
      {"1.5f", false},
  };
  for (const Case& c : cases) {
    std::string bad;
    const std::vector<float> got = GameConstant::stringToFloatArray(c.piece, &bad);
    EXPECT_EQ(got.size(), c.reads ? 1u : 0u) << c.piece;
    // The optional second argument receives the refused piece. An empty text holds no piece, so
    // there the expected string is empty as well.
    EXPECT_EQ(bad, c.reads ? "" : c.piece);
    // Refused pieces stay away from the strtof check, because strtof itself accepts some of them,
    // such as "inf", "0x10" and "+1".
    if (c.reads) ExpectReadsAsStrtof(c.piece);
  }
}

// Every number of the shipped content, in its files and in its columns, and decimals of every
// length and scale around the limits of exact float arithmetic (2^24 in the digits, 10^10).
TEST(GameConstantTest, FloatColumnReadsEveryShippedAndSweptDecimalAsStrtof) {
  int shipped = 0;
  for (const char* name : {GameContent::LIST_ITEM_FILE, GameContent::UPGRADE_DATA_FILE,
                           GameContent::SCALE_DATA_FILE, GameContent::GAME_DATA_FILE}) {
    std::string text;
    ASSERT_TRUE(engine::Resources::LoadText(name, &text)) << name;
    std::string piece;
    // Words in the file leave pieces such as a lone "e", so a piece without a digit is dropped. An
    // "e" directly before a digit would be kept and fail the helper's check for a whole decimal.
    auto flush = [&] {
      if (!piece.empty() && piece.find_first_of("0123456789") != std::string::npos) {
        ExpectReadsAsStrtof(piece);
        ++shipped;
      }
      piece.clear();
    };
    for (char c : text) {
      if ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E') piece += c;
      else if (c != ',') flush();  // the columns' thousands separators are dropped
    }
    // Handles a number that runs up to the end of the text, with no other character after it to
    // end it.
    flush();
  }
  // Keeps the loop above from passing while it finds hardly any numbers.
  EXPECT_GT(shipped, 5000);

  // A fixed seed makes each run test the same decimals, so a failure can be repeated. The
  // multiplication is meant to wrap, and the shift takes the high bits because the low bits of
  // such a generator repeat quickly.
  uint64_t state = 99;
  auto next = [&] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 33;
  };
  for (int n = 0; n < 50000; ++n) {
    const int digits = 1 + static_cast<int>(next() % 10);
    std::string mantissa;
    for (int i = 0; i < digits; ++i) mantissa += static_cast<char>('0' + next() % 10);
    // The point may fall before the first digit or after the last, which yields forms like ".57"
    // and "57.".
    const std::size_t point = next() % (mantissa.size() + 1);
    std::string piece = next() % 4 == 0 ? "-" : "";
    piece.append(mantissa, 0, point);
    if (point < mantissa.size() || next() % 2) piece.append(1, '.').append(mantissa, point);
    // The exponent runs from -15 to 15. With at most ten digits the value stays below 1e25, so the
    // sweep does not reach overflow.
    if (next() % 2) piece.append(1, 'e').append(std::to_string(static_cast<int>(next() % 31) - 15));
    ExpectReadsAsStrtof(piece);
  }
}

TEST(GameConstantTest, FloatColumnIgnoresTheLocaleDecimalPoint) {
  // The returned text may be overwritten by the next setlocale call, so it is copied.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  const char* comma = nullptr;
  // Locale names differ between systems, and the first one that can be set is enough.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE"})
    if (std::setlocale(LC_NUMERIC, name)) {
      comma = name;
      break;
    }
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma installed";
  const std::vector<float> got = GameConstant::stringToFloatArray("0.5 1.25");
  // Restored before the check, so the rest of the program gets its decimal point back whatever the
  // outcome.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(got, (std::vector<float>{0.5f, 1.25f})) << comma;
}

TEST(GameConstantTest, FirebaseConfigInternFillsByNameAndFallsBackOnBadText) {
  using C = GameConstant::FirebaseConfigIntern;
  struct Case {
    const char* text;
    C expected;
    bool warns;
  };
  const C defaults{45, 35, 35};
  // A valid object replaces the defaults as a whole, so {"InterTime1":10} gives 10, 0, 0 and not
  // 10, 35, 35. One member of the wrong type, or 3000000000, which exceeds an int, brings all
  // three defaults back with one warning.
  const Case cases[] = {
      {GameConstant::Ads::INTER_ADS_DEFAULT, defaults, false},
      {R"({"InterTime1":10})", {10, 0, 0}, false},  // absent members stay 0
      {R"({"InterTime3":-2, "Other":"x", "InterTime2":7})", {0, 7, -2}, false},
      {"{not json", defaults, true},
      {"", defaults, true},
      {"[45, 35, 35]", defaults, true},
      {R"({"InterTime1":"45"})", defaults, true},
      {R"({"InterTime1":4.5})", defaults, true},
      {R"({"InterTime1":3000000000})", defaults, true},
  };
  engine::Log::SetEcho(false);
  for (const Case& c : cases) {
    // Empties the log, so the lines taken after the parse come from this case alone.
    engine::Log::Take();
    EXPECT_EQ(C::Parse(c.text), c.expected) << c.text;
    const std::vector<engine::LogLine> lines = engine::Log::Take();
    EXPECT_EQ(lines.size(), c.warns ? 1u : 0u) << c.text;
    if (c.warns && !lines.empty()) {
      EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
      EXPECT_NE(lines[0].text.find("FirebaseConfigIntern"), std::string::npos);
    }
  }
  engine::Log::SetEcho(true);
}

TEST(GameConstantTest, FirebaseConfigRewardFillsByNameAndFallsBackOnBadText) {
  using R = GameConstant::FirebaseConfigReward;
  engine::Log::SetEcho(false);
  engine::Log::Take();
  EXPECT_EQ(R::Parse(GameConstant::Ads::REWARD_ADS_DEFAULT).DelayRebirth, 0);
  EXPECT_EQ(R::Parse(R"({"DelayRebirth":12})").DelayRebirth, 12);
  EXPECT_TRUE(engine::Log::Take().empty());
  EXPECT_EQ(R::Parse(R"({"DelayRebirth":true})").DelayRebirth, 0);
  EXPECT_EQ(R::Parse("null").DelayRebirth, 0);
  // One line for the boolean and one for null, which is valid JSON but not an object.
  EXPECT_EQ(engine::Log::Take().size(), 2u);
  // 5 differs from the default 0, so a failed TryParse that wrote anything would show.
  R kept{5};
  EXPECT_FALSE(R::TryParse("{", &kept));
  EXPECT_EQ(kept.DelayRebirth, 5);
  engine::Log::SetEcho(true);
}

}  // namespace
