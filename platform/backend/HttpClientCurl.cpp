/*
 * Runs HTTP requests through libcurl. Library fills a table of function pointers once, and Perform
 * sets up one easy handle, runs it to the end on the calling thread and turns the outcome into an
 * HttpResponse. GetAsync queues a Perform on the client's worker, while Post calls it directly and
 * blocks its caller. During the transfer libcurl calls Write and Progress, which share the
 * Transfer on Perform's stack.
 */
#include <curl/curl.h>
#include <dlfcn.h>

#include <cmath>
#include <mutex>

#include "platform/backend/HttpClient.h"
#include "platform/worker/Worker.h"

namespace {

// libcurl is loaded at the first request rather than linked: most launches make none (no
// configuration address is set), and the library with its TLS stack would otherwise be mapped
// and resolved before the window opens. Without it every request fails with the reason.
struct Curl {
  // These may be null when missing is not empty, so check missing before calling one.
  CURLcode (*globalInit)(long) = nullptr;
  CURL* (*easyInit)() = nullptr;
  CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easyPerform)(CURL*) = nullptr;
  CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
  const char* (*easyStrerror)(CURLcode) = nullptr;
  void (*easyCleanup)(CURL*) = nullptr;
  curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
  void (*slistFreeAll)(curl_slist*) = nullptr;
  std::string missing;  // why the library cannot be used; empty when it can
};

template <class F>
bool Find(void* lib, const char* name, F* out, std::string* missing) {
  *out = reinterpret_cast<F>(dlsym(lib, name));
  // Keeps the first name that was not found; later ones do not replace it.
  if (!*out && missing->empty()) *missing = std::string("libcurl has no ") + name;
  return *out != nullptr;
}

Curl Load() {
  Curl c;
  void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = dlerror();
    c.missing = why ? why : "libcurl.so.4 cannot be loaded";
    return c;
  }
  std::string& m = c.missing;
  Find(lib, "curl_global_init", &c.globalInit, &m);
  Find(lib, "curl_easy_init", &c.easyInit, &m);
  Find(lib, "curl_easy_setopt", &c.easySetopt, &m);
  Find(lib, "curl_easy_perform", &c.easyPerform, &m);
  Find(lib, "curl_easy_getinfo", &c.easyGetinfo, &m);
  Find(lib, "curl_easy_strerror", &c.easyStrerror, &m);
  Find(lib, "curl_easy_cleanup", &c.easyCleanup, &m);
  Find(lib, "curl_slist_append", &c.slistAppend, &m);
  Find(lib, "curl_slist_free_all", &c.slistFreeAll, &m);
  // Runs only when every name was found, as globalInit could be null otherwise.
  if (m.empty() && c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) m = "libcurl did not start";
  return c;  // the library stays loaded for the process
}

// Once per process, on whichever thread first needs it (never on the start-up path).
const Curl& Library() {
  // The language lets one thread run Load while others wait here, so the analytics and http
  // workers can both come first. A failed load is kept too and not tried again.
  static const Curl curl = Load();
  return curl;
}

struct Transfer {
  std::string body;
  bool tooLong = false;
  const std::function<bool()>* abandoned = nullptr;
};

size_t Write(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Checked before appending, so body stays within 1048576 bytes: with 1048000 held, a piece of
  // 1000 is refused.
  if (t->body.size() + n > HttpClient::kMaxBody) {
    t->tooLong = true;
    return 0;  // stops the transfer
  }
  t->body.append(data, n);
  return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  // An empty function must not be called, as that would throw. Returning 1 makes libcurl end with
  // CURLE_ABORTED_BY_CALLBACK.
  return t->abandoned && *t->abandoned && (*t->abandoned)() ? 1 : 0;
}

HttpResponse Perform(const std::string& url, const std::string* postBody, const std::string& contentType,
                     double timeoutSeconds, const std::function<bool()>& abandoned) {
  HttpResponse r;
  const Curl& lib = Library();
  if (!lib.missing.empty()) {
    r.error = "the HTTP library is not there (" + lib.missing + ")";
    return r;
  }
  CURL* curl = lib.easyInit();
  if (!curl) {
    r.error = "the HTTP library could not start";
    return r;
  }
  Transfer t;
  t.abandoned = &abandoned;
  char errorText[CURL_ERROR_SIZE] = {0};
  // 1.5 seconds become 1500. libcurl reads a total timeout of 0 as no limit.
  const long timeoutMs = long(std::lround(timeoutSeconds * 1000.0));
  lib.easySetopt(curl, CURLOPT_URL, url.c_str());
  lib.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // A redirect may lead to http or https only; file is accepted just as the starting address.
  lib.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  lib.easySetopt(curl, CURLOPT_MAXREDIRS, 3L);
  lib.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);  // threads: no alarm signals for timeouts
  lib.easySetopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  lib.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  lib.easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);
  lib.easySetopt(curl, CURLOPT_WRITEFUNCTION, &Write);
  lib.easySetopt(curl, CURLOPT_WRITEDATA, &t);
  // Progress is called only with this off; without it a request could not be abandoned.
  lib.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
  lib.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
  lib.easySetopt(curl, CURLOPT_XFERINFODATA, &t);
  lib.easySetopt(curl, CURLOPT_USERAGENT, "Lifter");
  curl_slist* headers = nullptr;
  if (postBody) {
    headers = lib.slistAppend(headers, ("Content-Type: " + contentType).c_str());
    lib.easySetopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl does not copy the body, so it must stay unchanged until the transfer ends. The
    // explicit size lets it hold zero bytes.
    lib.easySetopt(curl, CURLOPT_POSTFIELDS, postBody->data());
    lib.easySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postBody->size()));
  }
  const CURLcode code = lib.easyPerform(curl);
  lib.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
  // A file transfer has status 0, which the 2xx test would refuse.
  const bool isFile = url.compare(0, 7, "file://") == 0;
  if (code != CURLE_OK) {
    // The most specific reason comes first: a body over the limit reaches libcurl only as a failed
    // write, so tooLong is asked before the code.
    r.error = t.tooLong                             ? "the answer is longer than " + std::to_string(HttpClient::kMaxBody) + " bytes"
              : code == CURLE_ABORTED_BY_CALLBACK ? std::string("abandoned")
              : code == CURLE_OPERATION_TIMEDOUT  ? "no answer within " + std::to_string(timeoutMs) + " ms"
              : errorText[0]                      ? std::string(errorText)
                                                  : std::string(lib.easyStrerror(code));
  } else if (!isFile && (r.status < 200 || r.status > 299)) {
    r.error = "HTTP status " + std::to_string(r.status);
  } else {
    r.ok = true;
  }
  r.body = std::move(t.body);
  if (headers) lib.slistFreeAll(headers);
  lib.easyCleanup(curl);
  return r;
}

}  // namespace

HttpClient::HttpClient() : worker_(std::make_unique<Worker>("http")) {}

HttpClient::~HttpClient() { worker_->Stop(false); }

void HttpClient::GetAsync(const std::string& url, double timeoutSeconds, std::function<void(HttpResponse)> done) {
  Worker* w = worker_.get();
  worker_->Post([w, url, timeoutSeconds, done = std::move(done)] {
    HttpResponse r = Perform(url, nullptr, "", timeoutSeconds, [w] { return w->abandoned(); });
    // Asked again because the client may have begun to go away during the transfer.
    if (!w->abandoned() && done) done(std::move(r));
  });
}

bool HttpClient::WaitIdle(double maxSeconds) { return worker_->WaitIdle(maxSeconds); }

HttpResponse HttpClient::Post(const std::string& url, const std::string& body, const std::string& contentType,
                              double timeoutSeconds, const std::function<bool()>& abandoned) {
  return Perform(url, &body, contentType, timeoutSeconds, abandoned);
}
