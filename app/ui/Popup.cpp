/*
 * Takes a popup through opening and closing, and lets dialogs fill in their texts and report their
 * buttons. Open and Close follow the same path: block input, stop running tweens, raise the
 * started event, scale the popup, and let the completion handler allow input again and raise the
 * completed event. Button clicks and the back key end in Close. ConfirmPopup stores the choice
 * meanwhile and reports it after the close animation.
 */
#include "app/ui/Popup.h"

#include "app/ui/PopupsManager.h"
#include "app/ui/UiAnalytics.h"
#include "app/ui/ViewsManager.h"
#include "engine/render/TextCase.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace ovf {

// Must run before a dialog's content is set: InitChildReferences_ finds the text fields of the
// concrete popup, and the setters silently skip those not found.
void Popup::Init() {
    closeOnOverlayClicked_ = false;
    initialized_ = true;
    InitChildReferences_();
}

engine::Text* Popup::FindText_(const char* path) const {
    engine::Element* found = element().Find(path);
    return found ? found->GetComponent<engine::Text>() : nullptr;
}

// The name comes from the topmost popup, not from the one that was clicked. With no popup open,
// the close button logs as "Popup..CloseButton". The handlers call this before Close, while their
// popup is still open.
void Popup::LogPopupButton_(const std::string& elementName) {
    Popup* topmost = PopupsManager::Instance()->topmostPopup();
    UiAnalytics::LogButtonClicked("Popup." + (topmost ? topmost->popupName() : std::string()) + "." + elementName);
}

void Popup::Open(bool closeOnOverlayClicked) {
    // Input stays blocked until HandleOpenAnimationCompleted_ enables it.
    ViewsManager::Instance()->DisableInteraction();
    engine::Tweens::Stop(this);
    // The scale tweens are started on the rect, so stopping those of the popup alone would let an
    // unfinished close animation run on against the opening.
    if (auto* rect = GetComponent<engine::RectTransform>()) engine::Tweens::Stop(rect);
    closeOnOverlayClicked_ = closeOnOverlayClicked;
    OnOpenStarted.Raise(this);
    StartOpenAnimation_();
}

void Popup::StartOpenAnimation_() {
    element().SetActive(true);
    auto* rect = GetComponent<engine::RectTransform>();
    // Without a rect there is nothing to scale, so the completion is called directly; otherwise
    // input would stay blocked and OnOpenCompleted would never come.
    if (rect == nullptr) {
        HandleOpenAnimationCompleted_();
        return;
    }
    // Only x and y grow from zero; z stays 1 throughout.
    rect->localScale({0, 0, 1});
    engine::Handle<Popup> self(this);
    engine::Tweens::Scale(rect, {1, 1, 1}, OPEN_ANIMATION_DURATION_)
        .ease(engine::Ease::OutQuad)
        .ignoreTimeScale(true)
        .onComplete([self] {
            if (Popup* popup = self.get()) popup->HandleOpenAnimationCompleted_();
        });
}

void Popup::HandleOpenAnimationCompleted_() {
    if (auto* rect = GetComponent<engine::RectTransform>()) rect->localScale({1, 1, 1});
    ViewsManager::Instance()->EnableInteraction();
    OnOpenCompleted.Raise(this);
}

void Popup::Close() {
    ViewsManager::Instance()->DisableInteraction();
    engine::Tweens::Stop(this);
    if (auto* rect = GetComponent<engine::RectTransform>()) engine::Tweens::Stop(rect);
    OnCloseStarted.Raise(this);
    StartCloseAnimation_();
}

void Popup::StartCloseAnimation_() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        // As when opening, completion must still run, or the popup would stay active with input
        // blocked.
        HandleCloseAnimationCompleted_();
        return;
    }
    rect->localScale({1, 1, 1});
    engine::Handle<Popup> self(this);
    engine::Tweens::Scale(rect, {0, 0, 1}, CLOSE_ANIMATION_DURATION_)
        .ease(engine::Ease::InQuad)
        .ignoreTimeScale(true)
        .onComplete([self] {
            if (Popup* popup = self.get()) popup->HandleCloseAnimationCompleted_();
        });
}

void Popup::HandleCloseAnimationCompleted_() {
    // The element is off and input is back before OnCloseCompleted, so listeners see a popup that
    // is fully closed.
    element().SetActive(false);
    if (auto* rect = GetComponent<engine::RectTransform>()) rect->localScale({0, 0, 1});
    ViewsManager::Instance()->EnableInteraction();
    OnCloseCompleted.Raise(this);
}

void DialogPopup::InitChildReferences_() {
    headerText_ = FindText_("HeaderPanel/HeaderText");
    messageText_ = FindText_("ContentPanel/MessageText");
}

void DialogPopup::SetDialogPopupContent_(const std::string& title, const std::string& message) {
    if (auto* header = headerText_.get()) header->text(engine::ToUpper(title));
    if (auto* text = messageText_.get()) text->text(message);
}

void AlertPopup::InitChildReferences_() {
    // The base call finds the header and message; without it SetDialogPopupContent_ would have
    // nothing to write to.
    DialogPopup::InitChildReferences_();
    closeButtonText_ = FindText_("ButtonsPanel/CloseButton/Text");
}

void AlertPopup::SetAlertPopupContent(const std::string& title, const std::string& message,
                                      const std::string& closeButtonText) {
    SetDialogPopupContent_(title, message);
    if (auto* text = closeButtonText_.get()) text->text(engine::ToUpper(closeButtonText));
}

void AlertPopup::HandleCloseButtonClicked() {
    LogPopupButton_("CloseButton");
    Close();
}

// Takes the button's route, so the back key is also logged as "CloseButton".
void AlertPopup::GoBack() { HandleCloseButtonClicked(); }

void ConfirmPopup::Init() {
    DialogPopup::Init();
    confirmed_ = false;
}

void ConfirmPopup::InitChildReferences_() {
    DialogPopup::InitChildReferences_();
    cancelButtonText_ = FindText_("ButtonsPanel/CancelButton/Text");
    confirmButtonText_ = FindText_("ButtonsPanel/ConfirmButton/Text");
}

void ConfirmPopup::SetConfirmPopupContent(const std::string& title, const std::string& message,
                                          const std::string& cancelButtonText, const std::string& confirmButtonText) {
    SetDialogPopupContent_(title, message);
    if (auto* text = cancelButtonText_.get()) text->text(engine::ToUpper(cancelButtonText));
    if (auto* text = confirmButtonText_.get()) text->text(engine::ToUpper(confirmButtonText));
}

void ConfirmPopup::HandleCancelButtonClicked() {
    LogPopupButton_("CancelButton");
    confirmed_ = false;
    Close();
}

void ConfirmPopup::HandleConfirmButtonClicked() {
    LogPopupButton_("ConfirmButton");
    // Only stored here; listeners hear of it once the close animation has ended.
    confirmed_ = true;
    Close();
}

void ConfirmPopup::GoBack() { HandleCancelButtonClicked(); }

void ConfirmPopup::HandleCloseAnimationCompleted_() {
    // The base runs first, so OnCloseCompleted is raised before OnConfirmed or OnCancelled.
    DialogPopup::HandleCloseAnimationCompleted_();
    if (confirmed_)
        OnConfirmed.Raise(this);
    else
        OnCancelled.Raise(this);
    // Cleared for the next use, so that a later Close without a button click counts as a cancel.
    confirmed_ = false;
}

}  // namespace ovf
