#pragma once

#include <cstdint>
#include <string>

#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"

namespace engine {

// Draws frames of the UI. A frame is asked for only when something changed; renderers may redraw
// less than the whole frame. Pixel rectangles have their origin at the lower left.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    virtual void Draw(const DrawList& list) = 0;
    // The pixels of a rectangle of the last drawn frame, top row first.
    virtual Bitmap ReadPixels(int x, int y, int width, int height) = 0;

    Bitmap Screenshot() { return ReadPixels(0, 0, pixelWidth(), pixelHeight()); }
    bool SaveScreenshot(const std::string& path);
    bool SaveScreenshot(const std::string& path, int x, int y, int width, int height);

    std::uint64_t framesDrawn() const { return framesDrawn_; }

protected:
    std::uint64_t framesDrawn_ = 0;
};

}  // namespace engine
