/*
 * Finds the parts of one canvas by child name, starts them, and switches the canvas and its input
 * on and off. Init fills the handles that the other methods use and then registers the views with
 * ViewsManager. A part that the layout lacks is skipped.
 */
#include "app/ui/ViewsCanvas.h"

#include "app/core/CorvelUtils.h"
#include "app/ui/ViewsManager.h"

namespace ovf {

namespace {
template <class T>
T* ComponentOfChild(engine::Element& parent, const char* name) {
    engine::Element* child = parent.Find(name);
    return child ? child->GetComponent<T>() : nullptr;
}
}  // namespace

void ViewsCanvas::Init(CanvasType canvasTypeIn) {
    canvasType_ = canvasTypeIn;
    engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
    // Blocking input works through this group, so one is added when the layout has none.
    if (group == nullptr) group = element().AddComponent<engine::CanvasGroup>();
    canvasGroup_ = group;
    canvasFitter_ = GetComponent<CanvasFitter>();
    viewsContainer_ = element().Find("ViewsContainer");
    popupsUIRoot_ = ComponentOfChild<PopupsUIRoot>(element(), "PopupsUIRoot");
    if (auto* popups = popupsUIRoot_.get()) popups->Init();
    loadingOverlay_ = ComponentOfChild<LoadingOverlay>(element(), "LoadingOverlay");
    if (auto* loading = loadingOverlay_.get()) loading->Init();
    fadeOverlay_ = ComponentOfChild<FadeOverlay>(element(), "FadeOverlay");
    topBar_ = ComponentOfChild<TopBar>(element(), "TopBar");
    bottomBar_ = ComponentOfChild<BottomBar>(element(), "BottomBar");
    if (auto* top = topBar_.get()) top->Init();
    if (auto* bottom = bottomBar_.get()) bottom->Init();
    RegisterViews();
}

void ViewsCanvas::RegisterViews() {
    engine::Element* container = viewsContainer_.get();
    if (container == nullptr) return;
    // Only direct children of the container are looked at, and those without a View are passed
    // over. The element's name becomes the key under which ShowView finds the view.
    for (const auto& child : container->children())
        if (View* view = child->GetComponent<View>()) ViewsManager::Instance()->RegisterView(child->name(), view, canvasType_);
}

bool ViewsCanvas::isInteractable() const {
    auto* group = canvasGroup_.get();
    return group != nullptr && group->blocksRaycasts();
}

void ViewsCanvas::EnableInteraction() {
    if (auto* group = canvasGroup_.get()) group->blocksRaycasts(true);
    // The loading overlay goes away with the block, whoever put it up.
    if (auto* loading = loadingOverlay_.get()) loading->Hide();
}

void ViewsCanvas::DisableInteraction(bool showLoadingOverlay, bool showPermanent, bool showInstant) {
    if (auto* group = canvasGroup_.get()) group->blocksRaycasts(false);
    if (auto* loading = loadingOverlay_.get()) {
        // Blocking without the overlay also takes down one that is already showing, so a later
        // plain call ends an earlier loading display.
        if (showLoadingOverlay)
            loading->Show(showPermanent, showInstant);
        else
            loading->Hide();
    }
}

void ViewsCanvas::Show() {
    element().SetActive(true);
    if (canvasType_ == CanvasType::LANDSCAPE)
        CorvelUtils::SetAllowedOrientation(false, true);
    else
        CorvelUtils::SetAllowedOrientation(true, true);
    if (auto* fitter = canvasFitter_.get()) fitter->Show();
}

void ViewsCanvas::Hide() {
    // Hidden along with the canvas, so that the overlay is not still up when the canvas is next
    // shown.
    if (auto* loading = loadingOverlay_.get()) loading->Hide();
    element().SetActive(false);
}

}  // namespace ovf
