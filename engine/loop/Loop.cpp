/*
 * Turns clock readings or given deltas into frames. Each Step settles a delta and hands it to
 * RunPass, which runs the PreFrame hooks and, unless paused, RunFrame. RunFrame advances the
 * shared Time state before anything else, so that the hooks and scene phases after it see the same
 * frame's values.
 */
#include "engine/loop/Loop.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>

#include "engine/scene/Failure.h"

namespace engine {
namespace {

// Living loops in the order they were made; when the newest dies, current() falls back to the one
// before it.
std::vector<Loop*>& liveLoops() {
    static std::vector<Loop*> loops;
    return loops;
}

}  // namespace

// Time is reset and given its clock before the scene is made, so scene construction can already
// read it.
Loop::Loop(std::shared_ptr<Clock> clock) : clock_(clock ? std::move(clock) : std::make_shared<RealClock>()) {
    auto& time = detail::MutableTime();
    time = detail::TimeState{};
    time.clock = clock_.get();
    time.clockStart = clock_->now();
    scene_ = std::make_unique<Scene>();
    liveLoops().push_back(this);
}

Loop::~Loop() {
    // The scene goes first, while Time still has its clock, so that destructors in it can read the
    // time.
    scene_.reset();
    auto& time = detail::MutableTime();
    // A loop made later has put its own clock into Time, which must then be left alone.
    if (time.clock == clock_.get()) {
        time.lastRealtime = clock_->now() - time.clockStart;
        time.clock = nullptr;
    }
    auto& loops = liveLoops();
    loops.erase(std::remove(loops.begin(), loops.end(), this), loops.end());
}

Loop* Loop::current() {
    auto& loops = liveLoops();
    return loops.empty() ? nullptr : loops.back();
}

PhaseHookId Loop::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    const std::uint64_t id = nextHookId_++;
    hooks_.push_back(std::make_unique<Hook>(Hook{id, phase, std::move(hook)}));
    return PhaseHookId{id};
}

void Loop::RemovePhaseHook(PhaseHookId id) {
    for (auto& h : hooks_)
        if (h->id == id.value) h->removed = true;
    // While hooks run, removal only marks: erasing would shift the list under RunHooks, which
    // erases the marked ones when its outermost run ends.
    if (hookDepth_ == 0) std::erase_if(hooks_, [](const auto& h) { return h->removed; });
}

void Loop::RunHooks(FramePhase phase) {
    ++hookDepth_;
    // A hook added by a hook lies beyond n and waits for a later run.
    const std::size_t n = hooks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Hook& hook = *hooks_[i];
        if (hook.removed || hook.phase != phase) continue;
        try {
            hook.call();
        } catch (...) {
            ReportFailure(nullptr, "frame hook", std::current_exception());
        }
    }
    if (--hookDepth_ == 0) std::erase_if(hooks_, [](const auto& h) { return h->removed; });
}

void Loop::Step(double dt) {
    if (auto* manual = dynamic_cast<ManualClock*>(clock_.get())) manual->Advance(dt);
    RunPass(dt < 0 ? 0 : dt);
}

void Loop::Step() {
    const double now = clock_->now();
    // The first frame has nothing to measure from and takes one ideal frame, 1/60 s by default. A
    // stall of 2 s is cut to 1/3 s by the default maximum.
    double dt = hasLastFrame_ ? now - lastFrameClock_ : 1.0 / targetFrameRate_;
    dt = std::clamp(dt, 0.0, maximumDeltaTime_);
    RunPass(dt);
}

void Loop::RunFrames(int frames, double dt) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Step(dt);
}

void Loop::Run() {
    while (!quitRequested_) {
        const double frameStart = clock_->now();
        Step();
        if (quitRequested_) break;
        // Counted from the frame's start, so work is part of the period: at 50 fps, a frame that
        // took 5 ms leaves 15 ms to sleep.
        clock_->SleepUntil(frameStart + 1.0 / targetFrameRate_);
    }
}

void Loop::RunPass(double dt) {
    RunHooks(FramePhase::PreFrame);
    // Recorded on paused passes too, so that the first measured frame after a pause does not take
    // the whole pause as its delta.
    lastFrameClock_ = clock_->now();
    hasLastFrame_ = true;
    // A paused application draws nothing and its scaled time stands still; real time goes on.
    if (paused_) return;
    RunFrame(dt);
}

void Loop::RunFrame(double dt) {
    auto& time = detail::MutableTime();
    ++time.frameCount;
    time.unscaledDeltaTime = float(dt);
    time.deltaTime = float(dt * time.timeScale);
    // With dt 0.1 and a timeScale of 0.5, time gains 0.05 and unscaledTime 0.1.
    time.time += dt * time.timeScale;
    time.unscaledTime += dt;

    inFrame_ = true;
    scene_->inFrame(true);
    RunHooks(FramePhase::Input);
    scene_->RunMessages();
    scene_->RunStartsAndUpdates();
    scene_->routines().RunFramePass();
    scene_->delayedCalls().RunDue(time.time);
    RunHooks(FramePhase::Tweens);
    scene_->RunLateUpdates();
    RunHooks(FramePhase::Layout);
    RunHooks(FramePhase::Draw);
    scene_->routines().RunEndOfFramePass();
    scene_->RunDestroys();
    scene_->inFrame(false);
    inFrame_ = false;
}

void Loop::SetApplicationPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    scene_->BroadcastApplicationPause(paused);
}

void Loop::SetApplicationFocused(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    scene_->BroadcastApplicationFocus(focused);
}

}  // namespace engine
