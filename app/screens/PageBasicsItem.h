#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/backend/records/Records.h"
#include "app/screens/CardSizes.h"
#include "app/widgets/ScrollRectItem.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"

namespace ovf {

// The card of an article or video page: its picture (or, on the details views, the portrait video
// player in "TopPanel/CenterPanel"), the play mark of a video page, the new mark, the title and the
// teaser with its "more" arrow. A tap opens the page's details; on the details views the card itself
// takes no taps and its play button plays the page's video.
class PageBasicsItem : public ScrollRectItem {
  public:
    void Init_();
    void PrepareForShow();
    void SetContent(Ref<Page> pageIn, bool videoIsPlayable, bool useNewIndicator, bool addMoreIndicator);
    void ChangeColor(int colorIndex);
    // Runs once per showing.
    void Show() override;
    void SetSizes();
    void Hide();
    void HandleHideAnimationCompleted();

    void HandlePageBasicsItemClicked();
    void HandlePlayButtonClicked();
    void HandleOnImageReceived_(const std::string& id, const std::shared_ptr<engine::Sprite>& sprite);
    void HandleOnVideoEnded_();
    void HandleCanvasRefit_() { SetSizes(); }
    // Ends the card's video, if it plays, and shows the picture again.
    void StopVideo_();

    // Authored in the template.
    std::shared_ptr<engine::Sprite> defaultSprite;
    std::vector<engine::Color> panelColors;

    const Ref<Page>& page() const { return page_; }
    const std::string& imageUrl() const { return imageUrl_; }
    bool videoPlaying() const { return videoPlaying_; }
    bool shown() const { return shown_; }
    engine::Image* image() const { return image_.get(); }
    engine::Element* playButton() const { return playButton_.get(); }
    engine::Element* newIndicator() const { return newIndicator_.get(); }
    engine::Text* title() const { return title_.get(); }
    engine::Text* description() const { return description_.get(); }
    engine::Element* imageHolder() const { return imageHolder_.get(); }

  private:
    void SetAspectRatio_();

    engine::Handle<engine::LayoutElement> topPanelLayoutElement_;
    engine::Handle<engine::RectTransform> topCenterPanel_;
    engine::Handle<engine::Element> videoScreenParentTransform_;
    engine::Handle<engine::Element> imageHolder_;
    engine::Handle<engine::Image> image_;
    engine::Handle<engine::Text> title_;
    engine::Handle<engine::Text> description_;
    engine::Handle<engine::Element> playButton_;
    engine::Handle<engine::Element> playButtonVideoImage_;
    engine::Handle<engine::Element> playButtonInteractiveVideoImage_;
    engine::Handle<engine::Element> newIndicator_;
    engine::Handle<engine::Button> button_;
    engine::Handle<engine::Image> panelImage_;
    card_sizes::RefitSubscription<PageBasicsItem> refit_;
    Ref<Page> page_;
    bool videoPlaying_ = false;
    std::string imageUrl_;
    bool shown_ = false;
    bool initialized_ = false;
};

// A play button's two faces, the regular and the interactive one: the button shows with the face
// that fits (or hides without a video) and takes taps only when playable.
void ShowPlayFace(engine::Element* playButton, engine::Element* videoFace, engine::Element* interactiveFace, bool regular,
                  bool interactive, bool playable);

}  // namespace ovf
