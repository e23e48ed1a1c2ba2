#pragma once

#include <string>
#include <vector>

#include "app/backend/records/Records.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ovf {

// One preparation step: its number, its text and a kitchen timer for every duration it names. The
// step id ("1234_56_0") is the timer id.
class InstructionsStepItem : public engine::Component {
  public:
    static constexpr const char* TEMPLATE = "UI/RecipeDetails/InstructionsStepItem";

    void SetContent(const std::string& instructionsText, const std::string& recipePartStepID, int number);
    // A timer of 60^minutesOrHours × amountOfTime seconds, placed at child position 1, so a later one
    // shows above the earlier ones.
    void MakeTimer(int minutesOrHours, int32_t amountOfTime);
    void HandleHideAnimationCompleted();

    const std::string& recipePartStepID() const { return recipePartStepID_; }
    engine::Text* instructionsText() const { return instructionsText_.get(); }
    const std::vector<engine::Handle<engine::Element>>& timerItems() const { return timerItems_; }

  private:
    void Init_();

    engine::Handle<engine::Text> instructionsText_;
    engine::Handle<engine::Text> numberText_;
    std::vector<engine::Handle<engine::Element>> timerItems_;
    std::string recipePartStepID_;
    bool initialized_ = false;
};

// The steps of one recipe part under the part's name, on a panel that alternates its colour.
class InstructionsSubItem : public engine::Component {
  public:
    static constexpr const char* TEMPLATE = "UI/RecipeDetails/InstructionsSubItem";

    void SetContent(Ref<Part> part, const std::string& recipePartID);
    void FlipColor();
    void HandleHideAnimationCompleted();

    // Authored in the template.
    engine::Color alternativePanelColor = engine::Color::White();

    const std::vector<engine::Handle<InstructionsStepItem>>& instructionsStepItems() const { return instructionsStepItems_; }
    engine::Text* subHeaderText() const { return subHeaderText_.get(); }
    engine::Image* panelImage() const { return panelImage_.get(); }

  private:
    void Init_();

    engine::Handle<engine::Text> subHeaderText_;
    engine::Handle<engine::Image> panelImage_;
    engine::Color defaultPanelColor_ = engine::Color::White();
    std::vector<engine::Handle<InstructionsStepItem>> instructionsStepItems_;
    Ref<Part> part_;
    bool initialized_ = false;
};

// The instructions block of the details view: its header and one sub-item per part with a preparation.
class InstructionsItem : public engine::Component {
  public:
    // The recipe part id: the recipe's uid, "_", the part's uid ("1234_56").
    static std::string RecipePartID(int32_t recipeUid, int32_t partUid);

    void Init();
    void SetContent(Ref<Recipe> recipe);
    void HandleHideAnimationCompleted();
    const std::vector<engine::Handle<InstructionsSubItem>>& instructionsSubItems() const { return instructionsSubItems_; }

  private:
    engine::Handle<engine::Text> headerText_;
    std::vector<engine::Handle<InstructionsSubItem>> instructionsSubItems_;
    Ref<Recipe> recipe_;
};

}  // namespace ovf
