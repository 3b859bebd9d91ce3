// The comeback reminders: their fire times (local wall time, three days after the next noon and
// the next 8 pm), what the first frame asks of the service and in which order, the texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Random.h"
#include "services/notifications/NotiManager.h"
#include "services/notifications/RecordingNotifications.h"
#include "support/EngineFixture.h"

namespace {

// Drives NotiManager under a fixed clock against a service that records its calls, to pin down
// when reminders fire, what is asked of the service and which texts are used. Times written as
// text become local wall time in microseconds, and results are formatted back to text, so a
// failure reads as a date. A launch is a new scene with the component in it plus one frame. The
// service outlives the scene, so what one launch scheduled is still there when the next one
// starts.
int64_t Local(const char* text) {
  int64_t v = 0;
  EXPECT_TRUE(engine::Clock::ParseLocal(text, &v)) << text;
  return v;
}

TEST(ReminderFireTime, ThreeDaysAfterTheNextOccurrenceOfTheHour) {
  struct Case {
    const char* now;
    const char* noon;
    const char* evening;
  };
  // Noon and evening are worked out apart. At 12:00:01 on June 1 noon has just passed, so the next
  // noon is June 2 and three days more give June 5, while 20:00 is still ahead and gives June 4.
  // The evening reminder can therefore fire before the noon one.
  const Case cases[] = {
      {"2026-06-01T11:00:00", "2026-06-04T12:00:00", "2026-06-04T20:00:00"},
      {"2026-06-01T11:59:59", "2026-06-04T12:00:00", "2026-06-04T20:00:00"},
      {"2026-06-01T12:00:00", "2026-06-04T12:00:00", "2026-06-04T20:00:00"},  // equal to now stays today
      {"2026-06-01T12:00:01", "2026-06-05T12:00:00", "2026-06-04T20:00:00"},
      {"2026-06-01T15:00:00", "2026-06-05T12:00:00", "2026-06-04T20:00:00"},
      {"2026-06-01T21:00:00", "2026-06-05T12:00:00", "2026-06-05T20:00:00"},
      {"2026-06-01T23:00:00", "2026-06-05T12:00:00", "2026-06-05T20:00:00"},
      {"2026-02-26T23:00:00", "2026-03-02T12:00:00", "2026-03-02T20:00:00"},  // across a month end
      {"1969-12-31T23:00:00", "1970-01-04T12:00:00", "1970-01-04T20:00:00"},  // before the epoch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    // The arguments after the time are the hour of the day and the days added to its next
    // occurrence.
    EXPECT_EQ(engine::Clock::FormatLocal(NotiManager::FireTime(Local(c.now), 12, 3)), c.noon);
    EXPECT_EQ(engine::Clock::FormatLocal(NotiManager::FireTime(Local(c.now), 20, 3)), c.evening);
  }
}

// A service that notes the order of the calls.
class NotingService : public RecordingNotifications {
 public:
  // Grows over the whole test and is not cleared between launches. Each override notes its call
  // and then passes it to the base class, so Scheduled() still answers as the recording service
  // does.
  std::vector<std::string> calls;
  void CancelAllDisplayed() override {
    calls.push_back("cancel shown");
    RecordingNotifications::CancelAllDisplayed();
  }
  void RegisterChannel(const NotificationChannel& c) override {
    // The whole channel goes into one entry, so a changed name, description or importance fails
    // the order test as well.
    calls.push_back("channel " + c.id + " | " + c.name + " | " + c.description + " | " + std::to_string(c.importance));
    RecordingNotifications::RegisterChannel(c);
  }
  void CancelAllScheduled() override {
    calls.push_back("cancel scheduled");
    RecordingNotifications::CancelAllScheduled();
  }
  void Schedule(const LocalNotification& n) override {
    // The reminder's text is left out because it is drawn at random; tests read titles and texts
    // through Scheduled().
    calls.push_back("schedule " + n.channelId + " " + engine::Clock::FormatLocal(n.fireLocalMicros));
    RecordingNotifications::Schedule(n);
  }
};

class NotiManagerTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // SetFixed takes UTC microseconds and an offset in seconds: 15:00 local less two hours is
    // 13:00 UTC, and the offset of 7200 s brings it back to 15:00. The int64_t factor matters,
    // since 7,200,000,000 does not fit in 32 bits.
    engine::Clock::SetFixed(Local("2026-06-01T15:00:00") - 2 * 3600 * int64_t(1000000), 2 * 3600);
    service = std::make_shared<NotingService>();
    NotificationService::Use(service);
  }
  void TearDown() override {
    // The service in use is global, so it is taken out here and does not reach the next test.
    NotificationService::Use(nullptr);
    EngineFixture::TearDown();
  }
  // Only for tests content with the component's own texts: the frame has already scheduled the
  // reminders when this returns.
  NotiManager* Launch() {
    NewScene();
    NotiManager* m = scene->CreateObject("NotiManager")->AddComponent<NotiManager>();
    Frames(1);
    return m;
  }
  std::shared_ptr<NotingService> service;
};

TEST_F(NotiManagerTest, TheFirstFrameClearsRegistersClearsAndSchedulesNoonThenEvening) {
  Launch();
  // Pending reminders must be cancelled before the new ones are scheduled, or the cancel would
  // wipe them too. The list is in call order, not in order of time: at 15:00 noon is past and
  // moves to June 5, while the evening stays on June 4.
  const std::vector<std::string> expected = {
      "cancel shown",
      "channel notify_daily_reminder | Daily Reminders | Get daily updates to see anything you missed. | 3",
      "cancel scheduled",
      "schedule notify_daily_reminder 2026-06-05T12:00:00",
      "schedule notify_daily_reminder 2026-06-04T20:00:00",
  };
  EXPECT_EQ(service->calls, expected);
  const std::vector<LocalNotification> s = service->Scheduled();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].title, "You are stronger every sec.");
  EXPECT_EQ(s[1].title, "Hey! You miss something.");
  for (const LocalNotification& n : s) {
    EXPECT_EQ(n.smallIcon, "app_icon_small");
    EXPECT_EQ(n.largeIcon, "app_icon_large");
  }
  Frames(5);
  EXPECT_EQ(service->calls.size(), expected.size()) << "only on the first frame";
}

TEST_F(NotiManagerTest, TwoStartsInARowLeaveTwoRemindersFromTheSecond) {
  Launch();
  // 22:00 local is 20:00 UTC here. Reckoning in UTC would count 20:00 as still today and give June
  // 4 for the evening, so the June 5 below also shows that local time is used.
  engine::Clock::Advance(7 * 3600);  // 22:00
  Launch();
  const std::vector<LocalNotification> s = service->Scheduled();
  // Two and not four, because the second launch cancels what the first one scheduled.
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(engine::Clock::FormatLocal(s[0].fireLocalMicros), "2026-06-05T12:00:00");
  EXPECT_EQ(engine::Clock::FormatLocal(s[1].fireLocalMicros), "2026-06-05T20:00:00");
}

TEST_F(NotiManagerTest, EachTextIsDrawnFromTheListWithEveryAtReplaced) {
  const std::vector<std::string> defaults = NotiManager::DefaultTexts();
  const std::vector<std::string> expected = {
      "Hey you forgot to claim over 50.000!! muscle. Comeback and claim it!",
      "You have more than 50.000!! muscle waiting to be claimed.",
      "MORE THAN 50.000!! MUSCLE. Comeback and claim. TO BE WINER!!",
  };
  ASSERT_EQ(defaults.size(), 3u);
  std::vector<bool> seen(3, false);
  // Fixed seeds make the draws repeatable: 30 launches with two reminders each give 60 draws over
  // three texts.
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    engine::Random::Seed(seed);
    Launch();
    for (const LocalNotification& n : service->Scheduled()) {
      bool known = false;
      // Whole texts are compared, so an "@" left in place matches nothing; a match marks the text
      // as seen as well.
      for (std::size_t i = 0; i < expected.size(); ++i)
        if (n.text == expected[i]) known = seen[i] = true;
      EXPECT_TRUE(known) << n.text;
    }
  }
  EXPECT_EQ(seen, std::vector<bool>(3, true)) << "every text gets drawn";

  // Configured texts: every "@", not only the first.
  NewScene();
  NotiManager* m = scene->CreateObject("NotiManager")->AddComponent<NotiManager>();
  // Set before the first frame, which is when the texts are read. With a single entry the random
  // draw cannot change the result.
  m->offlineCall = {"@ and @@"};
  Frames(1);
  EXPECT_EQ(service->Scheduled()[0].text, "50.000!! and 50.000!!50.000!!");
}

TEST_F(NotiManagerTest, AnEmptyTextListFallsBackToTheBuiltInTextsWithALogLine) {
  NewScene();
  engine::Object* o = scene->CreateObject("NotiManager");
  // The object stays inactive until its list is empty, so the component first becomes active with
  // no texts at all.
  o->SetActive(false);
  NotiManager* m = o->AddComponent<NotiManager>();
  m->offlineCall.clear();
  o->SetActive(true);
  Frames(1);
  ASSERT_EQ(service->Scheduled().size(), 2u);
  EXPECT_NE(service->Scheduled()[0].text.find("50.000!!"), std::string::npos);
  EXPECT_TRUE(engine::Log::Contains("no reminder texts configured"));
}

}  // namespace
