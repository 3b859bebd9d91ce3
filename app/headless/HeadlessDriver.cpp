#include "app/headless/HeadlessDriver.h"

#include <iostream>
#include <string>

#include "app/driver/CommandInterpreter.h"
#include "app/driver/LaunchOptions.h"
#include "app/scene/GameApp.h"
#include "engine/Clock.h"
#include "engine/Links.h"
#include "engine/Log.h"
#include "platform/services/ServicePlatforms.h"
#include "platform/store/SaveStore.h"
#include "services/notifications/RecordingNotifications.h"

int RunHeadless(const LaunchOptions& options, std::istream& in, std::ostream& out) {
  std::string error;
  if (!options.ApplyClockAndSeed(&error)) {
    std::cerr << "lifter: " << error << "\n";
    return 2;
  }
  // A fixed clock, so `clock +SECONDS` works and a run is repeatable.
  if (!engine::Clock::IsFixed()) engine::Clock::SetFixed(engine::Clock::NowUtcMicros(), engine::Clock::UtcOffsetSeconds());
  const std::string where = options.dataDir.empty() ? engine::SaveStore::OpenMemory()
                                                    : engine::SaveStore::Open(options.dataDir);
  engine::Log::Info("save store: " + where);
  // Ads without a screen (results scripted by `ads next`); analytics in the data dir if given.
  ServicePlatforms services({options.dataDir, /*onScreen=*/false});
  // Links and reminders are recorded for the driver (`links`, `notifications`), never sent on.
  engine::Links::Use(engine::Links::Recording());
  ScopedNotificationService reminders(std::make_shared<RecordingNotifications>());

  GameApp app;
  CommandInterpreter interpreter(app, {});
  interpreter.SetStep(options.dt);
  bool anyFailed = false;
  std::string line;
  while (!interpreter.quitRequested() && std::getline(in, line)) {
    bool failed = false, answered = false;
    const std::string answer = interpreter.Execute(line, &failed, &answered);
    services.Settle();  // the next command sees what this one set off on the services' threads
    anyFailed = anyFailed || failed;
    if (answered) out << answer << "\n";
    out.flush();
  }
  app.Quit();
  return anyFailed ? 1 : 0;
}
