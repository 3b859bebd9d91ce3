// A returning player's offers: power for the minutes away (single, or doubled by a rewarded ad)
// and money gifts (a comeback gift after a long absence, or the day's gift at two times of day).
// The same check runs at launch and, on the web, when a hidden tab is shown again.
#include "home/PanelHome.h"

#include <algorithm>
#include <utility>

#include "components/audio/MusicDB.h"
#include "components/audio/MusicManager.h"
#include "core/Factors.h"
#include "core/GameConstant.h"
#include "core/GameSave.h"
#include "core/GameplayManager.h"
#include "core/PackedDateTime.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "services/ads/AdsHelper.h"

namespace {

constexpr int64_t kTicksPerMinute = PackedDateTime::kTicksPerSecond * 60;
constexpr int64_t kTicksPerHour = kTicksPerMinute * 60;
constexpr float kPowerPerMinute = 10.0f;
constexpr float kComebackMinutes = 4320.0f;  // three days
constexpr uint64_t kComebackGift = 50000;
constexpr uint64_t kDailyGift = 5000;
const char* const kComebackText = "Amazing!! You get 50000 dolar for coming back!!";
const char* const kDailyText = "You get 5000 dolar daily!!";

// The offline popup is the parent of its text.
void HidePopupOf(engine::Component* c) {
  if (engine::Object* popup = c ? c->object()->parent() : nullptr) popup->SetActive(false);
}

void Play(engine::AudioClipPtr MusicDB::*slot) {
  if (MusicDB* db = MusicDB::Instance()) MusicManager::PlayOneShotSafe(db->*slot);
}

// Local wall time, from ticks since 0001-01-01: the day of the year (1..366) and the hour.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

// Days since 1970-01-01 of a proleptic Gregorian date, and the year of such a day count
// (H. Hinnant's civil-date algorithms).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int64_t YearOfDays(int64_t z) {
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  return yoe + era * 400 + (mp >= 10 ? 1 : 0);
}

int DayOfYear(int64_t localTicks) {
  const int64_t days = FloorDiv(localTicks - PackedDateTime::kUnixEpochTicks, PackedDateTime::kTicksPerDay);
  return int(days - DaysFromCivil(YearOfDays(days), 1, 1)) + 1;
}

int HourOf(int64_t localTicks) {
  return int(FloorDiv(localTicks, kTicksPerHour) - FloorDiv(localTicks, PackedDateTime::kTicksPerDay) * 24);
}

}  // namespace

void PanelHome::ShowOffline() {
  // First launches get neither offline power nor gifts.
  if (GameSave::GetItemCarry() == 0) return;

  const std::string stored = GameSave::OfflineTime();
  int64_t packed = 0;
  if (stored.empty()) {
    engine::Log::Info("PanelHome: no last-play time stored; no offline reward");
    return;
  }
  if (!PackedDateTime::FromText(stored, &packed)) {
    engine::Log::Warning("PanelHome: the last-play time '" + stored + "' does not read; no offline reward and no gift");
    return;
  }
  int64_t last = PackedDateTime::ToLocalTicks(packed);
  if (last < 0 || last > PackedDateTime::kMaxTicks) {
    engine::Log::Warning("PanelHome: the last-play time '" + stored +
                         "' is no calendar time; no offline reward and no gift");
    return;
  }
  const int64_t now = PackedDateTime::TicksFromUnixMicros(engine::Clock::NowLocalMicros());
  // Minutes already offered in this launch (an earlier return while nothing was stamped since)
  // are not offered twice.
  last = std::max(last, offeredUntil_);

  // A clock set back, or a stamp from the future, gives negative minutes: nothing is offered.
  float minutes = float(double(now - last) / double(kTicksPerMinute));
  if (!(minutes >= 1.0f)) return;

  GameplayManager* gm = GameplayManager::Instance();
  const Upgrade* level = gm ? gm->UpgradeAt(GameSave::PlayerOfflineUpgrade()) : nullptr;
  if (!level) {
    engine::Log::Warning("PanelHome: no offline upgrade record; no offline reward and no gift");
    return;
  }
  const float cap = level->OfflineBonus >= 0.0f ? level->OfflineBonus : 0.0f;
  if (minutes > cap) minutes = cap;
  offeredUntil_ = now;

  if (!offlineWired_) {
    // Wired once: a second return (a tab shown again) must not pay twice per claim.
    offlineWired_ = true;
    engine::Ref<PanelHome> self(this);
    Wire(DoubleOffline, "DoubleOffline", [self] {
      if (self) self->OnClickDoubleOfftime();
    });
    Wire(noThankOffline, "noThankOffline", [self] {
      if (self) self->OnNothanksReward();
    });
    Wire(DailyClaim, "DailyClaim", [self] {
      if (self) self->OnDailyClaim();
    });
  }
  OfferOfflineReward(minutes);
  OfferGift(minutes, now, last);
}

void PanelHome::OfferOfflineReward(float minutes) {
  // Truncated toward zero; a product past 2^64 - 1 saturates.
  const uint64_t reward = WholePart(minutes * kPowerPerMinute);
  if (offlineOpen_) {
    // An offer not yet taken grows by this return's minutes: nothing earned is dropped.
    offReward = GameSave::SaturatingAdd(offReward, reward);
  } else {
    offReward = reward;
    offlineOpen_ = true;
    ++offlineShowing_;
  }
  if (!OfflineBonus) {
    MissingWidget("OfflineBonus");
    return;
  }
  OfflineBonus->text = "You Earn " + GameConstant::ConvertIntToString(offReward) + " strenth during offline";
  StartCoroutine(ShowReturnPopups(true, false));
}

bool PanelHome::DuelHoldsPopups() const {
  const GameplayManager* gm = GameplayManager::Instance();
  return (gm && gm->mode == GameplayManager::Mode::PVP) || (findPanel && findPanel->activeInHierarchy()) ||
         (waitUI && waitUI->activeInHierarchy());
}

engine::Routine PanelHome::ShowReturnPopups(bool offline, bool gift) {
  const engine::Ref<PanelHome> self(this);
  offlineHeld_ = offlineHeld_ || offline;
  giftHeld_ = giftHeld_ || gift;
  if (returnPopupsHeld_) co_return;  // a routine already waits and shows both
  returnPopupsHeld_ = true;
  while (DuelHoldsPopups()) {
    co_await engine::NextFrame();
    if (!self) co_return;
  }
  returnPopupsHeld_ = false;
  if (offlineHeld_ && offlineOpen_ && OfflineBonus) {
    if (engine::Object* popup = OfflineBonus->object()->parent()) popup->SetActive(true);
    StartCoroutine(showDelay(noThankOffline));
  }
  if (giftHeld_ && dailyPending_ > 0) SetShown(DailyPanel, true, "DailyPanel");
  offlineHeld_ = giftHeld_ = false;
}

void PanelHome::OfferGift(float minutes, int64_t now, int64_t last) {
  auto give = [this](uint64_t amount, const char* text) {
    dailyPending_ = GameSave::SaturatingAdd(dailyPending_, amount);
    if (DailyText)
      DailyText->text = text;
    else
      MissingWidget("DailyText");
    StartCoroutine(ShowReturnPopups(false, true));
  };
  // The capped minutes: while the cap is three days or less, the comeback gift never comes.
  if (minutes > kComebackMinutes) {
    give(kComebackGift, kComebackText);
    return;
  }
  // Only a new day of the year can bring the day's gift (the year itself is not compared).
  if (DayOfYear(now) == DayOfYear(last)) return;
  const int hour = HourOf(now);
  const int given = GameSave::DailyGift();
  if (hour < 12) {
    GameSave::DailyGift(0);
  } else if (hour >= 13 && hour <= 15) {
    if (given == 0) {
      GameSave::DailyGift(1);
      give(kDailyGift, kDailyText);
    }
  } else if (hour >= 21) {
    if (given == 0 || given == 1) {
      GameSave::DailyGift(2);
      give(kDailyGift, kDailyText);
    }
  }
}

// ---- Claims ---------------------------------------------------------------------------------

void PanelHome::OnNothanksReward() {
  if (!offlineOpen_) return;  // already taken (a second press in the same frame)
  offlineOpen_ = false;
  Play(&MusicDB::SFX_Sell);
  HidePopupOf(OfflineBonus.get());
  GameSave::AddPow(offReward);
}

void PanelHome::OnClickDoubleOfftime() {
  engine::Ref<PanelHome> self(this);
  const int showing = offlineShowing_;
  AdsHelper::ShowVideoRewardedAd("DoubleOffline", [self, showing](bool rewarded) {
    PanelHome* h = self.get();
    if (!h) return;
    if (rewarded && showing != h->offlineShowing_) {
      engine::Log::Info("PanelHome: an ad reward for an earlier offline offer; nothing paid");
      return;
    }
    h->OnDoubleOfftime(rewarded);
  });
}

void PanelHome::OnDoubleOfftime(bool rewarded) {
  if (!rewarded) return;  // the popup stays; the single claim is still there
  if (!offlineOpen_) {
    engine::Log::Info("PanelHome: the offline reward was already taken; the ad reward pays nothing");
    return;
  }
  offlineOpen_ = false;
  GameSave::Operation claim;
  GameSave::SessionRewardCount(GameSave::SessionRewardCount() + 1);
  Play(&MusicDB::SFX_win);
  HidePopupOf(OfflineBonus.get());
  GameSave::AddPow(SaturatingMul(offReward, 2));
}

void PanelHome::OnDailyClaim() {
  // The panel closes with its claim (the scene's button behaviour); one payment per showing.
  const uint64_t amount = std::exchange(dailyPending_, 0);
  if (amount == 0) return;
  GameSave::AddMoney(amount);
}
