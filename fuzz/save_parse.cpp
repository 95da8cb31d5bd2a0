// Loading any save file either gives the record it holds or a new player; never a crash.
// The first input byte picks the layer: 'J' feeds the rest to the record parser as the deciphered
// JSON text, anything else feeds it to the whole load as the file's content.
// Any JSON object loads as a record, whatever its members hold; a record that loads writes out
// and reads back unchanged and in full, and the load's repairs always leave a playable record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/build_settings.h"
#include "data/save_file.h"
#include "data/user_data.h"

namespace {

constexpr const char* kPassphrase = Kelu::BuildSettings::PASSPHASE;

const Kelu::StartingItems& Starting() {
  static const Kelu::StartingItems items{{"ring"}, {"apple", "orange"}, true};
  return items;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const bool json = data[0] == 'J';
  const std::optional<Kelu::UserData> loaded =
      json ? Kelu::UserData::FromJson(rest) : Kelu::SaveFile::Decode(rest, kPassphrase);
  if (json) Check(loaded.has_value() == nlohmann::json::parse(rest, nullptr, false).is_object());

  if (loaded) {
    std::vector<std::string> lost;
    const auto again = Kelu::UserData::FromJson(loaded->ToJson(), nullptr, &lost);
    Check(again && *again == *loaded && lost.empty());
  }

  // The game's fallback: what it plays with after the load.
  Kelu::UserData record = loaded ? *loaded : Kelu::UserData::New();
  record.RepairAfterLoad(Starting());
  Check(record.level >= 1);
  Check(!record.characterSkins.empty() && !record.characterSkin.empty() && !record.fruits.empty());
  if (!loaded) {
    Check(record.level == 1 && record.nCoins == 0 && record.characterSkins == Starting().skins &&
          record.fruits == Starting().fruits && record.stacks.empty());
  }
  return 0;
}
