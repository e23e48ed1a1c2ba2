// The article and video pages through the real scene against the content service: which block each
// content entry becomes, the description not repeated at the top, the card's play button on the
// details view, one video of a page at a time, broadcast videos through the platform's player, and a
// page whose picture cannot be had.
#include <gtest/gtest.h>

#include "app/backend/www/WWWManager.h"
#include "app/screens/ScreenNavigation.h"
#include "app/ui/CanvasFitter.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "app/video/VideoManager.h"
#include "engine/automation/Driver.h"
#include "engine/io/HttpClient.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/widgets/Button.h"
#include "server/Faults.h"
#include "tests/app/screens/PagesTestSupport.h"

namespace ovf::test {
namespace {

using server::Json;

class PageDetailsViewTest : public PagesTest {
  protected:
    void SetUp() override {
        PagesTest::SetUp();
        engine::Platform::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        engine::Platform::SetUrlOpener(nullptr);
        PagesTest::TearDown();
    }

    // Opens the page as a tile or a button does (uid and type only) and waits for it.
    PageDetailsView& OpenPage(int32_t uid, const char* type, const char* view) {
        ScreenNavigation::OpenPage(uid, type);
        EXPECT_TRUE(RunFramesUntil([&] { return ViewIsShown(view); }, 300)) << view;
        RunFramesUntil([] { return engine::HttpClient::Instance().activeCount() == 0; }, 300);
        RunSeconds(0.1);
        return Details(view);
    }
    static Json Block(std::initializer_list<std::pair<const char*, Json>> fields) {
        Json block = Json::MakeObject();
        for (const auto& [key, value] : fields) block.Set(key, value);
        return block;
    }
    static Json Picture(const char* file) {
        Json image = Json::MakeObject();
        image.Set("url", std::string("${MEDIA}/") + file);
        return image;
    }
    static float Height(engine::Component& block) { return block.GetComponent<engine::LayoutElement>()->preferredHeight(); }

    std::vector<std::string> opened;
};

TEST_F(PageDetailsViewTest, EachEntryBecomesTheBlockOfItsFirstFittingRuleAndTheRepeatedDescriptionIsLeftOut) {
    ChangeCatalogue("pages/305.json", [](Json& page) {
        const std::string description = page["description"].AsString();
        Json content = Json::MakeArray();
        content.Push(Block({{"text", description}}));                                          // left out
        content.Push(Block({{"text", description}, {"title", "Nog eens"}}));                  // shown
        content.Push(Block({{"text", "Tekst wint."}, {"image", Picture("pages/blocks/kinderen-bakken.jpg")}}));
        content.Push(Block({{"image", Picture("pages/blocks/kinderen-bakken.jpg")}}));
        content.Push(Block({{"interactive_video_id", "c42e8b17-0a6d-4f93-b5e8-2a71d9c6e004"},
                            {"video_image", "${MEDIA}/video/kerststol.jpg"}}));
        content.Push(Block({{"title", "Leeg"}}));                                               // skipped
        content.Push(Block({{"button_title", "Stuur je foto in"}, {"button_type", "external"},
                            {"button_external", "https://www.ovenfeest.example/insturen"}}));
        page.Set("content", std::move(content));
    });
    StartAtFeed();
    PageDetailsView& view = OpenPage(305, "article", View::ARTICLE_DETAILS_VIEW);
    PageContentListItem& blocks = *view.pageContentListItem();
    ASSERT_EQ(blocks.pageTextItems().size(), 2u);
    EXPECT_EQ(blocks.pageTextItems()[0]->title()->text(), "Nog eens");
    EXPECT_EQ(blocks.pageTextItems()[1]->description()->text(), "Tekst wint.");
    EXPECT_FALSE(blocks.pageTextItems()[1]->title()->element().activeSelf());
    EXPECT_EQ(blocks.pageImageItems().size(), 1u);
    ASSERT_EQ(blocks.pageVideoItems().size(), 1u);
    PageVideoItem& video = *blocks.pageVideoItems()[0];
    EXPECT_TRUE(video.playButton()->Find("InteractiveVideoImage")->activeSelf());
    EXPECT_FALSE(video.playButton()->Find("VideoImage")->activeSelf());
    EXPECT_TRUE(blocks.basicRecipeItems().empty());
    ASSERT_EQ(blocks.buttonCount(), 1u);
    // Blocks in content order under the list (the button inside its inset holder).
    EXPECT_EQ(blocks.element().childCount(), 5u);

    // The card is the page itself: its teaser without the arrow, no play button, no tap.
    PageBasicsItem& card = *view.pageBasicsItem();
    EXPECT_EQ(card.description()->text().find("MoreArrow"), std::string::npos);
    EXPECT_FALSE(card.playButton()->activeSelf());
    EXPECT_FALSE(card.GetComponent<engine::Button>()->interactable());
    EXPECT_EQ(TrackViewsOf("ken_je_oven"), 1);

    // The picture blocks take the canvas width at 16:11.
    EXPECT_EQ(Height(*blocks.pageImageItems()[0]), 285);
    EXPECT_EQ(Height(video), 285);

    blocks.callToActionButtonItems()[0]->HandleCallToActionButtonClicked();
    EXPECT_EQ(partners->webPages, std::vector<std::string>{"https://www.ovenfeest.example/insturen"});
    ASSERT_FALSE(TrackClicks().empty());
    EXPECT_EQ(TrackClicks().back().chapter1, "artikelen");

    // Released on the way back: nothing of the page stays under the list.
    Back(View::MAIN_MENU_VIEW);
    EXPECT_EQ(blocks.element().childCount(), 0u);
    EXPECT_TRUE(blocks.pageTextItems().empty() && blocks.pageVideoItems().empty());
}

TEST_F(PageDetailsViewTest, StartingAVideoStopsAndResetsEveryOtherVideoOfThePage) {
    ChangeCatalogue("pages/405.json", [](Json& page) {
        Json content = Json::MakeArray();
        content.Push(Block({{"video_url", "${VIDEO}/page-clips/tempereren.mp4"}, {"video_image", "${MEDIA}/video/tempereren.jpg"}}));
        content.Push(Block({{"video_url", "${VIDEO}/page-clips/meringue.mp4"}, {"video_image", "${MEDIA}/video/meringue.jpg"}}));
        page.Set("content", std::move(content));
    });
    StartAtFeed();
    PageDetailsView& view = OpenPage(405, "video", View::VIDEO_DETAILS_VIEW);
    ASSERT_EQ(view.pageContentListItem()->pageVideoItems().size(), 2u);
    PageVideoItem& first = *view.pageContentListItem()->pageVideoItems()[0];
    PageVideoItem& second = *view.pageContentListItem()->pageVideoItems()[1];
    PageBasicsItem& card = *view.pageBasicsItem();
    VideoManager& videos = *VideoManager::Instance();
    const std::size_t listeners = videos.OnVideoEnded.count();

    first.HandlePlayButtonClicked();
    EXPECT_TRUE(first.videoPlaying());
    EXPECT_FALSE(first.imageHolder()->activeSelf());
    EXPECT_EQ(Height(first), 233);
    EXPECT_EQ(buttons.back(), "View.VideoDetailsView.PlayVideoButton");
    EXPECT_TRUE(TrackClicks().empty());

    second.HandlePlayButtonClicked();
    EXPECT_TRUE(second.videoPlaying());
    EXPECT_FALSE(first.videoPlaying());
    EXPECT_TRUE(first.imageHolder()->activeSelf());
    EXPECT_EQ(Height(first), 285);
    EXPECT_EQ(videos.OnVideoEnded.count(), listeners + 1);

    // The card's own video (the page's clip) stops the block as well.
    ASSERT_TRUE(card.playButton()->activeSelf());
    EXPECT_TRUE(card.playButton()->GetComponent<engine::Button>()->interactable());
    card.HandlePlayButtonClicked();
    EXPECT_TRUE(card.videoPlaying());
    EXPECT_FALSE(second.videoPlaying());
    EXPECT_TRUE(second.imageHolder()->activeSelf());
    EXPECT_EQ(videos.OnVideoEnded.count(), listeners + 1);
    ASSERT_EQ(TrackClicks().size(), 1u);
    EXPECT_EQ(TrackClicks()[0].chapter1, "chocolade_tempereren");
    EXPECT_EQ(TrackClicks()[0].page, "youtube_play");

    // The video's end shows the card's picture again.
    videos.OnVideoEnded.Raise();
    EXPECT_FALSE(card.videoPlaying());
    EXPECT_TRUE(card.imageHolder()->activeSelf());
    EXPECT_EQ(videos.OnVideoEnded.count(), listeners);
    Back(View::MAIN_MENU_VIEW);
}

TEST_F(PageDetailsViewTest, TheCardPlaysAnInteractiveVideoInPlaceAndABroadcastVideoThroughThePlatformsPlayer) {
    StartAtFeed();
    PageDetailsView& interactive = OpenPage(403, "video", View::VIDEO_DETAILS_VIEW);
    PageBasicsItem& card = *interactive.pageBasicsItem();
    EXPECT_TRUE(card.playButton()->Find("InteractiveVideoImage")->activeSelf());
    card.HandlePlayButtonClicked();
    EXPECT_TRUE(card.videoPlaying());
    EXPECT_TRUE(VideoManager::Instance()->IsVideoOpen());
    ASSERT_EQ(TrackClicks().size(), 1u);
    EXPECT_EQ(TrackClicks()[0].page, "interactive_play");
    // The back key closes the video first, then the page.
    PressBack();
    RunSeconds(1);
    EXPECT_FALSE(VideoManager::Instance()->IsVideoOpen());
    Back(View::MAIN_MENU_VIEW);
    RunSeconds(0.5);
    EXPECT_FALSE(card.videoPlaying());

    PageDetailsView& broadcast = OpenPage(401, "video", View::VIDEO_DETAILS_VIEW);
    EXPECT_TRUE(broadcast.pageBasicsItem()->playButton()->Find("VideoImage")->activeSelf());
    broadcast.pageBasicsItem()->HandlePlayButtonClicked();
    EXPECT_FALSE(broadcast.pageBasicsItem()->videoPlaying());
    ASSERT_TRUE(RunFramesUntil([&] { return !opened.empty(); }, 300));
    EXPECT_EQ(RequestsFor("/video/ovf_s04e12_finale/init"), 1);
    EXPECT_NE(opened[0].find("ovf_s04e12_finale"), std::string::npos) << opened[0];
    EXPECT_EQ(TrackClicks().size(), 1u);
}

// Sideways the canvas is twice as wide as upright: the text keeps a reading measure in the middle of
// the page instead of lines running across the whole screen, and gets its margins back upright.
TEST_F(PageDetailsViewTest, TheTextKeepsAComfortableMeasureWhenThePhoneTurns) {
    StartAtFeed();
    PageDetailsView& view = OpenPage(308, "article", View::ARTICLE_DETAILS_VIEW);
    ASSERT_FALSE(view.pageContentListItem()->pageTextItems().empty());
    PageTextItem& text = *view.pageContentListItem()->pageTextItems()[0];
    auto column = [&] { return text.description()->GetComponent<engine::RectTransform>()->worldRect(); };
    auto page = [&] { return text.GetComponent<engine::RectTransform>()->worldRect(); };
    // Canvas units, whatever the screen's pixels per unit.
    auto canvasWidth = [] { return ViewsManager::Instance()->currentViewsCanvas()->canvasFitter()->canvasSize().x; };
    auto inUnits = [&](float world) { return world * canvasWidth() / page().width; };
    const float uprightWidth = column().width;
    EXPECT_NEAR(inUnits(page().width - uprightWidth), 32, 0.5);  // the template's margins, the cards' 16

    engine::Driver driver(app->loop(), app->input(), &app->renderer());
    driver.Rotate();
    RunSeconds(0.5);
    ASSERT_GT(canvasWidth(), PageTextItem::MAX_MEASURE + 32);
    EXPECT_NEAR(inUnits(column().width), PageTextItem::MAX_MEASURE, 0.5);
    EXPECT_NEAR(column().x - page().x, page().xMax() - column().xMax(), 0.5);

    driver.Rotate();
    driver.Rotate();
    driver.Rotate();
    RunSeconds(0.5);
    EXPECT_NEAR(column().width, uprightWidth, 0.5);
}

TEST_F(PageDetailsViewTest, APageWhosePictureCannotBeHadKeepsThePlaceholderAndShowsItsText) {
    server::Fault fault;
    fault.kind = server::FaultKind::UndecodablePicture;
    fault.pathPrefix = "/qamapi/ovf/1.0.0/media/pages/oven-leren-kennen.jpg";
    serverOptions.faults.push_back(fault);
    ChangeCatalogue("pages/304.json", [](Json& page) { page.Set("description", ""); });
    StartAtFeed();
    TapBar("ArticlesButton", View::ARTICLES_VIEW);
    // A card without a teaser hides the label, arrow and all.
    for (const auto& card : List(View::ARTICLES_VIEW).pagesListItem()->pageBasicsItems())
        EXPECT_EQ(card->description()->element().activeSelf(), card->page()->uid != 304) << card->page()->uid;

    OpenCard(View::ARTICLES_VIEW, 305, View::ARTICLE_DETAILS_VIEW);
    PageBasicsItem& card = *Details(View::ARTICLE_DETAILS_VIEW).pageBasicsItem();
    EXPECT_EQ(card.image()->sprite(), card.defaultSprite);
    EXPECT_EQ(card.title()->text(), "Ken je oven");
    EXPECT_FALSE(Details(View::ARTICLE_DETAILS_VIEW).pageContentListItem()->pageTextItems().empty());
    EXPECT_TRUE(ViewIsShown(View::ARTICLE_DETAILS_VIEW));
}

}  // namespace
}  // namespace ovf::test
