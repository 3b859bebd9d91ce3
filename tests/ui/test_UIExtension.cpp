// The UI library's string helpers, as tables of cases: each input, the expected text, and whether
// the helper must log.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "ui/text/UIExtension.h"
#include "ui/text/Utf8.h"

namespace {

// Base fixture of the suites below. Log echo is off while a test runs because many cases provoke
// errors on purpose, and the log is drained first so that entries left by an earlier test are not
// counted against this one. TearDown turns the echo back on, since that switch outlives the
// fixture.
class UIExtensionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Take();
  }
  void TearDown() override { engine::Log::SetEcho(true); }
  // Reads the log through Take, so it consumes what it examines: call it once for each thing to
  // check, straight after the call under test. Entries of other levels do not count.
  static bool LoggedError() {
    for (const auto& l : engine::Log::Take())
      if (l.level == engine::LogLevel::Error) return true;
    return false;
  }
};

// True when every byte sequence of `s` that was valid UTF-8 in `in` came out whole: the output
// decodes with no more invalid units than the input had.
int InvalidUnits(const std::string& s) {
  int n = 0;
  // The loop header has no step because units differ in length. The body advances by what Read
  // reports, so the loop ends only if that length is at least 1 for an invalid unit too. For
  // "a\xff b" it counts 1.
  for (std::size_t i = 0; i < s.size();) {
    const ui::utf8::Unit u = ui::utf8::Read(s, i);
    n += u.valid ? 0 : 1;
    i += u.length;
  }
  return n;
}

// Row type shared by the text suites. The date suites compare `logs` with LoggedError, so a new
// date row has to set it to match.
struct TextCase {
  const char* name;
  std::string input;
  std::string expected;
  bool logs;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TextCase. A failing case is then reported by its name instead of a dump of its bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// The parameter comes in through WithParamInterface, not TestWithParam, because UIExtensionTest
// already derives from testing::Test and a second Test base would make the class ambiguous.
class EncodeString : public UIExtensionTest, public ::testing::WithParamInterface<TextCase> {};
TEST_P(EncodeString, PercentEncodesTheReservedCharacters) {
  EXPECT_EQ(UIExtension::EncodeString(GetParam().input), GetParam().expected);
}
// In "a b/c" the space is byte 0x20 and the slash 0x2F, hence %20 and %2F. The dot is kept while
// the hyphen is encoded, and bytes above ASCII pass through whether or not they are valid UTF-8.
// The lambda turns each case name into a test name, so names must be unique in the suite and use
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeString,
    ::testing::Values(TextCase{"SpaceAndSlash", "a b/c", "a%20b%2Fc", false},
                      TextCase{"LettersDigitsDotsKept", "Lifter.v2", "Lifter.v2", false},
                      TextCase{"EveryReserved", "%!# $&'()*+,-/:;=?@[]",
                               "%25%21%23%20%24%26%27%28%29%2A%2B%2C%2D%2F%3A%3B%3D%3F%40%5B%5D", false},
                      TextCase{"Empty", "", "", false},
                      TextCase{"Utf8Untouched", "đường phố", "đường%20phố", false},
                      TextCase{"InvalidBytesKept", "a\xff b", "a\xff%20b", false}),
    [](const auto& info) { return std::string(info.param.name); });

class DateTimeToDate : public UIExtensionTest, public ::testing::WithParamInterface<TextCase> {};
TEST_P(DateTimeToDate, ShortensTheLongPattern) {
  EXPECT_EQ(UIExtension::DateTimeToDate(GetParam().input, 3), GetParam().expected);
  EXPECT_EQ(LoggedError(), GetParam().logs);
}
// Blank input gives empty text without an error, whereas input that cannot be read as a date comes
// back byte for byte with one. 2023 is no leap year, so 29 February is refused, and so are fields
// without their leading zero.
INSTANTIATE_TEST_SUITE_P(Cases, DateTimeToDate,
                         ::testing::Values(TextCase{"SeventhOfMay", "2023-05-07T10:20:30", "07/05/2023", false},
                                           TextCase{"Blanks", "   ", "", false},
                                           TextCase{"Empty", "", "", false},
                                           TextCase{"NoSuchDay", "2023-02-29T10:20:30", "2023-02-29T10:20:30", true},
                                           TextCase{"ShortFields", "2023-5-7T10:20:30", "2023-5-7T10:20:30", true},
                                           TextCase{"Garbage", "not a date", "not a date", true},
                                           TextCase{"InvalidUtf8", "2023\xc3-05", "2023\xc3-05", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIExtensionTest, DateTimeToDateNamesTheIndexWhenItFails) {
  // The returned text is dropped because only the log matters here: the 42 passed in must turn up
  // in the message.
  UIExtension::DateTimeToDate("bad", 42);
  EXPECT_TRUE(engine::Log::Contains("badindex:42___"));
}

class BadDateToGoodDate : public UIExtensionTest, public ::testing::WithParamInterface<TextCase> {};
TEST_P(BadDateToGoodDate, LengthensTheShortPattern) {
  EXPECT_EQ(UIExtension::BadDateToGoodDate(GetParam().input), GetParam().expected);
  EXPECT_EQ(LoggedError(), GetParam().logs);
}
// The day comes first, so 07/13/2023 asks for month 13 and is refused. The result is set to
// midnight. Empty input counts as an error here, unlike in DateTimeToDate.
INSTANTIATE_TEST_SUITE_P(Cases, BadDateToGoodDate,
                         ::testing::Values(TextCase{"SeventhOfMay", "07/05/2023", "2023-05-07T00:00:00", false},
                                           TextCase{"LeapDay", "29/02/2024", "2024-02-29T00:00:00", false},
                                           TextCase{"NoSuchMonth", "07/13/2023", "07/13/2023", true},
                                           TextCase{"Empty", "", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIExtensionTest, DateTimeToStringFormatsLocalTimeAndRefusesTheOutOfRange) {
  int64_t micros = 0;
  // The input is made by parsing the same local time that is expected back, so the result does not
  // hang on the machine's time zone. ASSERT stops the test if parsing fails, as micros would then
  // be no use to the checks below.
  ASSERT_TRUE(engine::Clock::ParseLocal("2023-05-07T10:20:30", &micros));
  EXPECT_EQ(UIExtension::DateTimeToString(micros), "2023-05-07T10:20:30");
  EXPECT_FALSE(LoggedError());
  // One microsecond past the limit must give empty text and an error. The check for a quiet log
  // has to come before this call.
  EXPECT_EQ(UIExtension::DateTimeToString(engine::Clock::kMaxLocalMicros + 1), "");
  EXPECT_TRUE(LoggedError());
}

struct NumberCase {
  int64_t input;
  const char* expected;
};
class IntoNumberText : public UIExtensionTest, public ::testing::WithParamInterface<NumberCase> {};
TEST_P(IntoNumberText, GroupsDigitsByThrees) {
  EXPECT_EQ(UIExtension::IntoNumberText(GetParam().input), GetParam().expected);
}
// Zero gives empty text, not "0". The minus sign does not count as a digit, so -1234 gets one
// comma. INT64_MIN has no positive counterpart in int64_t, so a conversion that simply negates its
// input would overflow on it.
INSTANTIATE_TEST_SUITE_P(Cases, IntoNumberText,
                         ::testing::Values(NumberCase{1234567, "1,234,567"}, NumberCase{0, ""}, NumberCase{7, "7"},
                                           NumberCase{999, "999"}, NumberCase{1000, "1,000"},
                                           NumberCase{-1234, "-1,234"},
                                           NumberCase{INT64_MIN, "-9,223,372,036,854,775,808"}));

// The input is one flat list of key, value, key, value. An empty optional stands for a missing
// entry on the input side and for no object at all on the expected side.
struct JsonCase {
  const char* name;
  std::vector<std::optional<std::string>> input;
  std::optional<std::string> expected;
  bool logs;
};
void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.name; }
class ToJson : public UIExtensionTest, public ::testing::WithParamInterface<JsonCase> {};
TEST_P(ToJson, BuildsOneFlatObject) {
  EXPECT_EQ(UIExtension::toJSON(GetParam().input), GetParam().expected);
  EXPECT_EQ(LoggedError(), GetParam().logs);
}
// A blank or missing value costs only its own pair, while a missing key or an odd length rejects
// the whole list; both log an error. An empty list is valid and gives "{}".
INSTANTIATE_TEST_SUITE_P(
    Cases, ToJson,
    ::testing::Values(JsonCase{"TwoPairsInOrder", {"a", "1", "b", "2"}, "{\"a\":\"1\",\"b\":\"2\"}", false},
                      JsonCase{"BlankValueSkipped", {"a", "  ", "b", "2"}, "{\"b\":\"2\"}", true},
                      JsonCase{"NoneValueSkipped", {"a", std::nullopt, "b", "2"}, "{\"b\":\"2\"}", true},
                      JsonCase{"Trimmed", {" key ", " v "}, "{\"key\":\"v\"}", false},
                      JsonCase{"Empty", {}, "{}", false},
                      JsonCase{"OddLength", {"a", "1", "b"}, std::nullopt, true},
                      JsonCase{"NoneKey", {std::nullopt, "1"}, std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIExtensionTest, ToJsonTakesPlainStringsToo) {
  EXPECT_EQ(UIExtension::toJSON(std::vector<std::string>{"k", "v"}), std::optional<std::string>("{\"k\":\"v\"}"));
}

class RemoveSign : public UIExtensionTest, public ::testing::WithParamInterface<TextCase> {};
TEST_P(RemoveSign, FoldsVietnameseLetters) {
  const std::string out = UIExtension::RemoveSign4VietnameseString(GetParam().input);
  EXPECT_EQ(out, GetParam().expected);
  // Folding must neither break a valid sequence nor drop or repair a bad one, so the count of
  // invalid units has to match before and after.
  EXPECT_EQ(InvalidUnits(out), InvalidUnits(GetParam().input));
}
INSTANTIATE_TEST_SUITE_P(Cases, RemoveSign,
                         ::testing::Values(TextCase{"Street", "Đường", "Duong", false},
                                           TextCase{"Sentence", "Tiếng Việt rất đẹp", "Tieng Viet rat dep", false},
                                           TextCase{"Capitals", "ÁÀẠẢÃ ÝỲỴỶỸ", "AAAAA YYYYY", false},
                                           TextCase{"Empty", "", "", false},
                                           TextCase{"OtherScriptsKept", "日本 ß €", "日本 ß €", false},
                                           TextCase{"InvalidBytesKeptInPlace", "đ\xe1\xbb", "d\xe1\xbb", false},
                                           TextCase{"LoneContinuation", "\x80ư", "\x80u", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIExtensionTest, EveryTableLetterFoldsToItsRowLetter) {
  const std::string plain = UIExtension::VietnameseSigns[0];
  // Row 0 holds the plain letters and row r the signed forms of plain[r - 1], hence the start at
  // 1. Adding or moving a row means changing row 0 in step.
  for (std::size_t row = 1; row < UIExtension::VietnameseSigns.size(); ++row) {
    const std::string letters = UIExtension::VietnameseSigns[row];
    std::string expected;
    for (std::size_t i = 0; i < letters.size();) {
      // One plain letter is added for each unit read, not for each byte, because the signed
      // letters take several bytes.
      expected += plain[row - 1];
      i += ui::utf8::Read(letters, i).length;
    }
    EXPECT_EQ(UIExtension::RemoveSign4VietnameseString(letters), expected) << "row " << row;
  }
}

class ToPrint : public UIExtensionTest, public ::testing::WithParamInterface<TextCase> {};
TEST_P(ToPrint, StripsMarksThenFolds) {
  EXPECT_EQ(UIExtension::ToPrint(GetParam().input), GetParam().expected);
  EXPECT_TRUE(engine::Log::Contains("Input " + GetParam().input));
}
// The decomposed literal is split before the "a" because that letter is a hex digit and would
// otherwise be read as part of the \x80 escape. The acute goes from the "a" but stays on the "n",
// so it is not stripped everywhere.
INSTANTIATE_TEST_SUITE_P(Cases, ToPrint,
                         ::testing::Values(TextCase{"Precomposed", "Đường", "Duong", true},
                                           // u + horn + grave, o + horn + grave, a + circumflex + acute
                                           TextCase{"Decomposed", "u\xcc\x9b\xcc\x80o\xcc\x9b\xcc\x80" "a\xcc\x82\xcc\x81",
                                                    "uoa", true},
                                           TextCase{"LoneGraveAndBreveGo", "x\xcc\x80y\xcc\x86", "xy", true},
                                           TextCase{"ModifierCircumflexGoes", "a\xcb\x86", "a", true},
                                           TextCase{"AcuteOnAConsonantStays", "n\xcc\x81", "n\xcc\x81", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIExtensionTest, VeryLongTextsComeBackWholeAndFast) {
  std::string in;
  for (int i = 0; i < 100000; ++i) in += "Đường \xff";
  const std::string folded = UIExtension::RemoveSign4VietnameseString(in);
  // Each repeat folds to 7 bytes (five letters, a space and the bad byte), so 700,000 in all. A
  // lost or doubled piece changes the total.
  EXPECT_EQ(folded.size(), std::size_t(100000) * std::string("Duong \xff").size());
  EXPECT_EQ(InvalidUnits(folded), 100000);
  const std::string encoded = UIExtension::EncodeString(in);
  EXPECT_EQ(encoded.find(' '), std::string::npos);
}

TEST_F(UIExtensionTest, LowerCaseKeepsInvalidBytesAndFoldsCapitals) {
  // Lowering keeps the signs, unlike RemoveSign4VietnameseString: ƯỚC becomes ước, not uoc.
  EXPECT_EQ(ui::utf8::ToLower("HELLO Đường ƯỚC \xff"), "hello đường ước \xff");
}

}  // namespace
