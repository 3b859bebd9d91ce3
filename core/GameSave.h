#pragma once
// The stored game state: one read/write pair per value over engine::Prefs, no state of its own.
// Reads give the stored value or the value's default. Every write stores and flushes to disk at
// once; most also stamp OFFTIME with the local time now (the offline-earnings clock), and some
// broadcast a change event last, so a listener reads the new value, and the new stamp, back from
// a store that already holds them durably.
//
//   write                                   steps
//   GetItemCarry                            store, stamp, flush, ITEM_CHANGE
//   PlayerPow / PlayerMoney                 store, stamp, flush, POW_CHANGE / MONEY_CHANGE
//   the three upgrade levels                store, stamp, flush, ON_UPGRADE_BUY
//   name, max item, sex, high score,
//   money multiplier                        store, stamp, flush
//   Getscore                                store, raise the high score if strictly greater
//                                           (that write stamps too), stamp, flush
//   the rest (counters, flags, OfflineTime) store, flush
//
// A stamp's own flush commits the value and the stamp together, so a stamping write costs one
// durable commit; the closing flush finds nothing pending.
//
// A game operation that changes several values (a sale, a purchase, a claim) opens an
// Operation around its writes: their flushes wait for its end and land as one commit, and the
// events go out at each write as usual (a listener then reads the new values from memory, the
// disk follows at the end of the operation).
#include <cstdint>
#include <string>

#include "engine/Prefs.h"

struct GameSave {
  GameSave() = delete;

  // One game operation's writes as one durable commit: while it is open the writes' flushes
  // wait, and its end (of the outermost one, they nest) commits every value and the stamp in a
  // single transaction, so a game killed half-way keeps either all of them or none. Use one
  // wherever a player's action pays with one value for another (selling power for money,
  // buying with money, claiming a reward), e.g.
  //     GameSave::Operation sale;
  //     GameSave::AddMoney(price);
  //     GameSave::PlayerPow(0);
  // Change events still go out at each write and listeners read the new values (they are in
  // memory); only the disk waits for the end of the operation.
  class Operation {
   public:
    Operation() = default;
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

   private:
    engine::Prefs::Group group_;
  };

  // Power and money are unsigned 64-bit, stored as plain decimal text. Text that is not (a
  // hand-edited save) reads as 0, with one warning per key until the key is written again; the
  // text itself stays until that write.
  static uint64_t PlayerPow();
  static void PlayerPow(uint64_t v);
  // Reads that stored form: plain decimal digits only (no sign, blanks or separators), at most
  // 2^64 - 1; false for anything else.
  static bool ParseAmount(const std::string& text, uint64_t* out);
  static uint64_t PlayerMoney();
  static void PlayerMoney(uint64_t v);
  // Add without wrapping past 2^64 - 1 (a wrap would turn a fortune into almost nothing).
  static uint64_t SaturatingAdd(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }
  static void AddPow(uint64_t v) { PlayerPow(SaturatingAdd(PlayerPow(), v)); }
  static void AddMoney(uint64_t v) { PlayerMoney(SaturatingAdd(PlayerMoney(), v)); }

  // ItemId in hand; 0 until the first launch has run.
  static int GetItemCarry();
  static void GetItemCarry(int v);
  // Highest ItemId unlocked (default 1).
  static int GetMaxItemCarry();
  static void GetMaxItemCarry(int v);
  // Floats (the multiplier and the two scores): a stored value that is not finite (a NaN or an
  // infinity, from a hand-edited or damaged save) reads as the default, with one warning per
  // key until the key is written again.
  // Sale multiplier (default 1.0).
  static float PlayerMoneyMultiple();
  static void PlayerMoneyMultiple(float v);
  static int GiftCount();
  static void GiftCount(int v);

  // Upgrade levels: indexes into the upgrade table.
  static int PlayerLiftSpeedUpgrade();
  static void PlayerLiftSpeedUpgrade(int v);
  static int PlayerEarnUpgrade();
  static void PlayerEarnUpgrade(int v);
  static int PlayerOfflineUpgrade();
  static void PlayerOfflineUpgrade(int v);

  // Body type: 0 first model, 1 second.
  static int GetSex();
  static void GetSex(int v);
  // Current height in feet; the high score follows it upward.
  static float Getscore();
  static void Getscore(float v);
  static float GetHighscore();
  static void GetHighscore(float v);

  // The player pressed "rate"; never cleared.
  static bool Rateus();
  static void Rateus(bool v);
  // Tutorial step 0..3; NeverShowTUT is the same key seen as "step is exactly 1".
  static int Tutorial();
  static void Tutorial(int v);
  static bool NeverShowTUT();
  static void NeverShowTUT(bool v);
  // The day's gift window already granted: 0 none, 1 afternoon, 2 evening.
  static int DailyGift();
  static void DailyGift(int v);

  // Time of the last stamped change: PackedDateTime text, "" before the first one.
  static std::string OfflineTime();
  static void OfflineTime(const std::string& v);

  // Per-launch ad counters.
  static int SessionInternCount();
  static void SessionInternCount(int v);
  static int SessionRewardCount();
  static void SessionRewardCount(int v);

  static std::string GetPlayerName();
  static void GetPlayerName(const std::string& v);
};
