/*
 * Decides what is new by comparing creation times with display times kept in Prefs. Init loads
 * both list times and installs the source that answers the bottom bar; the setters then move the
 * times forward and the IsNew methods only read them. Videos and articles share the same private
 * methods, told apart by a ListTimes record or a key prefix. Marks on single items use the
 * previous list time, whereas the badges compare the last list time with the record given to
 * SetLastUpdated.
 */
#include "app/screens/NewIndicationManager.h"

#include <memory>
#include <tuple>

#include "app/ui/NewContentSource.h"
#include "engine/io/Prefs.h"
#include "engine/loop/WallClock.h"

namespace ovf {

namespace {

// What a page's display time is when it was never opened.
DateTime Epoch() {
    DateTime epoch;
    epoch.year = 1970;
    return epoch;
}

// Returns a reference to one of its arguments, a on a tie, so a result that may refer to a
// temporary such as Now() must be copied within the same full expression.
const DateTime& LaterOf(const DateTime& a, const DateTime& b) { return NewIndicationManager::Later(b, a) ? b : a; }

// The bottom bar's badges, answered by the manager while it lives.
class NewIndicationSource : public NewContentSource {
  public:
    bool VideosUpdatedSinceLastDisplay() const override {
        // Existence is tested first, so a badge asked for without a living manager is simply off.
        return NewIndicationManager::Exists() && NewIndicationManager::Instance()->VideosUpdatedSinceLastDisplay();
    }
    bool ArticlesUpdatedSinceLastDisplay() const override {
        return NewIndicationManager::Exists() && NewIndicationManager::Instance()->ArticlesUpdatedSinceLastDisplay();
    }
};

}  // namespace

DateTime NewIndicationManager::Now() {
    DateTime now = DateTime::FromUnixSeconds(static_cast<double>(engine::WallClock::Now()));
    now.utcOffsetSeconds.reset();
    return now;
}

bool NewIndicationManager::Later(const DateTime& a, const DateTime& b) {
    // Tuples compare from the year down, so 1 March 00:00 is later than 28 February 23:59 of the
    // same year; equal times are not later.
    return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second, a.millisecond) >
           std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second, b.millisecond);
}

void NewIndicationManager::Init() {
    LoadList_(Videos_());
    LoadList_(Articles_());
    NewContentSource::Install(std::make_shared<NewIndicationSource>());
}

void NewIndicationManager::LoadList_(const ListTimes& list) {
    engine::Prefs& prefs = engine::Prefs::Instance();
    // A stamp that can't be parsed is treated like a missing one: the list counts as opened now
    // and the stored value is replaced.
    const auto stored = prefs.HasKey(list.key) ? DateTime::ParseStamp(prefs.GetString(list.key)) : std::nullopt;
    if (stored)
        *list.last = *stored;
    else
        SetListDisplayedToNow_(list);
    *list.previous = *list.last;
}

// The last time must be copied into previous before it changes. With last at 12 May and an opening
// on 14 May, previous becomes 12 May and last 14 May; with the clock set back to 10 May, last
// stays at 12 May.
void NewIndicationManager::SetListDisplayedToNow_(const ListTimes& list) {
    *list.previous = *list.last;
    *list.last = LaterOf(*list.last, Now());
    engine::Prefs& prefs = engine::Prefs::Instance();
    prefs.SetString(list.key, list.last->ToStamp());
    prefs.Save();
}

void NewIndicationManager::SetLastDisplayedVideosToNow() { SetListDisplayedToNow_(Videos_()); }
void NewIndicationManager::SetLastDisplayedArticlesToNow() { SetListDisplayedToNow_(Articles_()); }

void NewIndicationManager::SetPageDisplayed_(const char* prefix, int32_t uid, const DateTime& seenCreated) {
    // With 12 May stored, the clock at 10 May and a page created on 13 May, 13 May is stored.
    DateTime seen = LaterOf(LaterOf(GetPageDisplayed_(prefix, uid), Now()), seenCreated);
    engine::Prefs& prefs = engine::Prefs::Instance();
    prefs.SetString(prefix + std::to_string(uid), seen.ToStamp());
    prefs.Save();
}

DateTime NewIndicationManager::GetPageDisplayed_(const char* prefix, int32_t uid) const {
    engine::Prefs& prefs = engine::Prefs::Instance();
    const std::string key = prefix + std::to_string(uid);
    // For a page never opened the epoch lets any later creation time pass, so the list time alone
    // decides whether it is new.
    if (!prefs.HasKey(key)) return Epoch();
    return DateTime::ParseStamp(prefs.GetString(key)).value_or(Epoch());
}

void NewIndicationManager::SetVideoDisplayed(int32_t uid, const DateTime& seenCreated) {
    SetPageDisplayed_(LAST_VIDEO_DISPLAY_DATE_, uid, seenCreated);
}
void NewIndicationManager::SetArticleDisplayed(int32_t uid, const DateTime& seenCreated) {
    SetPageDisplayed_(LAST_ARTICLE_DISPLAY_DATE_, uid, seenCreated);
}
DateTime NewIndicationManager::GetVideoDisplayed(int32_t uid) const { return GetPageDisplayed_(LAST_VIDEO_DISPLAY_DATE_, uid); }
DateTime NewIndicationManager::GetArticleDisplayed(int32_t uid) const {
    return GetPageDisplayed_(LAST_ARTICLE_DISPLAY_DATE_, uid);
}

void NewIndicationManager::SetLastUpdated(Ref<Latest> latestIn) { latest_ = std::move(latestIn); }

bool NewIndicationManager::IsNewArticle(int32_t uid, const DateTime& created) const {
    return Later(created, prevLastDisplayDateTimeArticles_) && Later(created, GetArticleDisplayed(uid));
}

bool NewIndicationManager::IsNewVideo(int32_t uid, const DateTime& created) const {
    // With the list's previous opening on 10 May, a video created on 11 May is new; once it has
    // been shown on 12 May its own display time is later and the mark goes.
    return Later(created, prevLastDisplayDateTimeVideos_) && Later(created, GetVideoDisplayed(uid));
}

bool NewIndicationManager::IsNewPage(const Page& page) const {
    return page.type == Page::TYPE_ARTICLE ? IsNewArticle(page.uid, page.createdDateTime)
                                           : IsNewVideo(page.uid, page.createdDateTime);
}

bool NewIndicationManager::IsNew(const LintContent& content) const {
    // The video is tested first, so an item that has both is judged as a video.
    if (content.video) return IsNewVideo(*content.video, content.createdDateTime);
    if (content.article) return IsNewArticle(*content.article, content.createdDateTime);
    return false;
}

DateTime NewIndicationManager::lastUpdateDateTimeVideos() const { return latest_ ? latest_->videoDateTime : DateTime{}; }
DateTime NewIndicationManager::lastUpdateDateTimeArticles() const {
    return latest_ ? latest_->articleDateTime : DateTime{};
}

bool NewIndicationManager::VideosUpdatedSinceLastDisplay() const {
    // Compares with the last opening, not the previous one, so opening the list can put the badge
    // out while unopened videos keep their marks.
    return latest_ && Later(latest_->videoDateTime, lastDisplayDateTimeVideos_);
}

bool NewIndicationManager::ArticlesUpdatedSinceLastDisplay() const {
    return latest_ && Later(latest_->articleDateTime, lastDisplayDateTimeArticles_);
}

}  // namespace ovf
