#pragma once
// The player's progress and its save file. Every change marks the record modified; the per-frame
// step writes the whole file once, however many changes the frame made. A pending change is also
// written when the app pauses or quits, so the last frame's change is not lost.
#include <string>
#include <vector>

#include "core/build_settings.h"
#include "core/singleton.h"
#include "data/coin_ledger.h"
#include "data/shop_item_data.h"
#include "data/user_data.h"

#include <filesystem>
#include <optional>

namespace Kelu {

class Profile : public Singleton<Profile> {
 public:
  using UserData = Kelu::UserData;

  static constexpr const char* PASSPHASE = BuildSettings::PASSPHASE;
  static constexpr const char* SAVE_FILE = "/save.dat";

  std::optional<UserData> data;  // none until the first load
  bool vip = false;              // the no-ads purchase; set from the store at each start, not saved
  bool modifed = false;          // the record changed since the last save

  // The save file in the per-app data directory.
  static std::filesystem::path SavePath();

  int CoinAmount() const;
  // `source` says where the coins came from or went to, for the run's ledger.
  void SetCoinAmount(int value, CoinSource source = CoinSource::Other);
  // Every balance change since the start, by source; not saved.
  const CoinLedger& CoinChanges() const { return coinChanges_; }
  const std::string& CharacterSkinName() const;
  void SetCharacterSkinName(const std::string& id);
  const Kelu::CharacterSkin* CharacterSkin() const { return characterSkin_; }
  void SetCharacterSkin(const Kelu::CharacterSkin* skin) { characterSkin_ = skin; }
  // The fruit kind picked in the fruit shop for the next level; not saved.
  const std::string& FruitName() const { return fruitName_; }
  void SetFruitName(const std::string& id) { fruitName_ = id; }
  // An owned fruit id drawn at random; empty text when none is owned.
  std::string RandomFruit() const;
  int Level() const;
  void SetLevel(int value);
  int Score() const;
  // Raises BestScore with it.
  void SetScore(int value);
  int BestScore() const;
  LocalTime FirstOpenTime() const;
  // The fruit box, filled by the level-complete screen (call RequestSave after changing it);
  // null before the first load.
  std::vector<FruitStack>* Stacks();
  int StackCoin() const;
  bool VIP() const { return vip; }
  void SetVIP(bool value);

  // Ownership and "already shown" tests match any entry that contains `id`.
  bool CharacterSkinOwned(const std::string& id) const;
  void AddCharacterSkin(const std::string& id);
  bool FruitOwned(const std::string& id) const;
  void AddFruit(const std::string& id);
  void MarkShownInShop(const std::string& id);
  bool ShownInShop(const std::string& id) const;
  void MarkShownInComplete(const std::string& id);
  bool ShownInComplete(const std::string& id) const;

  void UpdateCharacterSkin();
  void RequestSave() { modifed = true; }
  void LoadLocal();
  void Initialize() { LoadLocal(); }
  void SaveLocal();
  void LoadCloud();

  void awake() override;
  void update() override;
  void onApplicationPause(bool paused) override;
  void onApplicationQuit() override;

 private:
  void SaveIfModified();

  const Kelu::CharacterSkin* characterSkin_ = nullptr;
  std::string fruitName_;
  CoinLedger coinChanges_;
};

}  // namespace Kelu
