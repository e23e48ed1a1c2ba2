#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Surface.h"

namespace engine {

// Draws into memory, needing no display (tests, --headless, previews). Only the parts of the frame
// whose commands changed since the last frame are drawn again.
class SoftwareRenderer : public Renderer {
public:
    SoftwareRenderer(int width, int height);

    void Resize(int width, int height);
    int pixelWidth() const override { return surface_.width(); }
    int pixelHeight() const override { return surface_.height(); }
    void Draw(const DrawList& list) override;
    Bitmap ReadPixels(int x, int y, int width, int height) override { return surface_.Read(x, y, width, height); }
    const Surface& surface() const { return surface_; }

    // Large redraws are shared out in bands over up to this many threads (1, the default: all on the
    // caller's).
    void threads(int count) { threads_ = count < 1 ? 1 : count; }

    // The pixels last redrawn, summed over the damaged rectangles, for benchmarks.
    double lastRedrawnArea() const { return lastArea_; }
    // The rectangles (whole pixels, origin at the lower left) whose pixels the last frame may have
    // changed, redrawn or moved along with a scroll: a window needs only these copied to the screen.
    const std::vector<Rect>& lastChangedAreas() const { return changed_; }
    // Whether the last frame started from pixels kept from an earlier one instead of painting what
    // lies under the command that changed (a fade over a screen that stands still, a command laid on
    // top of one), for tests and benchmarks.
    bool lastFrameStartedFromKept() const { return startedFromKept_; }
    // The memory of the pictures kept of commands (beside the frame and the backdrop of a fade, a
    // screen's each), for tests and benchmarks.
    std::size_t keptPictureBytes() const;

private:
    // What the renderer remembers of a command between frames.
    struct Entry {
        std::uint64_t key = 0;
        std::uint64_t hash = 0;   // everything that decides its pixels
        std::uint64_t shape = 0;  // the same, apart from its place in whole pixels
        int x = 0, y = 0;         // that place
        std::optional<Rect> clip;
        Rect bounds;
        std::optional<Rect> plain;  // the pixels it fills with one colour, if that is all it does
        std::optional<Rect> opaque;  // the same, when the colour hides whatever lies under it
        bool changed = true;        // in the frame it was drawn in
    };
    // Commands in one clip moved by the same whole pixels: inside `kept` (the clip's pixels that
    // stay in it) the picture moves along.
    struct Scroll {
        Rect clip;
        int dx = 0, dy = 0;
        Rect area, kept;
        bool Same(const Scroll& o) const { return clip == o.clip && dx == o.dx && dy == o.dy; }
    };
    static Entry Describe(const DrawCommand& command, const Rect& screen);
    // The topmost entry whose opaque colour covers the whole area (0 and `covered` false: none).
    static std::size_t TopCover(const std::vector<Entry>& entries, const Rect& area, bool& covered);
    // Names of an area's pixels: the area and the clear it starts from, then each command painted in it
    // (Chain); AreaKey names the pixels that painting all the entries that show in the area gives.
    static std::uint64_t AreaSeed(const Rect& area, std::uint32_t clear);
    static std::uint64_t Chain(std::uint64_t key, const Entry& entry);
    static std::uint64_t AreaKey(const std::vector<Entry>& entries, const Rect& area, std::uint32_t clear);
    std::optional<Scroll> FindScroll(const std::vector<Entry>& current, const std::vector<long>& match, const Rect& screen) const;
    // Pictures of the costly commands (filtered sprites, triangles), kept while they stay the same
    // apart from a move by whole pixels or their opacity, so that drawing them again, fading in or
    // out included, is a composite of the picture kept.
    struct Layer {
        std::uint64_t shapeHash = 0;
        int x = 0, y = 0;
        Surface pixels;
        bool used = false;
    };
    const Layer* Prepare(const DrawCommand& command);
    bool TooLargeToKeep(const Rect& rawBounds) const;
    void Paint(Surface& target, const DrawCommand& command, const Layer* layer, const Rect& area) const;
    // The pixels of a redrawn area as they stood after painting the commands under the lowest one that
    // changed: the next frame that changes the same command again (a fade) starts from them instead
    // of painting everything under it again.
    // A command painted into an area: what decides its pixels, and where they go.
    struct Piece {
        std::uint64_t key = 0, hash = 0;
        Rect bounds;
    };
    // The pixels the commands changed, added or gone between two lists of one area cover (empty: none);
    // none when commands changed places or cannot be told apart.
    static std::optional<Rect> ChangedBetween(const std::vector<Piece>& before, const std::vector<Piece>& now);
    struct Backdrop {
        std::uint64_t key = 0;  // the area, the clear and the commands painted into it
        Surface pixels;  // the area's, its lower-left corner at the area's
        bool used = false;
        std::uint64_t seed = 0;     // the area and the clear
        std::vector<Piece> pieces;  // the commands painted into it
    };
    int threads_ = 1;
    Surface surface_;
    std::unordered_map<std::uint64_t, Layer> layers_;
    Backdrop backdrop_;
    std::vector<Entry> previous_;
    std::uint32_t lastClear_ = 0;
    bool full_ = true;
    double lastArea_ = 0;
    std::vector<Rect> changed_;
    bool startedFromKept_ = false;
};

}  // namespace engine
