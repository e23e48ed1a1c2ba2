#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/ui/Popup.h"
#include "engine/render/Color.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf {

// The note of the recipe being viewed (template "UI/Popups/Notes/NotesPopup"): shown, edited in place
// and deleted after a confirmation. It fades in and vanishes at once. A recipe without a note starts
// editing as soon as it has faded in. Ending an edit stores the note (empty text deletes it); a note
// over the length limit is refused with an alert and stays typed in the field, so the viewer can
// shorten it; closing with such a note asks whether to throw it away, and the stored note stays.
class NotesPopup : public Popup {
  public:
    static constexpr float FADE_DURATION_ = 0.25f;
    // The question before a refused note is thrown away; the language table has no texts for it.
    static constexpr const char* DISCARD_NOTE_POPUP_TITLE_ = "Notitie te lang";
    static constexpr const char* DISCARD_NOTE_POPUP_MESSAGE_ =
        "Je notitie telt {0} karakters en is daarom niet opgeslagen. Inkorten of weggooien?";
    static constexpr const char* SHORTEN_BUTTON_TEXT_ = "INKORTEN";
    static constexpr const char* DISCARD_BUTTON_TEXT_ = "WEGGOOIEN";

    // Takes an instance of the template, fills it for the content client's current recipe and opens
    // it; closed runs once it has closed. Nothing (closed still runs) when the template is missing.
    static NotesPopup* OpenForCurrentRecipe(std::function<void()> closed);

    void Init() override;
    void InitChildReferences_() override;
    void GoBack() override;
    void StartOpenAnimation_() override;
    void StartCloseAnimation_() override;
    void HandleOpenAnimationCompleted_() override;
    void HandleCloseAnimationCompleted_() override;

    // Fills the popup for WWWManager.currentRecipe.
    void SetNotesPopupContent();

    void HandleCloseButtonClicked();
    void HandleDeleteButtonClicked();
    void HandleEditButtonClicked();
    void HandleNoteInputFieldEndEdit();

    const std::string& savedNoteString() const { return savedNoteString_; }
    engine::Text* noteText() const { return noteText_.get(); }
    engine::InputField* noteInputField() const { return noteInputField_.get(); }
    bool editing() const;

  private:
    void StartEditing_();
    void StopEditing_();
    // The note typed but refused for its length: the field keeps it, the alert says why, and once the
    // alert has closed the viewer edits on.
    void ShowNoteTooLongAlert_();
    void HandleNoteTooLongAlertClosed_(Popup* popup);
    void ShowDeleteNotesConfirmPopup_();
    void HandleDeleteNotesPopupCancelled_(Popup* popup);
    void HandleDeleteNotesPopupConfirmed_(Popup* popup);
    void ShowDiscardNoteConfirmPopup_(const std::string& note);
    void HandleDiscardNotePopupCancelled_(Popup* popup);
    void HandleDiscardNotePopupConfirmed_(Popup* popup);
    using ConfirmHandler = void (NotesPopup::*)(Popup*);
    void Unsubscribe_(Popup* popup, ConfirmHandler cancelled, ConfirmHandler confirmed);
    void HandleNoteInputFieldValueChanged_(const std::string& text);
    void SetFadeAlpha_(float alpha);
    // Whether this popup is the one on top (a question or alert above it has the say).
    bool OnTop_() const;
    std::string RecipeUid_() const;

    engine::Handle<engine::Image> backgroundImage_;
    engine::Handle<engine::Text> headerText_;
    engine::Handle<engine::Text> closeButtonText_;
    engine::Handle<engine::Image> deleteButtonIcon_;
    engine::Handle<engine::Image> editButtonIcon_;
    engine::Handle<engine::ScrollRect> scrollRect_;
    engine::Handle<engine::Text> noteText_;
    engine::Handle<engine::InputField> noteInputField_;
    engine::Handle<engine::Text> inputText_;
    std::vector<engine::Handle<engine::Graphic>> fadeGraphics_;
    std::string savedNoteString_;
    // The last text refused for its length, told once.
    std::string refusedNoteString_;
    engine::Color defaultNoteTextColor_;
    engine::Color hiddenNoteTextColor_;
    std::function<void()> closed_;
};

}  // namespace ovf
