// The web HTTP client in a real browser, against the test server (browser_http_test.mjs): each
// case starts its request, the page's frames poll the client, and the outcome is checked once it
// is in. The results go to the page as Module.httpResults, one line a case.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/http_client.h"

namespace {

using eng::net::HttpClient;
using eng::net::HttpResponse;
using Outcome = HttpResponse::Outcome;

struct Case {
  const char* name;
  std::string path;  // on the test server, or a whole URL
  double timeout;
  Outcome outcome;
  long status;
  std::string body;  // expected body of a completed request ("" = not checked)
};

EM_JS(char*, pageOrigin, (), {
  var text = location.origin;
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
EM_JS(void, publishResults, (const char* text), { Module.httpResults = UTF8ToString(text); });

std::string base() {
  char* text = pageOrigin();
  std::string out(text);
  free(text);
  return out;
}

struct Run {
  HttpClient client;
  std::unique_ptr<HttpClient> small;  // with a body limit
  std::vector<std::string> results;
  int pending = 0;
  int failures = 0;
  std::unique_ptr<HttpClient> dropped;  // a client destroyed with a request under way
  bool cancelledCalled = false, droppedCalled = false;
  double startMs = 0;
  bool done = false;

  void result(const std::string& name, bool ok, const std::string& detail) {
    if (!ok) ++failures;
    results.push_back(std::string(ok ? "ok   " : "FAIL ") + name + (detail.empty() ? "" : ": " + detail));
  }
};

Run* run = nullptr;

const char* outcomeName(Outcome o) {
  switch (o) {
    case Outcome::Completed: return "completed";
    case Outcome::TimedOut: return "timed out";
    case Outcome::Failed: return "failed";
  }
  return "?";
}

void start(const std::string& origin) {
  const std::vector<Case> cases = {
      {"an answer arrives with its body", "/echo/hello", 5, Outcome::Completed, 200, "hello"},
      {"a missing page is an answer with its status", "/status/404", 5, Outcome::Completed, 404, ""},
      {"a server error is an answer with its status", "/status/503", 5, Outcome::Completed, 503, ""},
      {"a slow answer past the time-out times out", "/slow/3000", 0.4, Outcome::TimedOut, 0, ""},
      {"a refused connection fails", "http://127.0.0.1:9/", 5, Outcome::Failed, 0, ""},
      {"a URL that is not http fails", "ftp://127.0.0.1/x", 5, Outcome::Failed, 0, ""},
  };
  for (const Case& c : cases) {
    const std::string url = c.path.rfind("/", 0) == 0 ? origin + c.path : c.path;
    ++run->pending;
    run->client.get(url, c.timeout, [c](const HttpResponse& r) {
      --run->pending;
      bool ok = r.outcome == c.outcome && r.status == c.status && (c.body.empty() || r.body == c.body);
      run->result(c.name, ok,
                  std::string(outcomeName(r.outcome)) + " " + std::to_string(r.status) +
                      (r.error.empty() ? "" : " (" + r.error + ")"));
    });
  }
  // Too large a body fails, whatever its status.
  run->small = std::make_unique<HttpClient>();
  run->small->setMaxBodyBytes(4);
  ++run->pending;
  run->small->get(origin + "/echo/longer-than-four", 5, [](const HttpResponse& r) {
    --run->pending;
    run->result("a body over the limit fails", r.outcome == Outcome::Failed, outcomeName(r.outcome));
  });
  // A cancelled request and one of a destroyed client never call back, even when their answer
  // comes in later.
  const auto id = run->client.get(origin + "/slow/300", 5, [](const HttpResponse&) { run->cancelledCalled = true; });
  run->client.cancel(id);
  run->dropped = std::make_unique<HttpClient>();
  run->dropped->get(origin + "/slow/300", 5, [](const HttpResponse&) { run->droppedCalled = true; });
  run->dropped.reset();
}

void frame() {
  if (run->done) return;
  run->client.poll();
  run->small->poll();
  const double now = emscripten_get_now();
  if (run->pending > 0 || now - run->startMs < 1500) return;  // the cancelled answers come at 300 ms
  run->result("a cancelled request never calls back", !run->cancelledCalled, "");
  run->result("a destroyed client's request never calls back", !run->droppedCalled, "");
  run->done = true;
  std::string all;
  for (const std::string& line : run->results) all += line + "\n";
  publishResults(all.c_str());
}

}  // namespace

int main() {
  run = new Run;
  run->startMs = emscripten_get_now();
  start(base());
  emscripten_set_main_loop(frame, 0, false);
  return 0;
}
