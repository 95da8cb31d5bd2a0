/*
 * Turns a coin source into its fixed summary key; Other and a value outside the enum both give
 * "other".
 */
#include "data/coin_ledger.h"

namespace Kelu {

const char* CoinLedger::Name(CoinSource source) {
  switch (source) {
    case CoinSource::BoxSold: return "box_sold";
    case CoinSource::RewardMultiplied: return "reward_multiplied";
    case CoinSource::ShopPurchase: return "shop_purchase";
    case CoinSource::CompleteUnlock: return "complete_unlock";
    case CoinSource::Other: break;
  }
  return "other";
}

}  // namespace Kelu
