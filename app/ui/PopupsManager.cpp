/*
 * Keeps draw order, the dimming overlay and the topmost popup in step as popups open and close.
 * GetPopupInstance puts an inactive instance on the current layer and hooks three handlers to its
 * events, and those events then drive the rest. A popup moves from openPopups_ to closingPopups_
 * when its close starts and leaves that list when the close completes, when its handlers come off
 * and it goes back to ResourcesManager.
 */
#include "app/ui/PopupsManager.h"

#include <algorithm>

#include "app/core/ResourcesManager.h"
#include "app/ui/PopupsUIRoot.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "engine/io/Log.h"

namespace ovf {

namespace {

PopupsUIRoot* CurrentPopupLayer() {
    // While the video canvas is up the views canvases are hidden: popups go on its own layer, above
    // the video, where they are seen and take the back key.
    if (VideoCanvasBase* video = ViewsManager::Instance()->videoCanvas()) {
        if (video->element().activeInHierarchy()) {
            if (auto* layer = video->element().GetComponentInChildren<PopupsUIRoot>(true)) return layer;
        }
    }
    // Also reached when the video canvas is active but has no popup layer of its own. The result
    // is null while no views canvas is current, so callers check it.
    ViewsCanvas* canvas = ViewsManager::Instance()->currentViewsCanvas();
    return canvas ? canvas->popupsUIRoot() : nullptr;
}

bool Holds(const std::vector<engine::Handle<Popup>>& list, Popup* popup) {
    return std::find(list.begin(), list.end(), engine::Handle<Popup>(popup)) != list.end();
}

void Drop(std::vector<engine::Handle<Popup>>& list, Popup* popup) {
    std::erase(list, engine::Handle<Popup>(popup));
    // Handles whose popup has died are swept out too, so a popup destroyed without finishing its
    // close does not keep a list non-empty after the next Drop on it.
    std::erase_if(list, [](const engine::Handle<Popup>& p) { return !p.alive(); });
}

}  // namespace

void PopupsManager::Init() {
    // Tracking is forgotten without closing the popups or removing their handlers.
    openPopups_.clear();
    closingPopups_.clear();
    topmostPopup_.reset();
}

Popup* PopupsManager::GetPopupInstance(const std::string& resourcePath) {
    // The layer is checked before anything is fetched, so a failure here leaves no instance to
    // give back.
    PopupsUIRoot* layer = CurrentPopupLayer();
    if (layer == nullptr) {
        engine::log::Warn("Popup {} asked for while no views canvas is shown", resourcePath);
        return nullptr;
    }
    engine::Element* instance = ResourcesManager::Instance()->GetResourceInstance(resourcePath);
    if (instance == nullptr) return nullptr;
    Popup* popup = instance->GetComponent<Popup>();
    if (popup == nullptr) {
        engine::log::Warn("The template {} holds no popup", resourcePath);
        // The instance was already handed out, so it is returned before failing.
        ResourcesManager::Instance()->RemoveResourceInstance(instance, false);
        return nullptr;
    }
    instance->SetParent(&layer->element(), 0);
    // An instance can arrive already initialised, and Init is not repeated on it.
    if (!popup->initialized()) popup->Init();
    instance->SetActive(false);
    // These three subscriptions are paired with the removals in HandlePopupCloseCompleted_.
    // Without those, a reused instance would call each handler twice after its second fetch.
    popup->OnOpenStarted.Add(this, &PopupsManager::HandlePopupOpenStarted_);
    popup->OnCloseStarted.Add(this, &PopupsManager::HandlePopupCloseStarted_);
    popup->OnCloseCompleted.Add(this, &PopupsManager::HandlePopupCloseCompleted_);
    return popup;
}

void PopupsManager::HandlePopupOpenStarted_(Popup* popup) {
    PopupsUIRoot* layer = CurrentPopupLayer();
    // Read before the push_back below, which would make it true every time. Popups that are only
    // closing do not count.
    const bool anotherOpen = !openPopups_.empty();
    if (layer != nullptr) {
        if (PopupOverlay* overlay = layer->overlay()) {
            // The order of the two moves matters: the overlay goes last, then the popup goes last
            // above it. With children A, overlay, B, opening B gives A, overlay, B again, and
            // opening A gives B, overlay, A.
            overlay->element().SetAsLastSibling();
            popup->element().SetAsLastSibling();
            overlay->ToggleDisplay(true, anotherOpen);
        }
    }
    topmostPopup_ = popup;
    openPopups_.push_back(popup);
}

void PopupsManager::HandlePopupCloseStarted_(Popup* popup) {
    Drop(openPopups_, popup);
    // The check keeps a popup listed once even if its close start is reported twice.
    if (!Holds(closingPopups_, popup)) closingPopups_.push_back(popup);
    // The dimming fades out as soon as the last open popup starts to close, alongside that popup's
    // own closing. With two open, closing one leaves it up for the other.
    if (openPopups_.empty())
        if (PopupsUIRoot* layer = CurrentPopupLayer())
            if (PopupOverlay* overlay = layer->overlay()) overlay->ToggleDisplay(false, false);
}

void PopupsManager::HandlePopupCloseCompleted_(Popup* popup) {
    popup->OnOpenStarted.Remove(this, &PopupsManager::HandlePopupOpenStarted_);
    popup->OnCloseStarted.Remove(this, &PopupsManager::HandlePopupCloseStarted_);
    popup->OnCloseCompleted.Remove(this, &PopupsManager::HandlePopupCloseCompleted_);
    Drop(closingPopups_, popup);
    // Sent to the bottom of the drawing order, so it no longer sits above the overlay.
    popup->element().SetAsFirstSibling();
    ResourcesManager::Instance()->RemoveResourceInstance(&popup->element(), false);

    if (openPopups_.empty() && closingPopups_.empty()) {
        topmostPopup_.reset();
        return;
    }
    // The next popup down the drawing order is the one directly under the overlay; it goes back above it.
    topmostPopup_.reset();
    engine::Element* layer = popup->element().parent();
    PopupsUIRoot* root = layer ? layer->GetComponent<PopupsUIRoot>() : nullptr;
    engine::Element* overlay = root && root->overlay() ? &root->overlay()->element() : nullptr;
    if (layer != nullptr && overlay != nullptr) {
        // Walks down from just below the overlay, so the first match is the highest popup there.
        // With children closed, A, overlay, the search finds A and moves it last, giving closed,
        // overlay, A.
        for (int index = overlay->GetSiblingIndex() - 1; index >= 0; --index) {
            engine::Element* child = layer->GetChild(static_cast<std::size_t>(index));
            Popup* candidate = child ? child->GetComponent<Popup>() : nullptr;
            if (candidate != nullptr && candidate != popup && !child->pendingDestroy()) {
                topmostPopup_ = candidate;
                child->SetAsLastSibling();
                return;
            }
        }
    }
    // Without a popup under the overlay, the latest one still open or closing is on top.
    if (!openPopups_.empty())
        topmostPopup_ = openPopups_.back();
    else if (!closingPopups_.empty())
        topmostPopup_ = closingPopups_.back();
}

void PopupsManager::HandleOverlayClicked() {
    Popup* topmost = topmostPopup();
    if (topmost != nullptr && topmost->closeOnOverlayClicked()) topmost->Close();
}

}  // namespace ovf
