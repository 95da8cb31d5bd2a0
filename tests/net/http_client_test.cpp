/*
 * Checks the HTTP client against a local server, from plain answers to failures, timeouts,
 * cancellation and blocking waits. A request starts with get, but its callback runs only inside
 * poll, so most tests poll in a loop until a counter or the busy flag changes. The wait call
 * blocks for an outcome without delivering it, which leaves a poll still to be made. Routes marked
 * as hanging keep a request open for as long as a test needs it pending.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "net/local_http_server.h"
#include "platform/net/http_client.h"

namespace {

using eng::net::HttpClient;
using eng::net::HttpResponse;
using Outcome = eng::net::HttpResponse::Outcome;

// Polls until `done` holds; the deadline only guards against a hang of the test itself.
template <class Pred>
bool pumpUntil(HttpClient& client, Pred done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The condition is tested before the first poll, so one that already holds returns true without
  // polling.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    client.poll();
  }
  return true;
}

// The callback captures this object's address, so it must stay in place and alive while a request
// may still deliver. Counting calls, instead of setting a flag, exposes a second delivery.
struct Fetched {
  std::optional<HttpResponse> response;
  int calls = 0;
  HttpClient::Callback callback() {
    return [this](const HttpResponse& r) {
      response = r;
      ++calls;
    };
  }
};

TEST(HttpClient, DeliversStatusAndBodyOfCompletedRequests) {
  LocalHttpServer server;
  server.route("/config", {200, R"({"games_for_rating":3})"});
  server.route("/broken", {500, "oops"});
  HttpClient client;
  struct Case {
    const char* path;
    long status;
    const char* body;
  } cases[] = {
      {"/config", 200, R"({"games_for_rating":3})"},
      {"/missing", 404, R"({"error":"not found"})"},
      {"/broken", 500, "oops"},
  };
  // One client serves all the cases in turn. An error status such as 404 or 500 is still a
  // completed request; "/missing" has no route and gets the server's default reply.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Fetched f;
    client.get(server.url(c.path), 5.0, f.callback());
    ASSERT_TRUE(pumpUntil(client, [&] { return f.calls > 0; }));
    EXPECT_EQ(f.calls, 1);
    EXPECT_EQ(f.response->outcome, Outcome::Completed);
    EXPECT_EQ(f.response->status, c.status);
    EXPECT_EQ(f.response->body, c.body);
  }
  EXPECT_FALSE(client.busy());
}

TEST(HttpClient, CallsBackFromPollOnlyEvenForRequestsThatCannotStart) {
  HttpClient client;
  Fetched f;
  client.get("ftp://127.0.0.1/file", 1.0, f.callback());
  // The unsupported scheme fails at once, yet get must not call back itself; the failure waits for
  // a poll.
  EXPECT_EQ(f.calls, 0);
  ASSERT_TRUE(pumpUntil(client, [&] { return f.calls > 0; }));
  EXPECT_EQ(f.response->outcome, Outcome::Failed);
  EXPECT_FALSE(f.response->error.empty());
}

TEST(HttpClient, TimesOutWhenTheServerNeverAnswers) {
  LocalHttpServer server;
  server.route("/slow", {200, "", true});
  HttpClient client;
  Fetched f;
  const auto started = std::chrono::steady_clock::now();
  client.get(server.url("/slow"), 0.2, f.callback());
  ASSERT_TRUE(pumpUntil(client, [&] { return f.calls > 0; }));
  EXPECT_EQ(f.response->outcome, Outcome::TimedOut);
  // No response head ever arrived, so there is no status to report.
  EXPECT_EQ(f.response->status, 0);
  // Allows 10 ms of slack below the 0.2 s timeout.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(190));
  // The server did read the request, so the time ran out waiting for the answer and not while
  // connecting.
  EXPECT_EQ(server.requests("/slow"), 1);
}

TEST(HttpClient, FailsWhenNothingListens) {
  const int port = LocalHttpServer::ClosedPort();
  HttpClient client;
  Fetched f;
  client.get("http://127.0.0.1:" + std::to_string(port) + "/config", 2.0, f.callback());
  ASSERT_TRUE(pumpUntil(client, [&] { return f.calls > 0; }));
  EXPECT_EQ(f.response->outcome, Outcome::Failed);
}

TEST(HttpClient, RefusesBodiesBeyondTheLimit) {
  LocalHttpServer server;
  server.route("/big", {200, std::string(4096, 'x')});
  HttpClient client;
  client.setMaxBodyBytes(1000);
  Fetched f;
  client.get(server.url("/big"), 5.0, f.callback());
  ASSERT_TRUE(pumpUntil(client, [&] { return f.calls > 0; }));
  EXPECT_EQ(f.response->outcome, Outcome::Failed);
  // The 4096 bytes exceed the limit of 1000, and no partial body is handed over.
  EXPECT_TRUE(f.response->body.empty());
}

TEST(HttpClient, CancelledRequestsNeverCallBack) {
  LocalHttpServer server;
  server.route("/a", {200, "a"});
  server.route("/slow", {200, "", true});
  HttpClient client;
  Fetched cancelled, kept, cancelledEarly;
  const auto id = client.get(server.url("/slow"), 5.0, cancelled.callback());
  client.get(server.url("/a"), 5.0, kept.callback());
  // This request cannot start, so its failure is only waiting to be delivered; cancelling must
  // drop that too.
  const auto early = client.get("ftp://127.0.0.1/", 5.0, cancelledEarly.callback());
  client.cancel(id);
  client.cancel(early);
  // Waits for idle instead of a count, which also shows that the cancelled requests no longer keep
  // the client busy.
  ASSERT_TRUE(pumpUntil(client, [&] { return !client.busy(); }));
  EXPECT_EQ(cancelled.calls, 0);
  EXPECT_EQ(cancelledEarly.calls, 0);
  EXPECT_EQ(kept.calls, 1);
  EXPECT_EQ(kept.response->body, "a");
}

TEST(HttpClient, ACallbackMayStartTheNextRequest) {
  LocalHttpServer server;
  server.route("/first", {200, "1"});
  server.route("/second", {200, "2"});
  HttpClient client;
  std::vector<std::string> bodies;
  client.get(server.url("/first"), 5.0, [&](const HttpResponse& r) {
    bodies.push_back(r.body);
    // Starts a request from inside poll, so the client must cope with its set of requests growing
    // while it runs callbacks.
    client.get(server.url("/second"), 5.0, [&](const HttpResponse& r2) { bodies.push_back(r2.body); });
  });
  ASSERT_TRUE(pumpUntil(client, [&] { return bodies.size() == 2; }));
  EXPECT_EQ(bodies, (std::vector<std::string>{"1", "2"}));
}

TEST(HttpClient, WaitBlocksUntilTheOutcomeIsInOrItsBoundHasPassed) {
  LocalHttpServer server;
  server.route("/config", {200, "{}"});
  server.route("/slow", {200, "", true});
  const int closedPort = LocalHttpServer::ClosedPort();
  struct Case {
    const char* name;
    std::string url;
    double requestTimeout;
    double waitBound;
    bool outcomeIn;
    // Not checked when the wait gives up first, since no response exists then.
    Outcome outcome;
    double minSeconds;  // the wait really lasted this long
  } cases[] = {
      {"answered", server.url("/config"), 5.0, 5.0, true, Outcome::Completed, 0.0},
      {"nothing listens", "http://127.0.0.1:" + std::to_string(closedPort) + "/", 5.0, 5.0, true, Outcome::Failed, 0.0},
      {"request times out first", server.url("/slow"), 0.2, 5.0, true, Outcome::TimedOut, 0.19},
      {"wait gives up first", server.url("/slow"), 5.0, 0.2, false, Outcome::Failed, 0.19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new client per case keeps a request left by one case out of the next.
    HttpClient client;
    Fetched f;
    const auto id = client.get(c.url, c.requestTimeout, f.callback());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(client.wait(id, c.waitBound), c.outcomeIn);
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited.count(), c.minSeconds);
    // Under the 5 s bound, so a wait that has an outcome must return on it and not sit out its
    // full time.
    EXPECT_LT(waited.count(), 4.0);
    EXPECT_EQ(f.calls, 0) << "only poll() calls back";
    // When the outcome is already in, this single poll must deliver it.
    client.poll();
    if (c.outcomeIn) {
      ASSERT_EQ(f.calls, 1);
      EXPECT_EQ(f.response->outcome, c.outcome);
    } else {
      EXPECT_EQ(f.calls, 0);
      // Giving up on the wait does not end the request, which stays pending until cancelled here.
      client.cancel(id);
    }
    // Delivered or cancelled: nothing is left to wait for.
    const auto again = std::chrono::steady_clock::now();
    // An id with nothing pending returns false at once, despite the 60 s bound.
    EXPECT_FALSE(client.wait(id, 60.0));
    EXPECT_LT(std::chrono::steady_clock::now() - again, std::chrono::seconds(1));
  }
}

TEST(HttpClient, DestroyingTheClientDropsPendingRequests) {
  LocalHttpServer server;
  server.route("/slow", {200, "", true});
  // Declared outside the client's scope, so the count can be read after the client is destroyed.
  Fetched f;
  {
    HttpClient client;
    client.get(server.url("/slow"), 5.0, f.callback());
    client.poll();
  }
  EXPECT_EQ(f.calls, 0);
}

}  // namespace
