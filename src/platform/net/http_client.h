#pragma once
// Asynchronous HTTP GET requests, driven by poll() from the frame: nothing runs on a thread of its
// own and every completion is delivered from poll(), on the thread that calls it (the main thread).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng::net {

struct HttpResponse {
  enum class Outcome {
    Completed,  // an HTTP answer arrived; `status` says which
    TimedOut,   // no complete answer within the request's time-out
    Failed,     // no answer: refused, unreachable, bad URL, body too large...
  };
  Outcome outcome = Outcome::Failed;
  long status = 0;    // HTTP status of a completed request, else 0
  std::string body;   // the body of a completed request
  std::string error;  // why a request did not complete
};

using RequestId = uint64_t;

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  // Bodies beyond this are refused (the request fails), so a wrong URL cannot eat the memory.
  static constexpr std::size_t kDefaultMaxBodyBytes = 1u << 20;

  HttpClient();
  ~HttpClient();  // drops pending requests without calling them back
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a GET of `url` (http or https only). `done` runs once from a later poll(), also when the
  // request could not even start. The time-out covers the whole request, connection included.
  RequestId get(const std::string& url, double timeoutSeconds, Callback done);
  // Drops a pending request; its callback never runs.
  void cancel(RequestId id);
  // Moves the transfers on and delivers the completions. Cheap when nothing is pending.
  void poll();
  // Blocks, waiting on the sockets, until request `id` has its outcome or `maxSeconds` of real
  // time have passed; true when the outcome is in. The callback still runs from the next poll().
  // For runs on a virtual clock, whose frames must not depend on how fast the answer comes.
  bool wait(RequestId id, double maxSeconds);

  bool busy() const;
  std::size_t pendingCount() const;
  void setMaxBodyBytes(std::size_t bytes);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::net
