#pragma once

#include <memory>
#include <string>

#include "app/backend/records/Records.h"
#include "app/screens/CardSizes.h"
#include "app/screens/ReadingMeasure.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ovf {

// A text block of a page: an optional heading and the text, its light markup made rich text. Its lines
// keep a comfortable measure (the template's `ReadingMeasure`): on a wide canvas (a phone held
// sideways) the column stays at most MAX_MEASURE wide, in the middle, instead of running across the
// whole screen.
class PageTextItem : public engine::Component {
  public:
    static constexpr float MAX_MEASURE = ReadingMeasure::MAX_MEASURE;

    void Init_();
    void PrepareForShow();
    void SetContent(const std::string& title, const std::string& description);
    void Show() {}
    void SetSizes();
    void Hide();
    void HandleHideAnimationCompleted() {}
    void HandleCanvasRefit_() { SetSizes(); }

    engine::Text* title() const { return title_.get(); }
    engine::Text* description() const { return description_.get(); }

  private:
    engine::Handle<engine::Text> title_;
    engine::Handle<engine::Text> description_;
    engine::Handle<ReadingMeasure> measure_;
    card_sizes::RefitSubscription<PageTextItem> refit_;
    bool initialized_ = false;
};

// What the picture and video blocks share: a picture the full width of the page that fills its
// frame at its own proportions (16:11 upright, sideways a 16:9 frame as high as a card's picture), asked for once per
// showing and given back to the placeholder when the block is released.
class PagePictureBlock : public engine::Component {
  public:
    void Init_();
    void PrepareForShow();
    void Show();
    void SetSizes();
    void Hide();
    void HandleHideAnimationCompleted();

    void HandleOnImageReceived_(const std::string& id, const std::shared_ptr<engine::Sprite>& sprite);
    void HandleCanvasRefit_() { SetSizes(); }

    // Authored in the template.
    std::shared_ptr<engine::Sprite> defaultSprite;

    const std::string& imageUrl() const { return imageUrl_; }
    bool shown() const { return shown_; }
    engine::Image* image() const { return image_.get(); }
    engine::Element* imageHolder() const { return imageHolder_.get(); }

  protected:
    virtual bool VideoPlaying_() const { return false; }
    virtual void ReleaseVideo_() {}
    void SetAspectRatio_();

    engine::Handle<engine::LayoutElement> layoutElement_;
    engine::Handle<engine::RectTransform> centerPanel_;
    engine::Handle<engine::Element> centerPanelElement_;
    engine::Handle<engine::Element> imageHolder_;
    engine::Handle<engine::Image> image_;
    std::string imageUrl_;
    bool initialized_ = false;
    bool shown_ = false;

  private:
    card_sizes::RefitSubscription<PagePictureBlock> refit_;
};

// A picture block of a page. A tap on it is only logged.
class PageImageItem : public PagePictureBlock {
  public:
    void SetContent(Ref<ImageData> imageDataIn);
    void HandleThemeBasicsItemClicked();

    const Ref<ImageData>& imageData() const { return imageData_; }

  private:
    Ref<ImageData> imageData_;
};

// A video block of a page: the still with the play button (the regular or the interactive face),
// and, once tapped, the portrait player in its centre panel. Starting it first stops and resets every
// other video of the page, so no other block stays blank and listening to the player.
class PageVideoItem : public PagePictureBlock {
  public:
    void SetContent(const std::string& videoUrlIn, const std::string& interactiveVideoIdIn, const std::string& imageUrlIn);
    void HandlePlayButtonClicked();
    void HandleOnVideoEnded_();
    void StopVideo_();

    const std::string& videoUrl() const { return videoUrl_; }
    const std::string& interactiveVideoId() const { return interactiveVideoId_; }
    bool videoPlaying() const { return videoPlaying_; }
    engine::Element* playButton() const { return playButton_.get(); }

  private:
    bool VideoPlaying_() const override { return videoPlaying_; }
    void ReleaseVideo_() override;

    engine::Handle<engine::Element> playButton_;
    std::string videoUrl_;
    std::string interactiveVideoId_;
    bool videoPlaying_ = false;
};

}  // namespace ovf
