/*
 * Builds and runs the poll in the feed. SetContent stores the poll and sets the countdown, and
 * Show then creates the option elements from the stored answers, so SetContent has to come first.
 * A vote comes back through OnPollSubmitted, leads to the success popup, and the closing of that
 * popup brings up the results. Update drives the countdown and the grid fit, which both return
 * early while nothing has changed. HandleHideAnimationCompleted gives the option elements back and
 * ends the listening.
 */
#include "app/screens/PollItem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/backend/www/WWWManager.h"
#include "app/core/LanguageTextIDs.h"
#include "app/core/ResourcePaths.h"
#include "app/core/ResourcesManager.h"
#include "app/core/Settings.h"
#include "app/device/AnalyticsManager.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/PollManager.h"
#include "app/screens/PollOptionItem.h"
#include "app/screens/PollResults.h"
#include "app/screens/ScreenNavigation.h"
#include "app/screens/ScreenPartners.h"
#include "app/screens/ScreenTexts.h"
#include "app/ui/Popup.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/ViewsManager.h"
#include "engine/loop/WallClock.h"
#include "engine/scene/Element.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ovf {

namespace {
// Both tables share one order, days to seconds, and SetTimeText_ fills its values in that same
// order; change them together.
constexpr const char* TIME_PANELS[4] = {"TimerPanel/DaysPanel", "TimerPanel/HoursPanel", "TimerPanel/MinutesPanel", "TimerPanel/SecondsPanel"};
constexpr const char* TIME_UNITS[4] = {LanguageTextIDs::DAYS, LanguageTextIDs::HOURS, LanguageTextIDs::MINUTES, LanguageTextIDs::SECONDS};

}  // namespace

void PollItem::Init() {
    // SetContent and Show both call Init, so whichever comes first does the lookups and the other
    // passes through.
    if (initialized_) return;
    initialized_ = true;
    engine::Element& root = element();
    optionsPanel_ = root.Find("OptionsPanel");
    optionsGrid_ = FindComponent<engine::GridLayoutGroup>(root, "OptionsPanel");
    // Read before FitCells_ first overwrites the cell size; later on, the grid holds a fitted
    // width instead of the template's.
    if (engine::GridLayoutGroup* grid = optionsGrid_.get()) templateCellWidth_ = grid->cellSize().x;
    headerText_ = FindComponent<engine::Text>(root, "HeaderPanel/HeaderText");
    questionText_ = FindComponent<engine::Text>(root, "QuestionText");
    timeRemainingText_ = FindComponent<engine::Text>(root, "TimerPanel/TimeRemainingText");
    for (int i = 0; i < 4; ++i) {
        valueTexts_[i] = FindComponent<engine::Text>(root, std::string(TIME_PANELS[i]) + "/ValueText");
        labelTexts_[i] = FindComponent<engine::Text>(root, std::string(TIME_PANELS[i]) + "/LabelText");
        SetText(labelTexts_[i].get(), ScreenTexts::Get(TIME_UNITS[i]));
    }
    shareButtonPanel_ = root.Find("ShareButtonPanel");
    shareButtonText_ = FindComponent<engine::Text>(root, "ShareButtonPanel/ShareButton/Text");
    SetText(headerText_.get(), ScreenTexts::Get(LanguageTextIDs::POLL_HEADER_TEXT));
    SetText(shareButtonText_.get(), ScreenTexts::Get(LanguageTextIDs::SHARE_POLL));
    SetText(timeRemainingText_.get(), ScreenTexts::Get(LanguageTextIDs::POLL_TIME_REMAINING));
    SetActive(shareButtonPanel_.get(), false);
}

void PollItem::SetContent(const Ref<Poll>& poll) {
    Init();
    poll_ = poll;
    answers_ = poll_ ? poll_->answers : nullptr;
    SetText(questionText_.get(), poll_ ? poll_->question : std::string());
    // Without a poll the end is 0, so the remaining time is far below zero and the check below
    // turns it into a stopped countdown at 0.
    endOfPollDateTime_ = poll_ ? poll_->end : 0;
    remainingTime_ = endOfPollDateTime_ - static_cast<double>(engine::WallClock::Now());
    timerIsActive_ = true;
    // The texts are written for this remaining time, so the countdown's first step compares with it.
    if (remainingTime_ < 1) {
        remainingTime_ = 0;
        timerIsActive_ = false;
    }
    displayedRemainingTime_ = remainingTime_;
    SetTimeText_();
}

void PollItem::Show() {
    Init();
    // A showing without a hide in between (the feed shown anew) starts from an empty list.
    if (!pollOptionsItems_.empty()) HandleHideAnimationCompleted();
    optionsAmount_ = answers_ ? static_cast<int>(answers_->size()) : 0;
    for (int i = 0; i < optionsAmount_; ++i) {
        engine::Element* instance = ResourcesManager::Instance()->GetResourceInstance(ResourcePaths::POLL_OPTIONS_ITEM);
        auto* option = instance ? instance->GetComponent<PollOptionItem>() : nullptr;
        if (option == nullptr) continue;
        option->PrepareForShow();
        option->SetContent((*answers_)[static_cast<std::size_t>(i)], i);
        option->Show();
        // Named by place ("PollOptionItem1" for the first), so that each answer has a path of its own.
        instance->name(instance->name() + std::to_string(i + 1));
        instance->SetParent(optionsPanel_.get());
        pollOptionsItems_.emplace_back(option);
    }
    // No real width equals -1, so the next FitCells_ with a laid-out panel computes the cells
    // anew.
    cellsFitWidth_ = -1;
    FitCells_();
    // A poll already voted on here gets its results at once and needs no listener.
    if (poll_ && PollManager::Instance()->savedID() == poll_->uid) {
        // Results known beforehand appear without animation; those after a fresh vote are
        // animated.
        ShowPollResults_(false);
    } else if (!listening_) {
        // The flag prevents a second subscription when Show runs twice on a poll without answers,
        // since the clean-up at the top is then skipped.
        WWWManager::Instance()->OnPollSubmitted.Add(this, &PollItem::HandlePollSubmitted_);
        listening_ = true;
    }
}

// Only tells the options to hide. Their elements stay in the grid until
// HandleHideAnimationCompleted, so they remain there while the hiding animation runs.
void PollItem::Hide() {
    for (auto& handle : pollOptionsItems_)
        if (PollOptionItem* option = handle.get()) option->Hide();
}

void PollItem::HandleHideAnimationCompleted() {
    StopListening_();
    for (auto& handle : pollOptionsItems_) {
        PollOptionItem* option = handle.get();
        if (option == nullptr) continue;
        option->HandleHideAnimationCompleted();
        // Done before the handles are cleared, because they are this item's only way to reach the
        // instances it has to give back.
        ResourcesManager::Instance()->RemoveResourceInstance(&option->element(), false);
    }
    pollOptionsItems_.clear();
    SetActive(shareButtonPanel_.get(), false);
}

void PollItem::StopListening_() {
    if (listening_ && WWWManager::Exists()) WWWManager::Instance()->OnPollSubmitted.Remove(this, &PollItem::HandlePollSubmitted_);
    // Cleared even when the manager no longer exists, so that a later Show subscribes again.
    listening_ = false;
}

// Options whose element is gone are left out, so a position in this list need not be the answer's
// index. Code that needs the index uses pollOptionsItems_ itself.
std::vector<PollOptionItem*> PollItem::pollOptionsItems() const {
    std::vector<PollOptionItem*> options;
    for (const auto& handle : pollOptionsItems_)
        if (PollOptionItem* option = handle.get()) options.push_back(option);
    return options;
}

void PollItem::HandlePollSubmitted_() {
    // Input comes back before the popup opens, so that the user can respond to it.
    ViewsManager::Instance()->EnableInteraction();
    ShowSubmissionSuccessPopup_();
}

void PollItem::ShowSubmissionSuccessPopup_() {
    auto* popup = PopupsManager::Instance()->GetPopupInstance<AlertPopup>(ResourcePaths::ALERT_POPUP);
    if (popup == nullptr) {
        // With no popup there is no closing to wait for, so the results follow directly.
        ShowPollResults_(true);
        return;
    }
    popup->SetAlertPopupContent(ScreenTexts::Get(LanguageTextIDs::POLL_SUBMISSION_SUCCESS_POPUP_TITLE),
                                ScreenTexts::Get(LanguageTextIDs::POLL_SUBMISSION_SUCCESS_POPUP_MESSAGE),
                                ScreenTexts::Upper(ScreenTexts::Get(LanguageTextIDs::OK)));
    popup->OnCloseCompleted.Add(this, &PollItem::HandleSubmissionSuccessPopupClosed_);
    popup->Open(false);
}

void PollItem::HandleSubmissionSuccessPopupClosed_(Popup* popup) {
    // Unsubscribes from the popup that closed, so a later closing of the same instance does not
    // run the results again.
    if (popup != nullptr) popup->OnCloseCompleted.Remove(this, &PollItem::HandleSubmissionSuccessPopupClosed_);
    ShowPollResults_(true);
}

void PollItem::ShowPollResults_(bool animate) {
    // The counts are those of the poll the content client received last: after a vote, the one its
    // answer carried.
    const Ref<Poll>& latest = WWWManager::Instance()->poll();
    std::vector<int> counters;
    for (std::size_t i = 0; i < pollOptionsItems_.size(); ++i) {
        // An answer missing from the latest poll counts as 0. This keeps one counter per option in
        // the same order, which the loop below relies on when it reads the fractions by index.
        const bool known = latest && latest->answers && i < latest->answers->size();
        counters.push_back(known ? (*latest->answers)[i]->counter : 0);
    }
    const std::vector<float> fractions = PollResults::Fractions(counters);
    for (std::size_t i = 0; i < pollOptionsItems_.size(); ++i)
        if (PollOptionItem* option = pollOptionsItems_[i].get()) option->ShowResults(fractions[i], animate);
    // An index of -1 means that no answer is saved, and then there is no vote to share.
    SetActive(shareButtonPanel_.get(), PollManager::Instance()->savedAnswerIndex() != -1);
}

void PollItem::Update() {
    CountDown_();
    FitCells_();
}

void PollItem::CountDown_() {
    if (!timerIsActive_) return;
    remainingTime_ = endOfPollDateTime_ - static_cast<double>(engine::WallClock::Now());
    // Compares whole seconds, so the texts are not rewritten at every update: going from 61.9 to
    // 61.2 changes nothing, going from 61.2 to 60.8 does.
    if (std::floor(remainingTime_) == std::floor(displayedRemainingTime_)) return;
    // Going from 1.3 to 0.4 passes the check above and ends here: the time becomes 0 and the
    // countdown stops. A clock that has jumped past the end also gives 0 rather than a negative
    // time.
    if (remainingTime_ < 1) {
        remainingTime_ = 0;
        timerIsActive_ = false;
    }
    SetTimeText_();
    displayedRemainingTime_ = remainingTime_;
}

void PollItem::SetTimeText_() {
    const PollResults::TimeParts parts = PollResults::Split(remainingTime_);
    const long long values[4] = {parts.days, parts.hours, parts.minutes, parts.seconds};
    for (int i = 0; i < 4; ++i) SetText(valueTexts_[i].get(), std::to_string(values[i]));
}

// Chooses the number of columns from the panel's width and then stretches or shrinks the cells to
// fill it; their height stays as it was.
void PollItem::FitCells_() {
    engine::GridLayoutGroup* grid = optionsGrid_.get();
    auto* panel = optionsPanel_.get() ? optionsPanel_->GetComponent<engine::RectTransform>() : nullptr;
    if (grid == nullptr || panel == nullptr) return;
    const float width = panel->rect().width;
    // The width is 0 until the panel has been laid out. An unchanged width is skipped, so the grid
    // is not set again at every update.
    if (width <= 0 || width == cellsFitWidth_) return;
    cellsFitWidth_ = width;
    // Two columns on an upright phone; sideways as many as cells of the template's width fill, so the
    // pictures are not cut down to a strip of a cell twice as wide.
    const float spacing = grid->spacing().x;
    const float available = width - grid->padding().horizontal();
    // n cells have n - 1 gaps between them, so one spacing is added before dividing. With 1260
    // available, a template width of 300 and spacing of 20, this gives 1280 / 320 = 4 columns.
    const int fitting = templateCellWidth_ > 0 ? static_cast<int>(std::floor((available + spacing) / (templateCellWidth_ + spacing))) : 0;
    // A narrow panel still gets two columns: 500 available gives 520 / 320, rounded down to 1,
    // which is raised to 2.
    const int columns = std::max(MIN_COLUMNS, fitting);
    grid->constraintCount(columns);
    // The gaps are taken off before the width is divided: two columns in 500 with spacing 20 are
    // 240 wide each. Rounding down keeps the row from growing wider than the panel, which could
    // push the last cell out.
    grid->cellSize({std::floor((available - spacing * (columns - 1)) / columns), grid->cellSize().y});
}

std::string PollItem::ShareMessage(const std::string& answerTitle) {
    return "Ik heb zojuist gestemd op " + answerTitle + ". Breng ook je stem uit. Download de #OVF app\r\n" +
           Settings::SHARE_APP_URL();
}

void PollItem::HandleShareButtonClicked() {
    ScreenNavigation::LogButton("SharePollButton");
    const int chosen = PollManager::Instance()->savedAnswerIndex();
    // The saved index is checked against the options now present. Without a match the option stays
    // null, the title is empty and only text is shared.
    PollOptionItem* option =
        chosen >= 0 && chosen < static_cast<int>(pollOptionsItems_.size()) ? pollOptionsItems_[static_cast<std::size_t>(chosen)].get() : nullptr;
    const std::string title = option && option->answer() ? option->answer()->title : std::string();
    AnalyticsManager::TrackClick(title, "", "", "deel_je_stem");
    const std::string chooserTitle = ScreenTexts::Get(LanguageTextIDs::SHARE_TITLE);
    const std::string message = ShareMessage(title);
    const std::string path = option ? option->GetImageShareData() : std::string();
    // An empty path means there is no picture to send, so the message goes out alone.
    if (path.empty())
        ScreenPartners::Current().ShareText(chooserTitle, message);
    else
        ScreenPartners::Current().ShareFile(chooserTitle, message, path, "image/jpeg");
}

}  // namespace ovf
