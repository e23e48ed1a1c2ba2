/*
 * Shows a recipe's picture in a frame once the download manager delivers it. SetContent only
 * stores the image data; Show subscribes and asks for the picture, and the handler sets the sprite
 * and fits its proportions. The subscription lasts until the hide animation completes or the
 * component is destroyed.
 */
#include "app/widgets/RecipeImageHolder.h"

#include "app/backend/www/WWWManager.h"
#include "engine/ui/Fitters.h"
#include "engine/ui/Image.h"

namespace ovf {

void RecipeImageHolder::Init_() {
    initialized_ = true;
    holderAspectRatioFitter_ = GetComponent<engine::AspectRatioFitter>();
    // Without a child "Image" the handles stay empty, and later steps that need them do nothing.
    if (engine::Element* child = element().Find("Image")) {
        image_ = child->GetComponent<engine::Image>();
        imageAspectRatioFitter_ = child->GetComponent<engine::AspectRatioFitter>();
    }
}

void RecipeImageHolder::SetContent(Ref<ImageData> imageDataIn) {
    if (!initialized_) Init_();
    imageData_ = std::move(imageDataIn);
}

void RecipeImageHolder::Show() {
    if (!imageData_ || imageData_->url.empty()) return;
    WWWManager& www = *WWWManager::Instance();
    // Shown again while still listening (a card that scrolls back): one subscription is enough.
    if (!listening_) www.OnImageReceived.Add(this, &RecipeImageHolder::HandleImageReceived_);
    listening_ = true;
    // Asked for after subscribing, so a picture announced during this very call still reaches the
    // handler.
    www.GetImageShownIn(imageData_->url, true, image_);
}

void RecipeImageHolder::HandleImageReceived_(const std::string& id,
                                             const std::shared_ptr<engine::Sprite>& sprite) {
    // Comparing with the current address also drops a late picture for content that SetContent has
    // since replaced.
    if (!imageData_ || id != imageData_->url || !sprite) return;
    if (engine::Image* image = image_.get()) image->sprite(sprite);
    SetAspectRatio_();
}

void RecipeImageHolder::SetAspectRatio_() {
    engine::Image* image = image_.get();
    engine::AspectRatioFitter* fitter = imageAspectRatioFitter_.get();
    if (image == nullptr || fitter == nullptr || !image->sprite()) return;
    const engine::Rect& size = image->sprite()->rect;
    // A 1600 by 900 sprite gives about 1.78; the check keeps a zero height out of the division.
    if (size.width > 0 && size.height > 0) fitter->aspectRatio(size.width / size.height);
}

void RecipeImageHolder::SetSizes(float aspectRatioIn) {
    if (!initialized_) Init_();
    if (auto* fitter = holderAspectRatioFitter_.get()) fitter->aspectRatio(aspectRatioIn);
}

void RecipeImageHolder::HandleHideAnimationCompleted() {
    // This also runs from OnDestroy, when the manager may already be gone.
    if (listening_ && WWWManager::Exists())
        WWWManager::Instance()->OnImageReceived.Remove(this, &RecipeImageHolder::HandleImageReceived_);
    listening_ = false;
}

void RecipeImageHolder::OnDestroy() {
    HandleHideAnimationCompleted();
}

}  // namespace ovf
