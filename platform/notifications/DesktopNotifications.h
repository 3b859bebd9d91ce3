#pragma once
// The desktop's local notifications: each reminder becomes a systemd user timer that runs
// notify-send at its time (see ReminderUnits), written to the user's unit folder. Where there
// is no user service manager or no notify-send, one log line says so and the schedule is only
// recorded. The helper programs run on a worker thread, each bounded in time, so the game never
// waits for them; their log lines reach the engine log on the main thread.
//
// Notifications already shown are the notifier's: they go by themselves, so cancelling them
// does nothing here.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/notifications/RecordingNotifications.h"

class BackendNotices;
class Worker;

class DesktopNotifications : public RecordingNotifications {
 public:
  struct Options {
    bool enabled = true;     // false (services.json "reminders"): the game's timers are removed, none made
    std::string unitDir;     // empty: $XDG_CONFIG_HOME/systemd/user, else ~/.config/systemd/user
    double commandSeconds = 5.0;  // the longest one helper program may take
  };
  // Runs a program by name with its arguments (never through a shell): its exit status, or -1
  // when it could not start or ran out of time; its output in *output.
  using Runner = std::function<int(const std::vector<std::string>& argv, double timeoutSeconds, std::string* output)>;
  // Where a program is, "" when there is none.
  using Finder = std::function<std::string(const std::string& program)>;

  explicit DesktopNotifications(Options options, Runner runner = nullptr, Finder finder = nullptr);
  ~DesktopNotifications() override;  // the work already posted is finished first

  void RegisterChannel(const NotificationChannel& channel) override;
  void CancelAllScheduled() override;
  void Schedule(const LocalNotification& notification) override;
  std::vector<LocalNotification> Scheduled() const override;

  // Blocks until the posted work is done (tests, the headless driver). True when it is.
  bool WaitIdle(double maxSeconds);
  // Writes the worker's log lines (main thread). Also done by every call above.
  void DrainLog() const;

 private:
  struct Job;
  std::shared_ptr<Job> job_;
  std::shared_ptr<BackendNotices> notices_;
  std::unique_ptr<Worker> worker_;
  bool enabled_;
  bool offLogged_ = false;
  std::string channelName_;
  int next_ = 0;  // number of the next unit in this launch
};
