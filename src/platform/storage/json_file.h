#pragma once
// JSON in and out of files without exceptions: a bad file is "nothing", never a throw.
#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng::storage {

// Nothing on any syntax error, trailing garbage or invalid UTF-8.
std::optional<nlohmann::json> parseJson(std::string_view text);
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file);

// Compact when indent < 0. Text that is not UTF-8 is written with U+FFFD in its place.
bool writeJsonAtomic(const std::filesystem::path& file, const nlohmann::json& value, int indent = -1);

}  // namespace eng::storage
