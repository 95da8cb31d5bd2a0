#pragma once
// The store sheet the desktop purchasing service puts up for a purchase, drawn over everything
// else: the product's title and price on a sheet at the bottom of a dimmed screen, with buy and
// cancel buttons. It follows the installed service each frame; on other platforms the store
// draws its own. Bots and tests answer it as a player would.
#include "platform/scene/component.h"
#include "platform/scene/entity.h"

namespace eng {

class Button;
class DesktopPurchasing;
class Object;
class Text;

class DesktopPurchaseSheet : public Component {
 public:
  static constexpr int kSheetOrder = 4050;  // above every screen, under a toast

  // The sheet of the current run, made on first use on an object that survives scene loads; null
  // without a runtime or while it quits.
  static DesktopPurchaseSheet* ensure();
  static DesktopPurchaseSheet* currentOrNull();

  bool isShowing() const;
  // The sheet's buttons; false when no sheet is up.
  bool buy();
  bool cancel();

  Object* root() const { return root_.get(); }
  Text* titleLabel() const { return title_.get(); }
  Text* priceLabel() const { return price_.get(); }
  Object* buyButton() const;
  Object* cancelButton() const;

  void lateUpdate() override;

 private:
  static DesktopPurchasing* service();
  void build();

  bool shown_ = false;
  Ref<Object> root_;
  Ref<Text> title_;
  Ref<Text> price_;
  Ref<Button> buy_;
  Ref<Button> cancel_;
};

}  // namespace eng
