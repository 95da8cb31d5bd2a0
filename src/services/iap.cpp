/*
 * Registers the configured items with the purchasing service, with this object as its listener,
 * and turns what the service reports into VIP on the profile. Init comes first; purchases and
 * restores do nothing until OnInitialized has delivered the two store pointers. VIP is granted by
 * a receipt or transaction found at that moment, or by a processed purchase.
 */
#include "services/iap.h"

#include "data/profile.h"
#include "platform/base/log.h"
#include "platform/scene/runtime.h"
#include "platform/services/services.h"

namespace Kelu {
namespace {

void SetVip() {
  if (Profile* profile = Profile::Instance()) profile->SetVIP(true);
}

}  // namespace

void IAP::Init() {
  eng::ConfigurationBuilder builder;
  for (const Item& item : items) {
    itemMap.insert_or_assign(item.id, item);
    builder.AddProduct(item.id, item.type, {{item.id, STORE}});
  }
  eng::Runtime::current().services().purchasing().Initialize(*this, builder);
}

void IAP::PurchaseVip() {
  if (!availableItems.empty()) Purchase(availableItems[0].id);
}

void IAP::Purchase(const std::string& productId) {
  if (!Initialized() || purchasing_) return;
  purchasing_ = true;
  if (const eng::Product* product = storeController->withID(productId)) storeController->InitiatePurchase(*product);
}

void IAP::RestorePurchases(bool) {
  if (storeExtensionProvider) storeExtensionProvider->RestoreTransactions([](bool) {});
}

void IAP::OnInitialized(eng::StoreController& controller, eng::StoreExtensionProvider& extensions) {
  storeController = &controller;
  storeExtensionProvider = &extensions;
  for (const eng::Product& product : controller.products()) {
    auto found = itemMap.find(product.definition.id);
    if (found == itemMap.end()) continue;
    // An owned product grants VIP even when its item is disabled, so this comes before the enabled
    // check.
    if ((product.definition.type == eng::ProductType::NonConsumable && product.hasReceipt) ||
        !product.receipt.empty() || !product.transactionID.empty())
      SetVip();
    if (found->second.enabled) {
      // Marked before the copy is made, so the entry in availableItems carries the flag too.
      found->second.available = true;
      availableItems.push_back(found->second);
    }
  }
}

void IAP::OnInitializeFailed(eng::InitializationFailureReason reason) {
  eng::log::error(std::string("IAP error: ") + eng::failureReasonName(reason));
}

eng::PurchaseProcessingResult IAP::ProcessPurchase(const eng::Product&) {
  SetVip();
  return eng::PurchaseProcessingResult::Complete;
}

void IAP::OnPurchaseFailed(const eng::Product&, eng::PurchaseFailureReason) { purchasing_ = false; }

void IAP::onDestroy() {
  // Init gave the service a reference to this object, which must not outlast it; at shutdown the
  // runtime may already be gone.
  if (eng::Runtime* rt = eng::Runtime::currentOrNull()) rt->services().purchasing().forget(*this);
  Singleton<IAP>::onDestroy();
}

}  // namespace Kelu
