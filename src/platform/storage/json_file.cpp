/*
 * Joins the whole-file calls to nlohmann's parser and printer, with failures returned as values.
 */
#include "platform/storage/json_file.h"

#include "platform/storage/files.h"

namespace eng::storage {

std::optional<nlohmann::json> parseJson(std::string_view text) {
  // With exceptions off a syntax error yields a discarded value, which differs from a parsed JSON
  // null.
  nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file) {
  const auto text = readText(file);
  if (!text) return std::nullopt;
  return parseJson(*text);
}

bool writeJsonAtomic(const std::filesystem::path& file, const nlohmann::json& value, int indent) {
  return writeAtomic(file, value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace eng::storage
