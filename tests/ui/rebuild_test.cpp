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

// A panel under a group, with an image, a text, a hidden node and a button.
class Tree : public uitest::UiTest {
 public:
  Object* panel = nullptr;
  Object* imageNode = nullptr;
  Object* textNode = nullptr;
  Object* hidden = nullptr;
  UiImage* image = nullptr;
  Text* text = nullptr;
  Group* group = nullptr;

  // Each node is there for some change in the tables below: the image is Filled so that its fill
  // amount matters, the text has two characters so that it can change with or without changing
  // length, and the hidden node already has an image so that activating it alone adds something to
  // draw.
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
  // The changes in the tables are free functions that get only a Tree&, so these wrappers give
  // them and the tests the fixture's input, frames and counters.
  void resize(int w, int h) { ui.setScreenSize(w, h); }
  void press(glm::vec2 canvasPoint) { rt.input().touchDown(0, screen(canvasPoint)); }
  void run(int n = 1) { frames(n); }
  uint64_t rebuilds() const { return ui.rebuildCount(); }
  uint64_t version() const { return ui.drawListVersion(); }
};

struct ChangeCase {
  const char* name;
  std::function<void(Tree&)> change;
};

class Rebuild : public Tree, public ::testing::WithParamInterface<ChangeCase> {};

// Each change is applied once to a settled tree, so it must differ from what SetUp leaves; setting
// a value that is already there would not move the version.
const ChangeCase kChanges[] = {
    {"image_colour",
     [](Tree& t) {
       t.image->setColor({1, 0, 0, 1});
     }},
    {"fill_amount", [](Tree& t) { t.image->setFillAmount(0.25f); }},
    {"sprite", [](Tree& t) { t.image->setSprite(sprite_factory::roundedRect(8, 8, 2.f, glm::vec4(1.f))); }},
    {"text", [](Tree& t) { t.text->setText("13"); }},
    {"group_alpha", [](Tree& t) { t.group->setAlpha(0.5f); }},
    {"anchored_position",
     [](Tree& t) {
       RectNode::of(*t.imageNode).setAnchoredPosition({10, 300});
     }},
    {"size",
     [](Tree& t) {
       RectNode::of(*t.imageNode).setSizeDelta({200, 300});
     }},
    {"scale", [](Tree& t) { t.imageNode->transform().setLocalScale(glm::vec3(1.2f)); }},
    {"rotation",
     [](Tree& t) {
       t.textNode->transform().setLocalEulerAngles({0, 0, 30});
     }},
    {"node_shown", [](Tree& t) { t.hidden->setActive(true); }},
    {"panel_hidden", [](Tree& t) { t.panel->setActive(false); }},
    {"graphic_switched_off", [](Tree& t) { t.image->setEnabled(false); }},
    {"graphic_added", [](Tree& t) { t.textNode->addComponent<UiImage>(); }},
    {"child_added",
     [](Tree& t) {
       Object* o = Object::create("new", t.panel);
       RectNode::of(*o).place({0.5f, 0.5f}, {-200, 0}, {50, 50});
       o->addComponent<UiImage>();
     }},
    {"node_destroyed", [](Tree& t) { destroy(t.textNode); }},
    {"sibling_order", [](Tree& t) { t.textNode->setSiblingIndex(0); }},
    {"screen_size", [](Tree& t) { t.resize(720, 1280); }},
    {"button_pressed",
     [](Tree& t) {
       // This hits the centre of the button. The touch is only queued here, and the frame that the
       // test runs next handles it.
       t.press({0, -600});
     }},
};

TEST_P(Rebuild, AChangeRebuildsTheDrawListAndAnUnchangedScreenDoesNot) {
  // Frames run first so that the building done by SetUp is behind the counters before they are
  // read.
  run(2);
  const uint64_t rebuilt = rebuilds(), v = version();
  run(3);
  EXPECT_EQ(rebuilds(), rebuilt);  // nothing changed: the list is kept as it is
  GetParam().change(*this);
  run();
  // The version is checked and not the rebuild count, because a change written into the old
  // vertices moves the version without a rebuild.
  EXPECT_GT(version(), v);  // what is drawn changed
  const uint64_t after = rebuilds();
  run(3);
  // One more rebuild is allowed in these three frames, but not one in every frame.
  EXPECT_LE(rebuilds(), after + 1);  // settles again
}

INSTANTIATE_TEST_SUITE_P(Changes, Rebuild, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Changes of pose or look that keep the triangles as they were are written over the old vertices
// in place; the result must be exactly what a full build draws and hit-tests.
class Patch : public Tree {
 public:
  // Everything drawn and touched, for comparing with a full build.
  struct Snapshot {
    UiDrawList list;
    std::vector<Graphic*> hits;
  };
  // Copies the list, so a later refresh cannot alter a snapshot already taken. The rays form a
  // grid of 13 x 21 canvas points, 75 units apart, reaching 150 units above and below the panel so
  // that the button on its lower edge is covered on both sides. The steps are exact in float, so
  // both end values are included.
  Snapshot snapshot() const {
    Snapshot s;
    s.list.vertices = ui.drawList().vertices;
    s.list.indices = ui.drawList().indices;
    s.list.batches = ui.drawList().batches;
    for (float x = -450.f; x <= 450.f; x += 75.f)
      for (float y = -750.f; y <= 750.f; y += 75.f) s.hits.push_back(ui.raycast(screen({x, y})));
    return s;
  }
  // The size checks are ASSERTs because the loops index both lists by the length of the first.
  // They leave only this function, and the calling test goes on. Hits are compared as pointers, so
  // both snapshots must come from the same tree.
  static void expectSame(const Snapshot& a, const Snapshot& b) {
    ASSERT_EQ(a.list.vertices.size(), b.list.vertices.size());
    for (std::size_t i = 0; i < a.list.vertices.size(); ++i) {
      const UiVertex &x = a.list.vertices[i], &y = b.list.vertices[i];
      // Equality is exact, with no tolerance: patched vertices must come out of the same
      // arithmetic as built ones.
      EXPECT_TRUE(x.position == y.position && x.uv == y.uv && x.color == y.color) << "vertex " << i;
    }
    EXPECT_EQ(a.list.indices, b.list.indices);
    ASSERT_EQ(a.list.batches.size(), b.list.batches.size());
    for (std::size_t i = 0; i < a.list.batches.size(); ++i) {
      EXPECT_EQ(a.list.batches[i].texture, b.list.batches[i].texture);
      EXPECT_EQ(a.list.batches[i].firstIndex, b.list.batches[i].firstIndex);
      EXPECT_EQ(a.list.batches[i].indexCount, b.list.batches[i].indexCount);
    }
    EXPECT_EQ(a.hits, b.hits);
  }
};

struct PatchCase {
  const char* name;
  std::function<void(Tree&)> change;
  bool inPlace;         // false: the triangles change, so the whole list is built again
  bool redrawn = true;  // false: it ends as it began, and the list keeps its version
};

// A change is in place when the number and order of the triangles stay the same: "12" to "47"
// keeps two glyphs, while "1234" needs more. An alpha of 0 counts as a change of triangles, unlike
// 0.3 or 0.5.
const PatchCase kPatches[] = {
    {"image_colour",
     [](Tree& t) {
       t.image->setColor({1, 0, 0, 0.5f});
     },
     true},
    {"text_alpha", [](Tree& t) { t.text->setAlpha(0.3f); }, true},
    {"group_alpha", [](Tree& t) { t.group->setAlpha(0.5f); }, true},
    {"scale", [](Tree& t) { t.imageNode->transform().setLocalScale(glm::vec3(1.2f)); }, true},
    {"text_scale", [](Tree& t) { t.textNode->transform().setLocalScale(glm::vec3(1.05f)); }, true},
    {"rotation",
     [](Tree& t) {
       t.textNode->transform().setLocalEulerAngles({0, 0, 30});
     },
     true},
    {"moved",
     [](Tree& t) {
       t.imageNode->transform().setLocalPosition({-300, 100, 0});
     },
     true},
    {"panel_moved",
     [](Tree& t) {
       t.panel->transform().setLocalPosition({40, -80, 0});
     },
     true},
    {"two_nodes",
     [](Tree& t) {
       // Two nodes change within one frame, and the test expects a single patch for both.
       t.textNode->transform().setLocalScale(glm::vec3(0.9f));
       t.image->setAlpha(0.7f);
     },
     true},
    {"text_same_length", [](Tree& t) { t.text->setText("47"); }, true},
    {"fill_amount", [](Tree& t) { t.image->setFillAmount(0.5f); }, false},
    {"text_longer", [](Tree& t) { t.text->setText("1234"); }, false},
    {"hidden_and_shown_again",
     [](Tree& t) {
       // Nothing differs by the time the frame runs, so a patch is still counted but the version
       // stays.
       t.imageNode->setActive(false);
       t.imageNode->setActive(true);
     },
     true, false},
    {"node_shown", [](Tree& t) { t.hidden->setActive(true); }, false},
    {"node_hidden", [](Tree& t) { t.imageNode->setActive(false); }, false},
    {"image_invisible", [](Tree& t) { t.image->setAlpha(0.f); }, false},
    {"group_invisible", [](Tree& t) { t.group->setAlpha(0.f); }, false},
};

class PatchTest : public Patch, public ::testing::WithParamInterface<PatchCase> {};

// Runs one change through one frame, checks which path it took, then compares the result with a
// refresh of the same tree.
TEST_P(PatchTest, DrawsAndHitTestsWhatAFullBuildWould) {
  run(2);
  const uint64_t rebuilt = rebuilds(), patched = ui.patchCount(), v = version();
  GetParam().change(*this);
  run();
  EXPECT_EQ(version() > v, GetParam().redrawn);
  if (GetParam().inPlace) {
    EXPECT_EQ(rebuilds(), rebuilt);
    EXPECT_EQ(ui.patchCount(), patched + 1);
  } else {
    // Exactly one rebuild is expected, so a change that builds the list twice in a frame fails
    // too.
    EXPECT_EQ(rebuilds(), rebuilt + 1);
  }
  // The snapshot has to be taken before the refresh, which replaces the list that the frame left.
  const Snapshot drawn = snapshot();
  ui.refresh();
  expectSame(drawn, snapshot());
}

INSTANTIATE_TEST_SUITE_P(Changes, PatchTest, ::testing::ValuesIn(kPatches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Patch, AMoveAfterTheTreeChangedWaitsForTheFullBuild) {
  run(2);
  // The new node has no place in the last build: moving it cannot be patched.
  Object* late = makeNode(panel, "late", {-200, 500}, {80, 80});
  late->addComponent<UiImage>();
  run();
  const uint64_t rebuilt = rebuilds();
  // The new node moves in the same frame as an older one changes colour, so the result must show
  // both.
  late->transform().setLocalPosition({-250, 500, 0});
  image->setColor({0, 1, 0, 1});
  run();
  const Snapshot drawn = snapshot();
  ui.refresh();
  expectSame(drawn, snapshot());
  // The count is read after the refresh, so the frame and the refresh together may add at most one
  // rebuild.
  EXPECT_LE(rebuilds(), rebuilt + 1);
}
