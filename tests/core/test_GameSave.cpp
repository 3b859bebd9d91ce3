/*
 * Exercises GameSave on top of Prefs, with an in-memory backend in place of real storage. The
 * backend logs every flush as one batch, so a test can tell a value that is merely set in Prefs
 * from one that has been written out, and can count the commits. The fixture pins the clock,
 * because many writes also store a time stamp under OFFTIME, and it mutes and drains the log so
 * that warnings can be counted. Tests write through GameSave, or directly through Prefs when they
 * need a value the game would not store. They then compare the accessor, the recorded disk and the
 * events heard by listeners.
 */
#include "core/GameSave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/Messenger.h"
#include "core/GameConstant.h"
#include "core/GameSaveKey.h"
#include "core/PackedDateTime.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace {

using engine::PrefValue;
using engine::Prefs;

// What reached "disk": the backend the store flushes to, recorded batch by batch.
struct Disk {
  // Merged result of the batches so far: a later write of a key replaces the earlier value, and
  // LoadAll hands this map back.
  std::map<std::string, PrefValue> values;
  std::vector<std::vector<std::string>> batches;  // keys of each durable write
};

// Prefs takes ownership of the backend through a unique_ptr, so the recorded data lives outside it
// in a Disk owned by the fixture. The Disk must outlive the backend, which holds only a raw
// pointer to it.
class RecordingBackend final : public engine::PrefsBackend {
 public:
  explicit RecordingBackend(Disk* disk) : disk_(disk) {}
  std::map<std::string, PrefValue> LoadAll() override { return disk_->values; }
  bool Write(const std::vector<std::pair<std::string, PrefValue>>& changes) override {
    // The batch is opened before the loop, so even a Write call with no changes would show up as a
    // commit in the counts.
    disk_->batches.emplace_back();
    for (const auto& [key, value] : changes) {
      disk_->values[key] = value;
      disk_->batches.back().push_back(key);
    }
    return true;
  }
  const char* Name() const override { return "recording"; }

 private:
  Disk* disk_;
};

// The type name is part of the text, so an int 5 and a text "5" do not compare equal. Floats come
// out with the six decimals of std::to_string: 12.5 becomes "float 12.500000". The last line
// assumes that a value which is neither int nor float is a string; std::get would throw for
// another type.
std::string Render(const PrefValue* v) {
  if (!v) return "<absent>";
  if (const int32_t* i = std::get_if<int32_t>(v)) return "int " + std::to_string(*i);
  if (const float* f = std::get_if<float>(v)) return "float " + std::to_string(*f);
  return "text " + std::get<std::string>(*v);
}

// The events the tests listen to when they count broadcasts. An event that is not in this list
// would go unnoticed by those counts.
const char* const kEvents[] = {GameConstant::ITEM_CHANGE, GameConstant::POW_CHANGE,
                               GameConstant::MONEY_CHANGE, GameConstant::ON_UPGRADE_BUY};

class GameSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    // Discards whatever earlier tests left in the log, so that the first Warnings() call counts
    // only this test's lines.
    engine::Log::Take();
    int64_t utc = 0;
    // The text is parsed without applying an offset, so it is used here as UTC. With the offset of
    // 5 * 3600 + 45 * 60 = 20700 seconds, the device's local time is 12:34:56.
    ASSERT_TRUE(engine::Clock::ParseLocal("2024-03-10T06:49:56", &utc));
    engine::Clock::SetFixed(utc, 5 * 3600 + 45 * 60);
    Prefs::Use(std::make_unique<RecordingBackend>(&disk_));
  }
  void TearDown() override {
    // The callbacks capture locals of the test body by reference, and those are gone by the time
    // TearDown runs. A listener left registered would touch dead variables at the next broadcast
    // of its event.
    for (const auto& [name, id] : listeners_) Messenger::RemoveListener(name, id);
    // Replaces the backend while disk_ still exists, since the backend points into it.
    Prefs::Use(nullptr);
    engine::Clock::UseSystem();
    engine::Log::SetEcho(true);
  }

  // Keeps the id that AddListener returns, together with the event name, because RemoveListener
  // needs both in TearDown.
  void Listen(const char* event, std::function<void()> callback) {
    listeners_.emplace_back(event, Messenger::AddListener(event, std::move(callback)));
  }
  // Looks only at what the backend received, not at Prefs. A value that is set but not yet flushed
  // therefore still shows its old state here, or "<absent>" if it was never written.
  std::string OnDisk(const char* key) const {
    auto it = disk_.values.find(key);
    return Render(it == disk_.values.end() ? nullptr : &it->second);
  }
  // Builds the expected stamp from the pinned clock. It matches the stamp of an earlier write only
  // as long as the clock has not been advanced in between.
  static std::string StampNow() { return PackedDateTime::ToText(PackedDateTime::PackLocalNow()); }
  // Taking the log empties it, so the result counts the warnings since the previous call. A bare
  // call with the result ignored serves to reset the count.
  static int Warnings() {
    int n = 0;
    for (const engine::LogLine& l : engine::Log::Take()) n += l.level == engine::LogLevel::Warning;
    return n;
  }

  Disk disk_;
  std::vector<std::pair<std::string, Messenger::ListenerId>> listeners_;
};

// An accessor called without an argument reads, and the same name with an argument writes. Each
// read is turned into text so that one table can hold all the types: a bool shows as "0" or "1", a
// float with six decimals.
TEST_F(GameSaveTest, FreshInstallReadsDefaults) {
  struct Case {
    const char* name;
    std::function<std::string()> read;
    std::string expected;
  };
  const Case cases[] = {
      {"GetItemCarry", [] { return std::to_string(GameSave::GetItemCarry()); }, "0"},
      {"GetMaxItemCarry", [] { return std::to_string(GameSave::GetMaxItemCarry()); }, "1"},
      {"PlayerPow", [] { return std::to_string(GameSave::PlayerPow()); }, "0"},
      {"PlayerMoney", [] { return std::to_string(GameSave::PlayerMoney()); }, "0"},
      {"PlayerMoneyMultiple", [] { return std::to_string(GameSave::PlayerMoneyMultiple()); }, "1.000000"},
      {"GiftCount", [] { return std::to_string(GameSave::GiftCount()); }, "0"},
      {"PlayerLiftSpeedUpgrade", [] { return std::to_string(GameSave::PlayerLiftSpeedUpgrade()); }, "0"},
      {"PlayerEarnUpgrade", [] { return std::to_string(GameSave::PlayerEarnUpgrade()); }, "0"},
      {"PlayerOfflineUpgrade", [] { return std::to_string(GameSave::PlayerOfflineUpgrade()); }, "0"},
      {"GetSex", [] { return std::to_string(GameSave::GetSex()); }, "0"},
      {"Getscore", [] { return std::to_string(GameSave::Getscore()); }, "0.000000"},
      {"GetHighscore", [] { return std::to_string(GameSave::GetHighscore()); }, "0.000000"},
      {"Rateus", [] { return std::to_string(GameSave::Rateus()); }, "0"},
      {"Tutorial", [] { return std::to_string(GameSave::Tutorial()); }, "0"},
      {"NeverShowTUT", [] { return std::to_string(GameSave::NeverShowTUT()); }, "0"},
      {"DailyGift", [] { return std::to_string(GameSave::DailyGift()); }, "0"},
      {"OfflineTime", [] { return GameSave::OfflineTime(); }, ""},
      {"SessionInternCount", [] { return std::to_string(GameSave::SessionInternCount()); }, "0"},
      {"SessionRewardCount", [] { return std::to_string(GameSave::SessionRewardCount()); }, "0"},
      {"GetPlayerName", [] { return GameSave::GetPlayerName(); }, "PlayerName"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.read(), c.expected) << c.name;
  // Defaults are returned but not saved, so reading a fresh save must leave the backend untouched.
  // A missing key is also normal and must not warn.
  EXPECT_TRUE(disk_.batches.empty()) << "a read wrote to the store";
  EXPECT_EQ(Warnings(), 0);
}

// Every write: what reaches the disk, whether it stamps OFFTIME, which event it sends, and that a
// listener of that event finds the new value and the new stamp already durably stored.
TEST_F(GameSaveTest, WritesStoreStampFlushAndBroadcastInOrder) {
  struct Case {
    const char* name;
    std::function<void()> write;
    const char* key;
    std::string disk;  // Render() of the stored value
    std::function<std::string()> read;
    std::string value;  // what the read accessor gives back
    bool stamps;
    const char* event;  // nullptr: none
  };
  using G = GameSave;
  using K = GameSaveKey;
  auto str = [](auto v) { return std::to_string(v); };
  // Power and money are expected as text because their range exceeds the int32_t that Prefs
  // offers: 123456789012345 would not fit. Getscore has a test of its own, since one call can
  // change two keys.
  const Case cases[] = {
      {"GetItemCarry", [] { G::GetItemCarry(7); }, K::KEY_ITEM, "int 7",
       [&] { return str(G::GetItemCarry()); }, "7", true, GameConstant::ITEM_CHANGE},
      {"PlayerPow", [] { G::PlayerPow(123456789012345); }, K::KEY_POWER, "text 123456789012345",
       [&] { return str(G::PlayerPow()); }, "123456789012345", true, GameConstant::POW_CHANGE},
      {"PlayerMoney", [] { G::PlayerMoney(42); }, K::KEY_MONEY, "text 42",
       [&] { return str(G::PlayerMoney()); }, "42", true, GameConstant::MONEY_CHANGE},
      {"PlayerLiftSpeedUpgrade", [] { G::PlayerLiftSpeedUpgrade(3); }, K::KEY_LIFT_UPGRADE, "int 3",
       [&] { return str(G::PlayerLiftSpeedUpgrade()); }, "3", true, GameConstant::ON_UPGRADE_BUY},
      {"PlayerEarnUpgrade", [] { G::PlayerEarnUpgrade(4); }, K::KEY_EARN_UPGRADE, "int 4",
       [&] { return str(G::PlayerEarnUpgrade()); }, "4", true, GameConstant::ON_UPGRADE_BUY},
      {"PlayerOfflineUpgrade", [] { G::PlayerOfflineUpgrade(5); }, K::KEY_OFFLINE_UPGRADE, "int 5",
       [&] { return str(G::PlayerOfflineUpgrade()); }, "5", true, GameConstant::ON_UPGRADE_BUY},
      {"GetPlayerName", [] { G::GetPlayerName("Ann"); }, K::KEY_NAME, "text Ann",
       [] { return G::GetPlayerName(); }, "Ann", true, nullptr},
      {"GetMaxItemCarry", [] { G::GetMaxItemCarry(9); }, K::KEY_MAX_ITEM, "int 9",
       [&] { return str(G::GetMaxItemCarry()); }, "9", true, nullptr},
      {"GetSex", [] { G::GetSex(1); }, K::KEY_SEX, "int 1", [&] { return str(G::GetSex()); }, "1",
       true, nullptr},
      {"GetHighscore", [] { G::GetHighscore(12.5f); }, K::KEY_HIGHSCORE, "float 12.500000",
       [&] { return str(G::GetHighscore()); }, "12.500000", true, nullptr},
      {"PlayerMoneyMultiple", [] { G::PlayerMoneyMultiple(2.5f); }, K::KEY_MONEY_MULTY,
       "float 2.500000", [&] { return str(G::PlayerMoneyMultiple()); }, "2.500000", true, nullptr},
      {"GiftCount", [] { G::GiftCount(3); }, K::KEY_GIFT_COUNT, "int 3",
       [&] { return str(G::GiftCount()); }, "3", false, nullptr},
      {"Rateus", [] { G::Rateus(true); }, K::KEY_RATE, "int 1", [&] { return str(G::Rateus()); },
       "1", false, nullptr},
      {"NeverShowTUT", [] { G::NeverShowTUT(true); }, K::KEY_TUT, "int 1",
       [&] { return str(G::NeverShowTUT()); }, "1", false, nullptr},
      {"Tutorial", [] { G::Tutorial(2); }, K::KEY_TUT, "int 2", [&] { return str(G::Tutorial()); },
       "2", false, nullptr},
      {"DailyGift", [] { G::DailyGift(2); }, K::Daily, "int 2", [&] { return str(G::DailyGift()); },
       "2", false, nullptr},
      {"SessionInternCount", [] { G::SessionInternCount(4); }, K::KEY_INTERN_COUNT, "int 4",
       [&] { return str(G::SessionInternCount()); }, "4", false, nullptr},
      {"SessionRewardCount", [] { G::SessionRewardCount(6); }, K::KEY_REWARD_COUNT, "int 6",
       [&] { return str(G::SessionRewardCount()); }, "6", false, nullptr},
  };

  std::map<std::string, int> fired;
  // pending starts at 99 so that a listener which did not run cannot pass for one that saw zero
  // pending writes.
  struct Seen {
    std::string value, stamp, diskValue, diskStamp;
    std::size_t pending = 99;
  } seen;
  // The listeners are registered once and serve all rows, finding the active row through this
  // pointer. It must be set before anything in the row can broadcast, because they dereference it
  // unchecked.
  const Case* current = nullptr;
  for (const char* event : kEvents) {
    // event is captured by value because the loop variable is gone when the callback runs; the
    // other names refer to locals that last as long as the test body.
    Listen(event, [&, event] {
      ++fired[event];
      // Takes its snapshot inside the broadcast. If a write sent its event before flushing,
      // diskValue would still hold the old state and the pending count would not be zero.
      seen = {current->read(), GameSave::OfflineTime(), OnDisk(current->key),
              OnDisk(GameSaveKey::OFFTIME), Prefs::PendingCount()};
    });
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    current = &c;
    // This call flushes a batch of its own, so it has to come before batches is cleared. For a row
    // that does not stamp, "-1" must still be there after the write.
    GameSave::OfflineTime("-1");  // a stamp no write would produce
    // Moves the clock a minute, so that a stamp left over from the previous row cannot match this
    // row's expected one.
    engine::Clock::Advance(60);
    fired.clear();
    seen = {};
    disk_.batches.clear();

    c.write();

    const std::string expectedStampText = c.stamps ? StampNow() : "-1";
    EXPECT_EQ(OnDisk(c.key), c.disk);
    EXPECT_EQ(c.read(), c.value);
    EXPECT_EQ(OnDisk(GameSaveKey::OFFTIME), "text " + expectedStampText);
    EXPECT_EQ(Prefs::PendingCount(), 0u);
    // One durable commit, holding the stamp too when there is one.
    ASSERT_EQ(disk_.batches.size(), 1u);
    // Two keys mean the value and OFFTIME went out together; one key means the value alone.
    EXPECT_EQ(disk_.batches[0].size(), c.stamps ? 2u : 1u);

    const int expectedEvents = c.event ? 1 : 0;
    int total = 0;
    // Summing over all events also catches a write that sends the right event plus a wrong one,
    // which the check of fired[c.event] alone would miss.
    for (const auto& [name, n] : fired) total += n;
    EXPECT_EQ(total, expectedEvents);
    // Without an event no listener ran and seen is still blank, so there is nothing to compare.
    if (!c.event) continue;
    EXPECT_EQ(fired[c.event], 1);
    EXPECT_EQ(seen.value, c.value);
    EXPECT_EQ(seen.stamp, expectedStampText);
    EXPECT_EQ(seen.diskValue, c.disk);
    EXPECT_EQ(seen.diskStamp, "text " + expectedStampText);
    EXPECT_EQ(seen.pending, 0u);
  }
}

TEST_F(GameSaveTest, OfflineTimeWriteStoresAndFlushesWithoutEvents) {
  int events = 0;
  // Setting the stamp directly is a plain store: it flushes at once as a single batch and sends
  // none of the listed events.
  for (const char* event : kEvents) Listen(event, [&] { ++events; });
  GameSave::OfflineTime("-8584915534894775808");
  EXPECT_EQ(OnDisk(GameSaveKey::OFFTIME), "text -8584915534894775808");
  EXPECT_EQ(disk_.batches.size(), 1u);
  EXPECT_EQ(events, 0);
}

TEST_F(GameSaveTest, StampIsNegativeDecimalOfLocalNow) {
  // PlayerPow serves here only as a write that stamps. The stamp holds the UTC instant 06:49:56
  // with the top bit set, which is why its decimal text is negative.
  GameSave::PlayerPow(1);
  // 2024-03-10T12:34:56 local at +05:45 (see the packed date-time tests for the derivation).
  EXPECT_EQ(GameSave::OfflineTime(), "-8584915534894775808");
}

TEST_F(GameSaveTest, ScoreRaisesHighScoreOnlyWhenStrictlyGreater) {
  // Sets the mark to beat. An equal score of 10 and a lower one of 3 must leave it alone, while
  // 10.5 must raise it.
  GameSave::GetHighscore(10.0f);

  engine::Clock::Advance(60);
  disk_.batches.clear();
  GameSave::Getscore(10.0f);
  EXPECT_EQ(GameSave::Getscore(), 10.0f);
  EXPECT_EQ(GameSave::GetHighscore(), 10.0f);
  ASSERT_EQ(disk_.batches.size(), 1u);
  // An equal score takes the short path: one commit with the score and its stamp, and no
  // KEY_HIGHSCORE among the keys.
  EXPECT_EQ(disk_.batches[0], (std::vector<std::string>{GameSaveKey::KEY_SCORE, GameSaveKey::OFFTIME}));
  EXPECT_EQ(GameSave::OfflineTime(), StampNow());

  GameSave::Getscore(3.0f);
  EXPECT_EQ(GameSave::GetHighscore(), 10.0f);

  engine::Clock::Advance(60);
  disk_.batches.clear();
  GameSave::Getscore(10.5f);
  EXPECT_EQ(GameSave::Getscore(), 10.5f);
  EXPECT_EQ(GameSave::GetHighscore(), 10.5f);
  // The high-score write stamps and commits both keys; the score write stamps again.
  ASSERT_EQ(disk_.batches.size(), 2u);
  // The score is already in the first batch, so it was set in Prefs before the high-score write
  // flushed. That flush carried the pending score along.
  EXPECT_EQ(disk_.batches[0], (std::vector<std::string>{GameSaveKey::KEY_HIGHSCORE,
                                                        GameSaveKey::KEY_SCORE, GameSaveKey::OFFTIME}));
  // Only the stamp is left for the second flush. It is written again although the clock has not
  // moved between the two.
  EXPECT_EQ(disk_.batches[1], (std::vector<std::string>{GameSaveKey::OFFTIME}));
  EXPECT_EQ(GameSave::OfflineTime(), StampNow());
}

TEST_F(GameSaveTest, TutorialAndNeverShowTutShareOneKey) {
  // NeverShowTUT reads as true only when the shared value is exactly 1, so step 2 and step -1
  // count as false although they are not zero.
  const struct {
    int step;
    bool neverShow;
  } cases[] = {{0, false}, {1, true}, {2, false}, {3, false}, {-1, false}};
  for (const auto& c : cases) {
    GameSave::Tutorial(c.step);
    EXPECT_EQ(GameSave::NeverShowTUT(), c.neverShow) << "step " << c.step;
  }
  // Writing the flag overwrites the tutorial step: true stores 1 and false stores 0. Whatever step
  // was there before, here -1, is lost.
  GameSave::NeverShowTUT(true);
  EXPECT_EQ(GameSave::Tutorial(), 1);
  GameSave::NeverShowTUT(false);
  EXPECT_EQ(GameSave::Tutorial(), 0);
}

TEST_F(GameSaveTest, BooleanIsTrueOnlyForExactlyOne) {
  for (int stored : {0, 1, 2, -1}) {
    // Goes straight to Prefs to store numbers such as 2 or -1, so that the read is tested on
    // values other than 0 and 1.
    Prefs::SetInt(GameSaveKey::KEY_RATE, stored);
    EXPECT_EQ(GameSave::Rateus(), stored == 1) << stored;
  }
}

TEST_F(GameSaveTest, LargestPowerAndMoneyRoundTrip) {
  // UINT64_MAX lies above the signed 64-bit range, so this fails if formatting or parsing passes
  // through int64_t at any point.
  GameSave::PlayerPow(UINT64_MAX);
  GameSave::PlayerMoney(UINT64_MAX);
  EXPECT_EQ(OnDisk(GameSaveKey::KEY_POWER), "text 18446744073709551615");
  EXPECT_EQ(OnDisk(GameSaveKey::KEY_MONEY), "text 18446744073709551615");
  EXPECT_EQ(GameSave::PlayerPow(), UINT64_MAX);
  EXPECT_EQ(GameSave::PlayerMoney(), UINT64_MAX);
}

TEST_F(GameSaveTest, AddingSaturatesInsteadOfWrapping) {
  // UINT64_MAX - 1 plus 1 just fits and must come out exact. Adding 5 instead would wrap around to
  // 3, and 1 plus UINT64_MAX would wrap to 0; both must stop at UINT64_MAX.
  const struct {
    uint64_t start, add, expected;
  } cases[] = {
      {5, 7, 12}, {0, 0, 0}, {UINT64_MAX - 1, 1, UINT64_MAX}, {UINT64_MAX - 1, 5, UINT64_MAX},
      {UINT64_MAX, UINT64_MAX, UINT64_MAX}, {1, UINT64_MAX, UINT64_MAX},
  };
  for (const auto& c : cases) {
    GameSave::PlayerPow(c.start);
    GameSave::AddPow(c.add);
    EXPECT_EQ(GameSave::PlayerPow(), c.expected) << c.start << " + " << c.add;
    GameSave::PlayerMoney(c.start);
    GameSave::AddMoney(c.add);
    EXPECT_EQ(GameSave::PlayerMoney(), c.expected) << c.start << " + " << c.add;
  }
}

// A hand-edited save: foreign text reads as 0, warns once (not on every read of every frame),
// and is left as it is until the game writes the value again.
TEST_F(GameSaveTest, ForeignPowerOrMoneyReadsZeroWithOneWarning) {
  // 18446744073709551616 is one more than UINT64_MAX. A leading space, a plus sign and a thousands
  // comma are refused too, and so is the int 5, which has a fitting value but the wrong stored
  // type.
  const PrefValue foreign[] = {std::string("-5"), std::string("12a"), std::string(""),
                               std::string("99999999999999999999999"),
                               std::string("18446744073709551616"), std::string(" 5"),
                               std::string("+5"), std::string("1,000"), int32_t(5)};
  for (const char* key : {GameSaveKey::KEY_POWER, GameSaveKey::KEY_MONEY}) {
    // Picks the accessor by comparing the text of the key, since comparing the two char pointers
    // would not reliably tell equal strings apart.
    auto read = [key] {
      return std::strcmp(key, GameSaveKey::KEY_POWER) == 0 ? GameSave::PlayerPow()
                                                           : GameSave::PlayerMoney();
    };
    auto write = [key](uint64_t v) {
      std::strcmp(key, GameSaveKey::KEY_POWER) == 0 ? GameSave::PlayerPow(v) : GameSave::PlayerMoney(v);
    };
    for (const PrefValue& v : foreign) {
      SCOPED_TRACE(std::string(key) + " = " + Render(&v));
      // This write also re-arms the warning. Without it, the second and later foreign values of
      // the same key could not each produce their own.
      write(8);  // a good value first: the game wrote it, then someone edited the file
      Warnings();
      // Stores the value under its own type, bypassing GameSave. A float matches neither branch
      // and would store nothing; the list above holds none.
      std::visit([key](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::string>) Prefs::SetString(key, x);
        else if constexpr (std::is_same_v<T, int32_t>) Prefs::SetInt(key, x);
      }, v);
      // Both reads must give 0, yet only the first may warn. That is why the count is taken after
      // the pair.
      EXPECT_EQ(read(), 0u);
      EXPECT_EQ(read(), 0u);
      EXPECT_EQ(Warnings(), 1);
      EXPECT_EQ(Render(Prefs::Find(key)), Render(&v)) << "a read changed the stored value";
    }
    // A regular write replaces the foreign value, after which reads are normal and silent again.
    write(9);
    EXPECT_EQ(read(), 9u);
    EXPECT_EQ(Warnings(), 0);
  }
}

// One game operation: the flushes of its writes wait for its end, then land as one batch with
// the stamp; the events go out at each write and their listeners read the new values.
TEST_F(GameSaveTest, OperationCommitsAllItsWritesOnceAtItsEnd) {
  // Starting values for the sale below: selling 40 power on top of 100 money must give 140. Both
  // are flushed here, before batches is cleared.
  GameSave::PlayerPow(40);
  GameSave::PlayerMoney(100);
  engine::Clock::Advance(60);
  disk_.batches.clear();
  std::vector<std::string> heard;
  Listen(GameConstant::MONEY_CHANGE, [&] { heard.push_back("money " + std::to_string(GameSave::PlayerMoney())); });
  Listen(GameConstant::POW_CHANGE, [&] { heard.push_back("pow " + std::to_string(GameSave::PlayerPow())); });
  {
    GameSave::Operation sale;
    GameSave::AddMoney(GameSave::PlayerPow());
    {
      // The end of this inner scope must not flush. The check that batches is empty comes after it
      // has closed, while the outer operation is still open.
      GameSave::Operation nested;  // an operation made of smaller ones is still one commit
      // The high score is still 0, so 5 raises it, and KEY_HIGHSCORE joins the batch as well.
      GameSave::Getscore(5);
    }
    GameSave::PlayerPow(0);
    EXPECT_TRUE(disk_.batches.empty()) << "a write inside the operation reached the disk on its own";
    // The listener has already heard 140 while the disk still says 100. Inside an operation a
    // listener can rely on the accessors, but not on the value being stored durably.
    EXPECT_EQ(OnDisk(GameSaveKey::KEY_MONEY), "text 100");
    EXPECT_EQ(heard, (std::vector<std::string>{"money 140", "pow 0"}));
  }
  ASSERT_EQ(disk_.batches.size(), 1u);
  // The keys are not in the order of the writes: money was written first, yet KEY_HIGHSCORE leads.
  // Several writes stamped, but OFFTIME appears once.
  EXPECT_EQ(disk_.batches[0],
            (std::vector<std::string>{GameSaveKey::KEY_HIGHSCORE, GameSaveKey::KEY_MONEY,
                                      GameSaveKey::KEY_POWER, GameSaveKey::KEY_SCORE, GameSaveKey::OFFTIME}));
  EXPECT_EQ(OnDisk(GameSaveKey::KEY_MONEY), "text 140");
  EXPECT_EQ(OnDisk(GameSaveKey::KEY_POWER), "text 0");
  EXPECT_EQ(OnDisk(GameSaveKey::OFFTIME), "text " + StampNow());
  EXPECT_EQ(Prefs::PendingCount(), 0u);

  // An operation that wrote nothing writes nothing; plain writes flush at once again.
  { GameSave::Operation idle; }
  // The count is still the one batch of the sale, so ending an empty operation added none.
  EXPECT_EQ(disk_.batches.size(), 1u);
  GameSave::PlayerMoney(7);
  EXPECT_EQ(disk_.batches.size(), 2u);
}

// A NaN or an infinity can only come from a damaged or hand-edited save: it reads as the default
// (with one warning until the key is written again) instead of wrecking a sale or freezing the
// high score.
TEST_F(GameSaveTest, NonFiniteFloatsReadAsTheDefaultWithOneWarning) {
  struct Case {
    const char* key;
    std::function<float()> read;
    std::function<void(float)> write;
    float def;
  };
  // The multiplier falls back to 1, which leaves amounts unchanged, while both scores fall back to
  // 0.
  const Case cases[] = {
      {GameSaveKey::KEY_MONEY_MULTY, [] { return GameSave::PlayerMoneyMultiple(); },
       [](float v) { GameSave::PlayerMoneyMultiple(v); }, 1.0f},
      {GameSaveKey::KEY_SCORE, [] { return GameSave::Getscore(); }, [](float v) { GameSave::Getscore(v); }, 0.0f},
      {GameSaveKey::KEY_HIGHSCORE, [] { return GameSave::GetHighscore(); },
       [](float v) { GameSave::GetHighscore(v); }, 0.0f},
  };
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  for (const Case& c : cases) {
    for (float v : bad) {
      SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(v));
      // A good write first, so that the warning is armed again for each bad value; the bare
      // Warnings() call then drops anything logged so far.
      c.write(3.0f);
      Warnings();
      Prefs::SetFloat(c.key, v);
      EXPECT_EQ(c.read(), c.def);
      EXPECT_EQ(c.read(), c.def);
      EXPECT_EQ(Warnings(), 1);
      const PrefValue* stored = Prefs::Find(c.key);
      // Must stop the test here if it fails: the next line dereferences the pointer, and std::get
      // throws if the value is not a float.
      ASSERT_TRUE(stored && std::holds_alternative<float>(*stored));
      // NaN is not equal to itself, so comparing the values directly would fail for an unchanged
      // NaN. The check compares whether both are NaN instead.
      EXPECT_EQ(std::isnan(std::get<float>(*stored)), std::isnan(v)) << "a read changed the stored value";
    }
    c.write(2.5f);
    EXPECT_EQ(c.read(), 2.5f);
    EXPECT_EQ(Warnings(), 0);
  }

  // A NaN high score is raised again by the next score.
  Prefs::SetFloat(GameSaveKey::KEY_HIGHSCORE, std::numeric_limits<float>::quiet_NaN());
  // Comparing 5 with a raw NaN is false, which would block the high score for good. Because the
  // NaN reads as 0, the comparison becomes 5 > 0 and the new score is stored.
  GameSave::Getscore(5.0f);
  EXPECT_EQ(OnDisk(GameSaveKey::KEY_HIGHSCORE), "float 5.000000");
}

}  // namespace
