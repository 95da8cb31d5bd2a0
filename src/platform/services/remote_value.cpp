/*
 * Turns a response body into a map of keys to JSON values and reads single values with a fixed
 * type. The body passes a nesting scan before the parser sees it. Each reader tries the fetched
 * value, then the default, then returns a zero value; a type mismatch moves on silently to the
 * next of these.
 */
#include "platform/services/remote_value.h"

#include "platform/storage/json_file.h"

namespace eng {
namespace {

// Copying and writing JSON recurse per level, so a hostile body of deep nesting could exhaust the
// stack later on; configuration values are flat, so such a body is simply refused.
constexpr int kMaxNesting = 32;

// Brackets inside strings do not count, so {"a":"[[["} has depth 1. With a limit of 32, the 33rd
// open level refuses the text. Malformed text may pass; judging it is left to the parser.
bool nestingWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

std::optional<RemoteValues> parseRemoteValues(std::string_view body) {
  if (!nestingWithin(body, kMaxNesting)) return std::nullopt;
  std::optional<nlohmann::json> doc = storage::parseJson(body);
  if (!doc || !doc->is_object()) return std::nullopt;
  RemoteValues values;
  // A JSON null is stored like any other value, but no reader accepts it, so the default still
  // answers.
  for (auto& [key, value] : doc->items()) values.emplace(key, value);
  return values;
}

RemoteValue::RemoteValue(std::optional<nlohmann::json> fetched, std::optional<RemoteDefault> fallback)
    : fetched_(std::move(fetched)), default_(std::move(fallback)) {}

std::string RemoteValue::asString() const {
  if (fetched_ && fetched_->is_string()) return fetched_->get_ref<const std::string&>();
  if (default_)
    if (const auto* text = std::get_if<std::string>(&*default_)) return *text;
  return {};
}

int64_t RemoteValue::asLong() const {
  // Tested first because is_number_integer() is also true for unsigned numbers;
  // 18446744073709551615 comes out as -1.
  if (fetched_ && fetched_->is_number_unsigned())
    return static_cast<int64_t>(fetched_->get<uint64_t>());  // wraps; the low bits are what count
  if (fetched_ && fetched_->is_number_integer()) return fetched_->get<int64_t>();
  if (default_)
    if (const auto* n = std::get_if<int32_t>(&*default_)) return *n;
  return 0;
}

double RemoteValue::asDouble() const {
  if (fetched_ && fetched_->is_number()) return fetched_->get<double>();
  if (default_) {
    // Either numeric default counts here, whereas asLong() takes only an integer one.
    if (const auto* f = std::get_if<float>(&*default_)) return *f;
    if (const auto* n = std::get_if<int32_t>(&*default_)) return *n;
  }
  return 0.0;
}

bool RemoteValue::asBool() const {
  if (fetched_ && fetched_->is_boolean()) return fetched_->get<bool>();
  if (default_)
    if (const auto* b = std::get_if<bool>(&*default_)) return *b;
  return false;
}

}  // namespace eng
