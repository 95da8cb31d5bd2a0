// Any prefs.json text loads without crashing, whole or damaged, and what it loads writes out
// and reads back to the same entries, bit for bit.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/storage/key_value_store.h"

namespace {

bool sameEntries(const eng::storage::KeyValueStore::Entries& a, const eng::storage::KeyValueStore::Entries& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    if (i->first != j->first || i->second.index() != j->second.index()) return false;
    if (const float* f = std::get_if<float>(&i->second)) {
      if (std::bit_cast<uint32_t>(*f) != std::bit_cast<uint32_t>(std::get<float>(j->second))) return false;
    } else if (std::get<int>(i->second) != std::get<int>(j->second)) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using eng::storage::KeyValueStore;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // What a damaged file still gives is written back the same way.
  const auto kept = KeyValueStore::salvage(text);
  const auto keptAgain = KeyValueStore::parse(KeyValueStore::serialize(kept));
  if (!keptAgain || !sameEntries(kept, *keptAgain)) std::abort();
  const auto entries = KeyValueStore::parse(text);
  if (!entries) return 0;
  // The parser only accepts UTF-8, so every key writes out unchanged.
  const auto again = KeyValueStore::parse(KeyValueStore::serialize(*entries));
  if (!again || !sameEntries(*entries, *again)) std::abort();
  return 0;
}
