/*
 * Simulates a store on the shared service clock. Initialisation builds the product list from the
 * declared catalogue and merges in the receipts kept on disk; a purchase then stays pending until
 * answer() settles it. Outcomes reach the listener from clock callbacks, never from inside the
 * call that asked for them. Those callbacks look up the listener again when they run, because it
 * may have been dropped or replaced while they waited.
 */
#include "platform/services/desktop_purchasing.h"

#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/scene/runtime.h"
#include "platform/services/desktop_purchase_sheet.h"
#include "platform/services/service_clock.h"
#include "platform/services/services.h"
#include "platform/storage/json_file.h"

namespace eng {
namespace {

// Empty when no runtime is running; loading then leaves the products unowned and saving reports
// failure.
std::optional<std::filesystem::path> ReceiptsFile() {
  Runtime* rt = Runtime::currentOrNull();
  if (!rt) return std::nullopt;
  return rt->services().dataDirectory() / kReceiptsFileName;
}

}  // namespace

DesktopPurchasing::DesktopPurchasing(Behaviour behaviour) : behaviour_(behaviour) {}

// The scheduled callbacks capture this object, so they must not outlive it.
DesktopPurchasing::~DesktopPurchasing() { ServiceClock::shared().cancel(this); }

std::optional<DesktopPurchasing::Behaviour> DesktopPurchasing::parseBehaviour(std::string_view mode,
                                                                              std::string* error) {
  Behaviour behaviour;
  // Leaves the answer unset, so InitiatePurchase() schedules nothing and the sheet stays up until
  // someone calls answer().
  if (mode == "ask") return behaviour;
  if (mode == "buy")
    behaviour.answer = Answer::Buy;
  else if (mode == "cancel")
    behaviour.answer = Answer::Cancel;
  else if (mode == "fail")
    behaviour.answer = Answer::Fail;
  else if (mode == "not-ready")
    behaviour.notReady = true;
  else {
    if (error) *error = "'" + std::string(mode) + "' is not one of ask, buy, cancel, fail, not-ready";
    return std::nullopt;
  }
  return behaviour;
}

void DesktopPurchasing::Initialize(StoreListener& listener, const ConfigurationBuilder& builder) {
  listener_ = &listener;
  pendingId_.reset();
  initialized_ = false;
  // Copied because the callback runs after this call has returned, when the builder may be gone.
  std::vector<ProductDefinition> definitions = builder.products();
  ServiceClock::shared().after(
      behaviour_.initSeconds,
      [this, definitions] {
        // forget() may have cleared the listener during the delay; the catalogue is then never
        // built.
        if (!listener_) return;
        // Read when the delay ends, so a change made through behaviour() in the meantime still
        // counts. It also wins over an empty catalogue.
        if (behaviour_.notReady) {
          listener_->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
          return;
        }
        if (definitions.empty()) {
          listener_->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
          return;
        }
        finishInit(definitions);
      },
      this);
}

void DesktopPurchasing::forget(const StoreListener& listener) {
  // Compares addresses, so a listener already replaced by a later Initialize() cannot disconnect
  // its successor.
  if (listener_ == &listener) listener_ = nullptr;
}

void DesktopPurchasing::finishInit(const std::vector<ProductDefinition>& definitions) {
  products_.clear();
  for (const ProductDefinition& definition : definitions)
    products_.push_back({definition, "Remove Ads", "$2.99", false, {}, {}});
  // Needs the filled list, because receipts are matched against it by product id, and comes before
  // OnInitialized() so the listener sees owned products straight away.
  loadReceipts();
  initialized_ = true;
  listener_->OnInitialized(*this, *this);
}

Product* DesktopPurchasing::find(const std::string& id) {
  for (Product& product : products_)
    if (product.definition.id == id) return &product;
  return nullptr;
}

// Asks the catalogue as well as the pending id, so an id the store does not list gives null too.
const Product* DesktopPurchasing::pending() const {
  if (!pendingId_) return nullptr;
  return StoreController::withID(*pendingId_);
}

void DesktopPurchasing::InitiatePurchase(const Product& product) {
  // Counts every attempt, including one turned down below because another purchase is pending.
  ++purchasesStarted_;
  const std::string id = product.definition.id;
  // Only one purchase can be pending. The second is refused on the clock, while the first keeps
  // its sheet and can still be answered.
  if (pendingId_) {
    ServiceClock::shared().after(
        0.0,
        [this, id] {
          if (const Product* p = StoreController::withID(id); p && listener_)
            listener_->OnPurchaseFailed(*p, PurchaseFailureReason::ExistingPurchasePending);
        },
        this);
    return;
  }
  pendingId_ = id;
  DesktopPurchaseSheet::ensure();
  if (!behaviour_.answer) return;
  ServiceClock::shared().after(
      behaviour_.answerSeconds, [this] { answer(*behaviour_.answer); }, this);
}

bool DesktopPurchasing::answer(Answer answer) {
  if (!pendingId_) return false;
  Product* product = find(*pendingId_);
  // Cleared before the outcome is scheduled, so a second press or back key finds nothing pending
  // and returns false.
  pendingId_.reset();
  if (!product) return false;
  // The store answers a moment after the sheet closes, never inside the press.
  const std::string id = product->definition.id;
  ServiceClock::shared().after(
      0.0,
      [this, id, answer] {
        // Looked up again by id, because another initialisation may have rebuilt the list since
        // and left an older pointer dangling.
        Product* bought = find(id);
        if (!bought || !listener_) return;
        if (answer != Answer::Buy) {
          listener_->OnPurchaseFailed(*bought, answer == Answer::Cancel ? PurchaseFailureReason::UserCancelled
                                                                        : PurchaseFailureReason::PaymentDeclined);
          return;
        }
        ++transactions_;
        // The first purchase of a product "no_ads" gets "desktop.1.no_ads", the next purchase
        // counts on from there.
        bought->transactionID = "desktop." + std::to_string(transactions_) + "." + id;
        bought->receipt =
            nlohmann::json{{"Store", "GooglePlay"}, {"TransactionID", bought->transactionID}, {"ProductId", id}}.dump();
        // Must be set before saveReceipts(), which skips products without a receipt.
        bought->hasReceipt = true;
        // Consumables stop at the first test and are never written. A failed write only costs a
        // warning; the purchase still goes through.
        if (bought->definition.type != ProductType::Consumable && !saveReceipts())
          log::warning("purchasing: cannot keep the receipt of " + id);
        listener_->ProcessPurchase(*bought);
      },
      this);
  return true;
}

void DesktopPurchasing::RestoreTransactions(std::function<void(bool)> done) {
  ServiceClock::shared().after(
      0.0,
      [done = std::move(done)] {
        // Calling an empty std::function would throw, so a caller may pass none.
        if (done) done(true);
      },
      this);
}

// {"receipts": [{"productId": ..., "transactionId": ..., "receipt": ...}, ...]}; a damaged file
// counts as no receipts.
void DesktopPurchasing::loadReceipts() {
  const std::optional<std::filesystem::path> file = ReceiptsFile();
  if (!file) return;
  std::error_code missing;
  // The overload with an error code does not throw; a check that fails reads as no file.
  if (!std::filesystem::exists(*file, missing)) return;
  const std::optional<nlohmann::json> json = storage::readJsonFile(*file);
  // The key is tested before it is indexed, because indexing a const JSON object with a missing
  // key is undefined.
  if (!json || !json->is_object() || !json->contains("receipts") || !(*json)["receipts"].is_array()) {
    log::warning("purchasing: ignoring the unreadable " + file->string());
    return;
  }
  for (const nlohmann::json& entry : (*json)["receipts"]) {
    // A malformed entry is skipped on its own; the others still load.
    if (!entry.is_object() || !entry.contains("productId") || !entry["productId"].is_string()) continue;
    Product* product = find(entry["productId"].get<std::string>());
    if (!product || product->definition.type == ProductType::Consumable) continue;
    // A matching product id is enough for ownership; the transaction id and receipt text are
    // filled in only if they are strings.
    product->hasReceipt = true;
    if (entry.contains("transactionId") && entry["transactionId"].is_string())
      product->transactionID = entry["transactionId"].get<std::string>();
    if (entry.contains("receipt") && entry["receipt"].is_string())
      product->receipt = entry["receipt"].get<std::string>();
  }
}

bool DesktopPurchasing::saveReceipts() const {
  const std::optional<std::filesystem::path> file = ReceiptsFile();
  if (!file) return false;
  // Starts as an explicit array, so that with nothing owned the file holds an empty list, which
  // loadReceipts() accepts, and not null.
  nlohmann::json receipts = nlohmann::json::array();
  for (const Product& product : products_) {
    if (!product.hasReceipt || product.definition.type == ProductType::Consumable) continue;
    receipts.push_back(
        {{"productId", product.definition.id}, {"transactionId", product.transactionID}, {"receipt", product.receipt}});
  }
  return storage::writeJsonAtomic(*file, nlohmann::json{{"receipts", receipts}}, 2);
}

}  // namespace eng
