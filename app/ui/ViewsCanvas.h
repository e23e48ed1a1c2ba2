/*
 * Declares the canvas that groups the views of one orientation with their bars, overlays and
 * popups. ViewsManager holds one for each orientation and reaches the parts through the getters,
 * which can return null and must be checked.
 */
#pragma once

#include "app/ui/Bars.h"
#include "app/ui/CanvasFitter.h"
#include "app/ui/FadeOverlay.h"
#include "app/ui/LoadingOverlay.h"
#include "app/ui/PopupsUIRoot.h"
#include "app/ui/View.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Canvas.h"

namespace ovf {

// One view canvas (portrait or landscape) with its views, bars, overlays and popup layer.
class ViewsCanvas : public engine::Component {
  public:
    // Call it before using the getters, which have nothing to return until then. It also registers
    // the views, so ViewsManager must have cleared its old entries first.
    void Init(CanvasType canvasTypeIn);
    void RegisterViews();
    void EnableInteraction();
    // showPermanent and showInstant count only when showLoadingOverlay is true; otherwise the
    // overlay is hidden and both are ignored.
    void DisableInteraction(bool showLoadingOverlay = false, bool showPermanent = false, bool showInstant = false);
    void Show();
    void Hide();

    CanvasType canvasType() const { return canvasType_; }
    PopupsUIRoot* popupsUIRoot() const { return popupsUIRoot_.get(); }
    CanvasFitter* canvasFitter() const { return canvasFitter_.get(); }
    // Whether the canvas lets touches through (off while a transition or a blocking operation runs).
    bool isInteractable() const;
    TopBar* topBar() const { return topBar_.get(); }
    BottomBar* bottomBar() const { return bottomBar_.get(); }
    FadeOverlay* fadeOverlay() const { return fadeOverlay_.get(); }
    LoadingOverlay* loadingOverlay() const { return loadingOverlay_.get(); }
    engine::Element* viewsContainer() const { return viewsContainer_.get(); }

  private:
    CanvasType canvasType_ = CanvasType::PORTRAIT;
    // The handles are empty until Init and stay empty for parts the layout lacks, hence the null
    // check at each use.
    engine::Handle<engine::CanvasGroup> canvasGroup_;
    engine::Handle<CanvasFitter> canvasFitter_;
    engine::Handle<engine::Element> viewsContainer_;
    engine::Handle<PopupsUIRoot> popupsUIRoot_;
    engine::Handle<LoadingOverlay> loadingOverlay_;
    engine::Handle<FadeOverlay> fadeOverlay_;
    engine::Handle<TopBar> topBar_;
    engine::Handle<BottomBar> bottomBar_;
};

}  // namespace ovf
