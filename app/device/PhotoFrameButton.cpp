/*
 * Passes clicks on one frame's button to whoever listens, and leaves the selection to them: the
 * border colour changes only when DisplaySelected or DisplayDefault is called. SetContent supplies
 * the id that each click reports, so it has to run before the button is used.
 */
#include "app/device/PhotoFrameButton.h"

#include "app/ui/UiAnalytics.h"
#include "app/ui/ViewsManager.h"
#include "engine/scene/Element.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Fitters.h"
#include "engine/ui/Image.h"

namespace ovf {

void PhotoFrameButton::Init_() {
    engine::Element* border = element().Find("BorderImage");
    selectionImage_ = border ? border->GetComponent<engine::Image>() : nullptr;
    initialized_ = true;
}

void PhotoFrameButton::SetContent(const std::string& frameIDIn) {
    if (!initialized_) Init_();
    frameID_ = frameIDIn;
}

void PhotoFrameButton::DisplaySelected() {
    // The border is held by handle, so one that is absent or gone leaves the colour call without
    // effect.
    if (engine::Image* border = selectionImage_.get()) border->color(selectedColor_);
}

void PhotoFrameButton::DisplayDefault() {
    if (engine::Image* border = selectionImage_.get()) border->color(defaultColor_);
}

void PhotoFrameButton::ShowPicture(std::shared_ptr<engine::Sprite> picture, float aspectRatio) {
    engine::Element* backdrop = element().Find("Preview/Photo");
    if (backdrop == nullptr) return;
    if (auto* image = backdrop->GetComponent<engine::Image>()) image->sprite(picture);
    if (auto* fitter = backdrop->GetComponent<engine::AspectRatioFitter>()) fitter->aspectRatio(aspectRatio);
    // A null picture hides the backdrop after clearing its sprite.
    backdrop->SetActive(picture != nullptr);
}

void PhotoFrameButton::HandleFrameButtonClicked() {
    const View* current = ViewsManager::Exists() ? ViewsManager::Instance()->currentView() : nullptr;
    // Frame "01" gives "View.<view name>.FrameButton_01"; without a current view the name part is
    // empty.
    UiAnalytics::LogButtonClicked("View." + (current ? current->viewName() : std::string()) + ".FrameButton_" + frameID_);
    OnPhotoFrameButtonClicked.Raise(frameID_);
}

}  // namespace ovf
