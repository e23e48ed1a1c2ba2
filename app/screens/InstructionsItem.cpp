/*
 * Builds the instructions block from the top down: the recipe's parts become sub-items, a part's
 * preparation is parsed into steps, and the durations found in a step's text become its timers.
 * Ids grow along the same path, recipe and part first, then the step's index. Each level keeps
 * handles to what it added and gives those up when its hide completes.
 */
#include "app/screens/InstructionsItem.h"

#include "app/core/LanguageTextIDs.h"
#include "app/screens/DetailsItems.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/ScreenTexts.h"
#include "app/screens/StepDurations.h"
#include "app/screens/StepMarkup.h"
#include "app/screens/StepTimers.h"

namespace ovf {

void InstructionsStepItem::Init_() {
    if (initialized_) return;
    initialized_ = true;
    instructionsText_ = FindComponent<engine::Text>(element(), "TextPanel/InstructionsText");
    numberText_ = FindComponent<engine::Text>(element(), "TextPanel/NumberPanel/Circle/NumberText");
}

void InstructionsStepItem::SetContent(const std::string& instructionsText, const std::string& recipePartStepID, int number) {
    Init_();
    recipePartStepID_ = recipePartStepID;
    if (engine::Text* text = instructionsText_.get()) text->text(step_markup::ShownStep(instructionsText));
    if (engine::Text* text = numberText_.get()) text->text(std::to_string(number));
    timerItems_.clear();
    // The durations are looked for in the raw step text, not in the marked-up form that is shown.
    for (const step_durations::Duration& duration : step_durations::FindDurations(instructionsText))
        MakeTimer(duration.kind, duration.amount);
}

// Duration does the conversion to seconds: kind 1 with amount 25 gives 1500, kind 2 with amount 1
// gives 3600. The list's size before adding serves as the timer's index, so a step's first timer
// gets 0 and its second 1.
void InstructionsStepItem::MakeTimer(int minutesOrHours, int32_t amountOfTime) {
    const step_durations::Duration duration{minutesOrHours, amountOfTime};
    engine::Element* timer = StepTimers::Place(element(), 1, recipePartStepID_, static_cast<int>(timerItems_.size()),
                                               static_cast<float>(duration.seconds()));
    if (timer != nullptr) timerItems_.emplace_back(timer);
}

void InstructionsStepItem::HandleHideAnimationCompleted() {
    for (const auto& handle : timerItems_)
        if (engine::Element* timer = handle.get()) StepTimers::Release(*timer);
    timerItems_.clear();
}

void InstructionsSubItem::Init_() {
    if (initialized_) return;
    initialized_ = true;
    subHeaderText_ = FindComponent<engine::Text>(element(), "SubHeaderPanel/SubHeaderText");
    panelImage_ = element().GetComponent<engine::Image>();
    // Read only once, under the guard above, so a colour set later by FlipColor is never mistaken
    // for the template's.
    if (engine::Image* panel = panelImage_.get()) defaultPanelColor_ = panel->color();
}

void InstructionsSubItem::SetContent(Ref<Part> part, const std::string& recipePartID) {
    Init_();
    part_ = std::move(part);
    // An instance comes back with the colour it was given; every filling starts from the template's.
    if (engine::Image* panel = panelImage_.get()) panel->color(defaultPanelColor_);
    if (!part_) return;
    if (engine::Text* header = subHeaderText_.get()) header->text(part_->name);
    instructionsStepItems_.clear();
    const std::vector<std::string> steps = step_markup::ParsePreparationSteps(part_->preparation);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        auto* step = details_items::Add<InstructionsStepItem>(InstructionsStepItem::TEMPLATE, element());
        if (step == nullptr) continue;
        // The index counts parsed steps, including one whose item could not be made, so ids and
        // numbers stay tied to the text. The first step of part "1234_56" gets the id "1234_56_0"
        // and the number 1.
        step->SetContent(steps[i], recipePartID + "_" + std::to_string(i), static_cast<int>(i) + 1);
        instructionsStepItems_.emplace_back(step);
    }
}

// Call it after SetContent, which puts the default colour back. Init_ runs first so that the
// default is recorded before the panel is recoloured.
void InstructionsSubItem::FlipColor() {
    Init_();
    if (engine::Image* panel = panelImage_.get()) panel->color(alternativePanelColor);
}

void InstructionsSubItem::HandleHideAnimationCompleted() { details_items::Release(instructionsStepItems_); }

std::string InstructionsItem::RecipePartID(int32_t recipeUid, int32_t partUid) {
    return std::to_string(recipeUid) + "_" + std::to_string(partUid);
}

void InstructionsItem::Init() {
    headerText_ = FindComponent<engine::Text>(element(), "HeaderPanel/HeaderText");
    if (engine::Text* header = headerText_.get()) header->text(ScreenTexts::Get(LanguageTextIDs::RECIPE_DETAILS_INSTRUCTIONS_HEADER));
}

void InstructionsItem::SetContent(Ref<Recipe> recipe) {
    recipe_ = std::move(recipe);
    if (!recipe_ || !recipe_->parts) return;
    for (const auto& part : *recipe_->parts) {
        // A part skipped here is not in the list, so it does not disturb the alternation of
        // colours below.
        if (!part || part->preparation.empty()) continue;
        auto* sub = details_items::Add<InstructionsSubItem>(InstructionsSubItem::TEMPLATE, element());
        if (sub == nullptr) continue;
        sub->SetContent(part, RecipePartID(recipe_->uid, part->uid));
        // The second, fourth, ... shown part takes the other colour.
        if (instructionsSubItems_.size() % 2 == 1) sub->FlipColor();
        instructionsSubItems_.emplace_back(sub);
    }
}

void InstructionsItem::HandleHideAnimationCompleted() { details_items::Release(instructionsSubItems_); }

}  // namespace ovf
