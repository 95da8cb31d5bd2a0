/*
 * Turns edited themes into a fruit record's text and saves it only after checking it. SaveThemes
 * reads the current file, has RecordWithThemes swap in the new list, then compares the other
 * members and runs the text through the game's own record reader. Only when both agree does it
 * reach the writer. Each refusal comes back as a message, and the ordered JSON type keeps the
 * members in their places all the way through.
 */
#include "dev/theme_file.h"

#include <cmath>
#include <optional>
#include <nlohmann/json.hpp>

#include "platform/storage/files.h"

namespace Kelu {
namespace {

using Json = nlohmann::ordered_json;

// Colours are kept to three decimals, finer than a colour channel's step.
constexpr double kColorStep = 1000.0;
// Rounding to three decimals moves a channel by at most 0.0005; the rest leaves room for float
// error.
constexpr float kReadBackTolerance = 0.0006f;

Json ColorJson(const eng::Color& c) {
  Json out = Json::array();
  // For example, 0.33333 is written as 0.333.
  for (float v : {c.r, c.g, c.b, c.a}) out.push_back(std::round(static_cast<double>(v) * kColorStep) / kColorStep);
  return out;
}

Json ThemeJson(const Theme& t) {
  // Only the gradient's two ends are stored, and ReadBackFault compares it at the same two points.
  return Json{
      {"backgroundColor",
       {{"bottom", ColorJson(t.backgroundColor.evaluate(0.f))}, {"top", ColorJson(t.backgroundColor.evaluate(1.f))}}},
      {"obstacleColor", ColorJson(t.obstacleColor)},
      {"slicerColor", ColorJson(t.slicerColor)}};
}

// On one line, with a space after every colon and comma, as the records are written by hand.
void Inline(const Json& j, std::string& out) {
  if (j.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : j.items()) {
      if (!first) out += ", ";
      first = false;
      // Dumping the key as JSON adds the quotes and escapes any special characters in it.
      out += Json(key).dump();
      out += ": ";
      Inline(value, out);
    }
    out += '}';
  } else if (j.is_array()) {
    out += '[';
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (i) out += ", ";
      Inline(j[i], out);
    }
    out += ']';
  } else {
    out += j.dump();
  }
}

// One member a line; the themes one theme a line.
std::string RecordText(const Json& record) {
  std::string out = "{\n";
  std::size_t n = 0;
  for (const auto& [key, value] : record.items()) {
    out += "  " + Json(key).dump() + ": ";
    // An empty list, or a "themes" that is not an array, goes through Inline like any other
    // member.
    if (key == "themes" && value.is_array() && !value.empty()) {
      out += "[\n";
      for (std::size_t i = 0; i < value.size(); ++i) {
        out += "    ";
        Inline(value[i], out);
        out += i + 1 < value.size() ? ",\n" : "\n";
      }
      out += "  ]";
    } else {
      Inline(value, out);
    }
    // The counter moves on before the test, so the last member gets no comma, which JSON would
    // reject.
    out += ++n < record.size() ? ",\n" : "\n";
  }
  out += "}\n";
  return out;
}

bool Near(const eng::Color& a, const eng::Color& b) {
  return std::fabs(a.r - b.r) <= kReadBackTolerance && std::fabs(a.g - b.g) <= kReadBackTolerance &&
         std::fabs(a.b - b.b) <= kReadBackTolerance && std::fabs(a.a - b.a) <= kReadBackTolerance;
}

// Why `text` would not give the game these themes back, or empty when it would.
std::string ReadBackFault(const std::string& text, const std::vector<std::shared_ptr<Theme>>& themes) {
  // With exceptions off, bad text gives a discarded value instead of throwing. The themes must not
  // be null here; SaveThemes checks that first.
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return "the new text is not JSON";
  FruitAsset back;
  ReadFruitAsset(parsed, back);
  // The counts must match before the loop, which uses one index for both lists.
  if (back.themes.size() != themes.size()) return "the themes would read back as " + std::to_string(back.themes.size());
  for (std::size_t i = 0; i < themes.size(); ++i) {
    const Theme& want = *themes[i];
    const Theme& got = *back.themes[i];
    if (!Near(got.backgroundColor.evaluate(0.f), want.backgroundColor.evaluate(0.f)) ||
        !Near(got.backgroundColor.evaluate(1.f), want.backgroundColor.evaluate(1.f)) ||
        !Near(got.obstacleColor, want.obstacleColor) || !Near(got.slicerColor, want.slicerColor))
      return "theme " + std::to_string(i) + " would not read back as it is";
  }
  return {};
}

}  // namespace

std::filesystem::path FruitRecordFile(const std::filesystem::path& assetRoot, const std::string& fruitId) {
  return assetRoot / "Fruits" / (fruitId + ".json");
}

std::string RecordWithThemes(std::string_view record, const std::vector<std::shared_ptr<Theme>>& themes) {
  Json parsed = Json::parse(record, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return {};
  Json list = Json::array();
  // A null theme becomes an empty object so that the later ones keep their positions.
  for (const auto& t : themes) list.push_back(t ? ThemeJson(*t) : Json::object());
  // Assigning to an existing key keeps its place in the record; a record without "themes" gets it
  // as the last member.
  parsed["themes"] = std::move(list);
  return RecordText(parsed);
}

ThemeSaveResult SaveThemes(const std::filesystem::path& file, const std::vector<std::shared_ptr<Theme>>& themes,
                           const ThemeFileWriter& write) {
  const std::string name = file.filename().string();
  // The game gives a fruit without themes a plain white one, so an empty list would not read back.
  if (themes.empty()) return {false, name + ": a fruit needs at least one theme; nothing written"};
  for (const auto& t : themes)
    if (!t) return {false, name + ": a theme is missing; nothing written"};
  // The file is read afresh at each save, so edits made to its other members in the meantime are
  // kept.
  const std::optional<std::string> old = eng::storage::readText(file);
  if (!old) return {false, "cannot read " + file.string() + "; nothing written"};
  const std::string text = RecordWithThemes(*old, themes);
  if (text.empty()) return {false, name + " is not a JSON object; left as it was"};
  // Every other member must come back exactly as it was.
  Json before = Json::parse(*old), after = Json::parse(text);
  // With the themes taken out, the rest is compared as ordered JSON, so a member that moved counts
  // as a change just like one with a new value. Differences in spacing do not.
  before.erase("themes");
  after.erase("themes");
  if (before != after) return {false, name + ": other members would change; nothing written"};
  if (std::string fault = ReadBackFault(text, themes); !fault.empty())
    return {false, name + ": " + fault + "; nothing written"};
  // A caller's writer takes the place of the atomic write; with none given, the default empty
  // function tests false.
  const bool written = write ? write(file, text) : eng::storage::writeAtomic(file, text);
  if (!written) return {false, "could not write " + name + "; the old file is whole"};
  return {true, "saved " + std::to_string(themes.size()) + " themes to " + name};
}

}  // namespace Kelu
