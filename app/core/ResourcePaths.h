/*
 * Names the app's resources in one place: UI templates by path, the inline arrow by its rich-text
 * tag and music by id. A template path can go to ResourcesManager::GetResourceInstance, which
 * loads the template and builds an element from it. The compiler does not check that a path leads
 * to a file; a template that fails with a LayoutError gives a logged warning and a null element.
 */
#pragma once

namespace ovf {

// The paths of the UI templates, loaded from the app's own resources (assets/Resources/<path>.xml).
struct ResourcePaths {
    // Paths leave out the folder and the extension: this one stands for
    // assets/Resources/UI/_General/BasicRecipeItem.xml.
    static constexpr const char* BASIC_RECIPE_ITEM = "UI/_General/BasicRecipeItem";
    static constexpr const char* PAGE_BASICS_ITEM = "UI/_General/PageBasicsItem";
    static constexpr const char* RECIPE_IMAGE_HOLDER = "UI/_General/RecipeImageHolder";
    static constexpr const char* PAGINATION_TOGGLE = "UI/_General/PaginationToggle";
    static constexpr const char* CALL_TO_ACTION_BUTTON_ITEM = "UI/_General/CallToActionButtonItem";
    // The constant's name says "OPTIONS", but the file name in the value has the singular
    // "PollOptionItem".
    static constexpr const char* POLL_OPTIONS_ITEM = "UI/Home/PollOptionItem";
    static constexpr const char* POLL_ITEM = "UI/Home/PollItem";
    static constexpr const char* MORE_FOOD_CATEGORY_ITEM = "UI/Home/MoreFoodCategoryItem";
    static constexpr const char* MORE_FOOD_RECIPE_ITEM = "UI/Home/MoreFoodRecipeItem";
    static constexpr const char* MIXED_CONTENT_ITEM = "UI/Home/MixedContentItem";
    static constexpr const char* MORE_FOOD_MIXED_CONTENT_ITEM = "UI/Home/MoreFoodMixedContentItem";
    static constexpr const char* CANDIDATE_ITEM = "UI/Home/CandidateItem";
    // The category id follows.
    static constexpr const char* MORE_FOOD_CATEGORY_ICON_PREFIX = "UI/Home/Icons/CategoryIcon_";
    static constexpr const char* PAGE_TEXT_ITEM = "UI/Page/PageTextItem";
    static constexpr const char* PAGE_IMAGE_ITEM = "UI/Page/PageImageItem";
    static constexpr const char* PAGE_VIDEO_ITEM = "UI/Page/PageVideoItem";
    static constexpr const char* INSTRUCTIONS_STEP_ITEM = "UI/RecipeDetails/InstructionsStepItem";
    static constexpr const char* INSTRUCTIONS_SUB_ITEM = "UI/RecipeDetails/InstructionsSubItem";
    static constexpr const char* RECIPE_INGREDIENT_ITEM = "UI/RecipeDetails/RecipeIngredientItem";
    // The value ends in "SubListItem", so the file name cannot be derived from the constant's
    // name.
    static constexpr const char* RECIPE_INGREDIENTS_SUBITEM = "UI/RecipeDetails/RecipeIngredientsSubListItem";
    static constexpr const char* TIMER_ITEM = "UI/RecipeDetails/TimerItem";
    static constexpr const char* SHOPPING_INGREDIENT_ITEM = "UI/ShoppingLists/ShoppingIngredientItem";
    static constexpr const char* SHOPPING_LIST_ITEM = "UI/ShoppingLists/ShoppingListItem";
    static constexpr const char* SEARCH_OPTION_ITEM = "UI/Search/SearchOptionItem";
    // A prefix, not a loadable path by itself; the rest of the name has to be appended.
    static constexpr const char* SEARCH_OPTION_ICON_PREFIX = "UI/Search/Icons/IconHolder_SearchOption_";
    static constexpr const char* ALERT_POPUP = "UI/Popups/AlertPopup";
    static constexpr const char* CONFIRM_POPUP = "UI/Popups/ConfirmPopup";
    static constexpr const char* NOTES_POPUP = "UI/Popups/Notes/NotesPopup";
    // The frame id follows.
    static constexpr const char* PHOTO_FRAME_PREFIX = "UI/PhotoFrames/Frame_";
    // Also a prefix, and in the Buttons folder: a frame and its button are two separate templates.
    static constexpr const char* PHOTO_FRAME_BUTTON_PREFIX = "UI/PhotoFrames/Buttons/FrameButton_";
    static constexpr const char* NAVIGATION_BUTTON = "UI/InteractiveVideo/NavigationButton";
    static constexpr const char* VIDEO_BUTTON_VIDEO = "UI/InteractiveVideo/VideoButtonVideo";
    static constexpr const char* VIDEO_BUTTON_URL = "UI/InteractiveVideo/VideoButtonURL";
    static constexpr const char* VIDEO_TEXT_PANEL = "UI/InteractiveVideo/VideoTextPanel";
    static constexpr const char* VIDEO_IMAGE = "UI/InteractiveVideo/VideoImage";
    // The sound file of the timer notification; not a template.
    static constexpr const char* NOTIFICATION_FILE_NAME = "ovf_alarm";
};

// The rich-text tag of the inline arrow sprite that follows a page card's teaser.
struct SpriteTags {
    // The escaped quotes belong to the tag, so the finished text has MoreArrow between double
    // quotes.
    static constexpr const char* MORE_ARROW = "<sprite name=\"MoreArrow\">";
};

// The ids of the two pieces of music.
struct AudioIDs {
    static constexpr const char* START_MUSIC = "StartMusic";
    // Not interchangeable with ResourcePaths::NOTIFICATION_FILE_NAME: that one names the sound
    // file of the notification, "ovf_alarm", while this is the id of a piece of music.
    static constexpr const char* TIMER_ALARM = "TimerAlarm";
};

}  // namespace ovf
