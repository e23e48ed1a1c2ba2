#pragma once

#include "engine/tween/Tween.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf {

// The horizontal scroll view of a home feed row, nested in the feed's vertical one: vertical drags go
// to the feed (the engine's one-axis hand-over), sideways drags move the row, and when a drag ends
// the row glides to the tile edge nearest to where its momentum would have carried it, so a tile
// always starts at the row's left padding and the next one shows in part at the right.
class RowScroll : public engine::ScrollRect {
  public:
    RowScroll();

    // Seconds of the glide to the tile edge.
    static constexpr float SNAP_DURATION = 0.25f;

    // The content's x at which tile i's left edge sits where the first tile's does at rest.
    float TilePosition(int tile);
    int tileCount() const;
    // The resting position nearest to x, within the row's ends.
    float NearestRest(float x);

  protected:
    void BeginOwnDrag(engine::PointerEventData&) override;
    void EndOwnDrag(engine::PointerEventData&) override;

  private:
    float ClampToEnds(float x);

    engine::TweenHandle snap_;
};

}  // namespace ovf
