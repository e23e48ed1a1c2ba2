/*
 * Fills the shared table with the app's Dutch texts, one Add for each text id. The new table
 * replaces the old one before the first text goes in, and Add throws on a repeated id, so a
 * duplicate row leaves a partly filled table behind. Texts are stored exactly as written here:
 * capitals, line breaks, outer spaces and {0} markers reach the caller of GetLanguageText
 * unchanged.
 */
#include "app/core/LanguageDutch.h"

#include "app/core/LanguageTextIDs.h"

#include <string>

namespace ovf {

namespace {

// Builds the id of a difficulty level from the shared prefix and the number, so level 3 is the
// prefix followed by "3". Code that looks up a level has to form the id in the same way.
std::string Difficulty(int level) {
    return LanguageTextIDs::DIFFICULTY_PREFIX + std::to_string(level);
}

}  // namespace

void LanguageDutch::FillDictionary() {
    // Starting from a new table lets this method run again for the same language: with the old
    // rows still there, the first Add would throw. The reference is valid until the table is next
    // replaced or cleared.
    LanguageTable& table = NewDictionary();
    table.Add(LanguageTextIDs::YES, "Ja");
    table.Add(LanguageTextIDs::NO, "Nee");
    table.Add(LanguageTextIDs::OK, "OK");
    table.Add(LanguageTextIDs::CONFIRM, "Bevestigen");
    table.Add(LanguageTextIDs::CANCEL, "Annuleren");
    // The same word also appears in lower case for the timer's stop text. They are separate ids,
    // so changing one leaves the other as it is.
    table.Add(LanguageTextIDs::RETRY, "Opnieuw");
    table.Add(LanguageTextIDs::QUIT, "Afsluiten");
    table.Add(LanguageTextIDs::SHARE_TITLE, "Delen via ...");
    table.Add(LanguageTextIDs::POLL_HEADER_TEXT, "WAT VIND JIJ?");
    table.Add(LanguageTextIDs::POLL_TIME_REMAINING, "Nog:");
    // The four units hold only the word, in the plural and without a marker for the number, so the
    // count has to be put beside them by the code that shows them.
    table.Add(LanguageTextIDs::DAYS, "dagen");
    table.Add(LanguageTextIDs::HOURS, "uren");
    table.Add(LanguageTextIDs::MINUTES, "minuten");
    table.Add(LanguageTextIDs::SECONDS, "seconden");
    table.Add(LanguageTextIDs::VOTE, "KIES");
    table.Add(LanguageTextIDs::SHARE_POLL, "Deel je stem!");
    table.Add(LanguageTextIDs::MORE_IN_THIS_CATEGORY, "Meer");
    table.Add(LanguageTextIDs::CANDIDATES, "KANDIDATEN");
    // The lookup does not fill in {0}; the code that uses the message has to replace it. Keep the
    // marker when rewording, or the value has no place to go.
    table.Add(LanguageTextIDs::RECIPE_SHARE_MESSAGE,
              "Hé bakkermakker! Kan ik je blij bakken met dit heuse Ovenfeest-recept 🍰? #ovf {0}");
    // The two literals join into one text, and the space that ends the first one keeps "maar"
    // apart from what follows.
    table.Add(LanguageTextIDs::APP_SHARE_MESSAGE,
              "Ik installeerde zojuist de heuse Ovenfeest-app. Waar wacht je nog op? Klaar… Downloaden maar "
              "🍰! #ovf {0}");
    table.Add(LanguageTextIDs::RECIPE_DETAILS_INSTRUCTIONS_HEADER, "BEREIDING");
    table.Add(LanguageTextIDs::RECIPE_DETAILS_INGREDIENTS_HEADER, "INGREDIËNTEN");
    table.Add(LanguageTextIDs::TIMER_ITEM_START_TEXT, "start timer");
    table.Add(LanguageTextIDs::TIMER_ITEM_STOP_TEXT, "opnieuw");
    table.Add(LanguageTextIDs::BAKERPANEL_RECIPE_BY_TEXT, "recept van");
    table.Add(LanguageTextIDs::PHOTOPANEL_TEXT, "DEEL JE BAKSEL IN #OVF-STIJL");
    table.Add(LanguageTextIDs::ADD_TO_SHOPPINGLIST_BUTTON_TEXT, "TOEVOEGEN AAN LIJSTJE");
    table.Add(LanguageTextIDs::REMOVE_FROM_SHOPPINGLIST_BUTTON_TEXT, "VERWIJDEREN VAN LIJSTJE");
    table.Add(LanguageTextIDs::ADD_NOTES_BUTTON_TEXT, "NOTITIE TOEVOEGEN");
    table.Add(LanguageTextIDs::READ_NOTES_BUTTON_TEXT, "NOTITIE LEZEN");
    table.Add(LanguageTextIDs::RECIPE_FROM, "recept uit");
    table.Add(LanguageTextIDs::MORE_FOOD, "MEER LEKKERS");
    table.Add(LanguageTextIDs::GLUTEN_FREE, "glutenvrij");
    table.Add(LanguageTextIDs::SUBMIT_RATING, "verzenden");
    table.Add(LanguageTextIDs::ALREADY_RATED, "recept al beoordeeld");
    table.Add(LanguageTextIDs::RATING_SUBMITTED, "beoordeling verzonden");
    // These headings have ids of their own even where the wording matches another row: "VIDEO'S"
    // and "ARTIKELEN" come back below as view headers. Only ids must be unique, not texts.
    table.Add(LanguageTextIDs::SEARCH_OPTIONS_GROUP_HEADER_CATEGORIES, "CATEGORIE");
    table.Add(LanguageTextIDs::SEARCH_OPTIONS_GROUP_HEADER_DIFFICULTIES, "MOEILIJKHEIDSGRAAD");
    table.Add(LanguageTextIDs::SEARCH_OPTIONS_GROUP_HEADER_VIDEOS, "VIDEO'S");
    table.Add(LanguageTextIDs::SEARCH_OPTIONS_GROUP_HEADER_ARTICLES, "ARTIKELEN");
    table.Add(LanguageTextIDs::SEARCH_VIEW_INPUTFIELD_PLACEHOLDER_TEXT, "Zoek je ovenfeest recept");
    table.Add(LanguageTextIDs::SEARCH_RESULTS_SEARCHED_FOR_TEXT, "JE HEBT GEZOCHT OP");
    // A full sentence for an empty result. The lists of videos, articles, saved recipes and
    // shopping lists have their own version further down, so a change of tone touches several
    // rows.
    table.Add(LanguageTextIDs::SEARCH_RESULTS_NO_RESULTS_TEXT,
              "Er zijn geen recepten gevonden met deze zoekterm.");
    table.Add(LanguageTextIDs::VIDEOS_HEADER_TEXT, "VIDEO'S");
    table.Add(LanguageTextIDs::VIDEOS_NO_RESULTS_TEXT, "Er zijn geen video's gevonden.");
    table.Add(LanguageTextIDs::ARTICLES_HEADER_TEXT, "ARTIKELEN");
    table.Add(LanguageTextIDs::ARTICLES_NO_RESULTS_TEXT, "Er zijn geen artikelen gevonden.");
    table.Add(LanguageTextIDs::SAVED_RECIPES_HEADER_TEXT, "BEWAARDE RECEPTEN");
    table.Add(LanguageTextIDs::SAVED_RECIPES_NO_RESULTS_TEXT, "Je hebt nog geen bewaarde recepten.");
    // The \n is a fixed line break after "Stuur ons je". It belongs to the text, so a rewording
    // has to place the break again; the photo title below has one too.
    table.Add(LanguageTextIDs::UPLOAD_RECIPE_TITLE, "Stuur ons je\nfoto of video!");
    table.Add(LanguageTextIDs::UPLOAD_RECIPE_BUTTON_TEXT, "UPLOADEN");
    table.Add(LanguageTextIDs::PHOTO_TITLE, "Decoreer je baksel als\neen echte bakkermakker!");
    table.Add(LanguageTextIDs::PHOTO_BUTTON_TEXT, "AAN DE BAK");
    table.Add(LanguageTextIDs::SHOPPINGLIST_HEADER_TEXT, "INGREDIËNTEN");
    table.Add(LanguageTextIDs::SHOPPINGLIST_VIEW_HEADER_TEXT, "BOODSCHAPPENLIJST");
    table.Add(LanguageTextIDs::SHOPPINGLIST_NO_RESULTS_TEXT,
              "Je hebt op dit moment geen opgeslagen boodschappenlijstjes.");
    table.Add(LanguageTextIDs::SETTINGS_VIEW_HEADER_TEXT, "INSTELLINGEN");
    table.Add(LanguageTextIDs::SETTINGS_VIEW_TIMERS_TEXT, "TIMER");
    table.Add(LanguageTextIDs::SETTINGS_VIEW_SHOPPING_LISTS_TEXT, "BOODSCHAPPENLIJST");
    table.Add(LanguageTextIDs::SETTINGS_VIEW_NOTIFICATIONS_TEXT, "NOTIFICATIES");
    table.Add(LanguageTextIDs::SETTINGS_VIEW_RATE_APP_TEXT, "APP WAARDEREN (APPSTORE)");
    table.Add(LanguageTextIDs::SETTINGS_VIEW_SHARE_APP_TEXT, "DEEL DEZE APP");
    table.Add(LanguageTextIDs::SETTINGS_VIEW_PRIVACY_TEXT, "PRIVACYVERKLARING");
    table.Add(LanguageTextIDs::SETTINGS_VIEW_TERMS_TEXT, "VOORWAARDEN");
    // Shares its wording with UPDATE_REQUIRED_ERROR_TITLE further down, but the messages differ:
    // this one tells the user to download the newest version in order to go on, the other only
    // says that a new version exists.
    table.Add(LanguageTextIDs::UPDATE_REQUIRED_TITLE, "Update beschikbaar");
    table.Add(LanguageTextIDs::UPDATE_REQUIRED_MESSAGE,
              "Download de nieuwste versie van de app om verder te gaan.");
    table.Add(LanguageTextIDs::UPDATE, "Updaten");
    table.Add(LanguageTextIDs::ERROR_VIEW_HEADER, "Wat nu?");
    // The sentence names two ways out, opening the main screen again or quitting the app, so it
    // must change together with the choices offered beside it.
    table.Add(
        LanguageTextIDs::ERROR_VIEW_MESSAGE,
        "Er is iets fout gegaan. Je kunt proberen het hoofdscherm opnieuw te openen, of de app afsluiten.");
    table.Add(LanguageTextIDs::REPEAT_SEGMENT, "Herhalen");
    table.Add(LanguageTextIDs::CONTINUE_TO_NEXT_SEGMENT, "Volgende stap");
    table.Add(LanguageTextIDs::CONTINUE, "Verder");
    table.Add(LanguageTextIDs::END_INTERACTIVE_VIDEO_TUTORIAL, "Door naar hoofdvideo");
    table.Add(LanguageTextIDs::BACK_TO_MAIN_VIDEO, "Terug naar hoofdvideo");
    table.Add(LanguageTextIDs::SKIP, "Sla over");
    // Levels 1 to 4 are the only ones with a text. Looking up level 0 or 5 throws LanguageError,
    // so a new level needs its row here first.
    table.Add(Difficulty(1), "Makkelijk");
    table.Add(Difficulty(2), "Goed te doen");
    table.Add(Difficulty(3), "Moeilijk");
    table.Add(Difficulty(4), "Expert");
    // The general error pair, which names no cause. The pairs after it tell an unreachable server,
    // a missing internet connection and a slow answer apart, so the user can see whether the
    // trouble may be on their own side.
    table.Add(LanguageTextIDs::DEFAULT_ERROR_TITLE, "Helaas");
    table.Add(LanguageTextIDs::DEFAULT_ERROR_MESSAGE, "Er is iets fout gegaan.");
    table.Add(LanguageTextIDs::COULDNT_CONNECT_TO_HOST_TITLE, "Server onbereikbaar");
    table.Add(LanguageTextIDs::COULDNT_CONNECT_TO_HOST_MESSAGE,
              "De server kon niet bereikt worden. Wellicht is er een tijdelijke storing.");
    table.Add(LanguageTextIDs::NO_CONNECTION_TITLE, "Verbindingsfout");
    table.Add(LanguageTextIDs::NO_CONNECTION_MESSAGE,
              "Er is iets fout gegaan. Het lijkt erop dat je geen internetverbinding hebt.");
    table.Add(LanguageTextIDs::TIMEOUT_ERROR_TITLE, "Helaas");
    table.Add(LanguageTextIDs::TIMEOUT_ERROR_MESSAGE,
              "De communicatie met de server duurt te lang. Wellicht is het momenteel te druk.");
    // The leading space is deliberate in this row and the next: placed after a message such as "Er
    // is iets fout gegaan." it keeps the two sentences apart. Trimming it would give "gegaan.Je
    // gaat".
    table.Add(LanguageTextIDs::REDIRECT_TO_ERROR_VIEW_MESSAGE,
              " Je gaat nu naar een scherm met meer informatie.");
    table.Add(LanguageTextIDs::REDIRECT_TO_MAIN_MENU_VIEW_MESSAGE, " Je gaat nu terug naar het hoofdscherm.");
    table.Add(LanguageTextIDs::UPDATE_REQUIRED_ERROR_TITLE, "Update beschikbaar");
    table.Add(LanguageTextIDs::UPDATE_REQUIRED_ERROR_MESSAGE,
              "Er is een nieuwe versie van de app beschikbaar.");
    table.Add(LanguageTextIDs::NOTES_POPUP_TITLE, "Notitie");
    table.Add(LanguageTextIDs::READY, "Gereed");
    // A popup title with the same wording as the shopping list's delete title below; the message
    // under each one tells the user what will be lost.
    table.Add(LanguageTextIDs::DELETE_NOTES_POPUP_TITLE, "Verwijderen");
    table.Add(LanguageTextIDs::DELETE_NOTES_POPUP_MESSAGE,
              "Weet je zeker dat je je notitie bij dit recept wilt verwijderen?");
    table.Add(LanguageTextIDs::CLOSE_APP_POPUP_TITLE, "Afsluiten");
    table.Add(LanguageTextIDs::CLOSE_APP_POPUP_MESSAGE, "Weet je zeker dat je de app wilt afsluiten?");
    table.Add(LanguageTextIDs::DELETE_SHOPPINGLIST_POPUP_TITLE, "Verwijderen");
    table.Add(LanguageTextIDs::DELETE_SHOPPINGLIST_POPUP_MESSAGE,
              "Weet je zeker dat je deze ingrediënten van je boodschappenlijstje wilt verwijderen?");
    table.Add(LanguageTextIDs::TIMER_DONE_POPUP_TITLE, "Alarm!");
    table.Add(LanguageTextIDs::TIMER_DONE_POPUP_MESSAGE, "Een kookwekker die je hebt ingesteld is afgegaan!");
    table.Add(LanguageTextIDs::NO_NOTIFICATIONS_FOR_ALARM_POPUP_TITLE, "Let op!");
    // Warns about one consequence: with the app in the background, no notification comes when a
    // timer ends. The NO_NOTIFICATIONS message below instead sends the user to the device settings
    // to turn notifications on.
    table.Add(LanguageTextIDs::NO_NOTIFICATIONS_FOR_ALARM_POPUP_MESSAGE,
              "De app heeft geen toegang gekregen om je notificaties te sturen. Als je de app naar de "
              "achtergrond brengt, krijg je geen melding als je kookwekker af is gegaan.");
    table.Add(LanguageTextIDs::NO_NOTIFICATIONS_POPUP_TITLE, "Geen permissie");
    table.Add(LanguageTextIDs::NO_NOTIFICATIONS_POPUP_MESSAGE,
              "De app heeft geen toegang gekregen om je notificaties te sturen. Ga naar de instellingen van "
              "je toestel om deze in te schakelen.");
    table.Add(LanguageTextIDs::MAX_NOTES_LENGTH_POPUP_TITLE, "Notities te lang");
    // Here {0} stands for the largest number of characters allowed. The text also states that the
    // notes were not saved, so it is true only where notes that are too long are refused, not cut
    // short.
    table.Add(
        LanguageTextIDs::MAX_NOTES_LENGTH_POPUP_MESSAGE,
        "Je notities voor dit recept zijn te lang en zijn niet opgeslagen. Gebruik maximaal {0} karakters.");
    // The poll has two popups: this pair asks before the vote is sent, and the success pair below
    // thanks the user afterwards.
    table.Add(LanguageTextIDs::POLL_CONFIRM_CHOICE_POPUP_TITLE, "Stem insturen?");
    table.Add(LanguageTextIDs::POLL_CONFIRM_CHOICE_POPUP_MESSAGE, "Weet je het zeker?");
    table.Add(LanguageTextIDs::POLL_SUBMISSION_SUCCESS_POPUP_TITLE, "Stem ingestuurd");
    table.Add(LanguageTextIDs::POLL_SUBMISSION_SUCCESS_POPUP_MESSAGE, "Bedankt voor je stem!");
    table.Add(LanguageTextIDs::NO_GALLERY_PERMISSION_POPUP_TITLE, "Geen permissie");
    // Built like the notification message above, but for access to the gallery. The first literal
    // ends in a space so that the joined text reads "in te schakelen".
    table.Add(LanguageTextIDs::NO_GALLERY_PERMISSION_POPUP_MESSAGE,
              "De app heeft geen toegang tot je gallerij. Ga naar de instellingen van je toestel om dit in "
              "te schakelen.");
}

}  // namespace ovf
