#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/loop/Clock.h"
#include "engine/loop/Time.h"
#include "engine/scene/Scene.h"

namespace engine {

// Points of the frame where other parts of the engine plug in. PreFrame runs on every pass of the loop,
// also while the application is paused (the platform polls its window there); the others run inside
// a frame, in this order around the scene's own phases:
//   PreFrame | Input, messages, Start+Update, routines, delayed calls, Tweens, LateUpdate, Layout, Draw,
//   end-of-frame routines, deferred destroys
enum class FramePhase { PreFrame, Input, Tweens, Layout, Draw };

struct PhaseHookId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

// The frame loop. It owns the scene and the clock and sets Time. Tests step it by hand on a ManualClock:
//   Loop loop(std::make_shared<ManualClock>());
//   loop.RunFrames(10, 0.1);
class Loop {
public:
    explicit Loop(std::shared_ptr<Clock> clock = std::make_shared<RealClock>());
    ~Loop();
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    // The loop that is alive (the last one made), for Application.
    static Loop* current();

    Scene& scene() { return *scene_; }
    Clock& clock() { return *clock_; }

    PhaseHookId AddPhaseHook(FramePhase phase, std::function<void()> hook);
    void RemovePhaseHook(PhaseHookId id);

    // One pass with an unscaled delta of dt seconds, exactly (a ManualClock is advanced by dt first).
    // While the application is paused only the PreFrame hooks run and real time goes on.
    void Step(double dt);
    // One pass with the delta measured on the clock since the last frame, at most maximumDeltaTime.
    void Step();
    void RunFrames(int frames, double dt);
    // Runs frames paced to targetFrameRate until a quit is requested.
    void Run();

    int targetFrameRate() const { return targetFrameRate_; }
    void targetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 60; }
    double maximumDeltaTime() const { return maximumDeltaTime_; }
    void maximumDeltaTime(double seconds) { maximumDeltaTime_ = seconds > 0 ? seconds : maximumDeltaTime_; }

    // Raised from outside (window minimised or focus lost, the automation driver). A change calls
    // OnApplicationPause / OnApplicationFocus on the components of active elements at once.
    void SetApplicationPaused(bool paused);
    void SetApplicationFocused(bool focused);
    bool applicationPaused() const { return paused_; }
    bool applicationFocused() const { return focused_; }

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    bool inFrame() const { return inFrame_; }

private:
    struct Hook {
        std::uint64_t id;
        FramePhase phase;
        std::function<void()> call;
        bool removed = false;
    };
    void RunHooks(FramePhase phase);
    void RunFrame(double dt);
    void RunPass(double dt);

    std::shared_ptr<Clock> clock_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<Hook>> hooks_;
    int hookDepth_ = 0;
    std::uint64_t nextHookId_ = 1;
    int targetFrameRate_ = 60;
    double maximumDeltaTime_ = 1.0 / 3.0;
    double lastFrameClock_ = 0;
    bool hasLastFrame_ = false;
    bool paused_ = false;
    bool focused_ = true;
    bool quitRequested_ = false;
    bool inFrame_ = false;
};

}  // namespace engine
