// The analytics buffer: its exact stored text, what a stored text that cannot be read does, the
// replay at start-up and the writes at pause, resume and quit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/Prefs.h"
#include "services/ServicesFixture.h"
#include "services/backend/FailedEvents.h"
#include "services/backend/GameTracking.h"
#include "services/backend/RFirebaseAnalytics.h"

namespace {

using engine::Prefs;

// Each test puts events into the buffer in one of two ways: by logging before the backend is up,
// which fills mFailedEvents, or by planting a text under FAILED_EVENTS. It then saves, starts the
// backend or notifies the scene, and compares the fake backend's events and the stored text with
// what it expects.
class FailedEventsTest : public ServicesFixture {
 protected:
  // The default "<absent>" is no JSON, so a key that was never written cannot pass for a stored
  // empty list "[]".
  static std::string Stored() { return Prefs::GetString(FailedEvents::FAILED_EVENTS, "<absent>"); }
  // Events sent after the login event of the analytics start.
  std::vector<FakeBackendPlatform::Event> Replayed() const {
    // The login event is dropped by name and not by position, so a test must not buffer an event
    // called "login": it would vanish from the result too.
    std::vector<FakeBackendPlatform::Event> out;
    for (const auto& e : backend->events)
      if (e.name != "login") out.push_back(e);
    return out;
  }
};

// Every form of the event interface while analytics is not started, as the buffer stores them.
void BufferOneOfEach() {
  // False means not sent; the event goes to the buffer instead. The type of the last argument
  // picks the overload, hence the explicit int64_t, int32_t and f suffixes. The order of the calls
  // must match kOneOfEach, as the list is stored oldest first.
  EXPECT_FALSE(RFirebaseManager::LogEvent("plain"));
  EXPECT_FALSE(RFirebaseManager::LogEvent("str", "where", "shop"));
  EXPECT_FALSE(RFirebaseManager::LogEvent("i64", "money", int64_t{1234567}));
  EXPECT_FALSE(RFirebaseManager::LogEvent("i32", "level", int32_t{7}));
  EXPECT_FALSE(RFirebaseManager::LogEvent("f32", "scale", 0.1f));
  EXPECT_FALSE(RFirebaseManager::LogEvent("ints", {"a", "b"}, std::vector<int32_t>{1, -2}));
  EXPECT_FALSE(RFirebaseManager::LogEvent("floats", {"x"}, std::vector<float>{2.5f}));
  EXPECT_FALSE(RFirebaseManager::LogEvent("strs", {"k"}, std::vector<std::string>{"v"}));
}

// Strings land in paramValuesStr and numbers of every width in paramValuesNum, and the list not
// used is still written as []. Numbers are written as floats: int32 7 becomes 7.0 and int64
// 1234567 becomes 1.234567e+06. The pieces join into one text without blanks, so a comma must end
// every piece but the last.
const char* const kOneOfEach =
    R"([{"name":"plain","paramNames":[],"paramValuesStr":[],"paramValuesNum":[]},)"
    R"({"name":"str","paramNames":["where"],"paramValuesStr":["shop"],"paramValuesNum":[]},)"
    R"({"name":"i64","paramNames":["money"],"paramValuesStr":[],"paramValuesNum":[1.234567e+06]},)"
    R"({"name":"i32","paramNames":["level"],"paramValuesStr":[],"paramValuesNum":[7.0]},)"
    R"({"name":"f32","paramNames":["scale"],"paramValuesStr":[],"paramValuesNum":[0.1]},)"
    R"({"name":"ints","paramNames":["a","b"],"paramValuesStr":[],"paramValuesNum":[1.0,-2.0]},)"
    R"({"name":"floats","paramNames":["x"],"paramValuesStr":[],"paramValuesNum":[2.5]},)"
    R"({"name":"strs","paramNames":["k"],"paramValuesStr":["v"],"paramValuesNum":[]}])";

TEST_F(FailedEventsTest, ABufferOfMixedEventsIsStoredInItsExactForm) {
  BufferOneOfEach();
  RFirebaseManager::SaveFailedEvents();
  EXPECT_EQ(Stored(), kOneOfEach);

  std::vector<AnalyticEvent> back;
  std::string error;
  ASSERT_TRUE(FailedEvents::FromStoredText(Stored(), &back, &error)) << error;
  // This also shows that saving leaves the buffer in memory untouched: had it been cleared, the
  // eight events read back would not equal it.
  EXPECT_EQ(back, RFirebaseManager::mFailedEvents);

  // Saving an empty buffer has to overwrite the earlier text. If it were skipped, the eight old
  // events would still be stored and be replayed at the next start.
  RFirebaseManager::mFailedEvents.clear();
  RFirebaseManager::SaveFailedEvents();
  EXPECT_EQ(Stored(), "[]");
}

TEST_F(FailedEventsTest, AValueThatIsNotFiniteIsStoredAsNullAndReadBackAsNaN) {
  // JSON has no NaN, so null stands in for it. The event has one name but two values, and both
  // survive the round trip: reading does not cut the values to the number of names.
  const std::string text =
      FailedEvents::ToStoredText({{"odd", {"v"}, {}, {std::nanf(""), 1.5f}}});
  EXPECT_EQ(text, R"([{"name":"odd","paramNames":["v"],"paramValuesStr":[],"paramValuesNum":[null,1.5]}])");
  std::vector<AnalyticEvent> back;
  std::string error;
  ASSERT_TRUE(FailedEvents::FromStoredText(text, &back, &error)) << error;
  ASSERT_EQ(back.size(), 1u);
  ASSERT_EQ(back[0].paramValuesNum.size(), 2u);
  // NaN is unequal to itself, so comparing whole events would fail here even when the reading is
  // right.
  EXPECT_TRUE(std::isnan(back[0].paramValuesNum[0]));
  EXPECT_EQ(back[0].paramValuesNum[1], 1.5f);
}

// Each number prints as a float does (the shortest text that reads back as it, an exponent
// below 1e-4 and from 1e6 up), and reads back as the very same float, its sign included.
TEST_F(FailedEventsTest, ANumberIsStoredAsItsFloatTextAndReadBackToTheSameBits) {
  struct Case {
    float value;
    const char* text;
  };
  // Neighbouring cases sit on both sides of each switch to an exponent: 0.0001 stays plain while
  // 0.00001 gives 1e-05, and 999999.0 stays plain while 1000000 gives 1e+06. The smallest denormal
  // is about 1.4e-45; the shorter 1e-45 is enough because it still rounds to that float.
  const Case cases[] = {
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {0.3f, "0.3"},
      {1.0f / 3.0f, "0.33333334"},
      {0.0001f, "0.0001"},
      {0.00001f, "1e-05"},
      {999999.0f, "999999.0"},
      {1000000.0f, "1e+06"},
      {16777216.0f, "1.6777216e+07"},
      {-123456.79f, "-123456.79"},
      {7.038531e-26f, "7.038531e-26"},  // the nearest double rounds to the float next to it
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::min(), "1.1754944e-38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
  };
  for (const Case& c : cases) {
    const std::string text = FailedEvents::ToStoredText({{"n", {"v"}, {}, {c.value}}});
    EXPECT_EQ(text, std::string(R"([{"name":"n","paramNames":["v"],"paramValuesStr":[],"paramValuesNum":[)") +
                        c.text + "]}]");
    std::vector<AnalyticEvent> back;
    std::string error;
    ASSERT_TRUE(FailedEvents::FromStoredText(text, &back, &error)) << error;
    ASSERT_EQ(back.size(), 1u) << c.text;
    ASSERT_EQ(back[0].paramValuesNum.size(), 1u) << c.text;
    // Comparing bits tells -0.0 from 0.0, which == treats as equal.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back[0].paramValuesNum[0]), std::bit_cast<std::uint32_t>(c.value))
        << c.text;
  }
  // A number no float holds refuses the whole text, as a number overflow.
  std::vector<AnalyticEvent> back;
  std::string error;
  // 4e38 would fit a double but exceeds the largest float, about 3.4028235e38, so the limit
  // applied is that of the stored type.
  EXPECT_FALSE(FailedEvents::FromStoredText(R"([{"name":"n","paramValuesNum":[-4e38]}])", &back, &error));
  EXPECT_EQ(error, "[json.exception.out_of_range.406] number overflow parsing '-4e38'");
  EXPECT_TRUE(back.empty());
}

TEST_F(FailedEventsTest, TheStartReplaysNewestFirstWithTheirParametersAndStoresAnEmptyList) {
  // The stored list runs from oldest to newest. The event logged below joins behind it, giving
  // first, second, third, fourth, and the replay walks that from the end.
  Prefs::SetString(FailedEvents::FAILED_EVENTS,
                   R"([{"name":"first","paramNames":[],"paramValuesStr":[],"paramValuesNum":[]},)"
                   R"({"name":"second","paramNames":["p"],"paramValuesStr":["x"],"paramValuesNum":[]},)"
                   R"({"name":"third","paramNames":["n","m"],"paramValuesStr":[],"paramValuesNum":[1.5,2]}])");
  // Buffered in this launch before the backend came up: newer than the stored ones.
  EXPECT_FALSE(RFirebaseManager::LogEvent("fourth", "q", int32_t{4}));
  StartBackend();

  const auto sent = Replayed();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0].name, "fourth");
  EXPECT_EQ(sent[0].params, (std::vector<AnalyticsParameter>{{"q", 4.0}}));
  EXPECT_EQ(sent[1].name, "third");
  // Values pair with names by position: n takes 1.5 and m takes 2. The stored 2 has no decimal
  // point and is still accepted as a number.
  EXPECT_EQ(sent[1].params, (std::vector<AnalyticsParameter>{{"n", 1.5}, {"m", 2.0}}));
  EXPECT_EQ(sent[2].name, "second");
  EXPECT_EQ(sent[2].params, (std::vector<AnalyticsParameter>{{"p", std::string("x")}}));
  EXPECT_EQ(sent[3].name, "first");
  EXPECT_TRUE(sent[3].params.empty());
  EXPECT_EQ(Stored(), "[]");
  EXPECT_TRUE(RFirebaseManager::mFailedEvents.empty());
}

struct BadText {
  // Becomes the suffix of the test's name, so it must be unique in the list and hold only letters
  // and digits, as GoogleTest requires of parameter names.
  const char* name;
  std::string text;
};

class FailedEventsBadTextTest : public FailedEventsTest,
                                public ::testing::WithParamInterface<BadText> {};

TEST_P(FailedEventsBadTextTest, AnUnreadableStoredTextGivesTwoErrorLinesAndStoresAnEmptyList) {
  Prefs::SetString(FailedEvents::FAILED_EVENTS, GetParam().text);
  StartBackend();
  int errors = 0;
  bool first = false;
  for (const engine::LogLine& l : engine::Log::Lines()) {
    // rfind with position 0 asks whether the line starts with the prefix. Without the blank it
    // matches both expected lines.
    if (l.level != engine::LogLevel::Error || l.text.rfind("GetJsonList", 0) != 0) continue;
    // "GetJsonList " is 12 characters long, so a longer line has some error text behind the
    // prefix.
    if (errors == 0) first = l.text.rfind("GetJsonList ", 0) == 0 && l.text.size() > 12;
    ++errors;
  }
  EXPECT_EQ(errors, 2);
  EXPECT_TRUE(first) << "the first line carries the reader's error text";
  EXPECT_TRUE(engine::Log::Contains("AnalyticEvent"));
  EXPECT_TRUE(Replayed().empty());
  EXPECT_EQ(Stored(), "[]");
}

// Depth 2 gives [[]], which is valid JSON. At 200000 levels the text has 400000 characters, well
// under the stored-text bound, so it must be refused for its shape and without exhausting the
// stack.
std::string Nested(std::size_t depth) {
  std::string s(depth, '[');
  s.append(depth, ']');
  return s;
}

// A list padded with blanks past the stored-text bound.
std::string Huge() {
  // Two characters over the bound, and otherwise a valid empty list: without the length check it
  // would parse and log no error at all.
  std::string s(1, '[');
  s.append(FailedEvents::kMaxStoredText, ' ');
  s.push_back(']');
  return s;
}

// Some texts are bad only in part: TrailingText starts with a complete list, ObjectNotList is
// valid JSON of the wrong kind, and in BeyondAFloat the 1.5 is fine but 3.5e38 fits no float. Each
// must still lose the whole text.
INSTANTIATE_TEST_SUITE_P(
    Texts, FailedEventsBadTextTest,
    ::testing::Values(BadText{"Empty", ""}, BadText{"NotJson", "not json"},
                      BadText{"Truncated", R"([{"name":"a","paramNames":[)"},
                      BadText{"ObjectNotList", R"({"name":"a"})"},
                      BadText{"TrailingText", "[]}{"},
                      BadText{"DeeplyNested", Nested(200000)},
                      BadText{"Huge", Huge()},
                      BadText{"BeyondAFloat", R"([{"name":"a","paramValuesNum":[1.5,3.5e38]}])"}),
    [](const ::testing::TestParamInfo<BadText>& i) { return std::string(i.param.name); });

TEST_F(FailedEventsTest, TheFirstLaunchWithNoStoredListLogsTheParseErrorsAndStoresEmpty) {
  // Guards the precondition: a key left behind by another test would turn this into a plain
  // replay.
  ASSERT_FALSE(Prefs::HasKey(FailedEvents::FAILED_EVENTS));
  StartBackend();
  EXPECT_EQ(Stored(), "[]");
  EXPECT_TRUE(engine::Log::Contains("GetJsonList "));
}

TEST_F(FailedEventsTest, AMalformedEventIsSkippedAndTheOthersAreKept) {
  // Indices in the log count from 0, so event 1 has the number 5 as its name and event 2 has a
  // string among its numbers. One bad member drops the whole event. Missing lists are no error:
  // "good" has nothing but a name.
  Prefs::SetString(FailedEvents::FAILED_EVENTS,
                   R"([{"name":"good"},{"name":5},{"name":"also","paramValuesNum":["x"]},)"
                   R"({"name":"kept","paramNames":["a"],"paramValuesNum":[3]}])");
  StartBackend();
  std::vector<std::string> names;
  for (const auto& e : Replayed()) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "good"}));
  EXPECT_TRUE(engine::Log::Contains("buffered event 1 skipped: name is not a string"));
  EXPECT_TRUE(engine::Log::Contains("buffered event 2 skipped: paramValuesNum holds a value"));
  EXPECT_EQ(Stored(), "[]");
}

TEST_F(FailedEventsTest, ATooLongBufferKeepsItsNewestEventsWithinTheBound) {
  const std::string big(100000, 'x');
  // Each stored event takes a little over 100000 characters and the bound has room for ten, so of
  // e0 to e14 the five oldest, e0 to e4, are left out.
  for (int i = 0; i < 15; ++i) {
    std::string name = std::to_string(i);
    name.insert(name.begin(), 'e');
    RFirebaseManager::LogEvent(name, "p", big);
  }
  RFirebaseManager::SaveFailedEvents();
  const std::string text = Stored();
  EXPECT_LE(text.size(), FailedEvents::kMaxStoredText);
  std::vector<AnalyticEvent> back;
  std::string error;
  ASSERT_TRUE(FailedEvents::FromStoredText(text, &back, &error)) << error;
  ASSERT_EQ(back.size(), 10u);
  // Trimming must keep the order oldest to newest, because the replay relies on it to send the
  // newest first.
  EXPECT_EQ(back.front().name, "e5");
  EXPECT_EQ(back.back().name, "e14");
  EXPECT_TRUE(engine::Log::Contains("5 oldest buffered event(s) left out"));
}

TEST_F(FailedEventsTest, WithoutTheBackendNothingIsSentOrReplayedAndPauseStoresTheEmptyList) {
  // Must be set before Init, which is when the status decides whether analytics starts.
  backend->dependencyStatus = DependencyStatus::UnavailableMissing;
  Prefs::SetString(FailedEvents::FAILED_EVENTS,
                   R"([{"name":"old","paramNames":[],"paramValuesStr":[],"paramValuesNum":[]}])");
  // Starts as true so that the false expected below can only come from the callback having run.
  bool answer = true;
  RFirebaseManager::Init([&](bool ok) { answer = ok; });
  Frames(3);
  EXPECT_FALSE(answer);
  EXPECT_FALSE(RFirebaseManager::initialized);
  GameTracking::LogEvent("show_rewarded_ads_Sell5x");
  GameTracking::Log_Play_PVP();
  EXPECT_TRUE(backend->events.empty());

  scene->NotifyLifecycle("pause");
  // Pause writes the buffer in memory over the stored text. That buffer holds neither "old", which
  // was never read in, nor the two game events above.
  EXPECT_EQ(Stored(), "[]");
}

TEST_F(FailedEventsTest, TheBufferIsWrittenAtPauseResumeAndQuit) {
  RFirebaseManager::Instance();
  for (const char* what : {"pause", "resume", "quit"}) {
    // Planted anew in each round, so a write from the step before cannot satisfy the check.
    Prefs::SetString(FailedEvents::FAILED_EVENTS, "stale");
    RFirebaseManager::LogEvent(what);
    scene->NotifyLifecycle(what);
    // Built with both quotes, as in "name":"pause", so that it matches the exact event name and
    // not a part of a longer one.
    std::string member = "\"name\":\"";
    member.append(what).push_back('"');
    EXPECT_NE(Stored().find(member), std::string::npos) << what;
  }
}

}  // namespace
