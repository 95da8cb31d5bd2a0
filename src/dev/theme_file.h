#pragma once
// Writes a fruit kind's themes back into its record under assets/ (Fruits/<id>.json). Only the
// "themes" member changes; every other member keeps its value and place, and the file keeps its
// one-member-a-line layout. The new text is read back before anything is written, and written
// atomically, so a bad edit or a failed write leaves the old file whole.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/level_assets.h"

namespace Kelu {

struct ThemeSaveResult {
  bool ok = false;
  std::string message;  // one line for the author: what was written, or why nothing was
};

// Replaces a file's content; true when the new content is in place.
using ThemeFileWriter = std::function<bool(const std::filesystem::path& file, std::string_view text)>;

// The record's file for a fruit id under the asset root.
std::filesystem::path FruitRecordFile(const std::filesystem::path& assetRoot, const std::string& fruitId);

// The record's text with `themes` in place of its own; empty when `record` is not a JSON object.
std::string RecordWithThemes(std::string_view record, const std::vector<std::shared_ptr<Theme>>& themes);

ThemeSaveResult SaveThemes(const std::filesystem::path& file, const std::vector<std::shared_ptr<Theme>>& themes,
                           const ThemeFileWriter& write = {});

}  // namespace Kelu
