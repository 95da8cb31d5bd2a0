/*
 * Shows a store-like sheet for as long as the desktop purchasing service has a pending product,
 * and passes the player's choice back to it. The service owns the purchase; the sheet only
 * remembers whether it is up. lateUpdate compares that with pending() each frame, builds the sheet
 * on first need, fills in title and price, and shows or hides it. The two buttons call the same
 * buy() and cancel() that other code can call directly.
 */
#include "platform/services/desktop_purchase_sheet.h"

#include <functional>
#include <memory>

#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/services/desktop_purchasing.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_factory.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builders.h"
#include "platform/ui/ui_image.h"

namespace eng {
namespace {

constexpr glm::vec2 kTop{0.5f, 1.f}, kBottom{0.5f, 0.f}, kCenter{0.5f, 0.5f}, kTopLeft{0.f, 1.f};
constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kInk{0.13f, 0.13f, 0.15f, 1.f};
constexpr glm::vec4 kGrey{0.38f, 0.39f, 0.42f, 1.f};
constexpr glm::vec4 kLine{0.86f, 0.87f, 0.89f, 1.f};
constexpr glm::vec4 kStoreGreen{0.0f, 0.53f, 0.37f, 1.f};
constexpr glm::vec4 kDim{0.f, 0.f, 0.f, 0.55f};
// As wide as the 1080-unit layout, so the sheet reaches both side edges.
constexpr glm::vec2 kSheetSize{1080.f, 760.f};

// Valid only together with the serial of the run it was made in; currentOrNull() compares the two,
// so a sheet from an earlier run is not returned.
Ref<DesktopPurchaseSheet> current_;
uint64_t currentRun_ = 0;

std::shared_ptr<Sprite> RoundedPanel() {
  return Sprite::cached("DesktopStore/rounded-panel",
                        [] { return sprite_factory::roundedRect(128, 128, 40.f, kWhite); });
}
std::shared_ptr<Sprite> White() {
  return Sprite::cached("DesktopStore/white", [] { return sprite_factory::solid(4, 4, kWhite); });
}

UiImage* Sliced(UiImage* image) {
  image->setType(ImageType::Sliced);
  return image;
}

Text* Label(Object* parent, const std::string& name, const std::string& text, float size, glm::vec4 color,
            glm::vec2 anchor, glm::vec2 position, glm::vec2 box, TextAlign align = TextAlign::Left) {
  return ui_builders::label(parent, name, text, size, color, anchor, position, box, align);
}

Button* MakeButton(Object* parent, const std::string& name, const std::string& text, glm::vec4 back, glm::vec4 ink,
                   glm::vec2 position, std::function<void()> onClick) {
  const glm::vec2 size{440.f, 130.f};
  UiImage* image = Sliced(ui_builders::image(parent, name, RoundedPanel(), back, kBottom, position, size));
  Button* button = image->gameObject().addComponent<Button>();
  button->onClick.add(std::move(onClick));
  Label(&image->gameObject(), "Label", text, 52.f, ink, kCenter, {0.f, 0.f}, size, TextAlign::Center);
  return button;
}

}  // namespace

DesktopPurchaseSheet* DesktopPurchaseSheet::currentOrNull() {
  Runtime* rt = Runtime::currentOrNull();
  if (!rt || currentRun_ != rt->serial()) return nullptr;
  return current_.get();
}

// A sheet that already exists is returned even while the run quits; only making a new one is
// refused then.
DesktopPurchaseSheet* DesktopPurchaseSheet::ensure() {
  if (DesktopPurchaseSheet* sheet = currentOrNull()) return sheet;
  Runtime* rt = Runtime::currentOrNull();
  if (!rt || rt->quitRequested()) return nullptr;
  Object* object = Object::create("DesktopPurchaseSheet");
  object->dontDestroyOnLoad();
  current_ = object->addComponent<DesktopPurchaseSheet>();
  currentRun_ = rt->serial();
  return current_.get();
}

// Null when another purchasing service is installed. The sheet then stays hidden, and buy() and
// cancel() return false.
DesktopPurchasing* DesktopPurchaseSheet::service() {
  return dynamic_cast<DesktopPurchasing*>(&Runtime::current().services().purchasing());
}

bool DesktopPurchaseSheet::isShowing() const {
  const DesktopPurchasing* purchasing = service();
  return purchasing && purchasing->pending();
}

// Returns what the service makes of the answer. The sheet is not hidden here but by lateUpdate,
// once the service has no pending product.
bool DesktopPurchaseSheet::buy() {
  DesktopPurchasing* purchasing = service();
  return purchasing && purchasing->answer(DesktopPurchasing::Answer::Buy);
}

bool DesktopPurchaseSheet::cancel() {
  DesktopPurchasing* purchasing = service();
  return purchasing && purchasing->answer(DesktopPurchasing::Answer::Cancel);
}

// Null until the sheet has been built for the first time; later the button is returned even while
// the sheet is hidden.
Object* DesktopPurchaseSheet::buyButton() const { return buy_ ? &buy_->gameObject() : nullptr; }
Object* DesktopPurchaseSheet::cancelButton() const { return cancel_ ? &cancel_->gameObject() : nullptr; }

void DesktopPurchaseSheet::lateUpdate() {
  const DesktopPurchasing* purchasing = service();
  const Product* product = purchasing ? purchasing->pending() : nullptr;
  // Work is done only in the frame where a product appears or goes away; title and price are read
  // at the moment of appearing.
  if ((product != nullptr) == shown_) return;
  shown_ = product != nullptr;
  if (!shown_) {
    if (Object* root = root_.get()) root->setActive(false);
    return;
  }
  // Must come before the texts are set, because build() is what creates the title and price
  // labels.
  if (!root_) build();
  title_->setText(product->title);
  price_->setText(product->price);
  root_->setActive(true);
}

void DesktopPurchaseSheet::build() {
  Object* root = &ui_builders::canvas(&gameObject(), "StoreCanvas", kSheetOrder)->gameObject();
  root_ = root;
  // Touchable: the game under the sheet takes no tap while it is up.
  ui_builders::image(root, "Dim", White(), kDim, kCenter, {0.f, 0.f}, {0.f, 0.f})->rectNode().stretch();
  // The centre lies 760 / 2 - 40 = 340 above the screen's bottom edge, so the sheet spans -40 to
  // 720. Its lowest 40 units, with the rounded bottom corners, stay off screen and it seems to
  // rise from the edge.
  Object* sheet = &Sliced(ui_builders::image(root, "Sheet", RoundedPanel(), kWhite, kBottom,
                                             {0.f, kSheetSize.y * 0.5f - 40.f}, kSheetSize))
                       ->gameObject();
  ui_builders::image(sheet, "Handle", RoundedPanel(), kLine, kTop, {0.f, -40.f}, {120.f, 14.f});
  Label(sheet, "Store", "Google Play", 40.f, kGrey, kTopLeft, {300.f, -110.f}, {500.f, 60.f});
  ui_builders::image(sheet, "Line", White(), kLine, kTop, {0.f, -160.f}, {1000.f, 3.f});
  Object* icon = &Sliced(ui_builders::image(sheet, "Icon", RoundedPanel(), {1.f, 0.55f, 0.35f, 1.f}, kTopLeft,
                                            {140.f, -285.f}, {160.f, 160.f}))
                      ->gameObject();
  Label(icon, "Letter", "Z", 110.f, kWhite, kCenter, {0.f, 0.f}, {160.f, 160.f}, TextAlign::Center);
  // Centred at 620 and 680 wide, the left-aligned title starts at 280, which is 60 clear of the
  // icon that ends at 220. The game's name below uses the same left edge.
  title_ = Label(sheet, "Title", "", 58.f, kInk, kTopLeft, {620.f, -250.f}, {680.f, 80.f});
  Label(sheet, "Game", "Zandor", 40.f, kGrey, kTopLeft, {620.f, -320.f}, {680.f, 60.f});
  price_ = Label(sheet, "Price", "", 58.f, kInk, kTop, {380.f, -250.f}, {200.f, 80.f}, TextAlign::Right);
  Label(sheet, "Note", "One-time purchase. No more ads between levels.", 36.f, kGrey, kTop, {0.f, -440.f},
        {980.f, 60.f}, TextAlign::Center);
  // With centres at -250 and 250 and a width of 440, the buttons leave a gap of 60 in the middle.
  // Their height of 170 counts from the sheet's own bottom, so they sit 130 above the screen's
  // edge.
  cancel_ = MakeButton(sheet, "Cancel", "Cancel", kLine, kStoreGreen, {-250.f, 170.f}, [this] { cancel(); });
  buy_ = MakeButton(sheet, "Buy", "Buy", kStoreGreen, kWhite, {250.f, 170.f}, [this] { buy(); });
}

}  // namespace eng
