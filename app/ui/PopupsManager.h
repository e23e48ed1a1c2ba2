#pragma once

#include <string>
#include <vector>

#include "app/core/Singleton.h"
#include "app/ui/Popup.h"
#include "engine/scene/Handle.h"

namespace ovf {

// Hands out popup instances from templates and stacks the open ones on the popup layer of the current
// view canvas, with the dimming overlay directly under the topmost popup, which receives the back key.
class PopupsManager : public Singleton<PopupsManager> {
  public:
    void Init() override;

    // A fetched, initialised, inactive popup on the current canvas's popup layer; nullptr when the
    // template is missing or holds no popup. The caller sets the content, subscribes and opens it.
    Popup* GetPopupInstance(const std::string& resourcePath);
    template <class T>
    T* GetPopupInstance(const std::string& resourcePath) {
        return dynamic_cast<T*>(GetPopupInstance(resourcePath));
    }

    void HandleOverlayClicked();
    // The popup on top while any is open or closing; nullptr otherwise.
    Popup* topmostPopup() const { return topmostPopup_.get(); }
    std::size_t openPopupCount() const { return openPopups_.size(); }

    void HandlePopupOpenStarted_(Popup* popup);
    void HandlePopupCloseStarted_(Popup* popup);
    void HandlePopupCloseCompleted_(Popup* popup);

  private:
    std::vector<engine::Handle<Popup>> openPopups_;
    std::vector<engine::Handle<Popup>> closingPopups_;
    engine::Handle<Popup> topmostPopup_;
};

}  // namespace ovf
