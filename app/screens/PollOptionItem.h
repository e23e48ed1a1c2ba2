#pragma once

#include <memory>
#include <string>

#include "app/backend/records/Records.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace ovf {

class Popup;

// One answer of the feed's poll: its picture and title with the vote button, and after a vote its
// share of the votes as a percentage and a fill. The chosen answer takes the selected colours (and a
// short pulse when the results arrive); the others are dimmed by the overlay.
class PollOptionItem : public engine::Component {
  public:
    static constexpr float RESULTS_ANIMATION_DURATION_ = 2.0f;
    static constexpr float RESULTS_SCALE_ANIMATION_DURATION_ = 0.25f;
    static constexpr float RESULTS_SCALE_ANIMATION_SIZE_ = 1.02f;

    void Init_();
    void PrepareForShow() { Init_(); }
    void SetContent(const Ref<Answer>& answerIn, int answerIndexIn);
    // Asks for the answer's picture, readable so that it can be shared later.
    void Show();
    // The fraction of the votes (0..1), written at once or counted up from nothing over two seconds.
    void ShowResults(float percentage, bool animate);
    void Hide();
    void HandleHideAnimationCompleted();
    void HandleVoteButtonClicked();
    // The picture as "share.jpg" in the temporary cache folder, or empty when its pixels cannot be
    // read (the template's picture, or a picture that never arrived).
    std::string GetImageShareData() const;

    const Ref<Answer>& answer() const { return answer_; }
    int answerIndex() const { return answerIndex_; }
    float percentage() const { return percentage_; }

    // Set in the template.
    engine::Color selectedPanelColor_;
    engine::Color selectedTextColor_;
    engine::Color selectedPercentageFillColor_;

  private:
    void HandleImageReceived_(const std::string& id, const std::shared_ptr<engine::Sprite>& sprite);
    void HandleVoteConfirmed_(Popup* popup);
    void HandleVoteCancelled_(Popup* popup);
    // The percentage text and the fill for a fraction.
    void SetResultsText_(float fraction);
    // The fill's window over the fraction of the panel, its pill over the whole panel.
    void SetFill_(float fraction);
    // Normal or selected colours and the overlay by the remembered vote; the chosen answer pulses.
    void SetColors_(bool pulse);

    bool initialized_ = false;
    engine::Color normalPanelColor_;
    engine::Color normalTextColor_;
    engine::Color normalPercentageFillColor_;
    engine::Handle<engine::Image> panelImage_;
    engine::Handle<engine::Image> optionImage_;
    engine::Handle<engine::Text> answerText_;
    engine::Handle<engine::Element> voteButton_;
    engine::Handle<engine::Text> voteButtonText_;
    engine::Handle<engine::Image> percentageFillImage_;
    engine::Handle<engine::RectTransform> percentageFillRectTransform_;
    engine::Handle<engine::Text> percentageText_;
    engine::Handle<engine::Element> overlay_;
    std::shared_ptr<engine::Sprite> templateSprite_;
    std::string imageUrl_;
    Ref<Answer> answer_;
    int answerIndex_ = -1;
    float percentage_ = 0;
};

}  // namespace ovf
