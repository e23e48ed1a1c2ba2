/*
 * Gives the keys under which a language stores its texts and by which the app asks for them. A
 * language's FillDictionary adds a text under one of these constants, and
 * LanguageManager::GetLanguageText takes the same constant to find it in the current language.
 * Using the constant on both sides keeps the two spellings equal; an id without a text is a
 * LanguageError at run time, not a compile error. A new id therefore also needs a text in each
 * language that has to show it.
 */
#pragma once

namespace ovf {

// The ids of the language table. A difficulty level's id is DIFFICULTY_PREFIX followed by the level in
// decimal ("Difficulty_3").
struct LanguageTextIDs {
    // An id is a key, not the text shown. "Yes" happens to equal the English text, but another
    // language stores its own word under the same key.
    static constexpr const char* YES = "Yes";
    static constexpr const char* NO = "No";
    // Written in capitals in the value as well, unlike the other ids.
    static constexpr const char* OK = "OK";
    // Not one of the pickerOptions, and LanguageEnglish has no text for it, unlike YES, NO, OK and
    // CANCEL.
    static constexpr const char* CONFIRM = "Confirm";
    static constexpr const char* CANCEL = "Cancel";
    static constexpr const char* RETRY = "Retry";
    static constexpr const char* QUIT = "Quit";
    static constexpr const char* SHARE_TITLE = "ShareTitle";
    static constexpr const char* POLL_HEADER_TEXT = "PollHeaderText";
    static constexpr const char* POLL_TIME_REMAINING = "PollTimeRemaining";
    // Each unit of time has its own id, so its word is looked up separately from the others.
    static constexpr const char* DAYS = "Days";
    static constexpr const char* HOURS = "Hours";
    static constexpr const char* MINUTES = "Minutes";
    static constexpr const char* SECONDS = "Seconds";
    static constexpr const char* VOTE = "Vote";
    static constexpr const char* SHARE_POLL = "SharePoll";
    static constexpr const char* MORE_IN_THIS_CATEGORY = "MoreInThisCategory";
    static constexpr const char* CANDIDATES = "Candidates";
    static constexpr const char* RECIPE_SHARE_MESSAGE = "RecipeShareMessage";
    static constexpr const char* APP_SHARE_MESSAGE = "AppShareMessage";
    static constexpr const char* RECIPE_DETAILS_INSTRUCTIONS_HEADER = "RecipeDetailsInstructionsHeader";
    static constexpr const char* RECIPE_DETAILS_INGREDIENTS_HEADER = "RecipeDetailsIngredientsHeader";
    static constexpr const char* TIMER_ITEM_START_TEXT = "TimerItemStartText";
    static constexpr const char* TIMER_ITEM_STOP_TEXT = "TimerItemStopText";
    static constexpr const char* BAKERPANEL_RECIPE_BY_TEXT = "BakerpanelRecipeByText";
    static constexpr const char* PHOTOPANEL_TEXT = "PhotopanelText";
    // Adding and removing have separate ids, so code that switches a button between the two must
    // look up the other text rather than alter the first.
    static constexpr const char* ADD_TO_SHOPPINGLIST_BUTTON_TEXT = "AddToShoppinglistButtonText";
    static constexpr const char* REMOVE_FROM_SHOPPINGLIST_BUTTON_TEXT = "RemoveFromShoppinglistButtonText";
    // Adding and reading notes likewise have one id each.
    static constexpr const char* ADD_NOTES_BUTTON_TEXT = "AddNotesButtonText";
    static constexpr const char* READ_NOTES_BUTTON_TEXT = "ReadNotesButtonText";
    static constexpr const char* RECIPE_FROM = "RecipeFrom";
    static constexpr const char* MORE_FOOD = "MoreFood";
    static constexpr const char* GLUTEN_FREE = "GlutenFree";
    static constexpr const char* SUBMIT_RATING = "SubmitRating";
    static constexpr const char* ALREADY_RATED = "AlreadyRated";
    static constexpr const char* RATING_SUBMITTED = "RatingSubmitted";
    // The four group headers share the start "SearchOptionsGroupHeader" and differ only in the
    // group's name at the end.
    static constexpr const char* SEARCH_OPTIONS_GROUP_HEADER_CATEGORIES =
        "SearchOptionsGroupHeaderCategories";
    static constexpr const char* SEARCH_OPTIONS_GROUP_HEADER_DIFFICULTIES =
        "SearchOptionsGroupHeaderDifficulties";
    static constexpr const char* SEARCH_OPTIONS_GROUP_HEADER_VIDEOS = "SearchOptionsGroupHeaderVideos";
    static constexpr const char* SEARCH_OPTIONS_GROUP_HEADER_ARTICLES = "SearchOptionsGroupHeaderArticles";
    static constexpr const char* SEARCH_VIEW_INPUTFIELD_PLACEHOLDER_TEXT =
        "SearchViewInputfieldPlaceholderText";
    static constexpr const char* SEARCH_RESULTS_SEARCHED_FOR_TEXT = "SearchResultsSearchedForText";
    // Search, videos, articles, saved recipes and shopping lists each have their own no-results
    // id, so that the wording can differ for each; changing one text leaves the others as they
    // are.
    static constexpr const char* SEARCH_RESULTS_NO_RESULTS_TEXT = "SearchResultsNoResultsText";
    static constexpr const char* VIDEOS_HEADER_TEXT = "VideosHeaderText";
    static constexpr const char* VIDEOS_NO_RESULTS_TEXT = "VideosNoResultsText";
    static constexpr const char* ARTICLES_HEADER_TEXT = "ArticlesHeaderText";
    static constexpr const char* ARTICLES_NO_RESULTS_TEXT = "ArticlesNoResultsText";
    static constexpr const char* SAVED_RECIPES_HEADER_TEXT = "SavedRecipesHeaderText";
    static constexpr const char* SAVED_RECIPES_NO_RESULTS_TEXT = "SavedRecipesNoResultsText";
    // The value contains "Header", which the constant's name lacks. Where an id is written out by
    // hand, copy the value and do not derive it from the name.
    static constexpr const char* UPLOAD_RECIPE_TITLE = "UploadRecipeHeaderTitle";
    static constexpr const char* UPLOAD_RECIPE_BUTTON_TEXT = "UploadRecipeButtonText";
    static constexpr const char* PHOTO_TITLE = "PhotoTitle";
    static constexpr const char* PHOTO_BUTTON_TEXT = "PhotoButtonText";
    // Two different ids: this one and the view header below each need a text of their own.
    static constexpr const char* SHOPPINGLIST_HEADER_TEXT = "ShoppinglistHeaderText";
    static constexpr const char* SHOPPINGLIST_VIEW_HEADER_TEXT = "ShoppinglistViewHeaderText";
    // The value spells "ShoppingList" with a capital L, while the two header ids above have
    // "Shoppinglist". The difference counts wherever the id is written out as a string.
    static constexpr const char* SHOPPINGLIST_NO_RESULTS_TEXT = "ShoppingListNoResultsText";
    static constexpr const char* SETTINGS_VIEW_HEADER_TEXT = "SettingsViewHeaderText";
    static constexpr const char* SETTINGS_VIEW_TIMERS_TEXT = "SettingsViewTimersText";
    static constexpr const char* SETTINGS_VIEW_SHOPPING_LISTS_TEXT = "SettingsViewShoppingListsText";
    static constexpr const char* SETTINGS_VIEW_NOTIFICATIONS_TEXT = "SettingsViewNotificationsText";
    static constexpr const char* SETTINGS_VIEW_RATE_APP_TEXT = "SettingsViewRateAppText";
    static constexpr const char* SETTINGS_VIEW_SHARE_APP_TEXT = "SettingsViewShareAppText";
    static constexpr const char* SETTINGS_VIEW_PRIVACY_TEXT = "SettingsViewPrivacyText";
    static constexpr const char* SETTINGS_VIEW_TERMS_TEXT = "SettingsViewTermsText";
    // Separate from UPDATE_REQUIRED_ERROR_TITLE and its message further down; a change to the text
    // of one pair does not reach the other.
    static constexpr const char* UPDATE_REQUIRED_TITLE = "UpdateRequiredTitle";
    static constexpr const char* UPDATE_REQUIRED_MESSAGE = "UpdateRequiredMessage";
    static constexpr const char* UPDATE = "Update";
    static constexpr const char* ERROR_VIEW_HEADER = "ErrorViewHeader";
    static constexpr const char* ERROR_VIEW_MESSAGE = "ErrorViewMessage";
    static constexpr const char* REPEAT_SEGMENT = "RepeatSegment";
    static constexpr const char* CONTINUE_TO_NEXT_SEGMENT = "ContinueToNextSegment";
    // A separate id from CONTINUE_TO_NEXT_SEGMENT above, with its own text.
    static constexpr const char* CONTINUE = "Continue";
    static constexpr const char* END_INTERACTIVE_VIDEO_TUTORIAL = "EndInteractiveVideoTutorial";
    static constexpr const char* BACK_TO_MAIN_VIDEO = "BackToMainVideo";
    static constexpr const char* SKIP = "Skip";
    // The error texts from here to the timeout come in pairs, a title and a message, with the
    // default pair first. A new kind of error in this pattern needs both ids, and both texts in
    // the language.
    static constexpr const char* DEFAULT_ERROR_TITLE = "DefaultErrorTitle";
    static constexpr const char* DEFAULT_ERROR_MESSAGE = "DefaultErrorMessage";
    static constexpr const char* COULDNT_CONNECT_TO_HOST_TITLE = "CouldntConnectToHostTitle";
    static constexpr const char* COULDNT_CONNECT_TO_HOST_MESSAGE = "CouldntConnectToHostMessage";
    static constexpr const char* NO_CONNECTION_TITLE = "NoConnectionTitle";
    static constexpr const char* NO_CONNECTION_MESSAGE = "NoConnectionMessage";
    static constexpr const char* TIMEOUT_ERROR_TITLE = "TimeoutErrorTitle";
    static constexpr const char* TIMEOUT_ERROR_MESSAGE = "TimeoutErrorMessage";
    // The two redirect ids have a message only; there is no title id to go with them.
    static constexpr const char* REDIRECT_TO_ERROR_VIEW_MESSAGE = "RedirectToErrorViewMessage";
    static constexpr const char* REDIRECT_TO_MAIN_MENU_VIEW_MESSAGE = "RedirectToMainMenuViewMessage";
    static constexpr const char* UPDATE_REQUIRED_ERROR_TITLE = "UpdateRequiredErrorTitle";
    static constexpr const char* UPDATE_REQUIRED_ERROR_MESSAGE = "UpdateRequiredErrorMessage";
    // The notes popup has a title id but no message id, unlike the popups that follow READY.
    static constexpr const char* NOTES_POPUP_TITLE = "NotesPopupTitle";
    static constexpr const char* READY = "Ready";
    // From here to the gallery permission, each popup has a title id and a message id that differ
    // only in their last word. Keep the two together when one is added or removed, since a lookup
    // of an id without a text throws.
    static constexpr const char* DELETE_NOTES_POPUP_TITLE = "DeleteNotesPopupTitle";
    static constexpr const char* DELETE_NOTES_POPUP_MESSAGE = "DeleteNotesPopupMessage";
    static constexpr const char* CLOSE_APP_POPUP_TITLE = "CloseAppPopupTitle";
    static constexpr const char* CLOSE_APP_POPUP_MESSAGE = "CloseAppPopupMessage";
    static constexpr const char* DELETE_SHOPPINGLIST_POPUP_TITLE = "DeleteShoppinglistPopupTitle";
    static constexpr const char* DELETE_SHOPPINGLIST_POPUP_MESSAGE = "DeleteShoppinglistPopupMessage";
    static constexpr const char* TIMER_DONE_POPUP_TITLE = "TimerDonePopupTitle";
    static constexpr const char* TIMER_DONE_POPUP_MESSAGE = "TimerDonePopupMessage";
    // The value has "Notification" in the singular where the constant's name has the plural; the
    // same holds for its message and for the pair without "ForAlarm" below.
    static constexpr const char* NO_NOTIFICATIONS_FOR_ALARM_POPUP_TITLE = "NoNotificationForAlarmPopupTitle";
    static constexpr const char* NO_NOTIFICATIONS_FOR_ALARM_POPUP_MESSAGE =
        "NoNotificationForAlarmPopupMessage";
    static constexpr const char* NO_NOTIFICATIONS_POPUP_TITLE = "NoNotificationPopupTitle";
    static constexpr const char* NO_NOTIFICATIONS_POPUP_MESSAGE = "NoNotificationPopupMessage";
    static constexpr const char* MAX_NOTES_LENGTH_POPUP_TITLE = "MaxNotesLengthPopupTitle";
    static constexpr const char* MAX_NOTES_LENGTH_POPUP_MESSAGE = "MaxNotesLengthPopupMessage";
    static constexpr const char* POLL_CONFIRM_CHOICE_POPUP_TITLE = "PollConfirmChoicePopupTitle";
    static constexpr const char* POLL_CONFIRM_CHOICE_POPUP_MESSAGE = "PollConfirmChoicePopupMessage";
    static constexpr const char* POLL_SUBMISSION_SUCCESS_POPUP_TITLE = "PollSubmissionSuccessPopupTitle";
    static constexpr const char* POLL_SUBMISSION_SUCCESS_POPUP_MESSAGE = "PollSubmissionSuccessPopupMessage";
    static constexpr const char* NO_GALLERY_PERMISSION_POPUP_TITLE = "NoGalleryPermissionPopupTitle";
    static constexpr const char* NO_GALLERY_PERMISSION_POPUP_MESSAGE = "NoGalleryPermissionPopupMessage";

    // Not a complete id: the level must be joined to it as text. Make a std::string first, because
    // adding a number to this pointer only moves it: DIFFICULTY_PREFIX + 3 points at "ficulty_",
    // not at "Difficulty_3".
    static constexpr const char* DIFFICULTY_PREFIX = "Difficulty_";

    // The option texts of a picker.
    static constexpr const char* pickerOptions[] = {YES, NO, OK, CANCEL};
};

}  // namespace ovf
