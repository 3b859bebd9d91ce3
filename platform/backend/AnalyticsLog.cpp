/*
 * Moves event lines from the game's thread to a file, a collector or both. Append puts a line in
 * incoming_ and posts Write, which takes the whole queue to the file, or into unwritten_ when
 * there is no folder or the write fails. Upload runs Write first, then sends the next whole lines
 * from ReadBatch, and moves past them only after a successful POST. mutex_ covers what Append and
 * stats share with the worker's jobs; cursor_, unwritten_ and the failure flags have no lock and
 * belong to the jobs.
 */
#include "platform/backend/AnalyticsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/backend/BackendNotices.h"
#include "platform/backend/HttpClient.h"
#include "platform/worker/Worker.h"

namespace {

#ifdef __EMSCRIPTEN__
constexpr std::size_t kBatchBytes = 60 * 1024;  // a beacon carries at most 64 KiB
#else
constexpr std::size_t kBatchBytes = 256 * 1024;
#endif
constexpr double kLastUploadTimeout = 1.5;  // at shutdown the player is waiting for the exit

std::string Why() { return std::strerror(errno); }

int64_t FileSize(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? int64_t(st.st_size) : -1;
}

// One write may take only part of the data, so the rest is offered again. After false, some of it
// may already be in the file.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= std::size_t(n);
  }
  return true;
}

std::size_t CountLines(const std::string& path, int64_t from) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  std::size_t lines = 0;
  if (std::fseek(f, long(from), SEEK_SET) == 0)
    for (int c; (c = std::fgetc(f)) != EOF;)
      if (c == '\n') ++lines;
  std::fclose(f);
  return lines;
}

}  // namespace

AnalyticsLog::AnalyticsLog(Options options, std::shared_ptr<BackendNotices> notices)
    : options_(std::move(options)),
      notices_(std::move(notices)),
      toFile_(!options_.dir.empty()),
      toCollector_(!options_.collectorUrl.empty()),
      worker_(std::make_unique<Worker>("analytics")) {
  if (toCollector_) worker_->Post([this] { ScheduleUpload(); }, 1.0);  // what an earlier run left
}

AnalyticsLog::~AnalyticsLog() {
  closing_ = true;  // an upload under way gives up: the last one below has a short timeout
  worker_->Post([this] {
    Write();
    if (toCollector_) Upload(std::min(options_.uploadTimeoutSeconds, kLastUploadTimeout), /*last=*/true);
  });
  worker_->Stop(true);
}

void AnalyticsLog::Append(std::string line) {
  if (!toFile_ && !toCollector_) return;
  bool post = false, upload = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.push_back(std::move(line));
    // Only the first line of a burst posts a job. Write clears the flag under the same lock that
    // takes the queue, so a line that comes later posts a new one.
    post = !writeScheduled_;
    writeScheduled_ = true;
    // Many lines waiting: send them now rather than at the next interval.
    upload = toCollector_ && ++sinceUpload_ == kBatchLines / 4;
  }
  if (post) worker_->Post([this] { Write(); });
  // With 200 lines to a batch this is the 50th line since the last upload; the test is for
  // equality, so the lines after it post nothing more.
  if (upload) UploadSoon();
}

void AnalyticsLog::UploadSoon() {
  if (toCollector_) worker_->Post([this] { Upload(options_.uploadTimeoutSeconds); });
}

void AnalyticsLog::Flush() {
#ifdef __EMSCRIPTEN__
  // The page's one thread: nothing else runs meanwhile, so the jobs run right here.
  Write();
  // An unchanged size means the batch was not taken, so the loop stops. 10000 waiting lines in
  // batches of 200 need 50 rounds; the guard of 100 leaves room for batches cut short by their
  // bytes.
  for (int guard = 0; toCollector_ && !unwritten_.empty() && guard < 100; ++guard) {
    const std::size_t before = unwritten_.size();
    Upload(options_.uploadTimeoutSeconds);
    if (unwritten_.size() == before) break;
  }
#else
  UploadSoon();
#endif
}

bool AnalyticsLog::WaitIdle(double maxSeconds) { return worker_->WaitIdle(maxSeconds); }

AnalyticsLog::Stats AnalyticsLog::stats() {
  std::lock_guard<std::mutex> lock(mutex_);
  return stats_;
}

// Adds at the back and drops from the front: 10020 lines lose the first 20. droppedWarned_ is not
// reset, so the warning comes once per log.
void AnalyticsLog::Keep(std::deque<std::string>& into, std::deque<std::string>&& lines, const char* what) {
  for (std::string& l : lines) into.push_back(std::move(l));
  if (into.size() <= kMaxWaiting) return;
  const std::size_t drop = into.size() - kMaxWaiting;
  into.erase(into.begin(), into.begin() + std::ptrdiff_t(drop));
  if (!droppedWarned_) {
    droppedWarned_ = true;
    notices_->Post(engine::LogLevel::Warning, "analytics: more than " + std::to_string(kMaxWaiting) + " events " +
                                                  what + "; the oldest are dropped");
  }
}

// ---- writing --------------------------------------------------------------------------------

void AnalyticsLog::Write() {
  std::deque<std::string> lines;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapping keeps the lock short, so Append does not wait for the disk.
    lines.swap(incoming_);
    writeScheduled_ = false;
  }
  if (!toFile_) {
    Keep(unwritten_, std::move(lines), "wait for the collector");
    return;
  }
  // Earlier lines that could not be written go first, so the file keeps the events' order.
  std::deque<std::string> all = std::move(unwritten_);
  unwritten_.clear();
  for (std::string& l : lines) all.push_back(std::move(l));
  if (all.empty()) return;
  std::string error;
  if (AppendToFile(all, &error)) {
    if (writeFailing_) {
      writeFailing_ = false;
      notices_->Post(engine::LogLevel::Info, "analytics: writing to " + PathOf(kFileName) + " again");
    }
    return;
  }
  Keep(unwritten_, std::move(all), "could not be written");
  if (!writeFailing_) {
    writeFailing_ = true;
    notices_->Post(engine::LogLevel::Error, "analytics: cannot write " + PathOf(kFileName) + " (" + error +
                                                "); events wait in memory and the write is tried again");
  }
  // writeScheduled_ stays false meanwhile, so a new line can bring an earlier try.
  worker_->Post([this] { Write(); }, kRewriteSeconds);
}

// On false the caller keeps all the lines and writes them again, so a partial write is cut back to
// the old size; otherwise the retry would repeat events.
bool AnalyticsLog::AppendToFile(const std::deque<std::string>& lines, std::string* error) {
  std::string text;
  for (const std::string& l : lines) {
    text += l;
    text += '\n';
  }
  const std::string path = PathOf(kFileName);
  const int64_t size = FileSize(path);
  // With the default limit of 4194304 bytes, a file of 4194000 and a text of 500 come to 4194500,
  // so the file is rotated before the append.
  if (size > 0 && size + int64_t(text.size()) > options_.maxFileBytes) Rotate();

  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = Why();
    return false;
  }
  struct stat st;
  const off_t before = ::fstat(fd, &st) == 0 ? st.st_size : 0;
  bool ok = WriteAll(fd, text.data(), text.size());
  // EINVAL and EROFS mean that this kind of file cannot be synced, not that the write failed.
  if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) ok = false;
  if (!ok) {
    *error = Why();
    // No half line stays behind: the next write starts on a line of its own.
    if (::ftruncate(fd, before) != 0) *error += ", and the half-written line could not be taken back";
  }
  if (::close(fd) != 0 && ok) {
    *error = Why();
    ok = false;
  }
  return ok;
}

void AnalyticsLog::Rotate() {
  const std::string current = PathOf(kFileName), rotated = PathOf(kRotatedName);
  if (toCollector_) {
    LoadCursor();
    if (cursor_.file == 1) {
      // The collector has not taken the old rotated file yet, and it is about to be replaced.
      const std::size_t lost = CountLines(rotated, cursor_.offset);
      if (lost > 0)
        notices_->Post(engine::LogLevel::Warning, "analytics: " + std::to_string(lost) +
                                                      " events were never taken by the collector and are dropped");
      // The file about to take the rotated name has not been sent at all, since the cursor was
      // still in the older one.
      cursor_ = Cursor{1, 0};
    } else {
      // The same bytes get a new name, so only the file number changes: offset 3000 in file 0
      // becomes offset 3000 in file 1.
      cursor_.file = 1;
    }
  }
  if (std::rename(current.c_str(), rotated.c_str()) != 0) return;  // the write reports what is wrong
  if (toCollector_) SaveCursor();
}

// ---- uploading ------------------------------------------------------------------------------

void AnalyticsLog::ScheduleUpload() {
  Upload(options_.uploadTimeoutSeconds);
  // Posted after the upload has ended, so a slow collector cannot make the rounds pile up.
  worker_->Post([this] { ScheduleUpload(); }, options_.uploadIntervalSeconds);
}

void AnalyticsLog::LoadCursor() {
  if (cursorLoaded_) return;
  cursorLoaded_ = true;
  cursor_ = Cursor{};
  std::FILE* f = std::fopen(PathOf(kCursorName).c_str(), "rb");
  if (!f) return;
  int file = 0;
  long long offset = 0;
  // Anything else leaves the cursor at the start of the current file.
  if (std::fscanf(f, "%d %lld", &file, &offset) == 2 && (file == 0 || file == 1) && offset >= 0)
    cursor_ = Cursor{file, int64_t(offset)};
  std::fclose(f);
}

void AnalyticsLog::SaveCursor() {
  const std::string path = PathOf(kCursorName), temp = path + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return;  // the file's own write reports an unwritable folder
  std::fprintf(f, "%d %lld\n", cursor_.file, (long long)cursor_.offset);
  const bool ok = std::fflush(f) == 0;
  std::fclose(f);
  // The rename replaces the old cursor in one step, so no reader finds a half-written one. If
  // saving fails, the old position stays on disk and a later run may send some lines twice.
  if (ok) std::rename(temp.c_str(), path.c_str());
}

// Hands out whole lines and leaves it to Upload to move past them, so a refused batch is read
// again.
bool AnalyticsLog::ReadBatch(std::string* body, std::size_t* lines) {
  body->clear();
  *lines = 0;
  if (!toFile_) {
    for (const std::string& l : unwritten_) {
      // The first line is taken whatever its size, so one long line cannot hold up the rest.
      if (*lines == kBatchLines || (*lines > 0 && body->size() + l.size() + 1 > kBatchBytes)) break;
      *body += l;
      *body += '\n';
      ++*lines;
    }
    return *lines > 0;
  }
  LoadCursor();
  for (int pass = 0; pass < 2; ++pass) {
    const std::string path = PathOf(cursor_.file == 1 ? kRotatedName : kFileName);
    const int64_t size = FileSize(path);
    if (size < 0 || cursor_.offset > size) cursor_.offset = 0;  // replaced or cut: all of it is new
    std::FILE* f = size > 0 ? std::fopen(path.c_str(), "rb") : nullptr;
    std::string chunk;
    if (f) {
      // In the six bytes a, b, newline, c, d, newline, offset 3 follows a newline and stays;
      // offset 4 does not, so it moves over d to 5 and past the newline to 6.
      if (cursor_.offset > 0 && std::fseek(f, long(cursor_.offset - 1), SEEK_SET) == 0 && std::fgetc(f) != '\n') {
        // The cursor lands inside a line (a file changed under it): start at the next one.
        for (int c; (c = std::fgetc(f)) != EOF && c != '\n';) ++cursor_.offset;
        ++cursor_.offset;
      }
      std::fseek(f, long(cursor_.offset), SEEK_SET);
      chunk.resize(kBatchBytes);
      chunk.resize(std::fread(chunk.data(), 1, chunk.size(), f));
      std::fclose(f);
    }
    std::size_t end = 0;
    for (std::size_t i = 0; i < chunk.size() && *lines < kBatchLines; ++i)
      if (chunk[i] == '\n') {
        // Just past the last newline seen, so a line cut off by the chunk's end waits for a later
        // batch.
        end = i + 1;
        ++*lines;
      }
    if (*lines > 0) {
      body->assign(chunk, 0, end);
      return true;
    }
    if (cursor_.file == 0) return false;
    cursor_ = Cursor{0, 0};  // the rotated file is all sent: on to the current one
    SaveCursor();
  }
  return false;
}

void AnalyticsLog::Upload(double timeoutSeconds, bool last) {
  if (!toCollector_) return;
  Write();  // the file first, so the batch holds everything logged so far
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Starts over even when the sending fails, so the next early upload needs another 50 lines.
    sinceUpload_ = 0;
  }
  std::string body;
  std::size_t lines = 0;
  if (!ReadBatch(&body, &lines)) return;
  Worker* w = worker_.get();
  const HttpResponse r = HttpClient::Post(options_.collectorUrl, body, "application/x-ndjson", timeoutSeconds,
                                          [this, w, last] { return w->abandoned() || (closing_ && !last); });
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++stats_.uploadAttempts;
    if (r.ok)
      stats_.uploadedLines += lines;
    else
      ++stats_.uploadFailures;
  }
  if (!r.ok) {
    if (!uploadFailing_) {
      uploadFailing_ = true;
      notices_->Post(engine::LogLevel::Warning,
                     "analytics: the collector " + options_.collectorUrl + " did not take " + std::to_string(lines) +
                         " events (" + r.error + "); they are kept and sent again later");
    }
    // Nothing is posted here: the next interval or enough new lines bring the retry.
    return;
  }
  if (uploadFailing_) {
    uploadFailing_ = false;
    notices_->Post(engine::LogLevel::Info, "analytics: the collector takes events again");
  }
  if (toFile_) {
    // body is an exact run of the file's bytes, so its size leads to the start of the next line.
    cursor_.offset += int64_t(body.size());
    SaveCursor();
  } else {
    unwritten_.erase(unwritten_.begin(), unwritten_.begin() + std::ptrdiff_t(lines));
  }
  // More waiting: the next batch right away.
  if (lines == kBatchLines || body.size() >= kBatchBytes / 2) UploadSoon();
}
