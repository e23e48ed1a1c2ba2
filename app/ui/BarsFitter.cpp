/*
 * Switches the portrait canvas between authored and compact bar heights. A canvas refit leads to
 * HandleCanvasRefit_, which picks the mode from the canvas size, and Apply_ then resizes the bars,
 * the view edges that touched them and the fade's free bands. Record_ has to read the authored
 * layout before it is changed, so both Apply_ and BarsHeight call it if it has not run.
 */
#include "app/ui/BarsFitter.h"

#include "app/ui/CanvasFitter.h"
#include "app/ui/FadeOverlay.h"

namespace ovf {

namespace {

engine::RectTransform* RectOfChild(engine::Element& parent, const char* name) {
    engine::Element* child = parent.Find(name);
    return child ? child->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

void BarsFitter::Awake() {
    if (auto* fitter = GetComponent<CanvasFitter>()) fitter->OnCanvasRefit.Add(this, &BarsFitter::HandleCanvasRefit_);
}

void BarsFitter::OffsetFade_(float bottom, float top) {
    if (engine::Element* fade = element().Find("FadeOverlay"))
        if (auto* overlay = fade->GetComponent<FadeOverlay>()) overlay->barOffsets(bottom, top);
}

void BarsFitter::HandleCanvasRefit_() {
    auto* fitter = GetComponent<CanvasFitter>();
    if (fitter == nullptr) return;
    const engine::Vector2 size = fitter->canvasSize();
    // A square canvas counts as upright.
    Apply_(size.x > size.y);
}

void BarsFitter::Record_() {
    recorded_ = true;
    topBar_ = RectOfChild(element(), "TopBar");
    bottomBar_ = RectOfChild(element(), "BottomBar");
    topBarHeight_ = topBar_ ? topBar_->sizeDelta().y : 0;
    bottomBarHeight_ = bottomBar_ ? bottomBar_->sizeDelta().y : 0;
    if (engine::Element* container = element().Find("ViewsContainer")) {
        for (const auto& child : container->children()) {
            auto* rect = child->GetComponent<engine::RectTransform>();
            if (rect == nullptr) continue;
            ViewEdges edges;
            edges.rect = rect;
            // The top offset is negative downwards: with a bar of 100, a view whose offsetMax().y
            // is -100 meets it. The match is exact, and the height check keeps full-height views
            // from matching a missing bar, whose height is 0.
            edges.meetsTopBar = topBarHeight_ > 0 && -rect->offsetMax().y == topBarHeight_;
            edges.meetsBottomBar = bottomBarHeight_ > 0 && rect->offsetMin().y == bottomBarHeight_;
            if (edges.meetsTopBar || edges.meetsBottomBar) views_.push_back(edges);
        }
    }
    // Upright the fade leaves free what the bars take as authored, whatever its own defaults say.
    OffsetFade_(bottomBarHeight_, topBarHeight_);
}

float BarsFitter::BarsHeight(bool compact) {
    if (!recorded_) Record_();
    return compact ? compactTopBarHeight_ + compactBottomBarHeight_ : topBarHeight_ + bottomBarHeight_;
}

void BarsFitter::Apply_(bool compact) {
    if (!recorded_) Record_();
    // compact_ starts false, so a first upright refit stops here and the bars and views stay as
    // authored.
    if (compact == compact_) return;
    compact_ = compact;
    const float top = compact ? compactTopBarHeight_ : topBarHeight_;
    const float bottom = compact ? compactBottomBarHeight_ : bottomBarHeight_;
    if (auto* rect = topBar_.get()) rect->sizeDelta({rect->sizeDelta().x, top});
    if (auto* rect = bottomBar_.get()) rect->sizeDelta({rect->sizeDelta().x, bottom});
    for (const ViewEdges& edges : views_) {
        engine::RectTransform* rect = edges.rect.get();
        // The list is filled only once, so a view in it may be gone by now.
        if (rect == nullptr) continue;
        if (edges.meetsTopBar) rect->offsetMax({rect->offsetMax().x, -top});
        if (edges.meetsBottomBar) rect->offsetMin({rect->offsetMin().x, bottom});
    }
    OffsetFade_(bottom, top);
}

}  // namespace ovf
