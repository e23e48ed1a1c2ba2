#pragma once

#include <memory>
#include <string>

#include "app/backend/records/Records.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Fitters.h"
#include "engine/ui/Image.h"

namespace ovf {

// The picture frame of recipe cards: the holder keeps the proportions its card gives it (SetSizes);
// the child "Image" shows the recipe's picture, which the content client downloads (or reads from its
// cache) when the holder is shown, at the picture's own proportions. Every downloaded picture goes
// to every listener; the holder keeps only the one for its own address. The placeholder stays when
// a download fails.
class RecipeImageHolder : public engine::Component {
  public:
    void Init_();
    void SetContent(Ref<ImageData> imageDataIn);
    // Asks for the picture; nothing without an address.
    void Show();
    // The holder's own width ÷ height (recipe cards pass 16 ÷ 9 or the value they compute).
    void SetSizes(float aspectRatioIn);
    // Stops listening for pictures.
    void HandleHideAnimationCompleted();

    void HandleImageReceived_(const std::string& id, const std::shared_ptr<engine::Sprite>& sprite);

    const Ref<ImageData>& imageData() const { return imageData_; }
    engine::Image* image() const { return image_.get(); }

    void OnDestroy() override;

  private:
    void SetAspectRatio_();

    engine::Handle<engine::Image> image_;
    engine::Handle<engine::AspectRatioFitter> holderAspectRatioFitter_;
    engine::Handle<engine::AspectRatioFitter> imageAspectRatioFitter_;
    bool initialized_ = false;
    bool listening_ = false;
    Ref<ImageData> imageData_;
};

}  // namespace ovf
