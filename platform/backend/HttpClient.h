#pragma once
// The backend's HTTP: a GET for the remote configuration and a POST for analytics batches.
// Native: libcurl (http, https and file:// addresses), each GET on the client's own thread.
// Web: the browser's fetch for the GET and sendBeacon for the POST.
//
// Nothing here blocks the game's main thread: GetAsync returns at once, and Post is only
// called from a worker thread natively (on the web a beacon is queued by the browser).
#include <functional>
#include <memory>
#include <string>

class Worker;

struct HttpResponse {
  bool ok = false;   // transferred, and for http(s) a 2xx status
  long status = 0;   // the HTTP status; 0 for file:// or when nothing came back
  std::string body;
  std::string error;  // why not ok
};

class HttpClient {
 public:
  static constexpr std::size_t kMaxBody = 1u << 20;  // a longer answer is refused

  HttpClient();
  ~HttpClient();  // a request under way is abandoned; its callback is not called

  // `done` runs once, on the client's thread (web: the page's thread, outside the frame).
  void GetAsync(const std::string& url, double timeoutSeconds, std::function<void(HttpResponse)> done);
  // Blocks at most `maxSeconds` until no GET is under way (web: at once).
  bool WaitIdle(double maxSeconds);
  // Blocking POST (native: call it from a worker thread). Web: hands the body to the browser's
  // beacon queue, which delivers it even while the page goes away; the answer is not known.
  // `abandoned`, when set, is polled while the request runs and stops it early.
  static HttpResponse Post(const std::string& url, const std::string& body, const std::string& contentType,
                           double timeoutSeconds, const std::function<bool()>& abandoned = nullptr);

 private:
  std::unique_ptr<Worker> worker_;
};
