/*
 * Brings a horizontal row to rest with the left edge of an active tile at the start position. When
 * a drag ends, the release velocity is turned into a projected x, the closest tile position that
 * the row's ends allow is picked, and a tween kept in snap_ moves the content there. The next drag
 * stops that tween first, so the finger and the glide never pull at once. Content x is 0 at the
 * start and falls as later tiles come in.
 */
#include "app/screens/RowScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace ovf {

namespace {
std::vector<engine::RectTransform*> Tiles(engine::RectTransform* content) {
    std::vector<engine::RectTransform*> tiles;
    if (content == nullptr) return tiles;
    for (const auto& child : content->element().children())
        if (child->activeSelf())
            if (auto* rect = child->GetComponent<engine::RectTransform>()) tiles.push_back(rect);
    return tiles;
}
}  // namespace

RowScroll::RowScroll() {
    horizontal(true);
    vertical(false);
    movementType(MovementType::Elastic);
}

int RowScroll::tileCount() const { return static_cast<int>(Tiles(content()).size()); }

float RowScroll::TilePosition(int tile) {
    engine::RectTransform* c = content();
    auto tiles = Tiles(c);
    if (c == nullptr || tiles.empty()) return 0;
    // An index outside the row takes the first or last tile.
    tile = std::clamp(tile, 0, static_cast<int>(tiles.size()) - 1);
    auto left = [&](engine::RectTransform* t) { return engine::RectTransform::ConvertPoint(*t, *c, t->rect().min()).x; };
    return -(left(tiles[static_cast<std::size_t>(tile)]) - left(tiles.front()));
}

float RowScroll::ClampToEnds(float x) {
    engine::RectTransform* c = content();
    engine::RectTransform* view = viewport();
    if (c == nullptr || view == nullptr) return x;
    // A 300 wide view on 1000 wide content lets x run from -700 to 0. Content narrower than the
    // view gives 0 for both bounds, which also keeps them in the order std::clamp requires.
    const float lowest = std::min(0.0f, view->rect().width - c->rect().width);
    return std::clamp(x, lowest, 0.0f);
}

float RowScroll::NearestRest(float x) {
    float best = ClampToEnds(x);
    float bestDistance = 1e30f;
    const int count = tileCount();
    for (int i = 0; i < count; ++i) {
        const float rest = ClampToEnds(TilePosition(i));
        if (const float d = std::fabs(rest - x); d < bestDistance) {
            bestDistance = d;
            best = rest;
        }
    }
    return best;
}

void RowScroll::BeginOwnDrag(engine::PointerEventData&) { engine::Tweens::Stop(snap_); }

void RowScroll::EndOwnDrag(engine::PointerEventData&) {
    engine::RectTransform* c = content();
    if (c == nullptr) return;
    // Inertia would carry the content v / -ln(rate) further; the glide ends at the tile edge nearest
    // to that point.
    const float rate = std::clamp(decelerationRate(), 0.001f, 0.999f);
    // The clamped rate keeps the logarithm finite and non-zero. A rate of 0.135 gives about 2, so
    // a velocity of -400 carries the content about 200 further left.
    const float carried = inertia() ? velocity().x / -std::log(rate) : 0.0f;
    const float target = NearestRest(c->anchoredPosition().x + carried);
    StopMovement();
    snap_ = engine::Tweens::MoveX(c, target, SNAP_DURATION).ease(engine::Ease::OutCubic).ignoreTimeScale(true);
}

}  // namespace ovf
