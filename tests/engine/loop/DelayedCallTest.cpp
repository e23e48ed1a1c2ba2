/*
 * Queues delayed calls on a component, runs frames and checks which calls came, in which frame and
 * in what order, chiefly through the log that Scheduler's methods append to. Frames() steps 0.25 s
 * at a time, a value that adds up exactly in binary, so a due time falls on a known frame number.
 * Fail writes no line of its own, so its failure is looked for in the captured log text.
 */
#include <gtest/gtest.h>

#include "tests/engine/scene/Recorder.h"

namespace engine::testing {
namespace {

class Scheduler : public Component {
public:
    Log log;
    void Refresh() { log.push_back("refresh " + std::to_string(Time::frameCount())); }
    void Tick() { log.push_back("tick " + std::to_string(Time::frameCount())); }
    void Fail() { throw std::runtime_error("call broke"); }
    void CancelsItself() {
        // Asked before the cancel, while the call itself runs: a repeating call still counts as
        // pending then.
        log.push_back(IsInvoking(&Scheduler::CancelsItself) ? "repeating" : "once");
        CancelInvoke(&Scheduler::CancelsItself);
    }
};

struct DelayedCallFixture : ::testing::Test {
    ManualLoop m;
    Element* element = m.scene.CreateElement("Timers");
    Scheduler* s = element->AddComponent<Scheduler>();
    void Frames(int n) { m.loop.RunFrames(n, 0.25); }
};

TEST_F(DelayedCallFixture, CallsFallDueOnScaledTimeInDueOrder) {
    // The later call is queued first, so the log order proves sorting by due time. Frame 1 brings
    // time to 0.25, frames 2 to 5 add nothing, frame 6 reaches 0.5 and frame 7 reaches 0.75.
    s->Invoke(&Scheduler::Refresh, 0.75);
    s->Invoke(&Scheduler::Tick, 0.5);
    EXPECT_TRUE(s->IsInvoking());
    EXPECT_TRUE(s->IsInvoking(&Scheduler::Refresh));
    Frames(1);
    Time::timeScale(0.0f);
    Frames(4);  // frozen time: nothing falls due
    EXPECT_TRUE(s->log.empty());
    Time::timeScale(1.0f);
    Frames(2);
    EXPECT_EQ(s->log, (Log{"tick 6", "refresh 7"}));
    EXPECT_FALSE(s->IsInvoking());

    s->Invoke(&Scheduler::Tick, 0.25);
    s->Invoke(&Scheduler::Refresh, 0.25);
    Frames(1);
    EXPECT_EQ(s->log, (Log{"tick 6", "refresh 7", "tick 8", "refresh 8"})) << "equal times keep their order";
}

TEST_F(DelayedCallFixture, CancellingOneMethodOrAll) {
    s->Invoke(&Scheduler::Refresh, 0.25);
    s->Invoke(&Scheduler::Tick, 0.25);
    s->CancelInvoke(&Scheduler::Refresh);
    EXPECT_FALSE(s->IsInvoking(&Scheduler::Refresh));
    EXPECT_TRUE(s->IsInvoking(&Scheduler::Tick));
    Frames(1);
    EXPECT_EQ(s->log, (Log{"tick 1"}));

    s->Invoke(&Scheduler::Refresh, 0.25);
    s->Invoke(&Scheduler::Tick, 0.25);
    s->CancelInvoke();
    Frames(2);
    EXPECT_EQ(s->log, (Log{"tick 1"}));
}

TEST_F(DelayedCallFixture, RepeatingUntilCancelled) {
    // Due at 0.25, 0.75 and 1.25 s, which are frames 1, 3 and 5.
    s->InvokeRepeating(&Scheduler::Tick, 0.25, 0.5);
    Frames(5);
    EXPECT_EQ(s->log, (Log{"tick 1", "tick 3", "tick 5"}));
    s->CancelInvoke(&Scheduler::Tick);
    // With no delay it is due in the next frame, 6; it cancels itself there, so frame 7 adds no
    // second line.
    s->InvokeRepeating(&Scheduler::CancelsItself, 0.0, 0.25);
    Frames(2);
    EXPECT_EQ(s->log.back(), "repeating");
    EXPECT_EQ(std::count(s->log.begin(), s->log.end(), "repeating"), 1);
}

TEST_F(DelayedCallFixture, InactiveElementKeepsItsCallsButADestroyedComponentLosesThem) {
    s->Invoke(&Scheduler::Tick, 0.25);
    element->SetActive(false);
    Frames(1);
    EXPECT_EQ(s->log, (Log{"tick 1"}));

    s->Invoke(&Scheduler::Tick, 0.25);
    Destroy(s);
    Frames(1);
    // Asked of the scene, because s is gone once the frame has ended.
    EXPECT_EQ(m.scene.delayedCalls().pendingCount(), 0u);
}

TEST_F(DelayedCallFixture, AThrowingCallIsLoggedAndTheOthersStillRun) {
    LogCapture capture;
    // Same due time and queued first, so Tick's line shows that the exception did not end the
    // pass.
    s->Invoke(&Scheduler::Fail, 0.25);
    s->Invoke(&Scheduler::Tick, 0.25);
    Frames(1);
    EXPECT_EQ(s->log, (Log{"tick 1"}));
    EXPECT_NE(capture.text().find("delayed call of Timers (Scheduler) failed: call broke"), std::string::npos)
        << capture.text();
}

}  // namespace
}  // namespace engine::testing
