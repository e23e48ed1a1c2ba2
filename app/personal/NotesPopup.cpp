/*
 * Shows, edits and deletes the note kept for the current recipe. The typed text lives in the input
 * field and is mirrored into the note text, and colours decide which of the two is seen;
 * savedNoteString_ holds what the popup takes to be stored. Ending an edit saves or deletes the
 * note, and closing tries once more to save a text that differs. A refused text leads to an alert
 * after an edit, or to a shorten-or-discard question on closing. Alerts and questions come from
 * PopupsManager and answer through events that the handlers here unsubscribe again.
 */
#include "app/personal/NotesPopup.h"

#include "app/backend/www/WWWManager.h"
#include "app/core/LanguageTextIDs.h"
#include "app/core/ResourcePaths.h"
#include "app/core/StringExtensions.h"
#include "app/device/ViewParts.h"
#include "app/personal/SavedRecipesManager.h"
#include "app/ui/PopupsManager.h"
#include "engine/render/TextCase.h"
#include "engine/scene/Element.h"
#include "engine/tween/Tween.h"

namespace ovf {

// Without a popup instance the callback still runs, at once, so a caller waiting for the close is
// not left hanging. Otherwise the content is set before Open, because the end of the opening fade
// looks at savedNoteString_ to decide whether to start editing.
NotesPopup* NotesPopup::OpenForCurrentRecipe(std::function<void()> closed) {
    auto* popup = PopupsManager::Instance()->GetPopupInstance<NotesPopup>(ResourcePaths::NOTES_POPUP);
    if (popup == nullptr) {
        if (closed) closed();
        return nullptr;
    }
    popup->closed_ = std::move(closed);
    popup->SetNotesPopupContent();
    popup->Open(false);
    return popup;
}

void NotesPopup::InitChildReferences_() {
    engine::Element& root = element();
    backgroundImage_ = GetComponent<engine::Image>();
    headerText_ = view_parts::Find<engine::Text>(root, "TopPanel/HeaderText");
    closeButtonText_ = view_parts::Find<engine::Text>(root, "TopPanel/CloseButton/Text");
    deleteButtonIcon_ = view_parts::Find<engine::Image>(root, "BottomPanel/DeleteButton/Icon");
    editButtonIcon_ = view_parts::Find<engine::Image>(root, "BottomPanel/EditButton/Icon");
    scrollRect_ = view_parts::Find<engine::ScrollRect>(root, "ScrollRect");
    noteText_ = view_parts::Find<engine::Text>(root, "ScrollRect/ScrollContent/NoteText");
    noteInputField_ = view_parts::Find<engine::InputField>(root, "ScrollRect/ScrollContent/NoteInputField");
    inputText_ = view_parts::Find<engine::Text>(root, "ScrollRect/ScrollContent/NoteInputField/Text");
    // Emptied first, so a repeated call does not list a graphic twice. The input field's text is
    // left out on purpose: the fade ends at alpha 1, which would show it on top of the note text.
    fadeGraphics_.clear();
    for (engine::Graphic* graphic : std::initializer_list<engine::Graphic*>{
             backgroundImage_.get(), headerText_.get(), closeButtonText_.get(), deleteButtonIcon_.get(),
             editButtonIcon_.get(), noteText_.get()})
        if (graphic != nullptr) fadeGraphics_.emplace_back(graphic);
}

void NotesPopup::Init() {
    Popup::Init();
    if (engine::Text* note = noteText_.get()) defaultNoteTextColor_ = note->color();
    // Text in the background's colour cannot be seen against it but still takes part in the
    // layout.
    if (engine::Image* background = backgroundImage_.get()) hiddenNoteTextColor_ = background->color();
    if (engine::InputField* field = noteInputField_.get()) {
        field->onValueChanged.Add(this, &NotesPopup::HandleNoteInputFieldValueChanged_);
    }
    // Comes after the colours are read, since it paints with defaultNoteTextColor_.
    StopEditing_();
}

// Looks up the recipe at each call and gives an empty string when there is none. Saving and
// deleting use this too, so the current recipe must stay the same while the popup is open.
std::string NotesPopup::RecipeUid_() const {
    const Ref<Recipe>& recipe = WWWManager::Instance()->currentRecipe();
    return recipe ? std::to_string(recipe->uid) : std::string();
}

void NotesPopup::SetNotesPopupContent() {
    // A text refused in an earlier opening may be announced again in this one.
    refusedNoteString_.clear();
    savedNoteString_ = SavedRecipesManager::Instance()->GetRecipeNotes(RecipeUid_());
    view_parts::SetText(headerText_, view_parts::Text(LanguageTextIDs::NOTES_POPUP_TITLE));
    view_parts::SetText(closeButtonText_, view_parts::Text(LanguageTextIDs::READY));
    view_parts::SetText(noteText_, savedNoteString_);
    if (engine::InputField* field = noteInputField_.get()) field->SetTextWithoutNotify(savedNoteString_);
}

// Sets the alpha outright instead of scaling it: 0.5 gives each listed graphic alpha 0.5, whatever
// the layout gave it.
void NotesPopup::SetFadeAlpha_(float alpha) {
    for (const auto& handle : fadeGraphics_)
        if (engine::Graphic* graphic = handle.get()) graphic->color(graphic->color().WithAlpha(alpha));
}

void NotesPopup::StartOpenAnimation_() {
    element().SetActive(true);
    engine::Tweens::Stop(this);
    SetFadeAlpha_(0);
    // The callbacks hold a handle, not the bare pointer, and do nothing when it no longer yields a
    // popup.
    engine::Handle<NotesPopup> self(this);
    // With the quadratic ease the fade starts slowly: halfway through the duration the alpha is
    // 0.25.
    engine::Tweens::Value(this, 0.0f, 1.0f, FADE_DURATION_,
                          [self](float value) {
                              if (NotesPopup* popup = self.get()) popup->SetFadeAlpha_(value);
                          })
        .ease(engine::Ease::InQuad)
        .ignoreTimeScale(true)
        .onComplete([self] {
            if (NotesPopup* popup = self.get()) popup->HandleOpenAnimationCompleted_();
        });
}

void NotesPopup::HandleOpenAnimationCompleted_() {
    SetFadeAlpha_(1);
    Popup::HandleOpenAnimationCompleted_();
    // A recipe without a note opens ready for typing; a stored note is shown for reading first.
    if (savedNoteString_.empty()) StartEditing_();
}

void NotesPopup::StartCloseAnimation_() {
    // The notes vanish without a fade.
    engine::Tweens::Stop(this);
    // Runs within this call, so the fade has to be stopped before it, or it could go on changing
    // alphas on a closed popup.
    HandleCloseAnimationCompleted_();
}

void NotesPopup::HandleCloseAnimationCompleted_() {
    StopEditing_();
    Popup::HandleCloseAnimationCompleted_();
    // The callback is taken out of the member before it runs, so it is called once at most, and a
    // new callback set by reopening the popup from inside it is not wiped afterwards.
    if (auto closed = std::move(closed_)) {
        closed_ = nullptr;
        closed();
    }
}

bool NotesPopup::editing() const {
    const engine::InputField* field = noteInputField_.get();
    return field != nullptr && field->isFocused();
}

void NotesPopup::StartEditing_() {
    // Only the field's own text is seen while it is edited; the note text keeps the layout's height.
    if (engine::Text* input = inputText_.get()) input->color(defaultNoteTextColor_);
    if (engine::Text* note = noteText_.get()) note->color(hiddenNoteTextColor_);
    if (engine::InputField* field = noteInputField_.get()) field->ActivateInputField();
}

// Only swaps the colours: the field keeps its text and is not deactivated here.
void NotesPopup::StopEditing_() {
    if (engine::Text* input = inputText_.get()) input->color(defaultNoteTextColor_.WithAlpha(0));
    if (engine::Text* note = noteText_.get()) note->color(defaultNoteTextColor_);
}

void NotesPopup::HandleNoteInputFieldValueChanged_(const std::string& text) {
    // The hidden note text follows the typing, so the scroll content grows with the note.
    view_parts::SetText(noteText_, text);
}

void NotesPopup::HandleNoteInputFieldEndEdit() {
    engine::InputField* field = noteInputField_.get();
    if (field == nullptr) return;
    const std::string text = field->text();
    view_parts::SetText(noteText_, text);
    StopEditing_();
    // An edit that changed nothing writes nothing to the store.
    if (text == savedNoteString_) return;
    SavedRecipesManager& saved = *SavedRecipesManager::Instance();
    if (text.empty()) {
        savedNoteString_.clear();
        saved.DeleteRecipeNotes(RecipeUid_());
        return;
    }
    // savedNoteString_ changes only once the store has accepted the text, so a refused text still
    // counts as unsaved on closing.
    if (saved.SaveRecipeNotes(RecipeUid_(), text)) {
        savedNoteString_ = text;
        return;
    }
    // Refused for its length: the stored note stays as it was and the typed text stays in the field.
    // The same text refused again (the field lost its focus to a tap) is not announced twice.
    if (text == refusedNoteString_) return;
    refusedNoteString_ = text;
    ShowNoteTooLongAlert_();
}

void NotesPopup::ShowNoteTooLongAlert_() {
    auto* alert = PopupsManager::Instance()->GetPopupInstance<AlertPopup>(ResourcePaths::ALERT_POPUP);
    if (alert == nullptr) return;
    alert->SetAlertPopupContent(
        view_parts::Text(LanguageTextIDs::MAX_NOTES_LENGTH_POPUP_TITLE),
        StringExtensions::Format(view_parts::Text(LanguageTextIDs::MAX_NOTES_LENGTH_POPUP_MESSAGE),
                                 std::to_string(SavedRecipesManager::MAX_RECIPE_NOTES_LENGTH_)),
        view_parts::Text(LanguageTextIDs::OK));
    // Meant for one closing: the handler takes itself off again.
    alert->OnCloseCompleted.Add(this, &NotesPopup::HandleNoteTooLongAlertClosed_);
    alert->Open(false);
}

void NotesPopup::HandleNoteTooLongAlertClosed_(Popup* popup) {
    if (popup != nullptr) popup->OnCloseCompleted.Remove(this, &NotesPopup::HandleNoteTooLongAlertClosed_);
    // Back to the typed text for shortening, unless the notes popup was hidden meanwhile.
    if (element().activeSelf()) StartEditing_();
}

bool NotesPopup::OnTop_() const { return PopupsManager::Instance()->topmostPopup() == this; }

void NotesPopup::GoBack() { HandleCloseButtonClicked(); }

void NotesPopup::HandleCloseButtonClicked() {
    // A tap that ended an edit may have raised an alert over this popup; that one has the say now.
    if (!OnTop_()) return;
    LogPopupButton_("CloseButton");
    engine::Text* note = noteText_.get();
    const std::string text = note ? note->text() : std::string();
    // The checks run left to right, so an unchanged or empty text never reaches the store here.
    // With "abc" stored, "abc" closes at once, "abcd" is saved and then closes, and a refused text
    // asks first and leaves the popup open.
    if (text != savedNoteString_ && !text.empty() && !SavedRecipesManager::Instance()->SaveRecipeNotes(RecipeUid_(), text)) {
        ShowDiscardNoteConfirmPopup_(text);
        return;
    }
    Close();
}

void NotesPopup::HandleEditButtonClicked() {
    if (!OnTop_()) return;
    LogPopupButton_("EditButton");
    StartEditing_();
}

void NotesPopup::HandleDeleteButtonClicked() {
    if (!OnTop_()) return;
    LogPopupButton_("DeleteButton");
    ShowDeleteNotesConfirmPopup_();
}

void NotesPopup::ShowDeleteNotesConfirmPopup_() {
    auto* confirm = PopupsManager::Instance()->GetPopupInstance<ConfirmPopup>(ResourcePaths::CONFIRM_POPUP);
    if (confirm == nullptr) return;
    confirm->SetConfirmPopupContent(engine::ToUpper(view_parts::Text(LanguageTextIDs::DELETE_NOTES_POPUP_TITLE)),
                                    view_parts::Text(LanguageTextIDs::DELETE_NOTES_POPUP_MESSAGE),
                                    engine::ToUpper(view_parts::Text(LanguageTextIDs::CANCEL)),
                                    engine::ToUpper(view_parts::Text(LanguageTextIDs::CONFIRM)));
    // Both answers are subscribed, and whichever comes removes both.
    confirm->OnCancelled.Add(this, &NotesPopup::HandleDeleteNotesPopupCancelled_);
    confirm->OnConfirmed.Add(this, &NotesPopup::HandleDeleteNotesPopupConfirmed_);
    confirm->Open(false);
}

void NotesPopup::HandleDeleteNotesPopupCancelled_(Popup* popup) {
    Unsubscribe_(popup, &NotesPopup::HandleDeleteNotesPopupCancelled_, &NotesPopup::HandleDeleteNotesPopupConfirmed_);
}

void NotesPopup::HandleDeleteNotesPopupConfirmed_(Popup* popup) {
    Unsubscribe_(popup, &NotesPopup::HandleDeleteNotesPopupCancelled_, &NotesPopup::HandleDeleteNotesPopupConfirmed_);
    SavedRecipesManager::Instance()->DeleteRecipeNotes(RecipeUid_());
    savedNoteString_.clear();
    // Close is called directly because the note text still shows the deleted note:
    // HandleCloseButtonClicked would find it different from the emptied savedNoteString_ and save
    // it again.
    Close();
}

// Handlers left behind would also answer a later question put through the same confirm popup; a
// discard answer could then delete the stored note. A null or another kind of popup is ignored.
void NotesPopup::Unsubscribe_(Popup* popup, ConfirmHandler cancelled, ConfirmHandler confirmed) {
    if (auto* confirm = dynamic_cast<ConfirmPopup*>(popup)) {
        confirm->OnCancelled.Remove(this, cancelled);
        confirm->OnConfirmed.Remove(this, confirmed);
    }
}

// Cancel stands for shortening and confirm for discarding. The length shown counts UTF-16 units,
// not bytes: "é" is 1 where UTF-8 takes 2 bytes.
void NotesPopup::ShowDiscardNoteConfirmPopup_(const std::string& note) {
    auto* confirm = PopupsManager::Instance()->GetPopupInstance<ConfirmPopup>(ResourcePaths::CONFIRM_POPUP);
    if (confirm == nullptr) return;
    confirm->SetConfirmPopupContent(DISCARD_NOTE_POPUP_TITLE_,
                                    StringExtensions::Format(DISCARD_NOTE_POPUP_MESSAGE_,
                                                             std::to_string(engine::Utf16Length(note))),
                                    SHORTEN_BUTTON_TEXT_, DISCARD_BUTTON_TEXT_);
    confirm->OnCancelled.Add(this, &NotesPopup::HandleDiscardNotePopupCancelled_);
    confirm->OnConfirmed.Add(this, &NotesPopup::HandleDiscardNotePopupConfirmed_);
    confirm->Open(false);
}

void NotesPopup::HandleDiscardNotePopupCancelled_(Popup* popup) {
    Unsubscribe_(popup, &NotesPopup::HandleDiscardNotePopupCancelled_, &NotesPopup::HandleDiscardNotePopupConfirmed_);
    // Shortening: back to the typed text.
    StartEditing_();
}

void NotesPopup::HandleDiscardNotePopupConfirmed_(Popup* popup) {
    Unsubscribe_(popup, &NotesPopup::HandleDiscardNotePopupCancelled_, &NotesPopup::HandleDiscardNotePopupConfirmed_);
    // Thrown away: the stored note stays as it was.
    view_parts::SetText(noteText_, savedNoteString_);
    // The field is reset along with the note text, so an end of edit that follows finds nothing
    // changed and does not offer the refused text again.
    if (engine::InputField* field = noteInputField_.get()) field->SetTextWithoutNotify(savedNoteString_);
    Close();
}

}  // namespace ovf
