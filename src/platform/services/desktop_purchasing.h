#pragma once
// Desktop stand-in for the in-app purchasing service. Initialisation completes after a short
// time on the engine clock (or fails, when told to). A purchase puts a store sheet on screen
// (desktop_purchase_sheet.h) that the player answers with buy or cancel; a run without a player
// answers it by its behaviour instead. Bought non-consumables are kept as receipts in
// purchases.json in the data directory and come back as owned products at the next start.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/purchasing_service.h"

namespace eng {

inline constexpr const char* kReceiptsFileName = "purchases.json";

class DesktopPurchasing : public PurchasingService, private StoreController, private StoreExtensionProvider {
 public:
  enum class Answer { Buy, Cancel, Fail };
  struct Behaviour {
    std::optional<Answer> answer;  // none: the sheet waits for the player
    bool notReady = false;         // initialisation fails: purchasing unavailable
    double initSeconds = 0.5;
    double answerSeconds = 1.0;  // how long a scripted answer keeps the sheet up
  };

  DesktopPurchasing() : DesktopPurchasing(Behaviour{}) {}
  explicit DesktopPurchasing(Behaviour behaviour);
  ~DesktopPurchasing() override;

  // A behaviour from a mode text: ask (the sheet waits), buy, cancel, fail, not-ready.
  // Null (with `error` set) for any other text.
  static std::optional<Behaviour> parseBehaviour(std::string_view mode, std::string* error = nullptr);

  Behaviour& behaviour() { return behaviour_; }

  void Initialize(StoreListener& listener, const ConfigurationBuilder& builder) override;
  void forget(const StoreListener& listener) override;
  bool takeBackKey() override { return answer(Answer::Cancel); }

  // ---- The sheet on screen, for the overlay, bots and tests ----------------------------------
  // The product whose sheet is up, or null.
  const Product* pending() const;
  // The player's answer on the sheet; false when no sheet is up.
  bool answer(Answer answer);

  // ---- What the game asked for ---------------------------------------------------------------
  bool initialized() const { return initialized_; }
  int purchasesStarted() const { return purchasesStarted_; }

 private:
  const std::vector<Product>& products() const override { return products_; }
  void InitiatePurchase(const Product& product) override;
  void RestoreTransactions(std::function<void(bool)> done) override;

  void finishInit(const std::vector<ProductDefinition>& definitions);
  void loadReceipts();
  bool saveReceipts() const;
  Product* find(const std::string& id);

  Behaviour behaviour_;
  StoreListener* listener_ = nullptr;
  std::vector<Product> products_;
  std::optional<std::string> pendingId_;
  bool initialized_ = false;
  int purchasesStarted_ = 0;
  int transactions_ = 0;
};

}  // namespace eng
