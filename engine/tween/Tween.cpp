/*
 * Runs value animations, one step a frame. The calls in Tweens capture a start value and a setter,
 * Make packs them into a shared TweenState, and the current TweenSystem keeps it in a list that
 * Tick walks in the loop's Tweens phase. Callers get a TweenHandle that does not keep the state
 * alive, so its setters do nothing once the tween has been dropped. Stopping only sets the done
 * flag, which the queries respect; Tick removes flagged entries at the end of its pass.
 */
#include "engine/tween/Tween.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/scene/Element.h"
#include "engine/scene/Failure.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

TweenSystem*& Current() {
    static TweenSystem* system = nullptr;
    return system;
}

Element* ElementOf(Object* object) {
    if (auto* element = dynamic_cast<Element*>(object)) return element;
    if (auto* component = dynamic_cast<Component*>(object)) return &component->element();
    return nullptr;
}

// Destroyed, or about to be with its element or one above it.
bool Dying(Object* target) {
    if (!target) return true;
    if (target->pendingDestroy()) return true;
    // Destroy marks only the object it was given, so the elements above must be asked too: a child
    // of a doomed element need not carry a mark of its own.
    for (Element* e = ElementOf(target); e; e = e->parent())
        if (e->pendingDestroy()) return true;
    return false;
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

TweenHandle Make(Object* target, float duration, std::function<void(float)> apply) {
    TweenSystem* system = TweenSystem::current();
    if (!system) {
        spdlog::warn("a tween was started without a tween system; it does not run");
        return {};
    }
    auto state = std::make_shared<detail::TweenState>();
    state->target = Handle<Object>(target);
    // Tells a tween made without a target, which runs to its end, from one whose target has been
    // destroyed; the handle reads empty in both cases.
    state->hasTarget = target != nullptr;
    state->duration = std::max(0.0f, duration);
    state->apply = std::move(apply);
    return system->Add(std::move(state));
}

}  // namespace

// --- handle

#define OVF_TWEEN_SET(body)       \
    if (auto s = state_.lock()) { \
        body;                     \
    }                             \
    return *this

// Each setter changes the state if it still exists and returns the handle either way, so calls can
// be chained even on the empty handle Make returns when there is no system.
TweenHandle& TweenHandle::delay(float seconds) {
    OVF_TWEEN_SET(s->delay = std::max(0.0f, seconds));
}
TweenHandle& TweenHandle::ease(Ease curve) {
    OVF_TWEEN_SET(s->ease = curve);
}
TweenHandle& TweenHandle::ignoreTimeScale(bool ignore) {
    OVF_TWEEN_SET(s->unscaled = ignore);
}
TweenHandle& TweenHandle::id(std::string name) {
    OVF_TWEEN_SET(s->id = std::move(name));
}
TweenHandle& TweenHandle::onUpdate(std::function<void(float)> call) {
    OVF_TWEEN_SET(s->update = std::move(call));
}
TweenHandle& TweenHandle::onComplete(std::function<void()> call) {
    OVF_TWEEN_SET(s->complete = std::move(call));
}
#undef OVF_TWEEN_SET

// False as soon as the tween is done, even while its state is still in the list; a tween waiting
// out its delay counts as running.
bool TweenHandle::running() const {
    auto s = state_.lock();
    return s && !s->done;
}
// Zero means the tween's state is gone, which Tweens::Stop takes as nothing to stop.
std::uint64_t TweenHandle::uid() const {
    auto s = state_.lock();
    return s ? s->uid : 0;
}

// --- system

TweenSystem::TweenSystem(Loop& loop) : loop_(loop), previous_(Current()) {
    Current() = this;
    hook_ = loop_.AddPhaseHook(FramePhase::Tweens, [this] { Tick(); });
}

TweenSystem::~TweenSystem() {
    loop_.RemovePhaseHook(hook_);
    // Gives the place back to the system that was current when this one was made.
    if (Current() == this) Current() = previous_;
}

TweenSystem* TweenSystem::current() {
    return Current();
}

TweenHandle TweenSystem::Add(std::shared_ptr<detail::TweenState> state) {
    state->uid = nextUid_++;
    state->startFrame = Time::frameCount();
    TweenHandle handle(state);
    tweens_.push_back(std::move(state));
    return handle;
}

void TweenSystem::Tick() {
    // Tweens started or stopped by call-backs during this pass are handled by index and flag, so the
    // list may grow while it is walked.
    const std::int64_t frame = Time::frameCount();
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        // The copied pointer stays valid when a call-back starts a tween and the vector moves its
        // entries.
        std::shared_ptr<detail::TweenState> t = tweens_[i];
        if (t->done) continue;
        if (t->hasTarget && Dying(t->target.get())) {
            t->done = true;  // its target is gone, or goes at the end of this frame: the tween ends silently
            continue;
        }
        if (t->startFrame == frame) continue;  // a tween begins to move in the frame after it was made
        t->elapsed += t->unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
        // With a delay of 0.5 and a duration of 1, an elapsed time of 0.75 gives into = 0.25, a
        // quarter of the way. Until the delay is over the setter is not called.
        float into = t->elapsed - t->delay;
        if (into < 0) continue;
        const bool finished = into >= t->duration;
        // A duration of 0 counts as full progress, which avoids dividing by it; such a tween
        // finishes on its first step after the delay.
        const float progress = Evaluate(t->ease, t->duration > 0 ? std::min(1.0f, into / t->duration) : 1.0f);
        try {
            if (t->apply) t->apply(finished ? Evaluate(t->ease, 1) : progress);
            // The setter may have stopped this tween, and then neither onUpdate nor onComplete is
            // called. onUpdate gets the eased value, not the share of time passed.
            if (!t->done && t->update) t->update(progress);
        } catch (...) {
            ReportFailure(t->target.get(), "tween", std::current_exception());
            t->done = true;
            continue;
        }
        if (finished && !t->done) {
            // Set before the call-back, so that inside onComplete the tween no longer counts as
            // running and a Stop does not count it.
            t->done = true;
            if (t->complete) {
                try {
                    t->complete();
                } catch (...) {
                    ReportFailure(t->target.get(), "tween completion", std::current_exception());
                }
            }
        }
    }
    std::erase_if(tweens_, [](const auto& t) { return t->done; });
}

// Only sets flags, as it may be called from a call-back while Tick walks the list. A stopped tween
// gets no onComplete.
int TweenSystem::Stop(const std::function<bool(const detail::TweenState&)>& which) {
    int stopped = 0;
    for (auto& t : tweens_)
        if (!t->done && which(*t)) {
            t->done = true;
            ++stopped;
        }
    return stopped;
}

bool TweenSystem::Any(const std::function<bool(const detail::TweenState&)>& which) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) { return !t->done && which(*t); });
}

std::size_t TweenSystem::count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->done; }));
}

// --- the calls

TweenHandle Tweens::Value(Object* target, float from, float to, float duration,
                          std::function<void(float)> apply) {
    return Make(target, duration, [=](float t) { apply(Lerp(from, to, t)); });
}
TweenHandle Tweens::Value(Object* target, Vector2 from, Vector2 to, float duration,
                          std::function<void(Vector2)> apply) {
    return Make(target, duration, [=](float t) { apply({Lerp(from.x, to.x, t), Lerp(from.y, to.y, t)}); });
}
TweenHandle Tweens::Value(Object* target, Vector3 from, Vector3 to, float duration,
                          std::function<void(Vector3)> apply) {
    return Make(target, duration, [=](float t) {
        apply({Lerp(from.x, to.x, t), Lerp(from.y, to.y, t), Lerp(from.z, to.z, t)});
    });
}
TweenHandle Tweens::Value(Object* target, Color from, Color to, float duration,
                          std::function<void(Color)> apply) {
    return Make(target, duration, [=](float t) {
        apply({Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)});
    });
}

// The setters below capture a handle, not the object, so a call-back can never reach a destroyed one.
TweenHandle Tweens::Move(RectTransform* rect, Vector3 to, float duration) {
    if (!rect) return {};
    Handle<RectTransform> h(rect);
    // The start position is read now, not when a delay runs out, so a change of position made
    // during the delay is overwritten.
    return Value(rect, rect->localPosition(), to, duration, [h](Vector3 v) {
        if (h) h->localPosition(v);
    });
}
TweenHandle Tweens::MoveAnchored(RectTransform* rect, Vector2 to, float duration) {
    if (!rect) return {};
    Handle<RectTransform> h(rect);
    return Value(rect, rect->anchoredPosition(), to, duration, [h](Vector2 v) {
        if (h) h->anchoredPosition(v);
    });
}
TweenHandle Tweens::MoveX(RectTransform* rect, float x, float duration) {
    if (!rect) return {};
    Handle<RectTransform> h(rect);
    return Value(rect, rect->anchoredPosition().x, x, duration, [h](float v) {
        // The other coordinate is read afresh at each step, so MoveX and MoveY can run together on
        // one rect.
        if (h) h->anchoredPosition({v, h->anchoredPosition().y});
    });
}
TweenHandle Tweens::MoveY(RectTransform* rect, float y, float duration) {
    if (!rect) return {};
    Handle<RectTransform> h(rect);
    return Value(rect, rect->anchoredPosition().y, y, duration, [h](float v) {
        if (h) h->anchoredPosition({h->anchoredPosition().x, v});
    });
}
TweenHandle Tweens::Scale(RectTransform* rect, Vector3 to, float duration) {
    if (!rect) return {};
    Handle<RectTransform> h(rect);
    return Value(rect, rect->localScale(), to, duration, [h](Vector3 v) {
        if (h) h->localScale(v);
    });
}
TweenHandle Tweens::ColorTo(Graphic* graphic, Color to, float duration) {
    if (!graphic) return {};
    Handle<Graphic> h(graphic);
    return Value(graphic, graphic->color(), to, duration, [h](Color c) {
        if (h) h->color(c);
    });
}
TweenHandle Tweens::Alpha(Graphic* graphic, float to, float duration) {
    if (!graphic) return {};
    Handle<Graphic> h(graphic);
    return Value(graphic, graphic->color().a, to, duration, [h](float a) {
        // Builds on the color as it is at each step, so changes made to the other channels during
        // the tween are kept.
        if (h) h->color(h->color().WithAlpha(a));
    });
}
TweenHandle Tweens::Alpha(CanvasGroup* group, float to, float duration) {
    if (!group) return {};
    Handle<CanvasGroup> h(group);
    return Value(group, group->alpha(), to, duration, [h](float a) {
        if (h) h->alpha(a);
    });
}

int Tweens::Stop(Object* target, bool includeChildren) {
    TweenSystem* system = TweenSystem::current();
    if (!system || !target) return 0;
    Handle<Object> wanted(target);
    // An element's tweens include those of its components.
    Element* asElement = dynamic_cast<Element*>(target);
    Element* root = includeChildren ? ElementOf(target) : nullptr;
    // For an element this stops its own tweens and those of its components; for a component, only
    // its own. With includeChildren, the search starts from the element, or the component's
    // element, and takes in the tweens below it.
    return system->Stop([&](const detail::TweenState& t) {
        if (t.target == wanted) return true;
        Object* other = t.target.get();
        Element* element = other ? ElementOf(other) : nullptr;
        if (!element) return false;
        if (asElement && element == asElement) return true;
        return root && element->IsChildOf(root);
    });
}

int Tweens::Stop(const std::string& id) {
    TweenSystem* system = TweenSystem::current();
    if (!system || id.empty()) return 0;
    return system->Stop([&](const detail::TweenState& t) { return t.id == id; });
}

int Tweens::Stop(const TweenHandle& handle) {
    TweenSystem* system = TweenSystem::current();
    std::uint64_t uid = handle.uid();
    if (!system || uid == 0) return 0;
    return system->Stop([&](const detail::TweenState& t) { return t.uid == uid; });
}

bool Tweens::IsTweening(Object* target) {
    TweenSystem* system = TweenSystem::current();
    if (!system || !target) return false;
    Handle<Object> wanted(target);
    // Matches the exact target: unlike in Stop, a tween on one of an element's components does not
    // count for the element.
    return system->Any([&](const detail::TweenState& t) { return t.target == wanted; });
}

std::size_t Tweens::Count() {
    TweenSystem* system = TweenSystem::current();
    return system ? system->count() : 0;
}

}  // namespace engine
