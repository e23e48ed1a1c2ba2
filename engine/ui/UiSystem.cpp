/*
 * Hooks the UI into the layout and draw phases of a loop. Layout takes the screen size from the
 * renderer and prepares the canvases before it rebuilds the dirty layouts, which depend on both.
 * Draw compares the current revisions and pixel size with those of the last drawn frame and does
 * nothing when they agree.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDraw.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiChanges.h"

namespace engine {

namespace {
UiSystem* currentSystem = nullptr;
}

// The newest system becomes the current one and remembers its predecessor, which the destructor
// puts back.
UiSystem::UiSystem(Loop& loop, Renderer& renderer) : loop_(loop), renderer_(renderer), previous_(currentSystem) {
    layoutHook_ = loop_.AddPhaseHook(FramePhase::Layout, [this] { Layout(); });
    drawHook_ = loop_.AddPhaseHook(FramePhase::Draw, [this] { Draw(); });
    currentSystem = this;
}

UiSystem::~UiSystem() {
    loop_.RemovePhaseHook(layoutHook_);
    loop_.RemovePhaseHook(drawHook_);
    if (currentSystem == this) currentSystem = previous_;
}

UiSystem* UiSystem::current() { return currentSystem; }

void UiSystem::Layout() {
    Screen::SetSize(renderer_.pixelWidth(), renderer_.pixelHeight());
    canvasdraw::PrepareCanvases(loop_.scene());
    LayoutRebuilder::RebuildDirty();
}

bool UiSystem::NeedsDraw() {
    if (forced_ || ui::revision() != drawnRevision_ || renderer_.pixelWidth() != drawnWidth_ ||
        renderer_.pixelHeight() != drawnHeight_)
        return true;
    for (const auto& [key, revision] : contentRevisions_) {
        // The key packs two 32-bit halves that look the graphic up again, so one destroyed since
        // the last drawing is noticed and not dereferenced.
        auto* graphic = dynamic_cast<Graphic*>(detail::LookupObject(static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key)));
        if (!graphic || graphic->contentRevision() != revision) return true;
    }
    return loop_.scene().structureRevision() != drawnStructure_;
}

DrawList UiSystem::BuildDrawList() {
    contentRevisions_.clear();
    return canvasdraw::Collect(loop_.scene(), contentRevisions_, &drawn_);
}

void UiSystem::Draw() {
    if (!NeedsDraw()) return;
    DrawList list = BuildDrawList();
    renderer_.Draw(list);
    // Read after collecting, so that a revision bumped while the list was built does not ask for
    // another frame.
    drawnRevision_ = ui::revision();
    drawnStructure_ = loop_.scene().structureRevision();
    drawnWidth_ = renderer_.pixelWidth();
    drawnHeight_ = renderer_.pixelHeight();
    forced_ = false;
}

}  // namespace engine
