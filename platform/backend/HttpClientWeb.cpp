/*
 * Sends requests through the browser: GetAsync starts an Emscripten fetch and Post queues a
 * beacon. Each fetch carries a Request on the heap, and Finish turns success or failure into an
 * HttpResponse, calls back and frees it. Alive holds the existing clients, so Finish can skip the
 * callback of one that has gone.
 */
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cmath>
#include <cstring>
#include <set>

#include "platform/backend/HttpClient.h"
#include "platform/worker/Worker.h"

namespace {

EM_JS(int, lifter_send_beacon, (const char* url, const char* body, int size), {
  try {
    var text = UTF8ToString(body, size);
    // text/plain is a simple request: no preflight, so a collector on another origin works.
    return navigator.sendBeacon(UTF8ToString(url), new Blob([text], {type: "text/plain;charset=UTF-8"})) ? 1 : 0;
  } catch (e) {
    // A beacon that throws counts as not taken, like one the browser refuses.
    return 0;
  }
});

struct Request {
  // Only looked up in Alive and not followed, since the client may be gone by then.
  HttpClient* client;
  std::function<void(HttpResponse)> done;
};

// The clients alive: a fetch that ends after its client has gone calls nobody.
std::set<HttpClient*>& Alive() {
  static std::set<HttpClient*> alive;
  return alive;
}

void Finish(emscripten_fetch_t* fetch, bool transferred) {
  auto* req = static_cast<Request*>(fetch->userData);
  HttpResponse r;
  r.status = fetch->status;
  if (!transferred) {
    r.error = fetch->status ? "HTTP status " + std::to_string(fetch->status)
                            : std::string("no answer (offline, refused or timed out)");
  } else if (fetch->status < 200 || fetch->status > 299) {
    r.error = "HTTP status " + std::to_string(fetch->status);
  } else if (fetch->numBytes > HttpClient::kMaxBody) {
    r.error = "the answer is longer than " + std::to_string(HttpClient::kMaxBody) + " bytes";
  } else {
    r.ok = true;
    r.body.assign(fetch->data, size_t(fetch->numBytes));
  }
  // Closing releases fetch->data, so the body is copied and the status read before this.
  emscripten_fetch_close(fetch);
  if (Alive().count(req->client) && req->done) req->done(std::move(r));
  delete req;
}

void OnSuccess(emscripten_fetch_t* fetch) { Finish(fetch, true); }
void OnError(emscripten_fetch_t* fetch) { Finish(fetch, false); }

}  // namespace

HttpClient::HttpClient() { Alive().insert(this); }

HttpClient::~HttpClient() { Alive().erase(this); }

void HttpClient::GetAsync(const std::string& url, double timeoutSeconds, std::function<void(HttpResponse)> done) {
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  // Makes the whole answer available in fetch->data when onsuccess runs.
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = (unsigned long)std::lround(timeoutSeconds * 1000.0);
  attr.onsuccess = &OnSuccess;
  attr.onerror = &OnError;
  // Finish deletes this, whichever of the two callbacks runs.
  attr.userData = new Request{this, std::move(done)};
  emscripten_fetch(&attr, url.c_str());
}

// Waiting would block the page's thread, on which the fetch callbacks run.
bool HttpClient::WaitIdle(double) { return true; }

HttpResponse HttpClient::Post(const std::string& url, const std::string& body, const std::string&, double,
                              const std::function<bool()>&) {
  HttpResponse r;
  // ok says only that the browser queued the body; status stays 0.
  r.ok = lifter_send_beacon(url.c_str(), body.data(), int(body.size())) != 0;
  if (!r.ok) r.error = "the browser did not take the beacon";
  return r;
}
