#pragma once

#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"

namespace ovf {

// The heart of recipe cards and tiles: its own image, or the image of its child "Icon" when the heart
// sits on a plate. DisplayAsSelected shows the selected sprite (a filled heart by
// default) or the normal one (an outline). Bound to a recipe with Bind(uid), the heart shows whether
// that recipe is saved and follows SavedRecipesManager.OnRecipeSaved; Toggle() saves or un-saves it
// (the tap handler of the card logs and tracks the tap itself, then toggles).
class SaveRecipeButton : public engine::Component {
  public:
    void Init();
    void DisplayAsSelected(bool selected);
    bool displayedAsSelected() const { return selected_; }

    // Follows the saved state of this recipe (its uid in decimal); empty unbinds.
    void Bind(const std::string& uid);
    const std::string& recipeUid() const { return recipeUid_; }
    bool isSaved() const;
    // Saves the bound recipe when it is not saved, else un-saves it; returns whether it is saved now.
    bool Toggle();

    void HandleRecipeSaved_(const std::string& uid, bool isSaved);

    std::shared_ptr<engine::Sprite> normalSprite;
    std::shared_ptr<engine::Sprite> selectedSprite;

    void OnDestroy() override;

  private:
    engine::Handle<engine::Image> image_;
    bool initialized_ = false;
    bool selected_ = false;
    bool listening_ = false;
    std::string recipeUid_;
};

}  // namespace ovf
