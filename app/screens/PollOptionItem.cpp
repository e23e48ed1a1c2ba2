/*
 * Carries one poll answer through its time on screen. SetContent binds the answer and its texts,
 * Show asks for its picture, ShowResults swaps the vote button for a percentage and a fill, and
 * Hide ends the listening and the tweens. A tap on the vote button opens a confirm popup, and the
 * answer goes to WWWManager with its index once that is confirmed. Which answer counts as chosen
 * is read from PollManager when the colours are set, so the vote has to be saved by then.
 */
#include "app/screens/PollOptionItem.h"

#include "app/backend/www/WWWManager.h"
#include "app/core/LanguageTextIDs.h"
#include "app/core/ResourcePaths.h"
#include "app/device/SharedPicture.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/Pictures.h"
#include "app/screens/PollManager.h"
#include "app/screens/PollResults.h"
#include "app/screens/ScreenNavigation.h"
#include "app/screens/ScreenTexts.h"
#include "app/ui/Popup.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/ViewsManager.h"
#include "engine/render/Bitmap.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/scene/Element.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ovf {

// Runs once, from PrepareForShow or SetContent, whichever comes first. A second run would record
// the selected colours and a received picture as if they were the template's.
void PollOptionItem::Init_() {
    if (initialized_) return;
    initialized_ = true;
    engine::Element& root = element();
    panelImage_ = root.GetComponent<engine::Image>();
    optionImage_ = FindComponent<engine::Image>(root, "PictureFrame/PollOptionImage");
    answerText_ = FindComponent<engine::Text>(root, "PollOptionText");
    voteButton_ = root.Find("VoteButton");
    voteButtonText_ = FindComponent<engine::Text>(root, "VoteButton/Text");
    percentageFillImage_ = FindComponent<engine::Image>(root, "PercentagePanel/PercentageFill/PercentageFillImage");
    percentageFillRectTransform_ = FindComponent<engine::RectTransform>(root, "PercentagePanel/PercentageFill");
    percentageText_ = FindComponent<engine::Text>(root, "PercentagePanel/PercentageText");
    overlay_ = root.Find("Overlay");
    // The normal colours are the template's own.
    if (engine::Image* panel = panelImage_.get()) normalPanelColor_ = panel->color();
    if (engine::Text* text = answerText_.get()) normalTextColor_ = text->color();
    if (engine::Image* fill = percentageFillImage_.get()) normalPercentageFillColor_ = fill->color();
    // Kept so that GetImageShareData can tell the template's picture from the answer's own.
    if (engine::Image* picture = optionImage_.get()) templateSprite_ = picture->sprite();
}

// A null answer is accepted: the title and the picture's address become empty, Show then requests
// nothing and a confirmed vote sends nothing.
void PollOptionItem::SetContent(const Ref<Answer>& answerIn, int answerIndexIn) {
    Init_();
    answer_ = answerIn;
    answerIndex_ = answerIndexIn;
    imageUrl_ = answer_ ? pictures::ImageUrl(answer_->image) : std::string();
    if (engine::Text* text = answerText_.get()) text->text(answer_ ? answer_->title : std::string());
    if (engine::Text* label = voteButtonText_.get()) label->text(ScreenTexts::Get(LanguageTextIDs::VOTE));
    SetActive(overlay_.get(), false);
}

void PollOptionItem::Show() {
    if (!imageUrl_.empty()) pictures::Request(this, &PollOptionItem::HandleImageReceived_, imageUrl_, optionImage_.get());
}

void PollOptionItem::HandleImageReceived_(const std::string& id, const std::shared_ptr<engine::Sprite>& sprite) {
    // A picture can arrive after the item was given another answer, so a result for an address
    // other than the current one is dropped.
    if (id != imageUrl_ || imageUrl_.empty()) return;
    pictures::Show(optionImage_.get(), sprite);
}

void PollOptionItem::ShowResults(float percentage, bool animate) {
    percentage_ = percentage;
    SetActive(voteButton_.get(), false);
    // A count-up or pulse left from an earlier call would go on writing over the new values.
    engine::Tweens::Stop(this);
    if (!animate) {
        SetResultsText_(percentage_);
        SetColors_(false);
        return;
    }
    // The callbacks reach the item through a handle, so they do nothing once it is gone.
    engine::Handle<PollOptionItem> self(this);
    engine::Tweens::Value(this, 0.0f, percentage_, RESULTS_ANIMATION_DURATION_,
                          [self](float value) {
                              if (PollOptionItem* item = self.get()) item->SetResultsText_(value);
                          })
        .ease(engine::Ease::InOutQuad)
        .onComplete([self] {
            if (PollOptionItem* item = self.get()) {
                // Writes the final fraction itself, whatever the last step of the count gave. The
                // colours follow only now, so the chosen answer stands out when the counting has
                // ended.
                item->SetResultsText_(item->percentage_);
                item->SetColors_(true);
            }
        });
}

void PollOptionItem::SetResultsText_(float fraction) {
    if (engine::Text* text = percentageText_.get()) text->text(PollResults::PercentageText(fraction));
    SetFill_(fraction);
}

void PollOptionItem::SetFill_(float fraction) {
    engine::RectTransform* window = percentageFillRectTransform_.get();
    engine::Image* pill = percentageFillImage_.get();
    auto* pillRect = pill ? pill->element().GetComponent<engine::RectTransform>() : nullptr;
    if (window == nullptr || pillRect == nullptr) return;
    // By anchors rather than widths: the window spans the fraction of the panel and the pill inside
    // it the whole panel, whatever width the panel takes later.
    window->anchorMax({fraction, 1});
    // With no extra width of its own the window follows its anchors alone; the height stays as it
    // was.
    window->sizeDelta({0, window->sizeDelta().y});
    // At 0.25 the window spans a quarter of the panel and the pill's anchor is 4, so 4 x 0.25
    // gives the full panel width again. At 0 the window has no width, and the pill takes 1 to
    // avoid a division by zero.
    pillRect->anchorMax({fraction > 0 ? 1 / fraction : 1, 1});
    pillRect->sizeDelta({0, pillRect->sizeDelta().y});
}

void PollOptionItem::SetColors_(bool pulse) {
    // Compares the index alone, not the poll's id, so the result holds only while the remembered
    // vote belongs to the poll on show.
    const bool chosen = answerIndex_ == PollManager::Instance()->savedAnswerIndex();
    SetActive(overlay_.get(), !chosen);
    if (engine::Image* panel = panelImage_.get()) panel->color(chosen ? selectedPanelColor_ : normalPanelColor_);
    if (engine::Text* text = answerText_.get()) text->color(chosen ? selectedTextColor_ : normalTextColor_);
    if (engine::Image* fill = percentageFillImage_.get()) fill->color(chosen ? selectedPercentageFillColor_ : normalPercentageFillColor_);
    if (!chosen || !pulse) return;
    auto* rect = element().GetComponent<engine::RectTransform>();
    if (rect == nullptr) return;
    // Up and back in half the pulse's time each, ending exactly at the normal size.
    const float half = RESULTS_SCALE_ANIMATION_DURATION_ / 2;
    // 1.02 in x and y, reached in 0.125 seconds and left again in another 0.125; z stays 1.
    const engine::Vector3 large{RESULTS_SCALE_ANIMATION_SIZE_, RESULTS_SCALE_ANIMATION_SIZE_, 1};
    engine::Handle<engine::RectTransform> target(rect);
    auto scale = [target](engine::Vector3 value) {
        if (engine::RectTransform* r = target.get()) r->localScale(value);
    };
    // The way back starts when the way up has completed, so the two do not write the scale at the
    // same time. Both belong to this item, as the count-up does, which lets one Stop call in Hide
    // end whichever is running.
    engine::Tweens::Value(this, engine::Vector3{1, 1, 1}, large, half, scale)
        .ease(engine::Ease::InOutQuad)
        .onComplete([this, scale, half, large] {
            engine::Tweens::Value(this, large, engine::Vector3{1, 1, 1}, half, scale)
                .ease(engine::Ease::InOutQuad)
                .onComplete([scale] { scale({1, 1, 1}); });
        });
}

// Leaves the fill and the scale as they stand while the item goes off screen;
// HandleHideAnimationCompleted resets them afterwards.
void PollOptionItem::Hide() {
    pictures::StopListening(this, &PollOptionItem::HandleImageReceived_);
    engine::Tweens::Stop(this);
}

// Puts back what a stopped count-up or pulse may have left half way, so the next show starts from
// an empty fill and the normal size.
void PollOptionItem::HandleHideAnimationCompleted() {
    SetFill_(0);
    if (auto* rect = element().GetComponent<engine::RectTransform>()) rect->localScale({1, 1, 1});
}

void PollOptionItem::HandleVoteButtonClicked() {
    ScreenNavigation::LogButton("VoteButton");
    auto* popup = PopupsManager::Instance()->GetPopupInstance<ConfirmPopup>(ResourcePaths::CONFIRM_POPUP);
    if (popup == nullptr) return;
    popup->SetConfirmPopupContent(ScreenTexts::Get(LanguageTextIDs::POLL_CONFIRM_CHOICE_POPUP_TITLE),
                                  ScreenTexts::Get(LanguageTextIDs::POLL_CONFIRM_CHOICE_POPUP_MESSAGE),
                                  ScreenTexts::Upper(ScreenTexts::Get(LanguageTextIDs::NO)),
                                  ScreenTexts::Upper(ScreenTexts::Get(LanguageTextIDs::YES)));
    // Both handlers serve this one question. HandleVoteCancelled_ takes both off whichever way it
    // is answered, so a popup opened again for something else does not call this item.
    popup->OnConfirmed.Add(this, &PollOptionItem::HandleVoteConfirmed_);
    popup->OnCancelled.Add(this, &PollOptionItem::HandleVoteCancelled_);
    popup->Open(false);
}

void PollOptionItem::HandleVoteCancelled_(Popup* popup) {
    // The handlers receive the base Popup, while the two events belong to ConfirmPopup.
    if (auto* confirm = dynamic_cast<ConfirmPopup*>(popup)) {
        confirm->OnConfirmed.Remove(this, &PollOptionItem::HandleVoteConfirmed_);
        confirm->OnCancelled.Remove(this, &PollOptionItem::HandleVoteCancelled_);
    }
}

void PollOptionItem::HandleVoteConfirmed_(Popup* popup) {
    // Done first, so the handlers come off even when there is no answer to send.
    HandleVoteCancelled_(popup);
    if (!answer_) return;
    // Interaction goes off before the vote is sent, so another tap cannot send it twice.
    ViewsManager::Instance()->DisableInteraction(true);
    WWWManager::Instance()->SubmitPoll(answer_, answerIndex_);
}

std::string PollOptionItem::GetImageShareData() const {
    const engine::Image* picture = optionImage_.get();
    const std::shared_ptr<engine::Sprite> sprite = picture ? picture->sprite() : nullptr;
    if (imageUrl_.empty() || !sprite || !sprite->texture || sprite == templateSprite_) return {};
    // The answer shows its picture at the size it is drawn; the share gets the whole picture, read
    // again from the file it was kept in when it arrived.
    const engine::Bitmap whole = engine::LoadImageFile(WWWManager::ImageCachePath(imageUrl_));
    if (whole.empty()) return {};
    return SharedPicture::Write(whole) ? SharedPicture::Path() : std::string();
}

}  // namespace ovf
