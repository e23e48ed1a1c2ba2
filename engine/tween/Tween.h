#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/Loop.h"
#include "engine/render/Color.h"
#include "engine/render/Geometry.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Easing.h"

namespace engine {

class Graphic;
class CanvasGroup;
class RectTransform;

namespace detail {
struct TweenState;
}

// A running tween, to adjust right after starting it (each setter returns the handle again):
//   Tweens::Alpha(group, 1, 0.3f).delay(0.1f).ease(Ease::OutQuad).ignoreTimeScale(true).onComplete(done);
// The handle is weak: it does nothing once the tween has finished or was stopped.
class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}

    TweenHandle& delay(float seconds);
    TweenHandle& ease(Ease curve);
    TweenHandle& ignoreTimeScale(bool ignore = true);
    TweenHandle& id(std::string name);
    // Called every frame the tween moves, with the eased progress (0..1, may overshoot).
    TweenHandle& onUpdate(std::function<void(float progress)> call);
    // Called once when the tween reaches its end; never when it is stopped or its target dies.
    TweenHandle& onComplete(std::function<void()> call);

    bool running() const;
    std::uint64_t uid() const;

  private:
    std::weak_ptr<detail::TweenState> state_;
};

// Advances every tween once a frame, in the loop's Tweens phase (after the routines and delayed calls).
// Tweens are made through Tweens::...; they use the system of the loop that is alive. The system must not
// outlive its loop.
class TweenSystem {
  public:
    explicit TweenSystem(Loop& loop);
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    static TweenSystem* current();

    void Tick();
    TweenHandle Add(std::shared_ptr<detail::TweenState> state);
    int Stop(const std::function<bool(const detail::TweenState&)>& which);
    bool Any(const std::function<bool(const detail::TweenState&)>& which) const;
    std::size_t count() const;

  private:
    Loop& loop_;
    PhaseHookId hook_;
    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
    std::uint64_t nextUid_ = 1;
    TweenSystem* previous_ = nullptr;
};

// The tween calls. A target is the scene object the tween belongs to: the tween dies with it and
// Stop(target) ends it. Durations are in seconds (scaled time unless ignoreTimeScale).
class Tweens {
  public:
    // A plain value from..to, handed to `apply` every frame.
    static TweenHandle Value(Object* target, float from, float to, float duration,
                             std::function<void(float)> apply);
    static TweenHandle Value(Object* target, Vector2 from, Vector2 to, float duration,
                             std::function<void(Vector2)> apply);
    static TweenHandle Value(Object* target, Vector3 from, Vector3 to, float duration,
                             std::function<void(Vector3)> apply);
    static TweenHandle Value(Object* target, Color from, Color to, float duration,
                             std::function<void(Color)> apply);

    // From the current value to `to`.
    static TweenHandle Move(RectTransform* rect, Vector3 to, float duration);          // localPosition
    static TweenHandle MoveAnchored(RectTransform* rect, Vector2 to, float duration);  // anchoredPosition
    static TweenHandle MoveX(RectTransform* rect, float x, float duration);            // anchoredPosition.x
    static TweenHandle MoveY(RectTransform* rect, float y, float duration);            // anchoredPosition.y
    static TweenHandle Scale(RectTransform* rect, Vector3 to, float duration);
    static TweenHandle ColorTo(Graphic* graphic, Color to, float duration);
    static TweenHandle Alpha(Graphic* graphic, float to, float duration);
    static TweenHandle Alpha(CanvasGroup* group, float to, float duration);

    // Ends tweens without running their completions; returns how many. An element's tweens include its
    // components'. With includeChildren, the tweens of every object in the target's subtree end too.
    static int Stop(Object* target, bool includeChildren = false);
    static int Stop(const std::string& id);
    static int Stop(const TweenHandle& handle);
    static bool IsTweening(Object* target);
    static std::size_t Count();
};

namespace detail {

struct TweenState {
    std::uint64_t uid = 0;
    Handle<Object> target;
    bool hasTarget = false;
    std::string id;
    float delay = 0, duration = 0, elapsed = 0;
    Ease ease = Ease::Linear;
    bool unscaled = false;
    bool done = false;
    std::int64_t startFrame = 0;
    std::function<void(float)> apply;
    std::function<void(float)> update;
    std::function<void()> complete;
};

}  // namespace detail
}  // namespace engine
