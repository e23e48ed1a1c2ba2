#pragma once

#include <cstdint>
#include <string>

#include "app/backend/records/Records.h"
#include "app/core/Singleton.h"

namespace ovf {

// Which articles and videos count as new for this viewer: the page cards' and mixed-row tiles' new
// marks and the bottom bar's badges. It keeps in the settings store when the article list, the video
// list and each single article and video were last opened, as local times "yyyyMMddHHmmss".
//
// At every start the previous and the last list time are the same: the list's last opening (or, on
// the very first start, the start itself, so nothing is new then). Opening a list moves the last time
// into the previous one, so what became new since the visit before last stays marked during this
// visit until it is opened.
//
// The stored times never move back: when the phone's clock is set back, an opening records the later
// of the time kept and now, and an opened page also counts as seen at its own creation time. Otherwise
// a page seen before the clock went back would be marked new a second time.
class NewIndicationManager : public Singleton<NewIndicationManager> {
  public:
    static constexpr const char* LAST_VIDEOS_DISPLAY_DATE_ = "LastVideosDisplayDate";
    static constexpr const char* LAST_ARTICLES_DISPLAY_DATE_ = "LastArticlesDisplayDate";
    static constexpr const char* LAST_VIDEO_DISPLAY_DATE_ = "LastVideoDisplayDate";
    static constexpr const char* LAST_ARTICLE_DISPLAY_DATE_ = "LastArticleDisplayDate";

    // Loads the two list times (storing now for a list never opened) and installs the bottom bar's
    // answer to "is there something new".
    void Init() override;

    void SetLastDisplayedVideosToNow();
    void SetLastDisplayedArticlesToNow();
    // The page was shown now; seenCreated is the page's creation time when known.
    void SetVideoDisplayed(int32_t uid, const DateTime& seenCreated = {});
    void SetArticleDisplayed(int32_t uid, const DateTime& seenCreated = {});
    // The stored time, or 1970-01-01 00:00:00 when the page was never opened.
    DateTime GetVideoDisplayed(int32_t uid) const;
    DateTime GetArticleDisplayed(int32_t uid) const;
    void SetLastUpdated(Ref<Latest> latestIn);

    // An article created after the article list's previous opening and after its own last display; a
    // video likewise with the video list. Both comparisons are strict.
    bool IsNewArticle(int32_t uid, const DateTime& created) const;
    bool IsNewVideo(int32_t uid, const DateTime& created) const;
    // By the page's type: "article" is an article, anything else a video.
    bool IsNewPage(const Page& page) const;
    // A mixed-row tile of a video or an article; other tiles are not judged here.
    bool IsNew(const LintContent& content) const;

    // Whether the newest video (article) of the last home answer came after the last opening of its
    // list; false before any home answer.
    bool VideosUpdatedSinceLastDisplay() const;
    bool ArticlesUpdatedSinceLastDisplay() const;

    const DateTime& lastDisplayDateTimeVideos() const { return lastDisplayDateTimeVideos_; }
    const DateTime& lastDisplayDateTimeArticles() const { return lastDisplayDateTimeArticles_; }
    const DateTime& prevLastDisplayDateTimeVideos() const { return prevLastDisplayDateTimeVideos_; }
    const DateTime& prevLastDisplayDateTimeArticles() const { return prevLastDisplayDateTimeArticles_; }
    // latest.videoDateTime and latest.articleDateTime; the empty date-time before any home answer.
    DateTime lastUpdateDateTimeVideos() const;
    DateTime lastUpdateDateTimeArticles() const;
    const Ref<Latest>& latest() const { return latest_; }

    // The phone's local time now, to the second.
    static DateTime Now();
    // Compares the wall-clock fields only (the offset from UTC does not count).
    static bool Later(const DateTime& a, const DateTime& b);

  private:
    struct ListTimes {
        const char* key;
        DateTime* last;
        DateTime* previous;
    };
    void LoadList_(const ListTimes& list);
    void SetListDisplayedToNow_(const ListTimes& list);
    void SetPageDisplayed_(const char* prefix, int32_t uid, const DateTime& seenCreated);
    DateTime GetPageDisplayed_(const char* prefix, int32_t uid) const;
    ListTimes Videos_() { return {LAST_VIDEOS_DISPLAY_DATE_, &lastDisplayDateTimeVideos_, &prevLastDisplayDateTimeVideos_}; }
    ListTimes Articles_() {
        return {LAST_ARTICLES_DISPLAY_DATE_, &lastDisplayDateTimeArticles_, &prevLastDisplayDateTimeArticles_};
    }

    DateTime lastDisplayDateTimeVideos_;
    DateTime lastDisplayDateTimeArticles_;
    DateTime prevLastDisplayDateTimeVideos_;
    DateTime prevLastDisplayDateTimeArticles_;
    Ref<Latest> latest_;
};

}  // namespace ovf
