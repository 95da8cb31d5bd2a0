/*
 * Runs HTTP GET transfers through curl's multi interface without a thread of its own. A request
 * lives in `active` while curl works on it; collect() turns each finished one into a response in
 * `ready`, and poll() swaps that list into `delivering` and calls the callbacks. A request that
 * cannot start goes straight to `ready`, so its failure takes the same path. Transfers advance
 * only inside poll() and wait(), and wait() leaves the delivery to poll().
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/base/log.h"

namespace eng::net {
namespace {

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Loopback never goes through a proxy, whatever the environment says about other hosts.
std::string noProxyList() {
  std::string list = "localhost,127.0.0.1,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    if (const char* value = std::getenv(name); value && *value) {
      list = std::string(value) + "," + list;
      break;
    }
  }
  return list;
}

}  // namespace

struct HttpClient::Impl {
  struct Request {
    RequestId id = 0;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    std::size_t maxBody = 0;
    Callback done;
    // curl keeps a pointer to this buffer and to the request itself, so a Request must stay at one
    // address until its easy handle is cleaned up. That is why `active` holds unique_ptrs and not
    // the objects.
    char errorText[CURL_ERROR_SIZE] = {};
  };

  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Request>> active;
  // Completions found by the current poll, or requests that failed to start; delivered by poll().
  struct Ready {
    RequestId id;
    Callback done;
    HttpResponse response;
  };
  std::vector<Ready> ready;
  std::vector<Ready> delivering;  // the completions poll() is handing out right now
  RequestId nextId = 1;
  std::size_t maxBody = kDefaultMaxBodyBytes;
  std::string noProxy = noProxyList();

  static size_t write(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<Request*>(user);
    const size_t n = size * count;
    // A body of exactly maxBody bytes still passes. With a limit of 1000 and 900 bytes held, a
    // chunk of 100 is taken and one of 101 stops the transfer.
    if (r->body.size() + n > r->maxBody) {
      r->tooLarge = true;
      return 0;  // makes curl stop with a write error
    }
    r->body.append(data, n);
    return n;
  }

  void release(Request& r) {
    if (!r.easy) return;
    // The handle has to leave the multi handle before it is cleaned up.
    curl_multi_remove_handle(multi, r.easy);
    curl_easy_cleanup(r.easy);
    r.easy = nullptr;
  }

  static HttpResponse failure(std::string why) {
    HttpResponse response;
    response.outcome = HttpResponse::Outcome::Failed;
    response.error = std::move(why);
    return response;
  }

  bool awaitsDelivery(RequestId id) const {
    return std::any_of(ready.begin(), ready.end(), [id](const Ready& r) { return r.id == id; });
  }
  bool isActive(RequestId id) const {
    return std::any_of(active.begin(), active.end(), [id](const auto& r) { return r->id == id; });
  }

  // Moves the transfers on; the finished ones wait in `ready` for delivery.
  void collect() {
    // Also covers a missing multi handle, since get() then never adds to `active`.
    if (active.empty()) return;
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = std::find_if(active.begin(), active.end(),
                             [easy = msg->easy_handle](const auto& r) { return r->easy == easy; });
      if (it == active.end()) continue;
      Request& r = **it;
      // The result is read before release(), because removing the handle invalidates `msg`. The
      // erase comes last, as `r` refers into the element it destroys.
      HttpResponse response = finish(r, msg->data.result);
      ready.push_back({r.id, std::move(r.done), std::move(response)});
      release(r);
      active.erase(it);
    }
  }

  HttpResponse finish(Request& r, CURLcode code) {
    HttpResponse response;
    // Any HTTP status counts as completed, so a 404 arrives here with its body.
    if (code == CURLE_OK) {
      response.outcome = HttpResponse::Outcome::Completed;
      curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &response.status);
      response.body = std::move(r.body);
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      response.outcome = HttpResponse::Outcome::TimedOut;
      // The write callback's refusal reaches curl as a mere write error; the flag lets the message
      // name the limit instead.
      response.error = "timed out";
    } else if (r.tooLarge) {
      response = failure("response larger than " + std::to_string(r.maxBody) + " bytes");
    } else {
      response = failure(r.errorText[0] ? r.errorText : curl_easy_strerror(code));
    }
    return response;
  }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
  initCurlOnce();
  impl_->multi = curl_multi_init();
  if (!impl_->multi) log::error("HTTP: could not create the transfer handle");
}

HttpClient::~HttpClient() {
  // The easy handles go first, while the multi handle they are attached to still exists.
  for (auto& r : impl_->active) impl_->release(*r);
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

RequestId HttpClient::get(const std::string& url, double timeoutSeconds, Callback done) {
  Impl& m = *impl_;
  auto r = std::make_unique<Impl::Request>();
  r->id = m.nextId++;
  r->done = std::move(done);
  r->maxBody = m.maxBody;
  // Kept apart because `r` is moved into `active` before the return.
  const RequestId id = r->id;

  r->easy = m.multi ? curl_easy_init() : nullptr;
  if (!r->easy) {
    m.ready.push_back({id, std::move(r->done), Impl::failure("could not start the request")});
    return id;
  }
  // At least a millisecond: curl reads 0 as "no time-out at all".
  const double ms = std::isfinite(timeoutSeconds) ? std::clamp(timeoutSeconds * 1000.0, 1.0, 86400000.0) : 86400000.0;
  CURL* e = r->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  // Both the first URL and the redirects are limited, since curl also speaks other schemes such as
  // file.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  // The cast drops fractions, so the lower bound of 1 also keeps 0.4 ms from becoming 0. The upper
  // bound, one day, fits a 32-bit long.
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(ms));
  // Keeps curl from using process-wide signals for its time-outs.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_NOPROXY, m.noProxy.c_str());
  curl_easy_setopt(e, CURLOPT_USERAGENT, "zandor/0.1");
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::write);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->errorText);
  curl_easy_setopt(e, CURLOPT_PRIVATE, r.get());
  if (curl_multi_add_handle(m.multi, e) != CURLM_OK) {
    curl_easy_cleanup(e);
    m.ready.push_back({id, std::move(r->done), Impl::failure("could not start the request")});
    return id;
  }
  m.active.push_back(std::move(r));
  return id;
}

void HttpClient::cancel(RequestId id) {
  std::erase_if(impl_->ready, [id](const Impl::Ready& r) { return r.id == id; });
  // Entries here are only emptied, not erased: poll() may be walking this list by index, and an
  // erase would make it skip one.
  for (auto& r : impl_->delivering)
    if (r.id == id) r.done = nullptr;
  auto& active = impl_->active;
  auto it = std::find_if(active.begin(), active.end(), [id](const auto& r) { return r->id == id; });
  if (it == active.end()) return;
  impl_->release(**it);
  active.erase(it);
}

void HttpClient::poll() {
  Impl& m = *impl_;
  // Runs even in a nested poll, whose new completions then stay in `ready` for a later poll.
  m.collect();
  if (m.ready.empty()) return;
  if (!m.delivering.empty()) return;  // a callback polled again: the outer poll goes on delivering
  // Callbacks may start or cancel requests; new ones complete in a later poll.
  m.delivering.swap(m.ready);
  for (std::size_t i = 0; i < m.delivering.size(); ++i) {
    // Moved to a local, so a callback that cancels its own id does not destroy the function being
    // run.
    Callback done = std::move(m.delivering[i].done);
    if (done) done(m.delivering[i].response);
  }
  m.delivering.clear();
}

bool HttpClient::wait(RequestId id, double maxSeconds) {
  using Clock = std::chrono::steady_clock;
  Impl& m = *impl_;
  // Negative waits become 0, which still gives one collect() and a check; infinity and NaN become
  // one day.
  const double bound = std::isfinite(maxSeconds) ? std::clamp(maxSeconds, 0.0, 86400.0) : 86400.0;
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(bound));
  for (;;) {
    m.collect();
    if (m.awaitsDelivery(id)) return true;
    if (!m.isActive(id)) return false;  // unknown, cancelled or already delivered
    // Rounded up, so 0.3 ms left sleeps 1 ms instead of ending early. One day is 86400000 ms,
    // which fits the int below.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    // Wakes on socket activity or on curl's own timers (the request's time-out among them).
    curl_multi_poll(m.multi, nullptr, 0, static_cast<int>(left), nullptr);
  }
}

// Inside a callback, completions still queued in `delivering` are not counted, here or in
// pendingCount().
bool HttpClient::busy() const { return !impl_->active.empty() || !impl_->ready.empty(); }
std::size_t HttpClient::pendingCount() const { return impl_->active.size() + impl_->ready.size(); }
// Applies to later requests only: get() copies the limit into each one.
void HttpClient::setMaxBodyBytes(std::size_t bytes) { impl_->maxBody = bytes; }

}  // namespace eng::net
