#pragma once

#include <string>
#include <vector>

#include "app/backend/records/Records.h"
#include "app/ui/AnimatedView.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"

namespace ovf {

// The developer screen: sample content built in the app (a recipe with an interactive video, the
// same with a plain video, the same with a second interactive video, and a video page) that opens in
// the details views without asking the content API, and buttons to the other developer screens.
class DeveloperView : public AnimatedView {
  public:
    void Init_() override;
    void GoBack() override;

    void HandleRecipeWithInteractiveVideoButtonClicked();
    void HandleRecipeWithRegularVideoButtonClicked();
    void HandleDevInteractiveVideoButtonClicked();
    // The other developer screens, each opened over this view; back closes it first.
    void HandleAtTrackerButtonClicked();
    void HandleLocalNotificationsButtonClicked();
    void HandleGalleryButtonClicked();
    void HandleNativeSharingButtonClicked();
    void HandlePermissionButtonClicked();
    void Hide() override;
    bool developerScreenOpen() const { return developerScreen_.get() != nullptr; }

    const Ref<Recipe>& recipeWithInteractiveVideo() const { return recipeWithInteractiveVideo_; }
    const Ref<Recipe>& recipeWithRegularVideo() const { return recipeWithRegularVideo_; }
    const Ref<Recipe>& devRecipeWithInteractiveVideo() const { return devRecipeWithInteractiveVideo_; }
    const Ref<Page>& interactiveVideoPage() const { return interactiveVideoPage_; }

  private:
    void OpenDeveloperScreen_(const char* resourcePath);
    void CloseDeveloperScreen_();

    engine::Handle<engine::Element> developerScreen_;
    Ref<Recipe> recipeWithInteractiveVideo_;
    Ref<Recipe> recipeWithRegularVideo_;
    Ref<Recipe> devRecipeWithInteractiveVideo_;
    Ref<Page> interactiveVideoPage_;
};

}  // namespace ovf
