#pragma once
// The game's one in-app product, the no-ads purchase, bought through the platform's purchasing
// service. Owning it makes the player VIP for the run (Profile::VIP); VIP is never saved but
// rebuilt at each start from the receipts the service reports once it has initialised.
#include <map>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/services/purchasing_service.h"

namespace Kelu {

class IAP : public Singleton<IAP>, public eng::StoreListener {
 public:
  struct Item {
    std::string id;
    eng::ProductType type;
    bool enabled;
    bool available = false;
    Item(std::string id, eng::ProductType type, bool enabled = true)
        : id(std::move(id)), type(type), enabled(enabled) {}
  };

  static constexpr const char* NO_ADS = "com.kelu.zandor.noads";
  static constexpr const char* STORE = "GooglePlay";

  std::vector<Item> items{Item(NO_ADS, eng::ProductType::NonConsumable)};
  std::map<std::string, Item> itemMap;
  std::vector<Item> availableItems;
  eng::StoreController* storeController = nullptr;
  eng::StoreExtensionProvider* storeExtensionProvider = nullptr;

  bool Purchasing() const { return purchasing_; }
  bool Initialized() const { return storeController != nullptr; }

  void Init();
  void PurchaseVip();
  void Purchase(const std::string& productId);
  void RestorePurchases(bool autoRestore = false);

  void OnInitialized(eng::StoreController& controller, eng::StoreExtensionProvider& extensions) override;
  void OnInitializeFailed(eng::InitializationFailureReason reason) override;
  eng::PurchaseProcessingResult ProcessPurchase(const eng::Product& purchase) override;
  void OnPurchaseFailed(const eng::Product& product, eng::PurchaseFailureReason reason) override;

  void onDestroy() override;

 private:
  bool purchasing_ = false;
};

}  // namespace Kelu
