/*
 * Fills the screen of the recipe that WWWManager holds as current and answers its buttons.
 * PrepareForShow resets what the previous recipe left behind, then either requests the details or
 * goes straight to HandleRecipeDetailsReceived_, which fills the blocks and reports the
 * preparation as completed. The button handlers ask WWWManager for the recipe again instead of
 * keeping their own, so they act on the one that is current at that moment. Elements are reached
 * through handles that can yield null, so a block that was not found is skipped. Hide ends the
 * scroll tween, the subscriptions and the hold on the display.
 */
#include "app/screens/RecipeDetailsView.h"

#include <algorithm>
#include <cmath>

#include "app/backend/www/WWWManager.h"
#include "app/core/LanguageTextIDs.h"
#include "app/device/AnalyticsManager.h"
#include "app/screens/DetailsPartners.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/Pictures.h"
#include "app/screens/ScreenNavigation.h"
#include "app/screens/ScreenTexts.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/ViewsManager.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ScreenSaver.h"
#include "engine/tween/Tween.h"

namespace ovf {

namespace {
constexpr const char* CONFIRM_POPUP = "UI/Popups/ConfirmPopup";
constexpr const char* CONTENT = "ScrollRect/ScrollContent/";

// Gives an empty name when there is no recipe, so the tracking calls can use it without a check of
// their own.
std::string RecipeName() {
    const Ref<Recipe>& recipe = WWWManager::Instance()->currentRecipe();
    return recipe ? recipe->name : std::string();
}

// The uid as decimal text, because the shopping list is a list of strings: uid 42 is looked up as
// "42". Without a recipe the text is empty.
std::string RecipeUid() {
    const Ref<Recipe>& recipe = WWWManager::Instance()->currentRecipe();
    return recipe ? std::to_string(recipe->uid) : std::string();
}

// All three flags are false here, unlike the call in PrepareForShow, which passes true for the
// first one before the details are asked for.
void DisableInteraction() { ViewsManager::Instance()->DisableInteraction(false, false, false); }
}  // namespace

// Whole hours come from the division and the rest from the remainder: 135 gives 2 and 15, so "2 u
// 15 m". Hours are written even when they are zero, so 45 gives "0 u 45 m".
std::string RecipeDetailsView::PrepTimeText(int32_t cooktime) {
    return std::to_string(cooktime / 60) + " u " + std::to_string(cooktime % 60) + " m";
}

std::optional<float> RecipeDetailsView::AnchorTarget(float position, float contentHeight, float viewHeight) {
    const float span = contentHeight - viewHeight;
    // The span is how far the content can travel. Writing the test as a negation also turns away a
    // NaN height, and it keeps the division below from dividing by zero.
    if (!(span > 0)) return std::nullopt;
    // With content 2000, view 800 and position -300 the span is 1200, the fraction 0.25 and the
    // result 0.75. Position -1500 would give -0.25 and is clamped to 0, the bottom, because the
    // content cannot scroll further than its end.
    return std::clamp(1.0f - std::fabs(position / span), 0.0f, 1.0f);
}

// HoldScreenAwake_ remembers whether the display is held, so destroying a view that was already
// hidden does not release it a second time.
RecipeDetailsView::~RecipeDetailsView() { HoldScreenAwake_(false); }

void RecipeDetailsView::Init_() {
    AnimatedView::Init_();
    engine::Element& root = element();
    scrollRect_ = FindComponent<engine::ScrollRect>(root, "ScrollRect");
    scrollRectRectTransform_ = FindComponent<engine::RectTransform>(root, "ScrollRect");
    scrollContentRectTransform_ = FindComponent<engine::RectTransform>(root, "ScrollRect/ScrollContent");
    const std::string content = CONTENT;
    bakerPanel_ = root.Find(content + "BakerPanel");
    // The children are looked up relative to their panel, so they are searched for only when the
    // panel itself was found; otherwise their handles stay null.
    if (engine::Element* baker = bakerPanel_.get()) {
        bakerImage_ = FindComponent<engine::Image>(*baker, "Mask/Image");
        bakerName_ = FindComponent<engine::Text>(*baker, "BakerName");
        recipeByText_ = FindComponent<engine::Text>(*baker, "RecipeOfText");
    }
    bookPanel_ = root.Find(content + "BookPanel");
    if (engine::Element* book = bookPanel_.get()) {
        recipeFromText_ = FindComponent<engine::Text>(*book, "RecipeFromText");
        bookTitleText_ = FindComponent<engine::Text>(*book, "BookTitleText");
        bookPublisherText_ = FindComponent<engine::Text>(*book, "BookPublisherText");
        bookButton_ = book->Find("BookButton");
    }
    prepTimePanel_ = root.Find(content + "BasicInfoPanel/PrepTimePanel");
    prepTimeText_ = FindComponent<engine::Text>(root, content + "BasicInfoPanel/PrepTimePanel/Text");
    glutenFreePanel_ = root.Find(content + "BasicInfoPanel/GlutenFreePanel");
    glutenFreeText_ = FindComponent<engine::Text>(root, content + "BasicInfoPanel/GlutenFreePanel/Text");
    photoText_ = FindComponent<engine::Text>(root, content + "PhotoPanel/PhotoText");
    basicRecipeItem_ = FindComponent<BasicRecipeItem>(root, content + "BasicRecipeItem");
    recipeIngredientsListItem_ = FindComponent<RecipeIngredientsListItem>(root, content + "RecipeIngredientsListItem");
    // These two captions sit inside the list's element but depend on the saved list and the notes,
    // which this view reads, so their handles are kept here and not in the list.
    if (RecipeIngredientsListItem* list = recipeIngredientsListItem_.get()) {
        addToShoppingListButtonText_ = FindComponent<engine::Text>(list->element(), "AddToShoppingListButton/Text");
        notesButtonText_ = FindComponent<engine::Text>(list->element(), "NotesButton/Text");
        list->Init();
    }
    instructionsItem_ = FindComponent<InstructionsItem>(root, content + "InstructionsItem");
    if (InstructionsItem* instructions = instructionsItem_.get()) instructions->Init();
    moreFoodCategoryItem_ = FindComponent<MoreFoodCategoryItem>(root, content + "MoreFoodCategoryItem");
    anchorButtonIngredientsText_ = FindComponent<engine::Text>(root, "AnchorButtonsPanel/AnchorButtonIngredients/Text");
    anchorButtonInstructionsText_ = FindComponent<engine::Text>(root, "AnchorButtonsPanel/AnchorButtonInstructions/Text");

    // Remembers the picture the image starts with. It has to be read before a baker's picture is
    // shown, because PrepareForShow puts this one back for every recipe.
    if (engine::Image* image = bakerImage_.get()) defaultBakerSprite_ = image->sprite();
    SetText(recipeByText_.get(), ScreenTexts::Get(LanguageTextIDs::BAKERPANEL_RECIPE_BY_TEXT));
    SetText(photoText_.get(), ScreenTexts::Get(LanguageTextIDs::PHOTOPANEL_TEXT));
    // Both captions are kept as strings because SetAddToShoppingListButton_ switches between them
    // after each change of the list.
    addToShoppinglistText_ = ScreenTexts::Get(LanguageTextIDs::ADD_TO_SHOPPINGLIST_BUTTON_TEXT);
    removeFromShoppinglistText_ = ScreenTexts::Get(LanguageTextIDs::REMOVE_FROM_SHOPPINGLIST_BUTTON_TEXT);
}

void RecipeDetailsView::PrepareForShow() {
    WWWManager& www = *WWWManager::Instance();
    const Ref<Recipe>& current = www.currentRecipe();
    const Ref<Recipe>& highlighted = www.highlightedRecipe();
    // Compares uids and not the records themselves, so two separate records of the same recipe
    // still count as the highlighted one.
    const bool fromHighlight = current && highlighted && highlighted->uid == current->uid;
    AnalyticsManager::TrackView(fromHighlight ? "uitgelicht" : "recept", "", "", RecipeName(), AnalyticsManager::EVENT_TYPE_INDEX);

    View::PrepareForShow();
    // Stays false until the blocks are filled. OnApplicationPause reads it, so returning to the
    // app while the details are still awaited does not hold the display.
    filled_ = false;
    if (BasicRecipeItem* card = basicRecipeItem_.get()) card->PrepareForShow();
    if (MoreFoodCategoryItem* row = moreFoodCategoryItem_.get()) row->PrepareForShow();
    if (engine::ScrollRect* scroll = scrollRect_.get()) {
        // The movement is stopped before the jump to the top; otherwise speed left from an earlier
        // swipe could carry the new recipe away from its start.
        scroll->StopMovement();
        scroll->verticalNormalizedPosition(1);
    }
    // Both buttons need only the uid, so they can be set before the details arrive.
    SetAddToShoppingListButton_();
    SetNotesButton_();
    SetText(glutenFreeText_.get(), ScreenTexts::Get(LanguageTextIDs::GLUTEN_FREE));
    // Without this the previous baker's picture would stay visible while the new one loads, and
    // for good when the new baker has none.
    if (engine::Image* image = bakerImage_.get()) image->sprite(defaultBakerSprite_);
    SetText(recipeFromText_.get(), ScreenTexts::Get(LanguageTextIDs::RECIPE_FROM));
    SetText(anchorButtonIngredientsText_.get(), ScreenTexts::Get(LanguageTextIDs::RECIPE_DETAILS_INGREDIENTS_HEADER));
    SetText(anchorButtonInstructionsText_.get(), ScreenTexts::Get(LanguageTextIDs::RECIPE_DETAILS_INSTRUCTIONS_HEADER));
    ViewsManager::Instance()->DisableInteraction(true, false, false);

    // Without a recipe there is nothing to fetch: the view shows its empty blocks.
    if (!current || current->skipLoadingData) {
        HandleRecipeDetailsReceived_();
        return;
    }
    // A request that failed earlier left its subscription; one answer must fill the view once.
    www.OnRecipeDetailsReceived.Remove(this, &RecipeDetailsView::HandleRecipeDetailsReceived_);
    // Subscribes before making the request, so an answer given during the call itself is not
    // missed.
    www.OnRecipeDetailsReceived.Add(this, &RecipeDetailsView::HandleRecipeDetailsReceived_);
    www.GetRecipeDetails(current);
}

// Runs either as the answer to the request or directly from PrepareForShow. Both ways end in
// HandlePrepareForShowCompleted_, also when there is no recipe.
void RecipeDetailsView::HandleRecipeDetailsReceived_() {
    WWWManager& www = *WWWManager::Instance();
    // Unsubscribes first, so one showing takes one answer and a later one does not fill the blocks
    // again.
    www.OnRecipeDetailsReceived.Remove(this, &RecipeDetailsView::HandleRecipeDetailsReceived_);
    DisableInteraction();
    // Copied here, where other methods bind a reference, so that all blocks are filled from one
    // recipe even if the current one changes meanwhile.
    const Ref<Recipe> recipe = www.currentRecipe();
    // Without a recipe the optional panels are switched off, but the view still counts as filled
    // and completes its preparation, as the showing would otherwise wait for an answer that was
    // never requested.
    if (!recipe) {
        SetActive(prepTimePanel_.get(), false);
        SetActive(glutenFreePanel_.get(), false);
        SetActive(bookPanel_.get(), false);
        SetActive(bakerPanel_.get(), false);
        if (MoreFoodCategoryItem* row = moreFoodCategoryItem_.get()) SetActive(&row->element(), false);
        filled_ = true;
        HandlePrepareForShowCompleted_();
        return;
    }

    // One filled field of the three is enough to count as a video. A missing image list counts as
    // no images, and a single image does not count as multiple.
    const bool hasVideo = !recipe->video.empty() || !recipe->video_url.empty() || !recipe->interactive_video_id.empty();
    const bool multipleImages = recipe->images && recipe->images->size() > 1;
    if (BasicRecipeItem* card = basicRecipeItem_.get()) card->SetContent(recipe, hasVideo, multipleImages);
    SetPrepTime_(recipe->cooktime);
    SetActive(glutenFreePanel_.get(), recipe->gluten_free);
    SetOrigin_(*recipe);

    if (RecipeIngredientsListItem* list = recipeIngredientsListItem_.get()) list->SetContent(recipe);
    if (InstructionsItem* instructions = instructionsItem_.get()) instructions->SetContent(recipe);

    if (MoreFoodCategoryItem* row = moreFoodCategoryItem_.get()) {
        // The row needs both records and at least one recipe in the list. When it is switched off
        // here, Show sees that it is inactive and leaves it alone.
        const bool any = recipe->suggestions && recipe->suggestions->recipes && !recipe->suggestions->recipes->empty();
        SetActive(&row->element(), any);
        if (any) {
            row->SetContent(recipe->suggestions->suggestionsAsCategorizedRecipe(), SUGGESTIONS_COLOR_INDEX, false);
            row->SetScrollRectNestedParentScrollRect(scrollRect_.get());
        }
    }
    // Set before the completion call, so code run from that call already finds the view filled.
    filled_ = true;
    HandlePrepareForShowCompleted_();
}

void RecipeDetailsView::SetPrepTime_(int32_t cooktime) {
    SetText(prepTimeText_.get(), PrepTimeText(cooktime));
    // The text is written for 0 as well, but the panel is then hidden, so "0 u 0 m" is not seen.
    SetActive(prepTimePanel_.get(), cooktime > 0);
}

// A book wins over the baker. A book without a web address has no button to open it.
void RecipeDetailsView::SetOrigin_(const Recipe& recipe) {
    // Drops the request for the previous baker's picture before anything else, so this also
    // happens on the early returns below.
    pictures::StopListening(this, &RecipeDetailsView::HandleBakerImageReceived_);
    if (!recipe.book_title.empty()) {
        SetActive(bookPanel_.get(), true);
        SetActive(bakerPanel_.get(), false);
        SetText(bookTitleText_.get(), recipe.book_title);
        SetText(bookPublisherText_.get(), recipe.book_source);
        SetActive(bookButton_.get(), !recipe.book_url.empty());
        return;
    }
    SetActive(bookPanel_.get(), false);
    // With neither a book title nor a candidate, both panels stay hidden.
    SetActive(bakerPanel_.get(), recipe.candidate != nullptr);
    if (!recipe.candidate) return;
    SetText(bakerName_.get(), recipe.candidate->title);
    // A baker without a picture address keeps the default sprite that PrepareForShow has set.
    if (recipe.candidate->mugshot && !recipe.candidate->mugshot->url.empty())
        pictures::Request(this, &RecipeDetailsView::HandleBakerImageReceived_, recipe.candidate->mugshot->url,
                          bakerImage_.get());
}

void RecipeDetailsView::HandleBakerImageReceived_(const std::string& id, const std::shared_ptr<engine::Sprite>& sprite) {
    const Ref<Recipe>& recipe = WWWManager::Instance()->currentRecipe();
    // The id is compared with the address the current recipe would ask for, so a picture that
    // arrives after a change of recipe is dropped instead of being shown with the wrong baker.
    if (!recipe || !recipe->candidate || !recipe->candidate->mugshot || recipe->candidate->mugshot->url != id) return;
    pictures::Show(bakerImage_.get(), sprite);
}

void RecipeDetailsView::Show() {
    AnimatedView::Show();
    if (BasicRecipeItem* card = basicRecipeItem_.get()) {
        card->Show();
        card->SetSizes();
    }
    // The active state was decided when the details came in; a row without suggestions is skipped
    // here.
    if (MoreFoodCategoryItem* row = moreFoodCategoryItem_.get(); row && row->element().activeSelf()) {
        row->Show();
        row->SetNormalizedScrollPosition(0);
    }
    HoldScreenAwake_(true);
}

void RecipeDetailsView::HandleShowAnimationCompleted_() { AnimatedView::HandleShowAnimationCompleted_(); }

void RecipeDetailsView::Hide() {
    if (BasicRecipeItem* card = basicRecipeItem_.get()) card->Hide();
    // The tween, the subscriptions and the display hold end before the base class hides the view,
    // so no scroll step, late answer or late picture changes it while it leaves.
    engine::Tweens::Stop(this);
    StopListening_();
    HoldScreenAwake_(false);
    AnimatedView::Hide();
}

void RecipeDetailsView::StopListening_() {
    // Asks for the instance only when the manager exists, so hiding does not depend on it still
    // being there.
    if (WWWManager::Exists())
        WWWManager::Instance()->OnRecipeDetailsReceived.Remove(this, &RecipeDetailsView::HandleRecipeDetailsReceived_);
    pictures::StopListening(this, &RecipeDetailsView::HandleBakerImageReceived_);
}

// The items are told only now and not in Hide, so the recipe stays readable while the view
// animates out.
void RecipeDetailsView::HandleHideAnimationCompleted_() {
    if (BasicRecipeItem* card = basicRecipeItem_.get()) card->HandleHideAnimationCompleted();
    if (RecipeIngredientsListItem* list = recipeIngredientsListItem_.get()) list->HandleHideAnimationCompleted();
    if (InstructionsItem* instructions = instructionsItem_.get()) instructions->HandleHideAnimationCompleted();
    if (MoreFoodCategoryItem* row = moreFoodCategoryItem_.get()) row->HandleHideAnimationCompleted();
    // From here on OnApplicationPause no longer takes the display when the app comes back to the
    // front.
    filled_ = false;
    AnimatedView::HandleHideAnimationCompleted_();
}

void RecipeDetailsView::OnApplicationPause(bool pause) {
    // Back in front on this view, the display is held again.
    HoldScreenAwake_(!pause && filled_);
}

void RecipeDetailsView::HoldScreenAwake_(bool hold) {
    // Pairs each Hold with one Release. Calling with the state already in force does nothing, so
    // Show followed by a return from the background takes a single hold.
    if (hold == screenHeld_) return;
    screenHeld_ = hold;
    if (hold)
        engine::ScreenSaver::Hold();
    else
        engine::ScreenSaver::Release();
}

void RecipeDetailsView::SetAddToShoppingListButton_() {
    const std::vector<std::string> saved = DetailsPartners::Current().ShoppingListRecipes();
    // The state is read back from the saved list and not merely flipped, so the caption follows
    // what was really stored. The click handler uses the same flag to choose between adding and
    // removing.
    addedToShoppingList_ = std::find(saved.begin(), saved.end(), RecipeUid()) != saved.end();
    SetText(addToShoppingListButtonText_.get(), addedToShoppingList_ ? removeFromShoppinglistText_ : addToShoppinglistText_);
}

void RecipeDetailsView::SetNotesButton_() {
    const bool none = DetailsPartners::Current().RecipeNotes(RecipeUid()).empty();
    SetText(notesButtonText_.get(), ScreenTexts::Get(none ? LanguageTextIDs::ADD_NOTES_BUTTON_TEXT : LanguageTextIDs::READ_NOTES_BUTTON_TEXT));
}

void RecipeDetailsView::HandlePhotoButtonClicked() {
    ScreenNavigation::LogButton("PhotoButton");
    AnalyticsManager::TrackClick(RecipeName(), "", "", "recept_fotoknop");
    ScreenNavigation::OpenView(PHOTO_VIEW);
}

void RecipeDetailsView::HandleAddToShoppingListButtonClicked() {
    ScreenNavigation::LogButton("AddToShoppingListButton");
    // Removing asks for confirmation first, while adding happens at once and is the only one of
    // the two that is tracked.
    if (addedToShoppingList_) {
        auto* popup = PopupsManager::Instance()->GetPopupInstance<ConfirmPopup>(CONFIRM_POPUP);
        if (popup == nullptr) return;
        popup->SetConfirmPopupContent(ScreenTexts::Upper(ScreenTexts::Get(LanguageTextIDs::DELETE_SHOPPINGLIST_POPUP_TITLE)),
                                      ScreenTexts::Get(LanguageTextIDs::DELETE_SHOPPINGLIST_POPUP_MESSAGE),
                                      ScreenTexts::Upper(ScreenTexts::Get(LanguageTextIDs::CANCEL)),
                                      ScreenTexts::Upper(ScreenTexts::Get(LanguageTextIDs::CONFIRM)));
        // Subscribed before the popup opens. Either answer removes both handlers, so using the
        // same popup again does not call them twice.
        popup->OnConfirmed.Add(this, &RecipeDetailsView::HandlePopupConfirmed_);
        popup->OnCancelled.Add(this, &RecipeDetailsView::HandlePopupCancelled_);
        popup->Open(false);
        return;
    }
    AnalyticsManager::TrackClick(RecipeName(), "", "", "recept_toevoegen_aan_lijstje");
    DetailsPartners::Current().AddToShoppingList(WWWManager::Instance()->currentRecipe());
    // Reads the list again, so the button now offers removal.
    SetAddToShoppingListButton_();
}

void RecipeDetailsView::HandlePopupConfirmed_(Popup* popup) {
    // Called only to drop both subscriptions; that handler does nothing else, so the removal below
    // still goes ahead.
    HandlePopupCancelled_(popup);
    DetailsPartners::Current().RemoveFromShoppingList(WWWManager::Instance()->currentRecipe());
    SetAddToShoppingListButton_();
}

void RecipeDetailsView::HandlePopupCancelled_(Popup* popup) {
    // The event passes the general Popup type. If the cast fails, the pointer is null and there is
    // nothing to unsubscribe from.
    if (auto* confirm = dynamic_cast<ConfirmPopup*>(popup)) {
        confirm->OnConfirmed.Remove(this, &RecipeDetailsView::HandlePopupConfirmed_);
        confirm->OnCancelled.Remove(this, &RecipeDetailsView::HandlePopupCancelled_);
    }
}

void RecipeDetailsView::HandleBookButtonClicked() {
    ScreenNavigation::LogButton("BookButton");
    const Ref<Recipe>& recipe = WWWManager::Instance()->currentRecipe();
    if (recipe && !recipe->book_url.empty()) engine::Platform::OpenURL(recipe->book_url);
}

void RecipeDetailsView::HandleNotesButtonClicked() {
    ScreenNavigation::LogButton("NotesButton");
    // The notes may be closed after this view is gone, so the callback holds a handle and checks
    // it before refreshing the caption.
    engine::Handle<RecipeDetailsView> self(this);
    DetailsPartners::Current().OpenNotes(WWWManager::Instance()->currentRecipe(), [self] {
        if (RecipeDetailsView* view = self.get()) view->SetNotesButton_();
    });
}

float RecipeDetailsView::PositionInContent_(engine::Element* target) const {
    engine::RectTransform* content = scrollContentRectTransform_.get();
    auto* rect = target ? target->GetComponent<engine::RectTransform>() : nullptr;
    // A position of 0 means the top of the content, so a block that is missing makes its anchor
    // button scroll to the start.
    if (content == nullptr || rect == nullptr) return 0;
    // Both tops in screen pixels, turned into the content's units by its own height.
    const engine::Rect contentWorld = content->worldRect(), targetWorld = rect->worldRect();
    const float contentHeight = content->rect().height;
    if (!(contentWorld.height > 0)) return 0;
    // If the tops are 250 pixels apart and the content is 1000 pixels high on screen but 2000 in
    // its own units, the result is -250 * 2000 / 1000 = -500.
    return -std::fabs(targetWorld.yMax() - contentWorld.yMax()) * contentHeight / contentWorld.height;
}

void RecipeDetailsView::HandleAnchorButtonIngredientsClicked() {
    RecipeIngredientsListItem* list = recipeIngredientsListItem_.get();
    NavigateToAnchorPosition_(PositionInContent_(list ? &list->element() : nullptr));
}

void RecipeDetailsView::HandleAnchorButtonInstructionsClicked() {
    InstructionsItem* instructions = instructionsItem_.get();
    NavigateToAnchorPosition_(PositionInContent_(instructions ? &instructions->element() : nullptr));
}

void RecipeDetailsView::NavigateToAnchorPosition_(float position) {
    engine::ScrollRect* scroll = scrollRect_.get();
    engine::RectTransform* content = scrollContentRectTransform_.get();
    // The rectangle of the ScrollRect element itself serves as the visible height.
    engine::RectTransform* viewport = scrollRectRectTransform_.get();
    if (scroll == nullptr || content == nullptr || viewport == nullptr) return;
    const std::optional<float> target = AnchorTarget(position, content->rect().height, viewport->rect().height);
    // Leaves before interaction is switched off, because only the end of the tween switches it on
    // again.
    if (!target) return;
    DisableInteraction();
    targetNormalizedScrollPosition_ = *target;
    // Ends an earlier anchor scroll and any swipe still running, so that nothing else moves the
    // content against the new tween.
    engine::Tweens::Stop(this);
    scroll->StopMovement();
    // The tween's callbacks can run after these objects are gone, so they hold handles instead of
    // plain pointers.
    engine::Handle<engine::ScrollRect> scrollHandle(scroll);
    engine::Handle<RecipeDetailsView> self(this);
    engine::Tweens::Value(this, scroll->verticalNormalizedPosition(), *target, ANCHOR_SCROLL_DURATION,
                          [scrollHandle](float value) {
                              if (engine::ScrollRect* s = scrollHandle.get()) s->verticalNormalizedPosition(value);
                          })
        .ease(engine::Ease::InOutQuad)
        .onComplete([self, scrollHandle] {
            RecipeDetailsView* view = self.get();
            // Sets the exact target once more at the end. Interaction is enabled below even when
            // the view or the scroll area no longer exists, as input would otherwise stay off.
            if (engine::ScrollRect* s = scrollHandle.get(); s && view) s->verticalNormalizedPosition(view->targetNormalizedScrollPosition_);
            ViewsManager::Instance()->EnableInteraction();
        });
}

}  // namespace ovf
