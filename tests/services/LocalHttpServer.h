/*
 * Listens on the loopback address from construction until Stop, with a background thread that
 * accepts a connection, reads one request, records it, calls the handler and sends its response.
 * The handler runs on that thread, so state it shares with the test needs its own protection. The
 * mutex covers only the request list.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for the backend's tests: one thread, one connection at a
// time, every request answered by the test's handler. A handler that stalls (to test a client's
// timeout) should wait with Stalled(), which returns as soon as the server stops.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
 public:
  struct Request {
    std::string method, path, body;
  };
  struct Response {
    int status = 200;
    std::string body;
  };
  using Handler = std::function<Response(const Request&)>;

  // `port` 0 picks a free one.
  explicit LocalHttpServer(Handler handler, uint16_t port = 0) : handler_(std::move(handler)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    ok_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 8) == 0;
    // With port 0 the system picks the number during bind, so the real one has to be read back
    // afterwards.
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Started in the constructor body, when all members exist; thread_ is declared before mutex_
    // and requests_, which the loop uses.
    if (ok_) thread_ = std::thread([this] { Loop(); });
  }
  ~LocalHttpServer() { Stop(); }

  // The order matters: the flag ends the loop, the join waits for it, and only then is the socket
  // closed, so the thread never polls a closed descriptor. A second call does nothing more. It
  // must not be called from the handler, which would join its own thread.
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  bool ok() const { return ok_; }
  uint16_t port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  std::vector<Request> Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

  // For a handler that must not answer in time: waits up to `seconds`, less if the server stops.
  void Stalled(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  // A port on which nothing listens (it was free a moment ago).
  static uint16_t FreePort() {
    LocalHttpServer probe([](const Request&) { return Response{}; });
    const uint16_t p = probe.port();
    probe.Stop();
    return p;
  }

 private:
  void Loop() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // The 20 ms limit lets the loop notice stop_ even when no client connects.
      if (::poll(&p, 1, 20) <= 0) continue;
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      Serve(c);
      ::close(c);
    }
  }

  void Serve(int c) {
    std::string in;
    char buf[4096];
    std::size_t headerEnd = std::string::npos, length = 0;
    // Bounds the whole read, so a silent client cannot hold the only thread for longer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      in.append(buf, std::size_t(n));
      // The blank line may arrive split over two reads, so the whole buffer is searched until it
      // is found.
      if (headerEnd == std::string::npos && (headerEnd = in.find("\r\n\r\n")) != std::string::npos) {
        const std::size_t at = Lower(in.substr(0, headerEnd)).find("content-length:");
        // 15 is the length of "content-length:". Lowering keeps every offset, so the position also
        // fits the original text, and stoul skips the space and stops at the line end.
        if (at != std::string::npos) length = std::stoul(in.substr(at + 15));
      }
      // Headers of 60 bytes with a length of 12 are complete at 60 + 4 + 12 = 76 bytes.
      if (headerEnd != std::string::npos && in.size() >= headerEnd + 4 + length) break;
    }
    if (headerEnd == std::string::npos) return;
    Request r;
    // For "GET /x HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4.
    const std::size_t sp1 = in.find(' '), sp2 = in.find(' ', sp1 + 1);
    r.method = in.substr(0, sp1);
    r.path = in.substr(sp1 + 1, sp2 - sp1 - 1);
    r.body = in.substr(headerEnd + 4, length);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Recorded before the handler runs, so a test sees the request even while the handler
      // stalls.
      requests_.push_back(r);
    }
    const Response out = handler_(r);
    const std::string text = "HTTP/1.1 " + std::to_string(out.status) + " X\r\nContent-Length: " +
                             std::to_string(out.body.size()) + "\r\nConnection: close\r\n\r\n" + out.body;
    ::send(c, text.data(), text.size(), MSG_NOSIGNAL);
  }

  static std::string Lower(std::string s) {
    // The cast matters because tolower is undefined for negative char values.
    for (char& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return s;
  }

  Handler handler_;
  int fd_ = -1;
  bool ok_ = false;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Request> requests_;
};
