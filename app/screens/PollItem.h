#pragma once

#include <string>
#include <vector>

#include "app/backend/records/Records.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Element;
class GridLayoutGroup;
class Text;
}  // namespace engine

namespace ovf {

class Popup;
class PollOptionItem;

// The home feed's poll: the question, the countdown to its end, one PollOptionItem per answer in a
// grid of two columns (more where cells of the template's width fit: a phone held sideways), and after this device's vote the results with the share button. A poll voted
// on here ("SavedPollID") shows its results at once; otherwise a vote fills them in with animation.
class PollItem : public engine::Component {
  public:
    static constexpr int MIN_COLUMNS = 2;

    void Init();
    void SetContent(const Ref<Poll>& poll);
    void Show();
    void Hide();
    void HandleHideAnimationCompleted();
    void HandleShareButtonClicked();
    // The countdown, and the answer grid's cells sharing the panel's width.
    void Update() override;

    // The message shared for a vote on the answer with this title.
    static std::string ShareMessage(const std::string& answerTitle);

    std::vector<PollOptionItem*> pollOptionsItems() const;
    bool timerIsActive() const { return timerIsActive_; }

  private:
    void HandlePollSubmitted_();
    void HandleSubmissionSuccessPopupClosed_(Popup* popup);
    void ShowPollResults_(bool animate);
    void SetTimeText_();
    void ShowSubmissionSuccessPopup_();
    // Remaining = end - now; once below a second it is zero and the countdown stops.
    void CountDown_();
    void FitCells_();
    void StopListening_();

    engine::Handle<engine::Element> optionsPanel_;
    engine::Handle<engine::GridLayoutGroup> optionsGrid_;
    engine::Handle<engine::Text> headerText_;
    engine::Handle<engine::Text> questionText_;
    engine::Handle<engine::Text> timeRemainingText_;
    // Days, hours, minutes and seconds: the value and the unit of each.
    engine::Handle<engine::Text> valueTexts_[4];
    engine::Handle<engine::Text> labelTexts_[4];
    engine::Handle<engine::Element> shareButtonPanel_;
    engine::Handle<engine::Text> shareButtonText_;
    std::vector<engine::Handle<PollOptionItem>> pollOptionsItems_;
    int optionsAmount_ = 0;
    List<Ref<Answer>> answers_;
    Ref<Poll> poll_;
    double endOfPollDateTime_ = 0;  // Unix seconds
    double remainingTime_ = 0;
    double displayedRemainingTime_ = 0;
    float cellsFitWidth_ = -1;
    float templateCellWidth_ = 0;
    bool timerIsActive_ = false;
    bool listening_ = false;
    bool initialized_ = false;
};

}  // namespace ovf
