/*
 * Holds int and float settings in a sorted map and mirrors them to a JSON file. The constructor
 * loads the file through parse and falls back to salvage when the text is not a JSON object; after
 * that the getters read only the map. The setters and deletes alter the map first and then call
 * changed, which hands the complete serialized text to the FileWriter or, without one, goes
 * through save to writeAtomic. Calling save with a writer also waits for its flush.
 */
#include "platform/storage/key_value_store.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <version>

#include "platform/base/log.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/files.h"
#include "platform/storage/json_file.h"

namespace eng::storage {
namespace {

// The shortest text that reads back as the same float, so 0.7f is stored as 0.7 and not as
// the 0.699999988 its double would print.
std::string formatFloat(float value) {
  char buffer[64];
#if defined(__cpp_lib_to_chars)
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars adds no terminating zero, so the length has to come from result.ptr.
  std::string text(buffer, result.ptr);
#else
  // Nine significant digits are enough to tell any two floats apart, so the loop ends with a text
  // that reads back equal. 0.7f already stops at six digits, as 0.7.
  for (int precision = 6; precision <= 9; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  std::string text(buffer);
#endif
  // A whole number still needs to read back as a float.
  if (text.find_first_of(".eE") == std::string::npos) text += ".0";
  return text;
}

std::optional<KeyValueStore::Value> toValue(const nlohmann::json& json) {
  // The unsigned test comes first because is_number_integer is true for unsigned values too. Read
  // as int64_t, 18446744073709551615 would turn into -1 and pass the range check below.
  if (json.is_number_unsigned()) {
    const uint64_t v = json.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(v);
  }
  if (json.is_number_integer()) {
    const int64_t v = json.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
  }
  if (json.is_number_float()) {
    double v = json.get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    // The shortest text of FLT_MAX reads back as a double just above it.
    if (std::fabs(v) > FLT_MAX) {
      // The margin is just under one float step at that size: 3.4028235e+38 is pulled back to
      // FLT_MAX, while 3.5e+38 is refused.
      if (std::fabs(v) > static_cast<double>(FLT_MAX) * (1.0 + std::ldexp(1.0, -24))) return std::nullopt;
      v = std::copysign(static_cast<double>(FLT_MAX), v);
    }
    return static_cast<float>(v);
  }
  return std::nullopt;
}

size_t skipSpace(std::string_view text, size_t at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
  return at;
}

// The end of the string literal that opens at `at` (just past its closing quote), or npos. Raw
// control characters cannot be part of one.
size_t stringEnd(std::string_view text, size_t at) {
  for (size_t i = at + 1; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20) return std::string_view::npos;
    // Steps over the escaped character, so the quote in \" does not end the string.
    if (c == '\\')
      ++i;
    else if (c == '"')
      return i + 1;
  }
  return std::string_view::npos;
}

// Takes a run of number characters without checking their grammar: a run such as 1-2 is left for
// parseJson to refuse. Returns `at` itself when there is no number.
size_t numberEnd(std::string_view text, size_t at) {
  while (at < text.size() && std::string_view("+-.0123456789eE").find(text[at]) != std::string_view::npos) ++at;
  return at;
}

}  // namespace

// A key string, a colon and a number that ends at a comma or the closing brace; anything else is
// skipped, looking for the next quote.
KeyValueStore::Entries KeyValueStore::salvage(std::string_view text) {
  Entries entries;
  // A failed candidate moves the search on by one character only, so its closing quote may be
  // tried as an opening one.
  for (size_t at = text.find('"'); at != std::string_view::npos; at = text.find('"', at + 1)) {
    const size_t keyEnd = stringEnd(text, at);
    if (keyEnd == std::string_view::npos) continue;
    const size_t colon = skipSpace(text, keyEnd);
    if (colon >= text.size() || text[colon] != ':') continue;
    const size_t number = skipSpace(text, colon + 1);
    const size_t end = numberEnd(text, number);
    const size_t next = skipSpace(text, end);
    // The delimiter proves that the number is complete. In {"a": 1, "b": 2.5, "c": 7 the first two
    // entries are kept, but c is not: the text ends there, and 7 could be the start of 75.
    if (end == number || next >= text.size() || (text[next] != ',' && text[next] != '}')) continue;
    // The parser undoes the escapes in the key, so it matches the key that a normal load would
    // give.
    const auto key = parseJson(text.substr(at, keyEnd - at));
    const auto value = parseJson(text.substr(number, end - number));
    if (!key || !key->is_string() || !value) continue;
    // A key that occurs twice keeps its last usable value.
    if (auto v = toValue(*value)) entries.insert_or_assign(key->get<std::string>(), *v);
    at = next;
  }
  return entries;
}

KeyValueStore::KeyValueStore(std::filesystem::path file, FileWriter* writer) : file_(std::move(file)), writer_(writer) {
  std::error_code error;
  // With an error code exists does not throw; a failed check returns false and counts as a missing
  // file.
  if (!std::filesystem::exists(file_, error)) {
    log::info("storage: no preferences at " + file_.string() + " yet; starting empty");
    return;
  }
  const auto text = readText(file_);
  if (!text) {
    log::warning("storage: preferences at " + file_.string() + " are unreadable; starting empty");
    return;
  }
  size_t dropped = 0;
  auto parsed = parse(*text, &dropped);
  if (!parsed) {
    // Damaged: keep what is still whole, and the file itself for support.
    entries_ = salvage(*text);
    std::string why;
    const auto aside = keepAside(file_, kDamagedSuffix, kDamagedKept, &why);
    log::warning("storage: preferences at " + file_.string() + " are damaged; read the " +
                 std::to_string(entries_.size()) + " entries still whole and " +
                 (aside ? "kept the file as " + aside->string() : "could not keep the file aside: " + why));
    // Written back only once the damaged file has moved aside, since saving would otherwise
    // replace the sole copy of it. With nothing salvaged, no new file is made until a change or an
    // explicit save.
    if (aside && !entries_.empty()) save();
    return;
  }
  entries_ = std::move(*parsed);
  if (dropped > 0)
    log::warning("storage: dropped " + std::to_string(dropped) +
                 " preference entries that are not 32-bit ints or floats");
}

int KeyValueStore::getInt(std::string_view key, int defaultValue) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  if (const int* value = std::get_if<int>(&it->second)) return *value;
  // Some writers store every number as a float: 0.0 is still the integer 0.
  const float f = std::get<float>(it->second);
  // The range is checked before the cast, which is undefined outside it. The upper bound is strict
  // because 2147483647 has no exact float and would round up to 2147483648. So 3.0 gives 3, and
  // 3.5 gives the default.
  const bool whole = std::floor(f) == f && f >= -2147483648.0f && f < 2147483648.0f;
  return whole ? static_cast<int>(f) : defaultValue;
}

float KeyValueStore::getFloat(std::string_view key, float defaultValue) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  const float* value = std::get_if<float>(&it->second);
  return value ? *value : defaultValue;
}

bool KeyValueStore::hasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void KeyValueStore::setInt(std::string_view key, int value) {
  entries_.insert_or_assign(std::string(key), Value(value));
  changed();
}

void KeyValueStore::setFloat(std::string_view key, float value) {
  // Returning before the map is touched leaves the key's earlier value in place.
  if (!std::isfinite(value)) {
    log::warning("storage: refused a float that is not finite for key " + std::string(key));
    return;
  }
  entries_.insert_or_assign(std::string(key), Value(value));
  changed();
}

void KeyValueStore::deleteKey(std::string_view key) {
  const auto it = entries_.find(key);
  // A key that is not there causes no write.
  if (it == entries_.end()) return;
  entries_.erase(it);
  changed();
}

void KeyValueStore::deleteAll() {
  entries_.clear();
  changed();
}

bool KeyValueStore::save() {
  std::error_code error;
  // writeAtomic needs an existing directory. The error is not examined here: if the directory is
  // still missing, the write below fails and reports it.
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), error);
  if (writer_) {
    writer_->write(file_, serialize(entries_));
    return writer_->flush();
  }
  const bool ok = writeAtomic(file_, serialize(entries_));
  if (!ok && !writeFailureLogged_) log::warning("storage: cannot write preferences to " + file_.string());
  writeFailureLogged_ = !ok;  // one warning per run of failures
  return ok;
}

void KeyValueStore::changed() {
  if (!writer_) {
    // The setters return nothing, so without a writer a failed write shows only in the log; the
    // new value stays in memory.
    save();
    return;
  }
  std::error_code error;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), error);
  writer_->write(file_, serialize(entries_));
}

// The map is ordered by key, so equal entries give equal text. An int 3 under a and 0.7f under b
// become the lines "a": 3, and "b": 0.7 between the braces.
std::string KeyValueStore::serialize(const Entries& entries) {
  if (entries.empty()) return "{}\n";
  std::string text = "{\n";
  bool first = true;
  for (const auto& [key, value] : entries) {
    if (!first) text += ",\n";
    first = false;
    text += "  ";
    // Quotes and escapes the key; the replace handler keeps dump from throwing on bytes that are
    // not UTF-8.
    text += nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += ": ";
    if (const int* i = std::get_if<int>(&value))
      text += std::to_string(*i);
    else
      text += formatFloat(std::get<float>(value));
  }
  text += "\n}\n";
  return text;
}

std::optional<KeyValueStore::Entries> KeyValueStore::parse(std::string_view text, size_t* dropped) {
  const auto json = parseJson(text);
  // A bare array or number is valid JSON but still gives nothing, so the constructor treats such a
  // file as damaged.
  if (!json || !json->is_object()) return std::nullopt;
  Entries entries;
  size_t bad = 0;
  for (const auto& [key, item] : json->items()) {
    if (auto value = toValue(item))
      entries.insert_or_assign(key, *value);
    else
      ++bad;
  }
  if (dropped) *dropped = bad;
  return entries;
}

}  // namespace eng::storage
