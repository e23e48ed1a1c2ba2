#pragma once

#include <algorithm>

namespace engine {

// The size a picture is wanted at: the box in device pixels that it covers where it is drawn. A
// decoder keeps the picture at least this wide and at least this high (a picture scaled to cover a
// frame needs no more than that to be as sharp as the whole one), and never enlarges it. Zero in
// either side, the default, keeps the picture whole.
struct PictureSize {
    int width = 0;
    int height = 0;

    bool whole() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// Whether a picture decoded for `have` is as sharp as one decoded for `want`.
inline bool Covers(PictureSize have, PictureSize want) {
    if (have.whole()) return true;
    if (want.whole()) return false;
    return want.width <= have.width && want.height <= have.height;
}

// The smallest size that covers both.
inline PictureSize Union(PictureSize a, PictureSize b) {
    if (a.whole() || b.whole()) return {};
    return {std::max(a.width, b.width), std::max(a.height, b.height)};
}

}  // namespace engine
