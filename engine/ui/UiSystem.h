#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/loop/Loop.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasDraw.h"

namespace engine {

// Runs the UI's share of every frame on a loop: in the layout phase the canvases take their viewports
// and scales and the changed layouts are recomputed; in the draw phase, if anything visible changed,
// the frame's drawing is collected and handed to the renderer. An unchanged frame draws nothing.
// The system must not outlive the loop or the renderer it was given.
class UiSystem {
public:
    UiSystem(Loop& loop, Renderer& renderer);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem* current();

    void Layout();
    void Draw();
    // Whether the next draw phase would draw.
    bool NeedsDraw();
    void ForceRedraw() { forced_ = true; }

    // The frame's drawing as it stands, back to front (also for tests and screenshots of one canvas).
    DrawList BuildDrawList();

    // The graphics of the last drawn frame in drawing order, for the input system's ray-casts.
    const std::vector<DrawnGraphic>& drawnGraphics() const { return drawn_; }

    Renderer& renderer() { return renderer_; }
    Loop& loop() { return loop_; }

private:
    Loop& loop_;
    Renderer& renderer_;
    PhaseHookId layoutHook_, drawHook_;
    std::uint64_t drawnRevision_ = 0;
    std::uint64_t drawnStructure_ = 0;  // the scene's structure revision when last drawn
    int drawnWidth_ = 0, drawnHeight_ = 0;
    std::unordered_map<std::uint64_t, std::uint64_t> contentRevisions_;  // graphic key -> texture revision
    std::vector<DrawnGraphic> drawn_;
    bool forced_ = true;
    UiSystem* previous_ = nullptr;
};

}  // namespace engine
