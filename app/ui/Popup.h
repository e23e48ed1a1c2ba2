#pragma once

#include <string>

#include "engine/loop/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

namespace ovf {

// The base of every popup: the open and close animations (a scale from the centre, 0.25 s, on real
// time so a paused game clock never holds a dialog), input blocked while either runs, and the events
// the popups manager stacks them by.
class Popup : public engine::Component {
  public:
    using PopupEvent = engine::Event<Popup*>;

    static constexpr float OPEN_ANIMATION_DURATION_ = 0.25f;
    static constexpr float CLOSE_ANIMATION_DURATION_ = 0.25f;

    PopupEvent OnOpenStarted;
    PopupEvent OnOpenCompleted;
    PopupEvent OnCloseStarted;
    PopupEvent OnCloseCompleted;

    bool closeOnOverlayClicked() const { return closeOnOverlayClicked_; }
    bool initialized() const { return initialized_; }
    const std::string& popupName() const { return element().name(); }

    virtual void Init();
    virtual void InitChildReferences_() {}
    // The back key's action; the base swallows it.
    virtual void GoBack() {}
    virtual void StartOpenAnimation_();
    virtual void StartCloseAnimation_();
    virtual void HandleOpenAnimationCompleted_();
    virtual void HandleCloseAnimationCompleted_();

    void Open(bool closeOnOverlayClicked = false);
    void Close();

  protected:
    // "Popup." + name of the topmost popup + "." + element.
    static void LogPopupButton_(const std::string& elementName);
    // Finds a text under this popup by path (nothing when the template lacks it).
    engine::Text* FindText_(const char* path) const;

    bool closeOnOverlayClicked_ = false;
    bool initialized_ = false;
};

// A popup with a header and a message.
class DialogPopup : public Popup {
  public:
    void InitChildReferences_() override;
    // The title in capitals, the message as given.
    virtual void SetDialogPopupContent_(const std::string& title, const std::string& message);

  protected:
    engine::Handle<engine::Text> headerText_;
    engine::Handle<engine::Text> messageText_;
};

// An alert with one button.
class AlertPopup : public DialogPopup {
  public:
    static constexpr const char* DEFAULT_CLOSE_BUTTON_TEXT_ = "OK";

    void InitChildReferences_() override;
    void GoBack() override;
    virtual void SetAlertPopupContent(const std::string& title, const std::string& message,
                                      const std::string& closeButtonText = DEFAULT_CLOSE_BUTTON_TEXT_);
    virtual void HandleCloseButtonClicked();

  private:
    engine::Handle<engine::Text> closeButtonText_;
};

// A confirmation with a cancel and a confirm button; it reports which one closed it once its close
// animation has ended (the back key counts as cancel).
class ConfirmPopup : public DialogPopup {
  public:
    static constexpr const char* DEFAULT_CANCEL_BUTTON_TEXT_ = "Cancel";
    static constexpr const char* DEFAULT_CONFIRM_BUTTON_TEXT_ = "OK";

    PopupEvent OnConfirmed;
    PopupEvent OnCancelled;

    void Init() override;
    void InitChildReferences_() override;
    void GoBack() override;
    void HandleCloseAnimationCompleted_() override;

    void SetConfirmPopupContent(const std::string& title, const std::string& message,
                                const std::string& cancelButtonText = DEFAULT_CANCEL_BUTTON_TEXT_,
                                const std::string& confirmButtonText = DEFAULT_CONFIRM_BUTTON_TEXT_);
    void HandleCancelButtonClicked();
    void HandleConfirmButtonClicked();

  private:
    bool confirmed_ = false;
    engine::Handle<engine::Text> cancelButtonText_;
    engine::Handle<engine::Text> confirmButtonText_;
};

}  // namespace ovf
