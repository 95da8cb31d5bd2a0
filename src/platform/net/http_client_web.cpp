// HTTP in a browser: emscripten's fetch (an XMLHttpRequest underneath) behind the same client as
// curl natively. Closing a fetch that is still under way does not stop its XMLHttpRequest, which
// would later write into the freed fetch; so a cancelled request is left to end by itself (its
// time-out bounds that), and its record, owned by the fetch's callbacks and not by the client,
// only forgets whom to tell.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "platform/net/http_client.h"

namespace {

EM_JS(int, zandorCanFetch, (), { return typeof XMLHttpRequest != 'undefined' ? 1 : 0; });

bool isHttpUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

namespace eng::net {

struct HttpClient::Impl {
  struct Flight {
    Impl* owner = nullptr;  // null once cancelled or once the client is gone
    RequestId id = 0;
    std::size_t maxBody = 0;
    double startedMs = 0.0;
    double timeoutMs = 0.0;
    Callback done;
  };
  struct Ready {
    RequestId id;
    Callback done;
    HttpResponse response;
  };

  std::vector<Flight*> active;
  std::vector<Ready> ready;
  std::vector<Ready> delivering;
  RequestId nextId = 1;
  std::size_t maxBody = kDefaultMaxBodyBytes;

  static HttpResponse failure(std::string why) {
    HttpResponse response;
    response.outcome = HttpResponse::Outcome::Failed;
    response.error = std::move(why);
    return response;
  }

  static HttpResponse answer(const Flight& f, const emscripten_fetch_t* fetch, bool succeeded) {
    HttpResponse response;
    const auto status = static_cast<long>(fetch->status);
    if (succeeded || (status > 0 && status != 0xFFFF)) {
      // An answer, 2xx or not: its status says which, as natively.
      if (fetch->numBytes > f.maxBody) return failure("response larger than " + std::to_string(f.maxBody) + " bytes");
      response.outcome = HttpResponse::Outcome::Completed;
      response.status = status;
      if (fetch->data && fetch->numBytes > 0)
        response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
      return response;
    }
    // No answer: the XMLHttpRequest reports a time-out and a refused connection alike.
    if (emscripten_get_now() - f.startedMs >= f.timeoutMs * 0.9) {
      response.outcome = HttpResponse::Outcome::TimedOut;
      response.error = "timed out";
      return response;
    }
    return failure("no answer (refused, unreachable or cut off)");
  }

  static void finished(emscripten_fetch_t* fetch, bool succeeded) {
    auto* f = static_cast<Flight*>(fetch->userData);
    if (!f) return;  // closing below reports once more; that report is ours
    fetch->userData = nullptr;
    if (Impl* owner = f->owner) {
      owner->ready.push_back({f->id, std::move(f->done), answer(*f, fetch, succeeded)});
      std::erase(owner->active, f);
    }
    emscripten_fetch_close(fetch);
    delete f;
  }
  static void onSuccess(emscripten_fetch_t* fetch) { finished(fetch, true); }
  static void onError(emscripten_fetch_t* fetch) { finished(fetch, false); }

  bool awaitsDelivery(RequestId id) const {
    return std::any_of(ready.begin(), ready.end(), [id](const Ready& r) { return r.id == id; });
  }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
  for (Impl::Flight* f : impl_->active) f->owner = nullptr;
}

RequestId HttpClient::get(const std::string& url, double timeoutSeconds, Callback done) {
  Impl& m = *impl_;
  const RequestId id = m.nextId++;
  if (!isHttpUrl(url)) {
    m.ready.push_back({id, std::move(done), Impl::failure("not an http or https URL: " + url)});
    return id;
  }
  if (!zandorCanFetch()) {
    m.ready.push_back({id, std::move(done), Impl::failure("no HTTP here")});
    return id;
  }
  auto* f = new Impl::Flight;
  f->owner = &m;
  f->id = id;
  f->maxBody = m.maxBody;
  f->done = std::move(done);
  // At least a millisecond: the browser reads 0 as "no time-out at all".
  f->timeoutMs = std::isfinite(timeoutSeconds) ? std::clamp(timeoutSeconds * 1000.0, 1.0, 86400000.0) : 86400000.0;
  f->startedMs = emscripten_get_now();

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(f->timeoutMs);
  attr.onsuccess = &Impl::onSuccess;
  attr.onerror = &Impl::onError;
  attr.userData = f;
  m.active.push_back(f);
  if (!emscripten_fetch(&attr, url.c_str())) {
    std::erase(m.active, f);
    m.ready.push_back({id, std::move(f->done), Impl::failure("could not start the request")});
    delete f;
  }
  return id;
}

void HttpClient::cancel(RequestId id) {
  Impl& m = *impl_;
  std::erase_if(m.ready, [id](const Impl::Ready& r) { return r.id == id; });
  for (auto& r : m.delivering)
    if (r.id == id) r.done = nullptr;
  auto it = std::find_if(m.active.begin(), m.active.end(), [id](const Impl::Flight* f) { return f->id == id; });
  if (it == m.active.end()) return;
  (*it)->owner = nullptr;
  (*it)->done = nullptr;
  m.active.erase(it);
}

void HttpClient::poll() {
  Impl& m = *impl_;
  if (m.ready.empty() || !m.delivering.empty()) return;
  m.delivering.swap(m.ready);
  for (std::size_t i = 0; i < m.delivering.size(); ++i) {
    Callback done = std::move(m.delivering[i].done);
    if (done) done(m.delivering[i].response);
  }
  m.delivering.clear();
}

// A page cannot block: the answer arrives between frames. True only when it is already in.
bool HttpClient::wait(RequestId id, double) { return impl_->awaitsDelivery(id); }

bool HttpClient::busy() const { return !impl_->active.empty() || !impl_->ready.empty(); }
std::size_t HttpClient::pendingCount() const { return impl_->active.size() + impl_->ready.size(); }
void HttpClient::setMaxBodyBytes(std::size_t bytes) { impl_->maxBody = bytes; }

}  // namespace eng::net
