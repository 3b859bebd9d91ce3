#pragma once
// Where analytics events go: appended, one JSON line each (AnalyticsLine), to analytics.jsonl
// in the data directory, and, when a collector address is set, sent to it in batches by POST
// (the lines of the batch, newline-separated). All file and network work runs on the log's own
// thread; the game only hands a line over.
//
// Files in the data directory:
//   analytics.jsonl     the events, oldest first; beyond the size limit it is renamed to
//   analytics.1.jsonl   (replacing the one before) and a new one begins
//   analytics.cursor    "<file> <offset>": how far the collector has taken the lines (file 0 is
//                       analytics.jsonl, 1 is analytics.1.jsonl); kept only with a collector
// A batch the collector did not take stays where it is and is sent again at the next upload
// (every upload interval, sooner once many lines wait). A line that cannot be written (the
// folder is not writable, the disk is full) waits in memory, up to kMaxWaiting lines, and the
// write is tried again; one error line says so, one line says when writing works again. Without
// a data directory the lines wait in memory for the collector only.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

class BackendNotices;
class Worker;

class AnalyticsLog {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kRotatedName = "analytics.1.jsonl";
  static constexpr const char* kCursorName = "analytics.cursor";
  static constexpr std::size_t kBatchLines = 200;
  static constexpr std::size_t kMaxWaiting = 10000;
  static constexpr double kRewriteSeconds = 5.0;  // a failed write is tried again after this

  struct Options {
    std::string dir;  // empty: no file
    int64_t maxFileBytes = 4 * 1024 * 1024;
    std::string collectorUrl;  // empty: no uploads
    double uploadIntervalSeconds = 30.0;
    double uploadTimeoutSeconds = 5.0;
  };

  struct Stats {
    int uploadAttempts = 0;
    int uploadFailures = 0;
    std::size_t uploadedLines = 0;
  };

  AnalyticsLog(Options options, std::shared_ptr<BackendNotices> notices);
  // Writes what waits, tries one last upload (with a short timeout), then stops.
  ~AnalyticsLog();

  // Main thread; returns at once.
  void Append(std::string line);
  // The next upload now instead of at the next interval.
  void UploadSoon();
  // Web: the page is going away; what waits is handed to the browser now.
  void Flush();
  // Blocks at most `maxSeconds` until nothing is due on the log's thread.
  bool WaitIdle(double maxSeconds);
  Stats stats();

 private:
  struct Cursor {
    int file = 0;  // 0: analytics.jsonl, 1: analytics.1.jsonl
    int64_t offset = 0;
  };
  std::string PathOf(const char* name) const { return options_.dir + "/" + name; }
  // Log-thread jobs.
  void Write();
  // `last`: the shutdown's own upload, which the closing does not cut short.
  void Upload(double timeoutSeconds, bool last = false);
  void ScheduleUpload();
  bool AppendToFile(const std::deque<std::string>& lines, std::string* error);
  void Rotate();
  bool ReadBatch(std::string* body, std::size_t* lines);
  void LoadCursor();
  void SaveCursor();
  void Keep(std::deque<std::string>& into, std::deque<std::string>&& lines, const char* what);

  const Options options_;
  std::shared_ptr<BackendNotices> notices_;
  const bool toFile_, toCollector_;

  std::mutex mutex_;  // guards incoming_, writeScheduled_ and stats_
  std::deque<std::string> incoming_;
  bool writeScheduled_ = false;
  std::size_t sinceUpload_ = 0;
  Stats stats_;

  // The log thread's own.
  std::deque<std::string> unwritten_;  // file: lines whose write failed; else: lines for the collector
  bool writeFailing_ = false, uploadFailing_ = false, droppedWarned_ = false;
  bool cursorLoaded_ = false;
  Cursor cursor_;

  std::atomic<bool> closing_{false};
  std::unique_ptr<Worker> worker_;
};
