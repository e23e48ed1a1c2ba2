#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>

#include "engine/render/ImageFile.h"

namespace engine {

namespace {

std::uint64_t Mix(std::uint64_t h, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return h;
}

// The command's look wherever it stands: positions relative to a whole-pixel origin, no clip.
std::uint64_t ShapeHash(const DrawCommand& c, int ox, int oy) {
    std::uint64_t h = 1469598103934665603ull;
    std::uint64_t texture[2] = {c.texture ? c.texture->id() : 0, c.texture ? c.texture->revision() : 0};
    h = Mix(h, texture, sizeof texture);
    for (Vertex v : c.vertices) {
        v.position.x -= static_cast<float>(ox);
        v.position.y -= static_cast<float>(oy);
        h = Mix(h, &v, sizeof v);
    }
    return h;
}

Rect RawBounds(const DrawCommand& c) {
    if (c.vertices.empty()) return {};
    float x0 = c.vertices[0].position.x, x1 = x0, y0 = c.vertices[0].position.y, y1 = y0;
    for (const Vertex& v : c.vertices) {
        x0 = std::min(x0, v.position.x); x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y); y1 = std::max(y1, v.position.y);
    }
    return Rect::MinMax(std::floor(x0) - 1, std::floor(y0) - 1, std::ceil(x1) + 1, std::ceil(y1) + 1);
}

Rect Bounds(const DrawCommand& c) {
    Rect r = RawBounds(c);
    return c.clip ? r.Intersect(*c.clip) : r;
}

// The whole pixel at or left of / below a position; positions far off any screen (or not numbers) count as 0.
int WholePixel(float v) { return std::fabs(v) < 1e7f ? static_cast<int>(std::floor(v)) : 0; }

// The whole pixels a single plain, one-coloured, unrotated quad fills inside its clip (none: the
// command is something else).
std::optional<Rect> PlainRect(const DrawCommand& c) {
    if (c.texture || c.vertices.size() != 4) return std::nullopt;
    const Vertex* v = c.vertices.data();
    for (int k = 0; k < 4; ++k)
        if (!(v[k].color == v[0].color)) return std::nullopt;
    if (v[0].position.x != v[1].position.x || v[2].position.x != v[3].position.x || v[0].position.y != v[3].position.y ||
        v[1].position.y != v[2].position.y)
        return std::nullopt;
    Rect quad = Rect::MinMax(std::min(v[0].position.x, v[3].position.x), std::min(v[0].position.y, v[1].position.y),
                             std::max(v[0].position.x, v[3].position.x), std::max(v[0].position.y, v[1].position.y));
    // Edges are rounded to whole pixels when drawn.
    quad = Rect::MinMax(std::round(quad.x), std::round(quad.y), std::round(quad.xMax()), std::round(quad.yMax()));
    if (c.clip) quad = quad.Intersect(Rect::MinMax(std::round(c.clip->x), std::round(c.clip->y), std::round(c.clip->xMax()), std::round(c.clip->yMax())));
    return quad;
}

bool Contains(const Rect& outer, const Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.xMax() >= inner.xMax() && outer.yMax() >= inner.yMax();
}

// Whether the command is drawn through a picture kept of it: a costly one (filtered or rotated) that
// fades with the groups above it, laid over with its opacity, or one whose quads are not separate
// rectangles (the shared edges of its triangles). Separate rectangles at full opacity are drawn
// straight onto the frame, which blends each pixel once, as laying their picture over does: keeping
// one would only cost the memory and the first frame a second pass.
bool NeedsPicture(const DrawCommand& c) {
    return c.key != 0 && !Surface::IsCheap(c) && (c.opacity < 1.0f || !Surface::IsSeparateRectangles(c));
}

Rect Moved(const Rect& r, int dx, int dy) { return {r.x + static_cast<float>(dx), r.y + static_cast<float>(dy), r.width, r.height}; }

// The parts of `a` outside `b`: up to four rectangles.
void AddDifference(const Rect& a, const Rect& b, std::vector<Rect>& out) {
    Rect inside = a.Intersect(b);
    if (inside.empty()) {
        out.push_back(a);
        return;
    }
    out.push_back(Rect::MinMax(a.x, a.y, a.xMax(), inside.y));                      // below
    out.push_back(Rect::MinMax(a.x, inside.yMax(), a.xMax(), a.yMax()));            // above
    out.push_back(Rect::MinMax(a.x, inside.y, inside.x, inside.yMax()));            // left
    out.push_back(Rect::MinMax(inside.xMax(), inside.y, a.xMax(), inside.yMax()));  // right
}

}  // namespace

bool Renderer::SaveScreenshot(const std::string& path) { return SavePng(Screenshot(), path); }
bool Renderer::SaveScreenshot(const std::string& path, int x, int y, int width, int height) {
    return SavePng(ReadPixels(x, y, width, height), path);
}

// All on the caller's thread unless asked: with the compositing in SIMD a whole-screen redraw of a
// phone's screen takes about a millisecond, less than starting and joining helper threads for it costs
// on a busy machine.
// The backdrop's memory is a screen's, taken with the frame's and kept: every view's fade needs it,
// and memory the process has not touched yet costs the frame that first fills it a fault for each
// of its pages (about 3 ms for a phone's screen at two pixels per point).
SoftwareRenderer::SoftwareRenderer(int width, int height) : surface_(width, height), backdrop_{0, Surface(width, height), false} {}

void SoftwareRenderer::Resize(int width, int height) {
    if (width == surface_.width() && height == surface_.height()) return;
    surface_.Resize(width, height);
    backdrop_ = Backdrop{0, Surface(width, height), false};
    full_ = true;
}

SoftwareRenderer::Entry SoftwareRenderer::Describe(const DrawCommand& c, const Rect& screen) {
    Entry e;
    e.key = c.key;
    if (!c.vertices.empty()) {
        e.x = WholePixel(c.vertices[0].position.x);
        e.y = WholePixel(c.vertices[0].position.y);
    }
    // The look includes the opacity; the kept picture of the command does not (see Prepare).
    e.shape = Mix(ShapeHash(c, e.x, e.y), &c.opacity, sizeof c.opacity);
    std::int64_t place[2] = {e.x, e.y};
    e.hash = Mix(e.shape, place, sizeof place);
    if (c.clip) {
        e.clip = *c.clip;
        e.hash = Mix(e.hash, &*c.clip, sizeof(Rect));
    }
    e.bounds = Bounds(c).Intersect(screen);
    e.plain = PlainRect(c);
    if (e.plain && c.vertices[0].color.a >= 1.0f && c.opacity >= 1.0f) e.opaque = e.plain;
    return e;
}

std::size_t SoftwareRenderer::TopCover(const std::vector<Entry>& entries, const Rect& area, bool& covered) {
    for (std::size_t i = entries.size(); i-- > 0;)
        if (entries[i].opaque && Contains(*entries[i].opaque, area)) {
            covered = true;
            return i;
        }
    covered = false;
    return 0;
}

std::uint64_t SoftwareRenderer::AreaSeed(const Rect& area, std::uint32_t clear) {
    return Mix(Mix(1469598103934665603ull, &area, sizeof area), &clear, sizeof clear);
}

std::uint64_t SoftwareRenderer::Chain(std::uint64_t key, const Entry& e) {
    const std::uint64_t look[2] = {e.key, e.hash};
    return Mix(key, look, sizeof look);
}

std::uint64_t SoftwareRenderer::AreaKey(const std::vector<Entry>& entries, const Rect& area, std::uint32_t clear) {
    bool covered = false;
    const std::size_t first = TopCover(entries, area, covered);
    std::uint64_t key = AreaSeed(area, covered ? 0 : clear);
    for (std::size_t i = first; i < entries.size(); ++i)
        if (!entries[i].bounds.Intersect(area).empty()) key = Chain(key, entries[i]);
    return key;
}

std::optional<SoftwareRenderer::Scroll> SoftwareRenderer::FindScroll(const std::vector<Entry>& current,
                                                                    const std::vector<long>& match, const Rect& screen) const {
    // The clip and the whole-pixel step shared by the most commands that only moved.
    std::vector<std::pair<Scroll, int>> candidates;
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (match[i] < 0) continue;
        const Entry& now = current[i];
        const Entry& old = previous_[static_cast<std::size_t>(match[i])];
        if (!now.clip || old.clip != now.clip || old.shape != now.shape || (old.x == now.x && old.y == now.y)) continue;
        Scroll step{*now.clip, now.x - old.x, now.y - old.y};
        auto it = std::find_if(candidates.begin(), candidates.end(), [&](const auto& c) { return c.first.Same(step); });
        if (it == candidates.end()) candidates.push_back({step, 1});
        else ++it->second;
    }
    if (candidates.empty()) return std::nullopt;
    Scroll best = std::max_element(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    // The moved commands draw inside their clip as the surface rounds it.
    const Rect& c = best.clip;
    best.area = Rect::MinMax(std::round(c.x), std::round(c.y), std::round(c.xMax()), std::round(c.yMax())).Intersect(screen);
    best.kept = best.area.Intersect(Moved(best.area, best.dx, best.dy));
    if (best.kept.empty()) return std::nullopt;
    return best;
}

void SoftwareRenderer::Draw(const DrawList& list) {
    const Rect screen{0, 0, static_cast<float>(surface_.width()), static_cast<float>(surface_.height())};
    std::vector<Entry> current;
    current.reserve(list.commands.size());
    for (const DrawCommand& c : list.commands) {
        current.push_back(Describe(c, screen));
        if (!NeedsPicture(c)) continue;
        if (auto it = layers_.find(c.key); it != layers_.end()) it->second.used = true;
    }

    std::vector<Rect> damage;
    bool full = full_ || previous_.empty();
    // Which command of the last frame each one is (-1: new).
    std::vector<long> match(current.size(), -1);
    std::vector<bool> seen(previous_.size(), false);
    if (!full) {
        std::unordered_map<std::uint64_t, std::size_t> before;
        before.reserve(previous_.size());
        for (std::size_t i = 0; i < previous_.size(); ++i) before.emplace(previous_[i].key, i);
        long lastIndex = -1;
        for (std::size_t i = 0; i < current.size() && !full; ++i) {
            auto it = current[i].key ? before.find(current[i].key) : before.end();
            if (it == before.end() || seen[it->second]) continue;
            seen[it->second] = true;
            // A command that moved in the drawing order changes what covers what: draw everything.
            if (static_cast<long>(it->second) < lastIndex) full = true;
            lastIndex = static_cast<long>(it->second);
            match[i] = static_cast<long>(it->second);
        }
    }
    // When a clipped list moved by whole pixels, the pixels already drawn inside its clip are moved
    // with it, and only what that leaves wrong is drawn again.
    std::optional<Scroll> scroll = full ? std::nullopt : FindScroll(current, match, screen);
    auto shifted = [&](const Rect& r) { return Moved(r, scroll->dx, scroll->dy).Intersect(scroll->kept); };
    for (std::size_t i = 0; i < current.size() && !full; ++i) {
        const Entry& e = current[i];
        if (match[i] < 0) {
            damage.push_back(e.bounds);
            continue;
        }
        const Entry& old = previous_[static_cast<std::size_t>(match[i])];
        if (scroll && e.clip && scroll->Same({*e.clip, e.x - old.x, e.y - old.y}) && old.shape == e.shape) continue;
        if (old.hash != e.hash) {
            damage.push_back(old.bounds);
            damage.push_back(e.bounds);
            if (scroll) damage.push_back(shifted(old.bounds));
        } else if (scroll && e.plain) {
            // One colour looks the same moved, except where its edges went.
            AddDifference(e.plain->Intersect(scroll->kept), Moved(*e.plain, scroll->dx, scroll->dy), damage);
            AddDifference(shifted(*e.plain), *e.plain, damage);
        } else if (scroll) {
            damage.push_back(e.bounds.Intersect(scroll->kept));
            damage.push_back(shifted(e.bounds));
        }
    }
    for (std::size_t i = 0; i < previous_.size() && !full; ++i)
        if (!seen[i]) {
            damage.push_back(previous_[i].bounds);
            if (scroll) damage.push_back(shifted(previous_[i].bounds));
        }
    if (scroll && !full) {
        surface_.Shift(scroll->kept, scroll->dx, scroll->dy);
        AddDifference(scroll->area, scroll->kept, damage);
    }
    // Which commands look different from the last frame (all of them after a full redraw or a move of
    // the drawn pixels, which the kept backdrop knows nothing of).
    // Of those, the ones that changed in the last frame too (an animation going on).
    std::vector<bool> changed(current.size(), true), changedAgain(current.size(), false);
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (!full && !scroll) changed[i] = match[i] < 0 || previous_[static_cast<std::size_t>(match[i])].hash != current[i].hash;
        changedAgain[i] = changed[i] && match[i] >= 0 && previous_[static_cast<std::size_t>(match[i])].changed;
        current[i].changed = changed[i];
    }
    // What the frame's pixels show: the last frame's commands, unless they were moved.
    const std::vector<Entry> shown = full || scroll ? std::vector<Entry>{} : std::move(previous_);
    const std::uint32_t shownClear = lastClear_;
    previous_ = std::move(current);
    lastClear_ = list.clearColor.ToRgba8();
    full_ = false;
    if (full) damage = {screen};

    // Merge overlapping damage; many scattered pieces become their bounding box.
    damage.erase(std::remove_if(damage.begin(), damage.end(), [](const Rect& r) { return r.empty(); }), damage.end());
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < damage.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < damage.size(); ++j)
                if (!damage[i].Intersect(damage[j]).empty()) {
                    damage[i] = damage[i].Union(damage[j]);
                    damage.erase(damage.begin() + static_cast<long>(j));
                    merged = true;
                    break;
                }
    }
    if (damage.size() > 8) {
        Rect all = damage[0];
        for (const Rect& r : damage) all = all.Union(r);
        damage = {all};
    }
    lastArea_ = 0;
    startedFromKept_ = false;
    changed_.clear();
    if (scroll && !full) changed_.push_back(scroll->area.Intersect(screen));
    if (damage.empty()) {
        for (auto& [key, layer] : layers_) layer.used = false;
        return;
    }
    backdrop_.used = false;
    const bool oneArea = damage.size() == 1;
    for (Rect area : damage) {
        area = Rect::MinMax(std::floor(area.x), std::floor(area.y), std::ceil(area.xMax()), std::ceil(area.yMax())).Intersect(screen);
        if (area.empty()) continue;
        // Whatever lies under the topmost opaque plain rectangle covering the whole area is hidden.
        bool covered = false;
        const std::size_t first = TopCover(previous_, area, covered);
        // Kept pictures are made first, one at a time; painting them and the rest may then go in
        // bands on several threads, each band touching only its own rows.
        std::vector<std::pair<const DrawCommand*, const Layer*>> work;
        std::vector<Piece> pieces;  // what decides each one's pixels, and where they go
        // keys[w]: the pixels after painting work[0..w), named by the area, the clear and what decides
        // those commands' pixels. The lowest changed command, the lowest that changed in the last frame
        // too (likely to change next) and the highest changed one that covers the whole area (a fading
        // overlay) are the places a backdrop is worth keeping at.
        std::size_t lowestChanged = std::string::npos, lowestAnimated = std::string::npos, topCovering = std::string::npos;
        std::vector<std::uint64_t> keys(1, AreaSeed(area, covered ? 0 : list.clearColor.ToRgba8()));
        for (std::size_t i = first; i < list.commands.size(); ++i) {
            const Rect& bounds = previous_[i].bounds;
            if (bounds.Intersect(area).empty()) continue;
            if (lowestChanged == std::string::npos && changed[i]) lowestChanged = work.size();
            if (lowestAnimated == std::string::npos && changedAgain[i]) lowestAnimated = work.size();
            if (changed[i] && bounds.x <= area.x && bounds.y <= area.y && bounds.xMax() >= area.xMax() && bounds.yMax() >= area.yMax())
                topCovering = work.size();
            keys.push_back(Chain(keys.back(), previous_[i]));
            work.emplace_back(&list.commands[i], nullptr);
            pieces.push_back({previous_[i].key, previous_[i].hash, bounds});
        }
        if (lowestChanged == std::string::npos) lowestChanged = work.size();
        // When the area's pixels are those of the commands under the lowest change as they stand (a
        // change only hidden under a cover that stays, a new command laid on top), painting starts
        // over them as they are; when they are those of all the commands, the area stays as it is.
        std::size_t standing = std::string::npos;
        if (!shown.empty()) {
            const std::uint64_t before = AreaKey(shown, area, shownClear);
            for (std::size_t w = lowestChanged + 1; w-- > 0;)
                if (keys[w] == before) {
                    standing = w;
                    break;
                }
        }
        if (standing == work.size()) continue;
        changed_.push_back(area);
        lastArea_ += area.width * area.height;
        // A backdrop is kept whenever a single area is redrawn from a command above others, under the
        // highest changed command covering the area, or else the lowest that goes on changing, or else
        // the lowest that changed; the next frame that redraws the same area over the same commands (a
        // fade's) starts from it; any change under it, in the area or in the clear names another.
        // Under a single opaque fill covering the area, painting it again is cheaper than a copy.
        const std::size_t worthKeeping = covered ? 2 : 1;
        const bool restore = standing == std::string::npos && oneArea && lowestChanged >= worthKeeping && backdrop_.key != 0 &&
                             backdrop_.key == keys[lowestChanged];
        const std::size_t keepAt = topCovering != std::string::npos ? topCovering
                                   : lowestAnimated != std::string::npos && lowestAnimated > 0 ? lowestAnimated
                                                                                                : lowestChanged;
        // A change under the command the backdrop was kept under (a picture arriving under a fade)
        // is painted into the backdrop where it is, and the frame starts from the backdrop.
        std::optional<Rect> patch;
        if (oneArea && !restore && standing == std::string::npos && backdrop_.key != 0 && backdrop_.seed == keys[0] && keepAt >= worthKeeping &&
            keepAt < work.size() && area.x == 0 && area.y == 0 && backdrop_.pixels.width() == static_cast<int>(area.width) &&
            backdrop_.pixels.height() == static_cast<int>(area.height)) {
            patch = ChangedBetween(backdrop_.pieces, std::vector<Piece>(pieces.begin(), pieces.begin() + static_cast<long>(keepAt)));
            // Worth it while the change is small beside the area.
            if (patch) patch = patch->Intersect(area);
            if (patch && 2 * patch->width * patch->height > area.width * area.height) patch.reset();
        }
        const std::size_t restoreAt = restore ? lowestChanged : patch ? keepAt : std::string::npos;
        const bool keep = oneArea && restoreAt == std::string::npos && keepAt >= worthKeeping && keepAt < work.size();
        if (keep || patch) {
            backdrop_.key = keys[keepAt];
            backdrop_.seed = keys[0];
            backdrop_.pieces.assign(pieces.begin(), pieces.begin() + static_cast<long>(keepAt));
        }
        if (patch && !patch->empty()) {
            for (std::size_t w = 0; w < keepAt; ++w) work[w].second = Prepare(*work[w].first);
            if (!covered) backdrop_.pixels.Clear(list.clearColor, *patch);
            for (std::size_t w = 0; w < keepAt; ++w) Paint(backdrop_.pixels, *work[w].first, work[w].second, *patch);
        }
        if (keep) {
            // Every pixel is copied in below, into the memory kept for it.
            if (backdrop_.pixels.width() != static_cast<int>(area.width) || backdrop_.pixels.height() != static_cast<int>(area.height))
                backdrop_.pixels.ResizeForOverwrite(static_cast<int>(area.width), static_cast<int>(area.height));
        }
        if (oneArea) {
            backdrop_.used = restoreAt != std::string::npos || keep;
            startedFromKept_ = restoreAt != std::string::npos || standing != std::string::npos;
        }
        const std::size_t start = restoreAt != std::string::npos ? restoreAt : standing != std::string::npos ? standing : 0;
        for (std::size_t w = start; w < work.size(); ++w) work[w].second = Prepare(*work[w].first);
        auto paint = [&](const Rect& band) {
            std::size_t from = start;
            if (restoreAt != std::string::npos) {
                // The kept pixels and the first command over them (a fading colour) in one pass if it can.
                const int x = static_cast<int>(area.x), y = static_cast<int>(area.y);
                if (from < work.size() && !work[from].second) surface_.CopyAndDraw(backdrop_.pixels, x, y, band, *work[from++].first);
                else surface_.Copy(backdrop_.pixels, x, y, band);
            } else if (standing == std::string::npos && !covered) {
                surface_.Clear(list.clearColor, band);
            }
            for (std::size_t w = from; w < work.size(); ++w) {
                if (keep && w == keepAt)
                    backdrop_.pixels.Copy(surface_, -static_cast<int>(area.x), -static_cast<int>(area.y), Moved(band, -static_cast<int>(area.x), -static_cast<int>(area.y)));
                Paint(surface_, *work[w].first, work[w].second, band);
            }
        };
        const int bands = area.width * area.height >= 200000 ? threads_ : 1;
        if (bands <= 1) {
            paint(area);
        } else {
            std::vector<std::thread> helpers;
            const float step = std::ceil(area.height / bands);
            for (int b = 1; b < bands; ++b) {
                float y0 = area.y + step * b, y1 = std::min(area.yMax(), y0 + step);
                if (y1 > y0) helpers.emplace_back(paint, Rect::MinMax(area.x, y0, area.xMax(), y1));
            }
            paint(Rect::MinMax(area.x, area.y, area.xMax(), std::min(area.yMax(), area.y + step)));
            for (std::thread& helper : helpers) helper.join();
        }
    }
    // A backdrop no frame started from or kept names nothing any more.
    if (!backdrop_.used) backdrop_.key = 0;
    // Pictures of commands that are gone are let go.
    for (auto it = layers_.begin(); it != layers_.end();) {
        if (!it->second.used) it = layers_.erase(it);
        else {
            it->second.used = false;
            ++it;
        }
    }
    ++framesDrawn_;
}

std::size_t SoftwareRenderer::keptPictureBytes() const {
    std::size_t total = 0;
    for (const auto& [key, layer] : layers_) total += static_cast<std::size_t>(layer.pixels.width()) * static_cast<std::size_t>(layer.pixels.height()) * 4;
    return total;
}

std::optional<Rect> SoftwareRenderer::ChangedBetween(const std::vector<Piece>& before, const std::vector<Piece>& now) {
    std::unordered_map<std::uint64_t, std::size_t> wasAt, isAt;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i].key == 0 || !wasAt.emplace(before[i].key, i).second) return std::nullopt;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i].key == 0 || !isAt.emplace(now[i].key, i).second) return std::nullopt;
    Rect changed;
    bool any = false;
    auto add = [&](const Rect& r) {
        if (r.empty()) return;
        changed = any ? changed.Union(r) : r;
        any = true;
    };
    for (std::size_t i = 0, j = 0; i < before.size() || j < now.size();) {
        if (i < before.size() && j < now.size() && before[i].key == now[j].key) {
            if (before[i].hash != now[j].hash) {
                add(before[i].bounds);
                add(now[j].bounds);
            }
            ++i;
            ++j;
        } else if (i < before.size() && !isAt.count(before[i].key)) {
            add(before[i++].bounds);  // gone
        } else if (j < now.size() && !wasAt.count(now[j].key)) {
            add(now[j++].bounds);  // new
        } else {
            return std::nullopt;  // the order changed
        }
    }
    if (!any) return Rect{};
    return Rect::MinMax(std::floor(changed.x), std::floor(changed.y), std::ceil(changed.xMax()), std::ceil(changed.yMax()));
}

// Very large pictures are drawn directly rather than kept.
bool SoftwareRenderer::TooLargeToKeep(const Rect& raw) const {
    return raw.width * raw.height > 4.0f * static_cast<float>(surface_.width()) * static_cast<float>(surface_.height());
}

const SoftwareRenderer::Layer* SoftwareRenderer::Prepare(const DrawCommand& command) {
    if (!NeedsPicture(command)) return nullptr;
    Rect raw = RawBounds(command);
    if (TooLargeToKeep(raw)) return nullptr;
    int ox = static_cast<int>(raw.x), oy = static_cast<int>(raw.y);
    std::uint64_t shape = ShapeHash(command, ox, oy);
    Layer& layer = layers_[command.key];
    layer.used = true;
    if (layer.shapeHash != shape || layer.pixels.width() == 0) {
        layer.pixels.Resize(static_cast<int>(raw.width), static_cast<int>(raw.height));
        DrawCommand local;
        local.texture = command.texture;
        local.vertices = command.vertices;
        for (Vertex& v : local.vertices) {
            v.position.x -= static_cast<float>(ox);
            v.position.y -= static_cast<float>(oy);
        }
        layer.pixels.Draw(local);
        layer.shapeHash = shape;
    }
    layer.x = ox;
    layer.y = oy;
    return &layer;
}

void SoftwareRenderer::Paint(Surface& target, const DrawCommand& command, const Layer* layer, const Rect& area) const {
    if (!layer) {
        // A costly command drawn straight covers the pixels its kept picture would (its clip taken
        // outward), so that it looks the same when it fades and when it stands.
        const bool keepable = !Surface::IsCheap(command) && !TooLargeToKeep(RawBounds(command));
        target.Draw(command, area, keepable ? Surface::ClipEdges::Outward : Surface::ClipEdges::Nearest);
        return;
    }
    Rect limit = command.clip ? area.Intersect(*command.clip) : area;
    if (!limit.empty()) target.Composite(layer->pixels, layer->x, layer->y, limit, command.opacity);
}

}  // namespace engine
