#include "services/mini_xpromo_web.h"

#include <utility>

#include "platform/scene/runtime.h"

namespace Kelu {

MiniXPromoWeb::MiniXPromoWeb() = default;
MiniXPromoWeb::~MiniXPromoWeb() = default;

eng::Routine MiniXPromoWeb::Get(std::string url, double timeoutSeconds, std::shared_ptr<Answer> answer) {
  if (!http) {
    http = std::make_unique<eng::net::HttpClient>();
    http->setMaxBodyBytes(MAX_VIDEO_BYTES);
  }
  ++requestsSent;
  eng::net::HttpClient* client = http.get();
  const eng::net::RequestId request = client->get(url, timeoutSeconds, [answer](const eng::net::HttpResponse& r) {
    answer->response = r;
    answer->done = true;
  });
  eng::Runtime* rt = eng::Runtime::currentOrNull();
  if (rt && rt->time().virtualClock()) {
    // The grace only guards against a transfer that overstays curl's own time-out.
    constexpr double kGraceSeconds = 1.0;
    if (client->wait(request, timeoutSeconds + kGraceSeconds)) {
      client->poll();
    } else {
      client->cancel(request);
      answer->response = {};
      answer->response.outcome = eng::net::HttpResponse::Outcome::TimedOut;
      answer->done = true;
    }
  }
  // Everything a co_await takes is named first: GCC 12 may destroy the temporaries of a co_await
  // expression twice.
  eng::WaitUntil answered{[client, answer] {
    if (!answer->done) client->poll();
    return answer->done;
  }};
  co_await std::move(answered);
}

}  // namespace Kelu
