// List culling: entries far outside the view go inactive while the list scrolls and come back, shown
// once per return; lists too short to measure are left alone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/widgets/ScrollRectItem.h"
#include "app/widgets/ScrollRectOcclusion.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/widgets/ScrollRect.h"
#include "tests/app/widgets/WidgetTestSupport.h"

namespace ovf::test {
namespace {

class CountingItem : public ScrollRectItem {
  public:
    void Show() override { ++shows; }
    int shows = 0;
};

constexpr int ENTRIES = 1000;
constexpr float ENTRY_HEIGHT = 420;  // a recipe card
constexpr float SPACING = 16;
constexpr float HEADER_HEIGHT = 60;
constexpr float VIEW_HEIGHT = 736;

class ScrollRectOcclusionTest : public WidgetTest {
  protected:
    void SetUp() override {
        list = Load("OcclusionList.xml");
        ASSERT_NE(list, nullptr);
        occlusion = list->GetComponent<ScrollRectOcclusion>();
        scroll = list->GetComponent<engine::ScrollRect>();
        content = scroll->content();
        header = content->element().Find("Header")->AddComponent<CountingItem>();
    }
    void Fill(int count) {
        occlusion->Prepare();
        for (int i = 0; i < count; ++i) {
            engine::Element* entry = content->element().CreateChild("Entry" + std::to_string(i));
            auto* rect = entry->AddComponent<engine::RectTransform>();
            entry->AddComponent<engine::LayoutElement>()->preferredHeight(ENTRY_HEIGHT);
            items.push_back(entry->AddComponent<CountingItem>());
            occlusion->AddItem(rect);
        }
        occlusion->Refresh();
    }
    // Scrolled so far that the content's top lies `offset` units above the view's top.
    void ScrollTo(float offset) {
        content->anchoredPosition({0, offset});
        Frames(1);
    }
    // Whether entry k (0-based, after the header) lies within half the view plus two entries of the
    // view's centre, measured from the layout alone.
    static bool InRange(int k, float offset) {
        const float entryCentre = HEADER_HEIGHT + SPACING + k * (ENTRY_HEIGHT + SPACING) + ENTRY_HEIGHT / 2;
        const float viewCentre = offset + VIEW_HEIGHT / 2;
        return std::abs(entryCentre - viewCentre) <= VIEW_HEIGHT / 2 + 2 * ENTRY_HEIGHT;
    }
    void ExpectCulledAt(float offset, int entries = ENTRIES) {
        int active = 0;
        for (int k = 0; k < entries; ++k) {
            const bool on = items[k]->element().activeSelf();
            active += on ? 1 : 0;
            if (on != InRange(k, offset)) {
                ADD_FAILURE() << "entry " << k << " at offset " << offset << " is " << (on ? "active" : "inactive");
                return;
            }
        }
        EXPECT_GE(active, 3) << offset;
        EXPECT_LE(active, 7) << offset;
    }

    engine::Element* list = nullptr;
    ScrollRectOcclusion* occlusion = nullptr;
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    CountingItem* header = nullptr;
    std::vector<CountingItem*> items;
};

TEST_F(ScrollRectOcclusionTest, AThousandEntriesAreCulledWhileScrollingAndShownOncePerReturn) {
    Fill(ENTRIES);
    ASSERT_EQ(occlusion->itemCount(), static_cast<std::size_t>(ENTRIES + 1));
    EXPECT_FALSE(occlusion->hasDisabledGridComponents());
    EXPECT_NEAR(content->rect().height, HEADER_HEIGHT + ENTRIES * (ENTRY_HEIGHT + SPACING), 1);
    // The list's first frame reports its new size as a scroll: the layout goes off and culling starts.
    Frames(1);
    EXPECT_TRUE(occlusion->hasDisabledGridComponents());
    ExpectCulledAt(0);

    // Down a hundred entries, a little every frame as a finger would move it.
    const float far = 100 * (ENTRY_HEIGHT + SPACING);
    for (float offset = 1; offset <= far; offset += 97) ScrollTo(offset);
    ScrollTo(far);
    EXPECT_TRUE(occlusion->hasDisabledGridComponents());
    EXPECT_NEAR(occlusion->disableMarginY(), VIEW_HEIGHT / 2 + 2 * ENTRY_HEIGHT, 0.01);
    ExpectCulledAt(far);
    EXPECT_FALSE(header->element().activeSelf());
    // Every entry the view passed was shown once, however many scroll steps it stayed in range.
    for (int k = 0; k < 100; ++k) EXPECT_EQ(items[k]->shows, 1) << k;
    for (int k = 110; k < ENTRIES; ++k) ASSERT_EQ(items[k]->shows, 0) << k;

    // And back to the top: the entries return, each shown once more; the header is never shown.
    for (float offset = far; offset > 0; offset -= 97) ScrollTo(offset);
    ScrollTo(0);
    ExpectCulledAt(0);
    EXPECT_TRUE(header->element().activeSelf());
    EXPECT_EQ(header->shows, 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(items[k]->shows, 2) << k;
    // Entries keep the places the layout gave them while its components are off.
    EXPECT_NEAR(items[2]->GetComponent<engine::RectTransform>()->anchoredPosition().y,
                -(HEADER_HEIGHT + SPACING + 2 * (ENTRY_HEIGHT + SPACING) + ENTRY_HEIGHT / 2), 1);

    // An entry removed: the layout comes back on and every entry is active until the next scroll.
    occlusion->RemoveItem(items[0]->GetComponent<engine::RectTransform>());
    occlusion->Refresh();
    EXPECT_FALSE(occlusion->hasDisabledGridComponents());
    EXPECT_TRUE(content->element().GetComponent<engine::VerticalLayoutGroup>()->enabled());
    EXPECT_TRUE(items[500]->element().activeSelf());
    occlusion->CleanUpList();
    EXPECT_EQ(occlusion->itemCount(), 1u);
    EXPECT_EQ(occlusion->item(0), header->GetComponent<engine::RectTransform>());
}

// The phone turned while the list scrolled (its layout off): the entries are laid out again at once
// at the view's new width, in their new places, and culled at the new size.
TEST_F(ScrollRectOcclusionTest, AViewOfAnotherSizeLaysTheEntriesOutAgain) {
    Fill(20);
    Frames(1);
    ScrollTo(2000);
    ASSERT_TRUE(occlusion->hasDisabledGridComponents());
    auto* view = list->GetComponent<engine::RectTransform>();
    const float wide = view->rect().width;
    EXPECT_NEAR(items[0]->GetComponent<engine::RectTransform>()->rect().width, wide, 0.01);

    view->offsetMax({-200, 0});
    Frames(1);
    EXPECT_TRUE(occlusion->hasDisabledGridComponents());
    EXPECT_NEAR(view->rect().width, wide - 200, 0.01);
    // The farthest entries are inactive, so they are measured among those the view still holds.
    int laidOut = 0;
    for (CountingItem* item : items)
        if (item->element().activeSelf()) {
            EXPECT_NEAR(item->GetComponent<engine::RectTransform>()->rect().width, wide - 200, 0.01);
            ++laidOut;
        }
    EXPECT_GE(laidOut, 3);
    EXPECT_FALSE(items[19]->element().activeSelf());
    ExpectCulledAt(2000, 20);
}

// Culling reads entry 1 for its vertical margin and entry 0 for its horizontal one: with fewer than
// two entries there is nothing to measure, and the list is left as it is.
TEST_F(ScrollRectOcclusionTest, ListsOfFewerThanTwoEntriesAreLeftAsTheyAre) {
    for (const bool horizontal : {false, true}) {
        scroll->horizontal(horizontal);
        occlusion->Prepare();
        occlusion->CleanUpList();
        ASSERT_EQ(occlusion->itemCount(), 1u);
        ScrollTo(5000);
        occlusion->OnScroll({0, 0});
        EXPECT_TRUE(header->element().activeSelf()) << horizontal;
        EXPECT_FALSE(occlusion->hasDisabledGridComponents()) << horizontal;
        EXPECT_EQ(header->shows, 0);

        occlusion->RemoveItem(occlusion->item(0));
        ASSERT_EQ(occlusion->itemCount(), 0u);
        occlusion->OnScroll({0, 1});
        occlusion->DisableGridComponents();
        occlusion->EnableGridComponents();
        occlusion->Refresh();
        EXPECT_TRUE(header->element().activeSelf()) << horizontal;
        ScrollTo(0);
    }
}

// A horizontal row: tiles whose centre lies farther than half the view plus the first tile's width
// from the view's centre go inactive; its layout group is off while it scrolls.
TEST_F(WidgetTest, HorizontalRowIsCulledByTheFirstTilesWidth) {
    engine::Element* row = Load("OcclusionRow.xml");
    auto* occlusion = row->GetComponent<ScrollRectOcclusion>();
    engine::RectTransform* content = row->GetComponent<engine::ScrollRect>()->content();
    occlusion->Prepare();
    std::vector<CountingItem*> tiles;
    for (int i = 0; i < 60; ++i) {
        engine::Element* tile = content->element().CreateChild("Tile" + std::to_string(i));
        occlusion->AddItem(tile->AddComponent<engine::RectTransform>());
        tile->AddComponent<engine::LayoutElement>()->preferredWidth(150);
        tiles.push_back(tile->AddComponent<CountingItem>());
    }
    occlusion->Refresh();
    ASSERT_NEAR(content->rect().width, 100 + 60 * 160, 1);
    const float margin = 414.0f / 2 + 100;
    for (const float offset : {0.0f, 3000.0f, 6200.0f, 0.0f}) {
        content->anchoredPosition({-offset, 0});
        Frames(1);
        EXPECT_FALSE(content->element().GetComponent<engine::HorizontalLayoutGroup>()->enabled());
        EXPECT_NEAR(occlusion->disableMarginX(), margin, 0.01);
        for (int i = 0; i < 60; ++i) {
            const float centre = 100 + 10 + i * 160 + 75;
            const bool inRange = std::abs(centre - (offset + 414.0f / 2)) <= margin;
            ASSERT_EQ(tiles[i]->element().activeSelf(), inRange) << i << " at " << offset;
        }
    }
    EXPECT_EQ(tiles[0]->shows, 2);
    EXPECT_EQ(tiles[20]->shows, 1);
}

}  // namespace
}  // namespace ovf::test
