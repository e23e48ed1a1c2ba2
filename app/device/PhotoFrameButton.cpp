#include "app/device/PhotoFrameButton.h"

#include "app/ui/UiAnalytics.h"
#include "app/ui/ViewsManager.h"
#include "engine/scene/Element.h"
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
    if (engine::Image* border = selectionImage_.get()) border->color(selectedColor_);
}

void PhotoFrameButton::DisplayDefault() {
    if (engine::Image* border = selectionImage_.get()) border->color(defaultColor_);
}

void PhotoFrameButton::HandleFrameButtonClicked() {
    const View* current = ViewsManager::Exists() ? ViewsManager::Instance()->currentView() : nullptr;
    UiAnalytics::LogButtonClicked("View." + (current ? current->viewName() : std::string()) + ".FrameButton_" + frameID_);
    OnPhotoFrameButtonClicked.Raise(frameID_);
}

}  // namespace ovf
