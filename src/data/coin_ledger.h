#pragma once
// How the coin balance moved since the start, summed by where the coins came from or went to.
// Kept in memory only, beside the profile: a headless run reports it, so a long run can check
// that every coin it saw change is accounted for.
#include <array>
#include <cstdint>

namespace Kelu {

enum class CoinSource {
  BoxSold,           // the full fruit box sold without the video
  RewardMultiplied,  // the box sold at the video's multiplied price
  ShopPurchase,      // an item bought in a shop
  CompleteUnlock,    // an item paid for on the level-complete screen
  Other,             // any change that names no source
};

class CoinLedger {
 public:
  static constexpr std::array<CoinSource, 5> kSources = {CoinSource::BoxSold, CoinSource::RewardMultiplied,
                                                         CoinSource::ShopPurchase, CoinSource::CompleteUnlock,
                                                         CoinSource::Other};

  void Add(CoinSource source, int64_t change) { changes_[static_cast<std::size_t>(source)] += change; }
  int64_t Of(CoinSource source) const { return changes_[static_cast<std::size_t>(source)]; }
  int64_t Total() const {
    int64_t sum = 0;
    for (int64_t change : changes_) sum += change;
    return sum;
  }
  // The source's key in a run's summary: "box_sold", "reward_multiplied", …
  static const char* Name(CoinSource source);

 private:
  std::array<int64_t, kSources.size()> changes_{};
};

}  // namespace Kelu
