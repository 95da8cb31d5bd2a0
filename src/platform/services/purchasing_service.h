#pragma once
// The in-app purchasing service: a catalogue of products the game declares, an initialisation
// whose outcome arrives later through the store listener, purchases and their receipts. The
// listener is called on the main thread, never inside the call that caused it. The running
// engine's service is Runtime::current().services().purchasing().
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

enum class ProductType { Consumable, NonConsumable, Subscription };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};
enum class PurchaseProcessingResult { Complete, Pending };

const char* failureReasonName(InitializationFailureReason reason);
const char* failureReasonName(PurchaseFailureReason reason);

struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
  // The product's id in each store, by store name.
  std::map<std::string, std::string> storeIds;
};

struct Product {
  ProductDefinition definition;
  std::string title;
  std::string price;  // as the store shows it, currency included
  bool hasReceipt = false;
  std::string receipt;
  std::string transactionID;
};

// The catalogue the game declares before initialising.
class ConfigurationBuilder {
 public:
  ConfigurationBuilder& AddProduct(std::string id, ProductType type, std::map<std::string, std::string> storeIds) {
    products_.push_back({std::move(id), type, std::move(storeIds)});
    return *this;
  }
  const std::vector<ProductDefinition>& products() const { return products_; }

 private:
  std::vector<ProductDefinition> products_;
};

class StoreController {
 public:
  virtual ~StoreController() = default;
  // Every product the store knows, in the store's order.
  virtual const std::vector<Product>& products() const = 0;
  // Null when the store does not know `id`.
  const Product* withID(const std::string& id) const {
    for (const Product& product : products())
      if (product.definition.id == id) return &product;
    return nullptr;
  }
  virtual void InitiatePurchase(const Product& product) = 0;
};

class StoreExtensionProvider {
 public:
  virtual ~StoreExtensionProvider() = default;
  // Asks the store for earlier purchases; they arrive as purchases, the callback says whether
  // the request went through.
  virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
};

class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitialized(StoreController& controller, StoreExtensionProvider& extensions) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
  virtual PurchaseProcessingResult ProcessPurchase(const Product& purchase) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

class PurchasingService {
 public:
  virtual ~PurchasingService() = default;
  // Starts the initialisation and returns at once; the outcome reaches `listener`, which must
  // outlive the service's use of it or call forget().
  virtual void Initialize(StoreListener& listener, const ConfigurationBuilder& builder) = 0;
  // Drops `listener`: nothing more reaches it.
  virtual void forget(const StoreListener& listener) = 0;
  // The back key, offered before the game gets it. A store sheet on screen takes it and closes as
  // cancelled, as on a phone; false when none is up.
  virtual bool takeBackKey() { return false; }
};

}  // namespace eng
