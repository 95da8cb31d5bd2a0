// The draw list is rebuilt only in frames after something it shows may have changed, and every
// kind of change reaches it.
#include <functional>

#include "platform/ui/button.h"
#include "platform/ui/group.h"
#include "platform/ui/sprite_factory.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "ui_fixture.h"

using namespace eng;

namespace {

class Rebuild;

struct ChangeCase {
  const char* name;
  std::function<void(Rebuild&)> change;
};

class Rebuild : public uitest::UiTest, public ::testing::WithParamInterface<ChangeCase> {
 public:
  Object* panel = nullptr;
  Object* imageNode = nullptr;
  Object* textNode = nullptr;
  Object* hidden = nullptr;
  UiImage* image = nullptr;
  Text* text = nullptr;
  Group* group = nullptr;

  void SetUp() override {
    Object* canvas = makeCanvas();
    panel = makeNode(canvas, "panel", {0, 0}, {900, 1200});
    group = panel->addComponent<Group>();
    imageNode = makeNode(panel, "image", {0, 300}, {300, 300});
    image = imageNode->addComponent<UiImage>();
    image->setType(ImageType::Filled);
    textNode = makeNode(panel, "text", {0, -300}, {600, 150});
    text = textNode->addComponent<Text>();
    text->setText("12");
    hidden = makeNode(panel, "hidden", {200, 0}, {100, 100});
    hidden->addComponent<UiImage>();
    hidden->setActive(false);
    Object* button = makeNode(panel, "button", {0, -600}, {300, 100});
    button->addComponent<UiImage>();
    button->addComponent<Button>();
  }
  void resize(int w, int h) { ui.setScreenSize(w, h); }
  void press(glm::vec2 canvasPoint) { rt.input().touchDown(0, screen(canvasPoint)); }
  void run(int n = 1) { frames(n); }
  uint64_t rebuilds() const { return ui.rebuildCount(); }
  uint64_t version() const { return ui.drawListVersion(); }
};

const ChangeCase kChanges[] = {
    {"image_colour",
     [](Rebuild& t) {
       t.image->setColor({1, 0, 0, 1});
     }},
    {"fill_amount", [](Rebuild& t) { t.image->setFillAmount(0.25f); }},
    {"sprite", [](Rebuild& t) { t.image->setSprite(sprite_factory::roundedRect(8, 8, 2.f, glm::vec4(1.f))); }},
    {"text", [](Rebuild& t) { t.text->setText("13"); }},
    {"group_alpha", [](Rebuild& t) { t.group->setAlpha(0.5f); }},
    {"anchored_position",
     [](Rebuild& t) {
       RectNode::of(*t.imageNode).setAnchoredPosition({10, 300});
     }},
    {"size",
     [](Rebuild& t) {
       RectNode::of(*t.imageNode).setSizeDelta({200, 300});
     }},
    {"scale", [](Rebuild& t) { t.imageNode->transform().setLocalScale(glm::vec3(1.2f)); }},
    {"rotation",
     [](Rebuild& t) {
       t.textNode->transform().setLocalEulerAngles({0, 0, 30});
     }},
    {"node_shown", [](Rebuild& t) { t.hidden->setActive(true); }},
    {"panel_hidden", [](Rebuild& t) { t.panel->setActive(false); }},
    {"graphic_switched_off", [](Rebuild& t) { t.image->setEnabled(false); }},
    {"graphic_added", [](Rebuild& t) { t.textNode->addComponent<UiImage>(); }},
    {"child_added",
     [](Rebuild& t) {
       Object* o = Object::create("new", t.panel);
       RectNode::of(*o).place({0.5f, 0.5f}, {-200, 0}, {50, 50});
       o->addComponent<UiImage>();
     }},
    {"node_destroyed", [](Rebuild& t) { destroy(t.textNode); }},
    {"sibling_order", [](Rebuild& t) { t.textNode->setSiblingIndex(0); }},
    {"screen_size", [](Rebuild& t) { t.resize(720, 1280); }},
    {"button_pressed",
     [](Rebuild& t) {
       t.press({0, -600});
     }},
};

TEST_P(Rebuild, AChangeRebuildsTheDrawListAndAnUnchangedScreenDoesNot) {
  run(2);
  const uint64_t rebuilt = rebuilds(), v = version();
  run(3);
  EXPECT_EQ(rebuilds(), rebuilt);  // nothing changed: the list is kept as it is
  GetParam().change(*this);
  run();
  EXPECT_GT(version(), v);  // what is drawn changed
  const uint64_t after = rebuilds();
  run(3);
  EXPECT_LE(rebuilds(), after + 1);  // settles again
}

INSTANTIATE_TEST_SUITE_P(Changes, Rebuild, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
