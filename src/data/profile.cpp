/*
 * Holds the player's record in memory and mirrors it in an enciphered save file. Waking loads or
 * creates the record, repairs it against the shop's catalogue and resolves the worn skin. Changes
 * to the record set a modified flag, and update hands over at most one write a frame however many
 * changes came in; pausing and quitting also wait for the disk. Without a record, getters return
 * fallbacks and changes to it are ignored.
 */
#include "data/profile.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <system_error>

#include "core/event_manager.h"
#include "core/need.h"
#include "data/save_file.h"
#include "data/shop_manager.h"
#include "platform/base/log.h"
#include "platform/scene/runtime.h"
#include "platform/services/services.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/files.h"

namespace Kelu {
namespace {

namespace fs = std::filesystem;

// Has static lifetime, so CharacterSkinName can return a reference even when there is no record.
const std::string kEmpty;

bool AnyContains(const std::vector<std::string>& list, const std::string& id) {
  for (const auto& entry : list)
    if (entry.find(id) != std::string::npos) return true;
  return false;
}

void Announce(EventType type) {
  // The bus is null during shutdown, and the announcement is then dropped.
  if (EventManager* bus = EventManager::Instance()) bus->Annouce(type, nullptr);
}

StartingItems StartingItemsOf(const ShopManager* shop) {
  StartingItems items;
  if (!shop) return items;
  for (const auto& skin : shop->CharacterSkins())
    if (IsFreeStartingItem(skin)) items.skins.push_back(skin.id);
  for (const auto& fruit : shop->Fruits())
    if (IsFreeStartingItem(fruit)) items.fruits.push_back(fruit.id);
  // Tells a catalogue without skins from one whose skins are all paid for; the skin list is empty
  // in both cases.
  items.catalogueHasSkins = !shop->CharacterSkins().empty();
  return items;
}

// A file we could not read is kept for support rather than overwritten by a new player's.
void KeepAside(const fs::path& file) {
  std::string error;
  if (auto aside = eng::storage::keepAside(file, SaveFile::BAD_SUFFIX, SaveFile::BAD_KEPT, &error))
    eng::log::warning("[Profile] the save file could not be read; kept it as " + aside->string());
  else
    eng::log::warning("[Profile] could not keep the unreadable save file aside: " + error);
}

}  // namespace

fs::path Profile::SavePath() {
  // The file name is appended as text, not joined as a path, so a separator must come from one of
  // the two strings.
  return fs::path(eng::Runtime::current().services().dataDirectory().string() + SAVE_FILE);
}

void Profile::awake() { LoadLocal(); }

void Profile::update() { SaveIfModified(); }

// The process may end while paused or after quitting: the write must be on disk first.
void Profile::onApplicationPause(bool paused) {
  if (!paused) return;
  SaveIfModified();
  eng::Runtime::current().services().files().flush();
}

void Profile::onApplicationQuit() {
  SaveIfModified();
  eng::Runtime::current().services().files().flush();
  Singleton<Profile>::onApplicationQuit();
}

void Profile::SaveIfModified() {
  if (!modifed) return;
  // Cleared when the write is handed over, not when it ends; failures after that are the writer's
  // concern.
  modifed = false;
  SaveLocal();
}

void Profile::LoadLocal() {
  // The catalogue decides the starting items, so it exists before the record is repaired.
  const ShopManager* shop = KELU_NEED(ShopManager);

  const fs::path file = SavePath();
  std::error_code error;
  // symlink_status looks at the link itself, so a dangling link counts as present and goes down
  // the unreadable-file path. The error_code form reports failure without throwing.
  const bool present = fs::exists(fs::symlink_status(file, error));
  bool loaded = false;
  if (present) {
    // Stands as the reason if readText returns nothing.
    std::string reason = "it cannot be read";
    std::vector<std::string> lost;
    // An exception from reading or decoding must not stop the service from waking; it only becomes
    // the logged reason.
    try {
      if (auto text = eng::storage::readText(file)) {
        if (auto record = SaveFile::Decode(*text, PASSPHASE, &reason, &lost)) {
          // Replaced only after a successful decode, so a failed load leaves a record already in
          // memory as it was.
          data = std::move(*record);
          loaded = true;
        }
      }
    } catch (const std::exception& e) {
      reason = e.what();
    }
    // The rest of the record loaded; the file keeps these members until the next save.
    for (const std::string& what : lost) eng::log::warning("[Profile] save file: " + what);
    if (!loaded) {
      eng::log::warning("[Profile] ignoring the save file: " + reason);
      KeepAside(file);
      // The record in memory is now the only copy.
      if (data) modifed = true;
    }
  }
  // Reached on a first start, or when the file was unreadable and no earlier record exists.
  // Marking it modified makes the next update write the new record.
  if (!data) {
    data = UserData::New();
    modifed = true;
  }
  // Runs for loaded and new records alike, and before the skin is resolved, so that the lookup
  // uses the repaired record.
  data->RepairAfterLoad(StartingItemsOf(shop));
  UpdateCharacterSkin();
}

// The writer enciphers a copy of the record on its own thread, so the frame only pays the copy;
// a failure is retried and logged there.
void Profile::SaveLocal() {
  if (!data) return;
  // The capture copies the record now, so the main thread may go on changing data while the writer
  // encodes.
  eng::Runtime::current().services().files().write(SavePath(),
                                                   [record = *data] { return SaveFile::Encode(record, PASSPHASE); });
}

void Profile::LoadCloud() { Announce(EventType::ProfileReloaded); }

int Profile::CoinAmount() const { return data ? data->nCoins : 0; }

void Profile::SetCoinAmount(int value, CoinSource source) {
  if (!data) return;
  // Must come before the assignment, as it needs the old balance: going from 120 to 70 books -50.
  // Subtracting in 64 bits cannot overflow for int balances.
  coinChanges_.Add(source, static_cast<int64_t>(value) - data->nCoins);
  data->nCoins = value;
  // The new balance is already stored, so a listener that reads it back does not get the old one.
  Announce(EventType::CoinAmountChanged);
  modifed = true;
}

const std::string& Profile::CharacterSkinName() const { return data ? data->characterSkin : kEmpty; }

void Profile::SetCharacterSkinName(const std::string& id) {
  if (!data) return;
  data->characterSkin = id;
  // Resolved before the announcement, so listeners find the name and the cached skin in step.
  UpdateCharacterSkin();
  Announce(EventType::CharacterSkinChanged);
  modifed = true;
}

std::string Profile::RandomFruit() const {
  // No fruits gives an empty id, and no random number is asked of an empty range.
  if (!data || data->fruits.empty()) return {};
  const int index = eng::Runtime::current().random().range(0, static_cast<int>(data->fruits.size()));
  return data->fruits[static_cast<std::size_t>(index)];
}

int Profile::Level() const { return data ? data->level : 1; }

void Profile::SetLevel(int value) {
  if (!data) return;
  data->level = value;
  modifed = true;
}

int Profile::Score() const { return data ? data->score : 0; }

void Profile::SetScore(int value) {
  if (!data) return;
  data->score = value;
  // The best score only rises here: with a best of 40, a score of 25 leaves it and 55 replaces it.
  if (value > data->bestScore) data->bestScore = value;
  modifed = true;
}

int Profile::BestScore() const { return data ? data->bestScore : 0; }

LocalTime Profile::FirstOpenTime() const { return data ? data->firstOpenTime : LocalNow(); }

// Points into the live record. A change made through it does not set the modified flag by itself.
std::vector<FruitStack>* Profile::Stacks() { return data ? &data->stacks : nullptr; }

int Profile::StackCoin() const {
  if (!data) return 0;
  // A hand-edited file must not overflow the sum.
  int64_t sum = 0;
  for (const FruitStack& stack : data->stacks) sum += stack.coins;
  // Two stacks of 2000000000 coins add up to 4000000000 and come back as 2147483647.
  return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void Profile::SetVIP(bool value) {
  // Setting the same value again announces nothing. The flag is kept outside the record, so a
  // change asks for no save.
  if (value == vip) return;
  vip = value;
  Announce(EventType::VipChanged);
}

bool Profile::CharacterSkinOwned(const std::string& id) const { return data && AnyContains(data->characterSkins, id); }

void Profile::AddCharacterSkin(const std::string& id) {
  // An item already counted as owned is not added again, and no save is requested.
  if (!data || CharacterSkinOwned(id)) return;
  data->characterSkins.push_back(id);
  modifed = true;
}

bool Profile::FruitOwned(const std::string& id) const { return data && AnyContains(data->fruits, id); }

void Profile::AddFruit(const std::string& id) {
  if (!data || FruitOwned(id)) return;
  data->fruits.push_back(id);
  modifed = true;
}

void Profile::MarkShownInShop(const std::string& id) {
  if (!data) return;
  data->shownInShopItems.push_back(id);
  modifed = true;
}

bool Profile::ShownInShop(const std::string& id) const { return data && AnyContains(data->shownInShopItems, id); }

void Profile::MarkShownInComplete(const std::string& id) {
  if (!data) return;
  data->shownInCompleteItems.push_back(id);
  modifed = true;
}

bool Profile::ShownInComplete(const std::string& id) const {
  return data && AnyContains(data->shownInCompleteItems, id);
}

void Profile::UpdateCharacterSkin() {
  const ShopManager* shop = KELU_NEED(ShopManager);
  if (!shop) {
    characterSkin_ = nullptr;
    return;
  }
  // Without a record, the catalogue's first skin stands in. That pointer leads into the shop's own
  // list and is not owned here, so it holds only while the list stays in place.
  if (data)
    characterSkin_ = shop->GetCharacterSkin(data->characterSkin);
  else
    characterSkin_ = shop->CharacterSkins().empty() ? nullptr : &shop->CharacterSkins().front();
}

}  // namespace Kelu
