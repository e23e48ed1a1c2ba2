// The new-content markers on the manual wall clock with the real settings store, through the real
// scene against the content service: the first start, the strict comparisons, opening one page,
// returning to the list, a restart between visits, a clock set back by an hour, and the marks on the
// list cards, the feed's tiles and the bottom bar's badges.
#include <gtest/gtest.h>

#include <ctime>

#include "app/backend/www/WWWManager.h"
#include "app/screens/MixedContentItem.h"
#include "app/screens/MoreFoodMixedContentItem.h"
#include "app/screens/NewIndicationManager.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Prefs.h"
#include "engine/loop/WallClock.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/screens/PagesTestSupport.h"

namespace ovf::test {
namespace {

// The catalogue's pages were created between these two times; 403 is the newest video, 301 the newest
// article, 408 the oldest video.
constexpr std::time_t kBeforeAll = 1796000000;
constexpr std::time_t kVideo401 = 1797796800;
constexpr std::time_t kVideo403 = 1797926400;
constexpr std::time_t kAfterAll = 1798000000;

class NewIndicationManagerTest : public PagesTest {
  protected:
    void SetUp() override {
        PagesTest::SetUp();
        engine::WallClock::SetSource([this] { return now; });
    }
    void TearDown() override {
        PagesTest::TearDown();
        engine::WallClock::SetSource({});
    }
    // The app ends and starts again on the same settings store, at the clock's time.
    void Restart() {
        app.reset();
        app = std::make_unique<AppRuntime>(appOptions);
        ASSERT_TRUE(app->LoadMainScene());
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
        RunFramesUntil([] { return engine::HttpClient::Instance().activeCount() == 0; }, 300);
    }
    NewIndicationManager& Marks() { return *NewIndicationManager::Instance(); }
    static DateTime At(std::time_t when) {
        DateTime value = DateTime::FromUnixSeconds(static_cast<double>(when));
        value.utcOffsetSeconds.reset();
        return value;
    }
    std::string Stored(const std::string& key) { return engine::Prefs::Instance().GetString(key, "-"); }
    bool CardIsNew(const char* list, int32_t uid) {
        for (const auto& card : List(list).pagesListItem()->pageBasicsItems())
            if (card->page()->uid == uid) return card->newIndicator()->activeSelf();
        ADD_FAILURE() << "no card " << uid;
        return false;
    }
    float Badge(const char* button) {
        RunSeconds(0.5);  // the badge's tween
        return app->scene().Find(std::string(BAR) + button + "/NewIndicator")->GetComponent<engine::RectTransform>()->localScale().x;
    }

    std::time_t now = kBeforeAll;
};

TEST_F(NewIndicationManagerTest, TheFirstStartMarksNothingAndWritesBothListTimes) {
    now = kAfterAll;
    StartAtFeed();
    EXPECT_EQ(Stored("LastVideosDisplayDate"), engine::WallClock::FormatCompact(kAfterAll));
    EXPECT_EQ(Stored("LastArticlesDisplayDate"), engine::WallClock::FormatCompact(kAfterAll));
    EXPECT_EQ(Marks().prevLastDisplayDateTimeVideos(), Marks().lastDisplayDateTimeVideos());
    // A page never opened counts as seen in 1970.
    EXPECT_EQ(Marks().GetVideoDisplayed(401).ToStamp(), "19700101000000");
    EXPECT_FALSE(Marks().VideosUpdatedSinceLastDisplay());
    EXPECT_FALSE(Marks().ArticlesUpdatedSinceLastDisplay());
    EXPECT_EQ(Badge("VideosButton"), 0.0f);
    TapBar("VideosButton", View::VIDEOS_VIEW);
    for (int32_t uid : CardUids(View::VIDEOS_VIEW)) EXPECT_FALSE(CardIsNew(View::VIDEOS_VIEW, uid)) << uid;
}

TEST_F(NewIndicationManagerTest, TheComparisonsAreStrictAndOpeningAPageMarksOnlyThatPage) {
    now = kVideo401;  // the first start at the very second 401 was created
    StartAtFeed();
    const DateTime previous = Marks().prevLastDisplayDateTimeVideos();
    const struct {
        std::time_t created;
        bool isNew;
    } cases[] = {{kVideo401 - 1, false}, {kVideo401, false}, {kVideo401 + 1, true}};
    for (const auto& c : cases) EXPECT_EQ(Marks().IsNewVideo(999, At(c.created)), c.isNew) << c.created;
    EXPECT_EQ(previous, At(kVideo401));

    // Two videos created at the same second; the one opened is no longer new, the other still is.
    now = kVideo401 + 60;
    Marks().SetVideoDisplayed(998);
    EXPECT_FALSE(Marks().IsNewVideo(998, At(kVideo401 + 30)));
    EXPECT_TRUE(Marks().IsNewVideo(997, At(kVideo401 + 30)));
    // Articles have times of their own.
    EXPECT_TRUE(Marks().IsNewArticle(998, At(kVideo401 + 30)));
}

TEST_F(NewIndicationManagerTest, BetweenVisitsTheNewPagesAreMarkedUntilOpenedAndTheReturnKeepsTheListTimes) {
    now = kVideo401 + 60;  // after 401, before 403
    StartAtFeed();
    now = kAfterAll;
    Restart();
    // Home judges the badge by the home answer's newest video.
    EXPECT_TRUE(Marks().VideosUpdatedSinceLastDisplay());
    EXPECT_EQ(Badge("VideosButton"), 1.0f);
    // The newest article (301) came after that first start too.
    EXPECT_TRUE(Marks().ArticlesUpdatedSinceLastDisplay());
    EXPECT_EQ(Badge("ArticlesButton"), 1.0f);
    // The feed's mixed tiles follow the same rule.
    for (const auto& row : Feed()->moreFoodItem()->mixedContentItems())
        for (const auto& tile : row->mixedContentItems())
            if (tile->content() && tile->content()->video) {
                EXPECT_EQ(tile->newIndicator()->activeSelf(), Marks().IsNew(*tile->content())) << *tile->content()->video;
            }
    Screenshot("marks-01-feed-badge");

    TapBar("VideosButton", View::VIDEOS_VIEW);
    EXPECT_EQ(Badge("VideosButton"), 0.0f);
    EXPECT_TRUE(CardIsNew(View::VIDEOS_VIEW, 403));
    EXPECT_FALSE(CardIsNew(View::VIDEOS_VIEW, 401));
    EXPECT_EQ(Stored("LastVideosDisplayDate"), engine::WallClock::FormatCompact(kAfterAll));
    Screenshot("marks-02-new-card");

    // Opening 403 marks it seen; the return shows the list as it was, the list times untouched.
    now = kAfterAll + 60;
    OpenCard(View::VIDEOS_VIEW, 403, View::VIDEO_DETAILS_VIEW);
    EXPECT_FALSE(Details(View::VIDEO_DETAILS_VIEW).pageBasicsItem()->newIndicator()->activeSelf());
    EXPECT_EQ(Stored("LastVideoDisplayDate403"), engine::WallClock::FormatCompact(kAfterAll + 60));
    now = kAfterAll + 120;
    Back(View::VIDEOS_VIEW);
    EXPECT_FALSE(CardIsNew(View::VIDEOS_VIEW, 403));
    EXPECT_EQ(Stored("LastVideosDisplayDate"), engine::WallClock::FormatCompact(kAfterAll));
    EXPECT_EQ(Marks().prevLastDisplayDateTimeVideos(), At(kVideo401 + 60));
}

TEST_F(NewIndicationManagerTest, AClockSetBackByAnHourMarksNothingNewASecondTime) {
    now = kVideo401 + 60;
    StartAtFeed();
    now = kVideo403 + 600;
    Restart();
    TapBar("VideosButton", View::VIDEOS_VIEW);
    ASSERT_TRUE(CardIsNew(View::VIDEOS_VIEW, 403));
    OpenCard(View::VIDEOS_VIEW, 403, View::VIDEO_DETAILS_VIEW);
    Back(View::VIDEOS_VIEW);

    // The clock goes back an hour (to before 403 was created): neither the list nor the page it opened
    // becomes new again, after a restart or after opening them again.
    now = kVideo403 + 600 - 3600;
    Restart();
    EXPECT_FALSE(Marks().VideosUpdatedSinceLastDisplay());
    TapBar("VideosButton", View::VIDEOS_VIEW);
    EXPECT_FALSE(CardIsNew(View::VIDEOS_VIEW, 403));
    OpenCard(View::VIDEOS_VIEW, 403, View::VIDEO_DETAILS_VIEW);
    EXPECT_EQ(Stored("LastVideoDisplayDate403"), engine::WallClock::FormatCompact(kVideo403 + 600));
    Back(View::VIDEOS_VIEW);
    Restart();
    EXPECT_EQ(Stored("LastVideosDisplayDate"), engine::WallClock::FormatCompact(kVideo403 + 600));
    TapBar("VideosButton", View::VIDEOS_VIEW);
    for (int32_t uid : CardUids(View::VIDEOS_VIEW)) EXPECT_FALSE(CardIsNew(View::VIDEOS_VIEW, uid)) << uid;

    // A page created after the clock's time (the phone behind the service) counts as seen once opened.
    now = kVideo403 - 3600;
    Marks().SetVideoDisplayed(404, At(kVideo403));
    EXPECT_FALSE(Marks().IsNewVideo(404, At(kVideo403)));
    // A damaged stored time reads as never seen.
    engine::Prefs::Instance().SetString("LastVideoDisplayDate405", "2026-13-45");
    EXPECT_EQ(Marks().GetVideoDisplayed(405).ToStamp(), "19700101000000");
}

}  // namespace
}  // namespace ovf::test
