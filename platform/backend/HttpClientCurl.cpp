#include <curl/curl.h>

#include <cmath>
#include <mutex>

#include "platform/backend/HttpClient.h"
#include "platform/worker/Worker.h"

namespace {

void GlobalInit() {
  // Once per process, on whichever thread first needs it (never on the start-up path).
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  std::string body;
  bool tooLong = false;
  const std::function<bool()>* abandoned = nullptr;
};

size_t Write(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->body.size() + n > HttpClient::kMaxBody) {
    t->tooLong = true;
    return 0;  // stops the transfer
  }
  t->body.append(data, n);
  return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->abandoned && *t->abandoned && (*t->abandoned)() ? 1 : 0;
}

HttpResponse Perform(const std::string& url, const std::string* postBody, const std::string& contentType,
                     double timeoutSeconds, const std::function<bool()>& abandoned) {
  GlobalInit();
  HttpResponse r;
  CURL* curl = curl_easy_init();
  if (!curl) {
    r.error = "the HTTP library could not start";
    return r;
  }
  Transfer t;
  t.abandoned = &abandoned;
  char errorText[CURL_ERROR_SIZE] = {0};
  const long timeoutMs = long(std::lround(timeoutSeconds * 1000.0));
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // threads: no alarm signals for timeouts
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Lifter");
  curl_slist* headers = nullptr;
  if (postBody) {
    headers = curl_slist_append(headers, ("Content-Type: " + contentType).c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postBody->size()));
  }
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
  const bool isFile = url.compare(0, 7, "file://") == 0;
  if (code != CURLE_OK) {
    r.error = t.tooLong                             ? "the answer is longer than " + std::to_string(HttpClient::kMaxBody) + " bytes"
              : code == CURLE_ABORTED_BY_CALLBACK ? std::string("abandoned")
              : code == CURLE_OPERATION_TIMEDOUT  ? "no answer within " + std::to_string(timeoutMs) + " ms"
              : errorText[0]                      ? std::string(errorText)
                                                  : std::string(curl_easy_strerror(code));
  } else if (!isFile && (r.status < 200 || r.status > 299)) {
    r.error = "HTTP status " + std::to_string(r.status);
  } else {
    r.ok = true;
  }
  r.body = std::move(t.body);
  if (headers) curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return r;
}

}  // namespace

HttpClient::HttpClient() : worker_(std::make_unique<Worker>("http")) {}

HttpClient::~HttpClient() { worker_->Stop(false); }

void HttpClient::GetAsync(const std::string& url, double timeoutSeconds, std::function<void(HttpResponse)> done) {
  Worker* w = worker_.get();
  worker_->Post([w, url, timeoutSeconds, done = std::move(done)] {
    HttpResponse r = Perform(url, nullptr, "", timeoutSeconds, [w] { return w->abandoned(); });
    if (!w->abandoned() && done) done(std::move(r));
  });
}

bool HttpClient::WaitIdle(double maxSeconds) { return worker_->WaitIdle(maxSeconds); }

HttpResponse HttpClient::Post(const std::string& url, const std::string& body, const std::string& contentType,
                              double timeoutSeconds, const std::function<bool()>& abandoned) {
  return Perform(url, &body, contentType, timeoutSeconds, abandoned);
}
