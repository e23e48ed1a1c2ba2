/*
 * Drives the whole loop by hand and checks what a frame does: the order of its phases, how scaled,
 * unscaled and real time advance, what goes on while paused, pacing, phase hooks and queued
 * messages. Step with an argument takes that length for the frame; without one it measures the
 * clock, which the tests move with Advance. Time and Application are reached through static calls,
 * and the frame count starts again with the new ManualLoop that each test builds.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/loop/Application.h"
#include "tests/engine/scene/Recorder.h"

namespace engine::testing {
namespace {

// Writes one line from each place of the frame it takes part in.
class FrameProbe : public Component {
public:
    Log* log = nullptr;
    bool destroyAtEnd = false;
    // Both routines run up to their first wait right here, so they write nothing until they are
    // resumed.
    void Start() override {
        StartRoutine(Frames());
        StartRoutine(EndOfFrames());
    }
    void Update() override {
        log->push_back("Update");
        Invoke(&FrameProbe::Delayed, 0);
        // The component lives on for the rest of the frame: LateUpdate and the end-of-frame
        // routine still write before the destroy line.
        if (destroyAtEnd) Destroy(this);
    }
    void LateUpdate() override { log->push_back("LateUpdate"); }
    void OnDestroy() override { log->push_back("destroy"); }
    void Delayed() { log->push_back("delayed call"); }
    Routine Frames() {
        for (;;) {
            co_await NextFrame{};
            log->push_back("routine");
        }
    }
    Routine EndOfFrames() {
        for (;;) {
            co_await EndOfFrame{};
            log->push_back("end of frame");
        }
    }
};

TEST(Loop, OneFrameRunsInTheDocumentedOrder) {
    Log log;  // before the loop, which still writes to it while tearing down
    ManualLoop m;
    // Hooks are added in the reverse of the phase order, so the expected log can come only from
    // the phases and not from the order of adding.
    for (auto [phase, name] : {std::pair{FramePhase::Draw, "draw"}, {FramePhase::Layout, "layout"},
                               {FramePhase::Tweens, "tweens"}, {FramePhase::Input, "input"},
                               {FramePhase::PreFrame, "pre-frame"}})
        m.loop.AddPhaseHook(phase, [&log, name = std::string(name)] { log.push_back(name); });
    auto* probe = m.scene.CreateElement("Probe")->AddComponent<FrameProbe>();
    probe->log = &log;
    m.loop.Step(0.1);  // starts the routines; they first wait
    // Drops the lines of the first step, so that one full frame is compared.
    log.clear();
    probe->destroyAtEnd = true;
    m.loop.Step(0.1);
    EXPECT_EQ(log, (Log{"pre-frame", "input", "Update", "routine", "delayed call", "tweens", "LateUpdate", "layout",
                        "draw", "end of frame", "destroy"}));
}

TEST(Loop, TimeFollowsTheStepsAndTheScale) {
    ManualLoop m;
    m.loop.Step(0.5);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f);
    // Counts from the next step: 0.5 s at half scale adds 0.25 to the 0.5 already passed, giving
    // 0.75, while unscaled time reaches 1.0.
    Time::timeScale(0.5f);
    m.loop.Step(0.5);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f);
    EXPECT_DOUBLE_EQ(Time::time(), 0.75);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 1.0);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 1.0);
    // A negative scale is kept as 0, so time cannot run backwards.
    Time::timeScale(-3.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

TEST(Loop, WhilePausedOnlyRealTimeAndThePreFrameHooksGoOn) {
    Log log;  // before the loop, which still writes to it while tearing down
    ManualLoop m;
    int preFrames = 0;
    m.loop.AddPhaseHook(FramePhase::PreFrame, [&] { ++preFrames; });
    m.scene.CreateElement("A")->AddComponent<Recorder>(log, "a");
    m.loop.Step(1.0);
    m.loop.SetApplicationPaused(true);
    EXPECT_TRUE(Application::isPaused());
    // The three paused steps add 3 s of real time and three pre-frame calls to the first step's 1
    // s and one call; frame number and scaled time stay put.
    m.loop.RunFrames(3, 1.0);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_DOUBLE_EQ(Time::time(), 1.0);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 4.0);
    EXPECT_EQ(preFrames, 4);
    m.loop.SetApplicationPaused(false);
    m.loop.Step(1.0);
    EXPECT_EQ(Time::frameCount(), 2);
    // One Update before the pause and one after it.
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.Update"), 2);
}

TEST(Loop, MeasuredStepsUseTheClockAndAreCapped) {
    ManualLoop m;
    m.loop.Step();
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f) << "the first frame counts as one target frame";
    m.clock->Advance(0.02);
    m.loop.Step();
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.02, 1e-6);
    // A 10 s gap is cut to a third of a second, so a long stall does not become one huge step.
    m.clock->Advance(10);
    m.loop.Step();
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0 / 3.0, 1e-6);
}

TEST(Loop, RunIsPacedToTheTargetFrameRateUntilQuit) {
    ManualLoop m;
    Application::targetFrameRate(30);
    EXPECT_EQ(m.loop.targetFrameRate(), 30);
    m.loop.AddPhaseHook(FramePhase::Input, [] {
        if (Time::frameCount() == 30) Application::Quit();
    });
    m.loop.Run();
    EXPECT_TRUE(m.loop.quitRequested());
    EXPECT_EQ(Time::frameCount(), 30);
    // Thirty frames have 29 gaps of 1/30 s between them; no wait follows the last frame.
    EXPECT_NEAR(m.clock->now(), 29.0 / 30.0, 1e-9);
}

TEST(Loop, HooksMayBeRemovedAndAFailingHookDoesNotStopTheFrame) {
    LogCapture capture;
    ManualLoop m;
    int calls = 0;
    PhaseHookId self;
    // The hook needs its own id, which is assigned only after AddPhaseHook returns, hence the
    // capture by reference. It removes itself in frame 1 and is not called in frames 2 and 3.
    self = m.loop.AddPhaseHook(FramePhase::Layout, [&] {
        ++calls;
        m.loop.RemovePhaseHook(self);
    });
    // Throws in each of the three frames, yet the frame count still reaches 3.
    m.loop.AddPhaseHook(FramePhase::Draw, [] { throw std::runtime_error("draw broke"); });
    m.loop.RunFrames(3, 0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_NE(capture.text().find("draw broke"), std::string::npos);
}

class Bridge : public Component {
public:
    Log log;
    // Ties a message name to a method; a name without such an entry ends up in the log, as
    // NoSuchHandler shows.
    void Awake() override { AddMessageHandler("HandlePhotoPicked", &Bridge::HandlePhotoPicked); }
    void HandlePhotoPicked(const std::string& path) {
        log.push_back(path + " at " + std::to_string(Time::frameCount()));
    }
};

TEST(Messages, ArriveInTheNextFrameByElementOrByPathFromAnyThread) {
    LogCapture capture;
    ManualLoop m;
    Element* element = m.scene.CreateElement("Device")->CreateChild("Bridge");
    auto* bridge = element->AddComponent<Bridge>();
    SendMessage(element, "HandlePhotoPicked", "a.jpg");
    // Joined at once, so b.jpg is queued after a.jpg and before c.jpg and the order of arrival can
    // be checked.
    std::thread([&] { m.scene.SendMessage("Device/Bridge", "HandlePhotoPicked", "b.jpg"); }).join();
    m.scene.SendMessage("Bridge", "HandlePhotoPicked", "c.jpg");  // a bare name is looked for anywhere
    m.scene.SendMessage("Device/Bridge", "NoSuchHandler", "x");
    // Sending only queues: nothing reaches the handler before the step.
    EXPECT_TRUE(bridge->log.empty());
    m.loop.Step(0.1);
    EXPECT_EQ(bridge->log, (Log{"a.jpg at 1", "b.jpg at 1", "c.jpg at 1"}));
    EXPECT_NE(capture.text().find("NoSuchHandler"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
