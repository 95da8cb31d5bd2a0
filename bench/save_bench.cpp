// One save of a well-played profile (JSON text, cipher envelope, atomic replace of the file) and
// one load (read, decipher, parse). The key derivation dominates both; the write also waits for
// the disk, as the game's does.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/build_settings.h"
#include "data/save_file.h"
#include "platform/storage/files.h"

namespace {

// Fixed values, so each run saves the same record and the byte counts can be compared.
Kelu::UserData PlayedProfile() {
  Kelu::UserData d = Kelu::UserData::New();
  d.nCoins = 12345;
  d.characterSkin = "shuriken";
  d.characterSkins = {"ring", "crescent", "shuriken", "saw", "gear", "diamond", "flower"};
  d.fruits = {"apple", "orange", "lemon", "watermelon", "strawberry", "kiwi"};
  // Copies the list as it stands, so it has to follow the assignment of characterSkins.
  d.shownInShopItems = d.characterSkins;
  d.shownInCompleteItems = {"saw", "gear", "diamond", "flower", "lemon", "watermelon", "strawberry", "kiwi"};
  d.stacks = {{"kiwi", 40}, {"apple", 35}};
  d.level = 48;
  d.score = 910;
  d.bestScore = 1480;
  return d;
}

// Owns a fresh temporary directory for one benchmark and deletes it with its contents on leaving
// scope, early returns included. If creation fails, dir_ stays empty: ok() is false and nothing is
// removed.
class SaveDir {
 public:
  SaveDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zandor-save-bench-XXXXXX";
    // mkdtemp writes the chosen name over the six X's in place, so it needs a writable buffer, and
    // dir_ takes the string only afterwards.
    if (::mkdtemp(pattern.data())) dir_ = pattern;
  }
  ~SaveDir() {
    // With an error code, a failed removal is ignored rather than thrown out of the destructor.
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  std::filesystem::path file() const { return dir_ / "save.dat"; }
  bool ok() const { return !dir_.empty(); }

 private:
  std::filesystem::path dir_;
};

void BM_SaveProfile(benchmark::State& state) {
  SaveDir dir;
  if (!dir.ok()) return state.SkipWithError("no temporary directory");
  const Kelu::UserData record = PlayedProfile();
  for (auto _ : state) {
    // The path is the same each time, so from the second iteration on an existing file is
    // replaced.
    if (!Kelu::SaveFile::Write(dir.file(), record, Kelu::BuildSettings::PASSPHASE))
      return state.SkipWithError("write failed");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(dir.file()));
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMicrosecond);

void BM_LoadProfile(benchmark::State& state) {
  SaveDir dir;
  // The file is written once, outside the timed loop, with the passphrase that Decode is given
  // below.
  if (!dir.ok() || !Kelu::SaveFile::Write(dir.file(), PlayedProfile(), Kelu::BuildSettings::PASSPHASE))
    return state.SkipWithError("cannot write the save file");
  for (auto _ : state) {
    auto text = eng::storage::readText(dir.file());
    // An unreadable file becomes nullopt, so it ends at the same check as a failed decode.
    auto record = text ? Kelu::SaveFile::Decode(*text, Kelu::BuildSettings::PASSPHASE) : std::nullopt;
    if (!record) return state.SkipWithError("load failed");
    benchmark::DoNotOptimize(record->level);
  }
}
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMicrosecond);

}  // namespace
