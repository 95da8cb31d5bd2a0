#pragma once
// The cross-promotion's HTTP GETs, awaited by its routines and polled from the frame. On a
// virtual clock (headless runs, tests) the frame that sends a request waits in real time for its
// answer, bounded by the request's time-out, so a run never depends on how fast the network is.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/net/http_client.h"
#include "platform/scene/routine.h"

namespace Kelu {

class MiniXPromoWeb {
 public:
  static constexpr double CONFIG_TIMEOUT = 10.0;
  static constexpr double VIDEO_TIMEOUT = 60.0;
  // Promotional clips are short; a larger answer is refused as a failed request.
  static constexpr std::size_t MAX_VIDEO_BYTES = std::size_t{32} << 20;

  struct Answer {
    bool done = false;
    eng::net::HttpResponse response;
    bool NetworkError() const { return response.outcome != eng::net::HttpResponse::Outcome::Completed; }
    bool HttpError() const { return !NetworkError() && (response.status < 200 || response.status >= 300); }
  };

  MiniXPromoWeb();
  ~MiniXPromoWeb();

  // Sends a GET of `url` and finishes once `answer` holds its outcome.
  eng::Routine Get(std::string url, double timeoutSeconds, std::shared_ptr<Answer> answer);

  int RequestsSent() const { return requestsSent; }

 private:
  std::unique_ptr<eng::net::HttpClient> http;  // made with the first request
  int requestsSent = 0;
};

}  // namespace Kelu
