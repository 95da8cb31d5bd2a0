#pragma once
// The desktop analytics log: every event, user property and user id the desktop services send,
// one JSON object a line in analytics.jsonl in the data directory. Event lines are
//   {"service":"primary"|"social","name":...,"params":{...},"value":1.0,"t":12.5}
// with "params" and "value" left out when there are none; "t" is seconds since start on the
// engine clock. Settings lines carry "user_property" ({name: value}), "user_id" or
// "collection_enabled" in place of "name". The file is the running engine's; main thread only.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace eng::analytics_log {

inline constexpr const char* kFileName = "analytics.jsonl";

std::filesystem::path file();
// Appends `line` with its "t" added; a failed write is logged once and otherwise ignored.
void append(nlohmann::ordered_json line);

}  // namespace eng::analytics_log
