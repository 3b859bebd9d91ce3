/*
 * Keeps reminders in two places: the base class records them on the calling thread, and a job
 * posted to the worker turns them into systemd user units. The worker uses the shared Job, which
 * probes the desktop at its first piece of work and stays off after a failure. Its messages travel
 * back through the notices, which the public methods drain into the engine log. A schedule is
 * replaced by cancelling first and then scheduling, since cancelling removes the game's units and
 * restarts the numbering.
 */
#include "platform/notifications/DesktopNotifications.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "platform/backend/BackendNotices.h"
#include "platform/notifications/ReminderUnits.h"
#include "platform/notifications/RunProgram.h"
#include "platform/worker/Worker.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppName = "Lifter";
constexpr const char* kRecordedOnly = "; the reminders are only recorded";

// Keeps a log entry to one line of at most 160 bytes plus the dots; text without a newline is
// taken whole before the cut.
std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  return line.size() > 160 ? line.substr(0, 160) + "..." : line;
}

// Accepts only absolute paths from the environment. An empty result is not an error yet: Usable
// refuses it later, on the worker.
std::string DefaultUnitDir() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/systemd/user";
  if (const char* home = std::getenv("HOME"); home && *home == '/') return std::string(home) + "/.config/systemd/user";
  return "";
}

}  // namespace

// What the worker thread works with; only it touches this after construction.
struct DesktopNotifications::Job {
  Options options;
  Runner run;
  Finder find;
  std::shared_ptr<BackendNotices> notices;
  bool probed = false, usable = false;
  std::string systemctl, notifySend;

  void Say(engine::LogLevel level, const std::string& text) { notices->Post(level, "notifications: " + text); }

  // Stops using the desktop for the rest of the launch, with its one line.
  void GiveUp(const std::string& why) {
    // probed stays true, so Usable answers false from here on and jobs still queued do nothing.
    usable = false;
    Say(engine::LogLevel::Warning, why + kRecordedOnly);
  }

  int Systemctl(std::vector<std::string> args, std::string* output) {
    args.insert(args.begin(), {systemctl, "--user"});
    return run(args, options.commandSeconds, output);
  }

  // Whether the desktop can take reminders: both programs, a user service manager that
  // answers, a unit folder. Asked once, at the first piece of work.
  bool Usable() {
    if (probed) return usable;
    // Set before the checks, so a failed probe is not repeated and its log line is written once.
    probed = true;
    systemctl = find("systemctl");
    notifySend = find("notify-send");
    if (systemctl.empty()) {
      Say(engine::LogLevel::Info, std::string("no systemctl on this system") + kRecordedOnly);
      return false;
    }
    if (notifySend.empty()) {
      Say(engine::LogLevel::Info, std::string("no notify-send on this system") + kRecordedOnly);
      return false;
    }
    std::string out;
    const int r = Systemctl({"show-environment"}, &out);
    // Negative means systemctl did not start or ran out of time; positive is its own exit status,
    // and its output tells the reason.
    if (r != 0) {
      Say(engine::LogLevel::Info, (r < 0 ? "the user service manager did not answer (systemctl --user, " +
                                               std::to_string(int(options.commandSeconds)) + " s)"
                                         : "no user service manager (" + FirstLine(out) + ")") +
                                      kRecordedOnly);
      return false;
    }
    if (options.unitDir.empty()) {
      Say(engine::LogLevel::Warning, std::string("no home folder for the timer units") + kRecordedOnly);
      return false;
    }
    std::error_code ec;
    fs::create_directories(options.unitDir, ec);
    if (ec) {
      Say(engine::LogLevel::Warning, "cannot make " + options.unitDir + " (" + ec.message() + ")" + kRecordedOnly);
      return false;
    }
    usable = true;
    return true;
  }

  // Only files that carry the game's mark, so a unit of another program is never touched.
  static bool Ours(const fs::path& file) {
    // The name test comes first, so files with other names are not even opened; the mark must then
    // match a whole line.
    if (!ReminderUnits::IsReminderFileName(file.filename().string())) return false;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
      if (line == ReminderUnits::kMarker) return true;
    return false;
  }

  void CancelOurs() {
    if (!Usable()) return;
    std::vector<fs::path> files;
    std::vector<std::string> timers;
    std::error_code ec;
    // Collects before deleting: the folder does not change under the iterator, and systemctl still
    // finds the unit files when it disables the timers.
    for (fs::directory_iterator it(options.unitDir, ec), end; !ec && it != end; it.increment(ec)) {
      if (!Ours(it->path())) continue;
      files.push_back(it->path());
      if (it->path().extension() == ".timer") timers.push_back(it->path().filename().string());
    }
    if (files.empty()) return;
    std::string out;
    if (!timers.empty()) {
      std::vector<std::string> args = {"disable", "--now"};
      args.insert(args.end(), timers.begin(), timers.end());
      if (Systemctl(args, &out) != 0) {
        // The files stay in place here, so a later launch can find them by their mark and try
        // again.
        GiveUp("cannot stop the earlier reminders (" + FirstLine(out) + ")");
        return;
      }
    }
    for (const fs::path& f : files) fs::remove(f, ec);
    out.clear();
    if (Systemctl({"daemon-reload"}, &out) != 0) GiveUp("the user service manager did not reload (" + FirstLine(out) + ")");
  }

  bool Write(const fs::path& file, const std::string& text) {
    // Written beside the target and renamed over it, so the manager never reads a half-written
    // unit. The inner block closes the stream before the rename.
    const fs::path tmp = file.string() + ".tmp";
    {
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      out << text;
      if (!out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    return !ec;
  }

  void Install(const LocalNotification& n, const std::string& unit, const std::string& channelName, int64_t fireUtc) {
    if (!Usable()) return;
    const fs::path dir = options.unitDir;
    if (!Write(dir / (unit + ".service"), ReminderUnits::ServiceText(n, notifySend, kAppName)) ||
        !Write(dir / (unit + ".timer"), ReminderUnits::TimerText(n, channelName, fireUtc))) {
      GiveUp("cannot write " + (dir / unit).string() + ".timer");
      return;
    }
    std::string out;
    // The reload comes first so that the manager knows the new files. Enabling ties the timer to
    // later logins, and --now also starts it in this one.
    if (Systemctl({"daemon-reload"}, &out) != 0 || Systemctl({"enable", "--now", unit + ".timer"}, &out) != 0) {
      GiveUp("the reminder " + unit + " was not started (" + FirstLine(out) + ")");
      return;
    }
    Say(engine::LogLevel::Info, "reminder " + unit + " at " + engine::Clock::FormatLocal(n.fireLocalMicros));
  }
};

DesktopNotifications::DesktopNotifications(Options options, Runner runner, Finder finder)
    : job_(std::make_shared<Job>()),
      notices_(std::make_shared<BackendNotices>()),
      worker_(std::make_unique<Worker>("notifications")),
      enabled_(options.enabled) {
  if (options.unitDir.empty()) options.unitDir = DefaultUnitDir();
  // enabled_ was already read in the initializer list, so options may be moved from here.
  job_->options = std::move(options);
  job_->run = runner ? std::move(runner) : Runner(&RunProgram);
  job_->find = finder ? std::move(finder) : Finder(&FindInPath);
  job_->notices = notices_;
}

DesktopNotifications::~DesktopNotifications() {
  // What was asked for still lands: every helper program is bounded in time.
  worker_->Stop(true);
  DrainLog();
}

void DesktopNotifications::DrainLog() const { notices_->Drain(); }

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
  DrainLog();
  RecordingNotifications::RegisterChannel(channel);
  channelName_ = channel.name;  // the timers' description
}

void DesktopNotifications::CancelAllScheduled() {
  DrainLog();
  RecordingNotifications::CancelAllScheduled();
  // Numbers start again at 1, so names repeat; this relies on the worker running the cancel before
  // installs posted after it. The cancel is posted even with reminders off, which clears timers
  // left by an earlier launch.
  next_ = 0;
  std::shared_ptr<Job> job = job_;
  worker_->Post([job] { job->CancelOurs(); });
}

void DesktopNotifications::Schedule(const LocalNotification& notification) {
  DrainLog();
  if (!enabled_) {
    if (!offLogged_) engine::Log::Info("notifications: reminders are off in the settings; none is scheduled");
    offLogged_ = true;
    return;
  }
  // The zone's rules are read here, on the main thread that owns the clock.
  const int64_t fireUtc = ReminderUnits::LocalToUtcMicros(notification.fireLocalMicros);
  // A time equal to now already counts as past. Such a reminder is neither recorded nor given a
  // number.
  if (fireUtc <= engine::Clock::NowUtcMicros()) {
    engine::Log::Warning("notifications: a reminder for " + engine::Clock::FormatLocal(notification.fireLocalMicros) +
                         " would be in the past; not scheduled");
    return;
  }
  RecordingNotifications::Schedule(notification);
  const std::string unit = ReminderUnits::UnitName(notification.channelId, ++next_);
  std::shared_ptr<Job> job = job_;
  // Copied into the job, so the worker never reads a member that a later RegisterChannel may
  // change.
  const std::string channelName = channelName_;
  worker_->Post([job, notification, unit, channelName, fireUtc] { job->Install(notification, unit, channelName, fireUtc); });
}

std::vector<LocalNotification> DesktopNotifications::Scheduled() const {
  DrainLog();
  // This is the recorded list, which also holds reminders the desktop could not take.
  return RecordingNotifications::Scheduled();
}

bool DesktopNotifications::WaitIdle(double maxSeconds) {
  const bool idle = worker_->WaitIdle(maxSeconds);
  DrainLog();
  return idle;
}
