#include "UiFixture.h"

namespace engine::test {
namespace {

class LayoutTest : public UiFixture {
protected:
    void SetUp() override {
        Build(400, 400, {400, 400});
        group = Ui("Group");
        R(group).anchorMin({0, 0});
        R(group).anchorMax({0, 0});
        R(group).pivot({0, 0});
        R(group).sizeDelta({200, 300});
    }
    Element* Child(float preferredWidth, float preferredHeight, float flexible = -1) {
        Element* e = Ui("Child", group);
        auto* le = e->AddComponent<LayoutElement>();
        le->preferredWidth(preferredWidth);
        le->preferredHeight(preferredHeight);
        le->flexibleHeight(flexible);
        le->flexibleWidth(flexible);
        return e;
    }
    Element* group = nullptr;
};

TEST_F(LayoutTest, VerticalGroupPaddingSpacingAndExpansion) {
    auto* v = group->AddComponent<VerticalLayoutGroup>();
    v->padding({10, 20, 5, 15});
    v->spacing(4);
    v->childForceExpandHeight(false);
    Element* a = Child(50, 30);
    Element* b = Child(50, 40);
    Frame();
    // Children run down from the top, widths stretch to the padded inside.
    EXPECT_EQ(R(a).worldRect(), Rect(10, 300 - 5 - 30, 170, 30));
    EXPECT_EQ(R(b).worldRect(), Rect(10, 300 - 5 - 30 - 4 - 40, 170, 40));
    EXPECT_FLOAT_EQ(v->preferredHeight(), 5 + 30 + 4 + 40 + 15);

    // Force expand shares the rest of the height equally.
    v->childForceExpandHeight(true);
    Frame();
    float rest = (300 - 20 - 4 - 70) / 2.0f;
    EXPECT_NEAR(R(a).size().y, 30 + rest, 1e-3);
    EXPECT_NEAR(R(b).size().y, 40 + rest, 1e-3);

    // Flexible children take the surplus in proportion.
    v->childForceExpandHeight(false);
    a->GetComponent<LayoutElement>()->flexibleHeight(1);
    b->GetComponent<LayoutElement>()->flexibleHeight(3);
    Frame();
    float surplus = 300 - 20 - 4 - 70;
    EXPECT_NEAR(R(a).size().y, 30 + surplus / 4, 1e-3);
    EXPECT_NEAR(R(b).size().y, 40 + surplus * 3 / 4, 1e-3);
}

TEST_F(LayoutTest, HorizontalGroupAlignmentWithoutControl) {
    auto* h = group->AddComponent<HorizontalLayoutGroup>();
    h->childControlWidth(false);
    h->childControlHeight(false);
    h->childForceExpandWidth(false);
    h->childForceExpandHeight(false);
    h->childAlignment(TextAlign::MiddleCenter);
    h->spacing(10);
    Element* a = Ui("A", group);
    Element* b = Ui("B", group);
    R(a).sizeDelta({40, 20});
    R(b).sizeDelta({60, 30});
    Frame();
    EXPECT_EQ(R(a).worldRect(), Rect(45, 140, 40, 20));
    EXPECT_EQ(R(b).worldRect(), Rect(95, 135, 60, 30));
    // Ignored and inactive children take no place.
    b->AddComponent<LayoutElement>()->ignoreLayout(true);
    Frame();
    EXPECT_EQ(R(a).worldRect(), Rect(80, 140, 40, 20));
}

TEST_F(LayoutTest, GridAndDisabledGroupKeepsPlaces) {
    auto* g = group->AddComponent<GridLayoutGroup>();
    g->cellSize({50, 40});
    g->spacing({10, 5});
    std::vector<Element*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Ui("Cell", group));
    Frame();
    // 200 wide fits three columns of 50 with 10 between.
    EXPECT_EQ(R(cells[0]).worldRect(), Rect(0, 260, 50, 40));
    EXPECT_EQ(R(cells[2]).worldRect(), Rect(120, 260, 50, 40));
    EXPECT_EQ(R(cells[3]).worldRect(), Rect(0, 215, 50, 40));
    EXPECT_FLOAT_EQ(g->preferredHeight(), 85);

    g->enabled(false);
    cells[0]->SetActive(false);
    Frame();
    EXPECT_EQ(R(cells[1]).worldRect(), Rect(60, 260, 50, 40));  // not moved into the gap
    g->enabled(true);
    Frame();
    EXPECT_EQ(R(cells[1]).worldRect(), Rect(0, 260, 50, 40));
}

TEST_F(LayoutTest, FittersAndImmediateRebuild) {
    auto* v = group->AddComponent<VerticalLayoutGroup>();
    v->childForceExpandHeight(false);
    auto* fitter = group->AddComponent<ContentSizeFitter>();
    fitter->verticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Child(10, 30);
    Element* b = Child(10, 50);
    Frame();
    EXPECT_FLOAT_EQ(R(group).size().y, 80);
    // Without waiting for the frame's layout.
    b->GetComponent<LayoutElement>()->preferredHeight(70);
    EXPECT_FLOAT_EQ(R(group).size().y, 80);
    LayoutRebuilder::ForceRebuildLayoutImmediate(&R(group));
    EXPECT_FLOAT_EQ(R(group).size().y, 100);

    struct Case {
        AspectRatioFitter::AspectMode mode;
        Vector2 expected;
    } cases[] = {
        {AspectRatioFitter::AspectMode::WidthControlsHeight, {100, 50}},
        {AspectRatioFitter::AspectMode::HeightControlsWidth, {80, 40}},
        {AspectRatioFitter::AspectMode::FitInParent, {400, 200}},
        {AspectRatioFitter::AspectMode::EnvelopeParent, {800, 400}},
    };
    for (const Case& c : cases) {
        Element* e = Ui("Picture");
        R(e).sizeDelta({100, 40});
        auto* aspect = e->AddComponent<AspectRatioFitter>();
        aspect->aspectRatio(2);
        aspect->aspectMode(c.mode);
        Frame();
        EXPECT_EQ(R(e).size(), c.expected) << static_cast<int>(c.mode);
        Destroy(e);
        Frame();
    }
}

TEST_F(LayoutTest, TextPreferredSizeDrivesLayout) {
    auto* v = group->AddComponent<VerticalLayoutGroup>();
    v->childForceExpandHeight(false);
    Element* label = Ui("Label", group);
    auto* text = label->AddComponent<Text>();
    text->lineHeight(22);
    text->text("kort");
    Frame();
    EXPECT_FLOAT_EQ(R(label).size().y, 22);
    text->text("Een heel lange zin die in tweehonderd eenheden breedte zeker over meer regels loopt.");
    Frame();
    EXPECT_GE(R(label).size().y, 44);
    EXPECT_GT(text->preferredWidth(), 200);
    EXPECT_EQ(text->charactersPlaced(), text->characterCount());
}

// Counts how often the layout asks the element for its sizes.
struct CountingSource : Component, LayoutSource {
    int asked = 0;
    void CalculateLayoutInputVertical() override { ++asked; }
};

TEST_F(LayoutTest, MovingKeepsTheLayoutInsideAndAGroupPlacesItsChildrenAgain) {
    auto* v = group->AddComponent<VerticalLayoutGroup>();
    v->childForceExpandHeight(false);
    Element* a = Child(50, 30);
    auto* counter = a->AddComponent<CountingSource>();
    Frame();
    const Rect placed = R(a).worldRect();
    const int asked = counter->asked;

    // The group moves as a whole: its children go with it and are not laid out again.
    R(group).anchoredPosition({40, 25});
    Frame();
    EXPECT_EQ(R(a).worldRect(), Rect(placed.x + 40, placed.y + 25, placed.width, placed.height));
    EXPECT_EQ(counter->asked, asked);

    // A child moved by hand is put back in its place by the group.
    R(a).anchoredPosition(R(a).anchoredPosition() + Vector2{7, -9});
    Frame();
    EXPECT_EQ(R(a).worldRect(), Rect(placed.x + 40, placed.y + 25, placed.width, placed.height));
    EXPECT_GT(counter->asked, asked);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// Counts the layout passes it is given; a controller of its own element only.
class CountingFitter : public Component, public LayoutController {
public:
    void SetLayoutHorizontal() override { ++horizontal; }
    void SetLayoutVertical() override {}
    bool isGroup() const override { return false; }
    int horizontal = 0;
};

TEST_F(LayoutTest, DeeplyNestedDirtyRootsAreEachRebuiltOnceInOnePass) {
    // Every other level lays itself out, so every other level is a layout root of its own, each inside
    // the one above: thousands of nested roots, which were once compared pair by pair.
    constexpr int kDepth = 6000;
    std::vector<CountingFitter*> fitters;
    Element* parent = group;
    for (int level = 0; level < kDepth; ++level) {
        parent = Ui("Level", parent);
        if (level % 2 == 0) fitters.push_back(parent->AddComponent<CountingFitter>());
    }
    // The layout pass alone: drawing a tree this deep is not what is measured here.
    LayoutRebuilder::RebuildDirty();
    for (CountingFitter* fitter : fitters) fitter->horizontal = 0;
    for (Element* e = parent; e != group; e = e->parent()) R(e).sizeDelta({10, 10});  // all dirty at once
    LayoutRebuilder::RebuildDirty();
    for (std::size_t i = 0; i < fitters.size(); ++i) ASSERT_EQ(fitters[i]->horizontal, 1) << "level " << 2 * i;
}

}  // namespace
}  // namespace engine::test
