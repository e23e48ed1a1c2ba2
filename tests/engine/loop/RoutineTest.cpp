/*
 * Starts coroutines on a component and checks in which frame each kind of wait lets them go on,
 * and what ends them early. Calling a Runner method makes a Routine without running its body;
 * StartRoutine runs it to the first wait, and later frames resume it. The bodies write to the log,
 * often with the frame number, so that timing can be compared, while the scene's routine count
 * shows whether anything is left over. A frame lasts 0.25 s, which adds up exactly.
 */
#include <gtest/gtest.h>

#include "engine/loop/Routine.h"
#include "tests/engine/scene/Recorder.h"

namespace engine::testing {
namespace {

// An operation finished from the test, as an HTTP request would be finished by its transfer.
class FakeOperation : public PendingOperation {
public:
    bool done() const override { return finished; }
    // Counts the calls and leaves finished alone, so a cancelled operation still reports that it
    // is not done.
    void cancel() override { ++cancels; }
    bool finished = false;
    int cancels = 0;
};

// Flags its own destruction, to see that a stopped routine's locals are destroyed.
struct Guard {
    // Must outlive the routine that holds the guard, since the destructor writes through it.
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

// Arguments are copied into the coroutine, but what a pointer argument points to is not: the
// caller keeps the flag or operation alive until the routine has ended.
class Runner : public Component {
public:
    Log log;

    // Writes before it waits, so n waits give n lines, and the done line comes n frames after the
    // start.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back("frame " + std::to_string(Time::frameCount()));
            co_await NextFrame{};
        }
        log.push_back("frames done " + std::to_string(Time::frameCount()));
    }
    Routine WaitSeconds(double s) {
        co_await Seconds{s};
        log.push_back("seconds at " + std::to_string(Time::frameCount()));
    }
    Routine WaitRealSeconds(double s) {
        co_await RealSeconds{s};
        log.push_back("real seconds at " + std::to_string(Time::frameCount()));
    }
    Routine WaitUntil(const bool* flag) {
        co_await Until{[flag] { return *flag; }};
        log.push_back("until at " + std::to_string(Time::frameCount()));
    }
    Routine AtEndOfFrame() {
        co_await EndOfFrame{};
        log.push_back("end of frame " + std::to_string(Time::frameCount()));
        co_await EndOfFrame{};
        log.push_back("end of frame " + std::to_string(Time::frameCount()));
    }
    Routine Child(int frames) {
        log.push_back("child begins");
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        log.push_back("child ends");
    }
    Routine Parent(int childFrames) {
        log.push_back("parent begins");
        // The nested routine counts as one of its own; the parent goes on in the same frame in
        // which it ends.
        co_await Child(childFrames);
        log.push_back("parent resumes " + std::to_string(Time::frameCount()));
    }
    Routine AwaitHandle(RoutineHandle other) {
        co_await other;
        log.push_back("other ended " + std::to_string(Time::frameCount()));
    }
    Routine Guarded(bool* destroyed) {
        Guard guard{destroyed};
        // Does not end by itself, so only stopping the routine can destroy the guard.
        for (;;) co_await NextFrame{};
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("routine broke");
    }
    Routine ConditionThrows() {
        // The return type is spelled out because a body that only throws would be deduced as void.
        co_await Until{[]() -> bool { throw std::runtime_error("condition broke"); }};
        log.push_back("never");
    }
    Routine StopsItself() {
        // Stops the running routine too, but a body cannot be cut off between waits: it ends at
        // the next co_await, and the line after that is not reached.
        StopAllRoutines();
        log.push_back("still running until the next wait");
        co_await NextFrame{};
        log.push_back("never");
    }
    Routine AwaitShared(std::shared_ptr<FakeOperation> op) {
        // The await hands back the same shared pointer, and op, a by-value parameter, holds the
        // operation while the routine waits.
        auto same = co_await op;
        log.push_back("operation done " + std::to_string(Time::frameCount()) + (same == op ? " same" : " other"));
    }
    Routine AwaitReference(FakeOperation* op) {
        // Awaiting a reference gives back a reference to the same object and takes no ownership.
        FakeOperation& result = co_await *op;
        log.push_back(std::string("reference done") + (&result == op ? " same" : " other"));
    }
};

// Kept apart from the gtest fixture so that one test can build several worlds. The members depend
// on their order: the scene must exist before the element, and the element before the runner.
struct RoutineWorld {
    ManualLoop m;
    // Two levels, so that a parent can be deactivated and the logged owner path has two parts,
    // Root/Runner.
    Element* element = m.scene.CreateElement("Root")->CreateChild("Runner");
    Runner* runner = element->AddComponent<Runner>();
    void Frames(int n) { m.loop.RunFrames(n, 0.25); }
};

struct RoutineFixture : ::testing::Test, RoutineWorld {};

TEST_F(RoutineFixture, RunsAtOnceUntilTheFirstWaitThenOncePerFrame) {
    Frames(1);
    // Started after frame 1 and writes at once; frame 2 gives the second line and frame 3 the done
    // line.
    runner->StartRoutine(runner->Frames(2));
    EXPECT_EQ(runner->log, (Log{"frame 1"}));
    Frames(3);
    EXPECT_EQ(runner->log, (Log{"frame 1", "frame 2", "frames done 3"}));
}

TEST_F(RoutineFixture, TimedWaitsFollowTheirClock) {
    bool flag = false;
    Time::timeScale(0.5f);
    runner->StartRoutine(runner->WaitSeconds(0.5));       // 0.125 scaled per frame: 4 frames
    runner->StartRoutine(runner->WaitRealSeconds(0.5));   // 0.25 real per frame: 2 frames
    runner->StartRoutine(runner->WaitUntil(&flag));
    Frames(2);
    // Set between frames 2 and 3, so the condition is first seen true in frame 3.
    flag = true;
    Frames(3);
    EXPECT_EQ(runner->log, (Log{"real seconds at 2", "until at 3", "seconds at 4"}));
}

TEST_F(RoutineFixture, RealSecondsCountWhilePausedAndEndInTheFirstFrameAfter) {
    runner->StartRoutine(runner->WaitRealSeconds(1.0));
    runner->StartRoutine(runner->WaitSeconds(0.25));
    m.loop.SetApplicationPaused(true);
    // Four paused steps give the full 1.0 s of real time but no frame and no scaled time. The
    // first frame after them, number 1, ends the real wait and itself supplies the 0.25 s for the
    // other.
    Frames(4);
    EXPECT_TRUE(runner->log.empty());
    m.loop.SetApplicationPaused(false);
    Frames(1);
    EXPECT_EQ(runner->log, (Log{"real seconds at 1", "seconds at 1"}));
}

TEST_F(RoutineFixture, EndOfFrameWaitsForTheCurrentFrameOnlyOnce) {
    // The second wait begins inside the end-of-frame phase of frame 1 and must not be met by it,
    // or both lines would show 1.
    runner->StartRoutine(runner->AtEndOfFrame());
    Frames(2);
    EXPECT_EQ(runner->log, (Log{"end of frame 1", "end of frame 2"}));
}

TEST_F(RoutineFixture, NestedRoutineResumesItsParentWhenItEnds) {
    runner->StartRoutine(runner->Parent(2));
    // With no frames to wait for, child and parent both finish inside StartRoutine, before the
    // first frame, hence the 0.
    runner->StartRoutine(runner->Parent(0));
    EXPECT_EQ(runner->log, (Log{"parent begins", "child begins", "parent begins", "child begins", "child ends",
                                "parent resumes 0"}));
    runner->log.clear();
    Frames(2);
    EXPECT_EQ(runner->log, (Log{"child ends", "parent resumes 2"}));
}

TEST_F(RoutineFixture, AwaitingAHandleEndsWithThatRoutine) {
    // This routine ends in frame 1, and the one awaiting its handle resumes in that same frame.
    auto other = runner->StartRoutine(runner->Frames(1));
    runner->StartRoutine(runner->AwaitHandle(other));
    Frames(1);
    EXPECT_FALSE(runner->IsRunning(other));
    EXPECT_EQ(runner->log.back(), "other ended 1");
}

TEST(Routines, StoppingEndsTheRoutineAndDestroysItsLocals) {
    using RoutineFixture = RoutineWorld;
    struct Case {
        const char* name;
        std::function<void(RoutineFixture&, RoutineHandle)> stop;
    };
    const std::vector<Case> cases = {
        {"StopRoutine", [](RoutineFixture& f, RoutineHandle h) { f.runner->StopRoutine(h); }},
        {"StopAllRoutines", [](RoutineFixture& f, RoutineHandle) { f.runner->StopAllRoutines(); }},
        {"parent deactivated", [](RoutineFixture& f, RoutineHandle) { f.element->parent()->SetActive(false); }},
        {"owner destroyed", [](RoutineFixture& f, RoutineHandle) { Destroy(f.runner); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world per case, since each way of stopping leaves it changed.
        RoutineFixture f;
        bool destroyed = false;
        auto handle = f.runner->StartRoutine(f.runner->Guarded(&destroyed));
        f.Frames(1);
        ASSERT_TRUE(f.m.scene.routines().IsRunning(handle));
        c.stop(f, handle);
        // One more frame, because Destroy takes effect at the end of a frame. The checks below ask
        // the scene, as the runner no longer exists in the last case.
        f.Frames(1);
        EXPECT_TRUE(destroyed);
        EXPECT_FALSE(f.m.scene.routines().IsRunning(handle));
        EXPECT_EQ(f.m.scene.routines().runningCount(), 0u);
    }
}

TEST_F(RoutineFixture, DisablingTheComponentAloneKeepsItsRoutines) {
    auto handle = runner->StartRoutine(runner->Frames(5));
    runner->enabled(false);
    Frames(2);
    EXPECT_TRUE(runner->IsRunning(handle));
    // One line at the start and one in each of the two frames.
    EXPECT_EQ(runner->log.size(), 3u);
}

TEST_F(RoutineFixture, StoppingAParentStopsItsNestedRoutine) {
    auto parent = runner->StartRoutine(runner->Parent(10));
    // Parent and child count separately; the stop below removes both without another frame.
    ASSERT_EQ(m.scene.routines().runningCount(), 2u);
    runner->StopRoutine(parent);
    EXPECT_EQ(m.scene.routines().runningCount(), 0u);
}

TEST_F(RoutineFixture, ARoutineMayStopItself) {
    runner->StartRoutine(runner->StopsItself());
    Frames(2);
    EXPECT_EQ(runner->log, (Log{"still running until the next wait"}));
    EXPECT_EQ(m.scene.routines().runningCount(), 0u);
}

TEST_F(RoutineFixture, AnExceptionEndsOnlyThatRoutineAndIsLoggedWithItsOwner) {
    LogCapture capture;
    runner->StartRoutine(runner->Throws());
    auto other = runner->StartRoutine(runner->Frames(5));
    // Throws fails in frame 1. The other routine would end in frame 5, so it is still alive here
    // after frame 3 and again after frame 4 below.
    Frames(3);
    EXPECT_TRUE(runner->IsRunning(other));
    EXPECT_EQ(m.scene.routines().runningCount(), 1u);
    EXPECT_NE(capture.text().find("routine of Root/Runner (Runner) failed: routine broke"), std::string::npos)
        << capture.text();

    runner->StartRoutine(runner->ConditionThrows());
    Frames(1);
    EXPECT_EQ(m.scene.routines().runningCount(), 1u) << "only the routine whose condition threw ends";
    EXPECT_NE(capture.text().find("condition broke"), std::string::npos);
}

TEST_F(RoutineFixture, InactiveOwnerCannotStartRoutines) {
    LogCapture capture;
    element->SetActive(false);
    // The returned handle tests false and the body never began, or its first line would be in the
    // log.
    EXPECT_FALSE(runner->StartRoutine(runner->Frames(1)));
    EXPECT_TRUE(runner->log.empty());
}

TEST_F(RoutineFixture, PendingOperationResumesInTheFirstFrameItIsDone) {
    auto op = std::make_shared<FakeOperation>();
    runner->StartRoutine(runner->AwaitShared(op));
    Frames(2);
    EXPECT_TRUE(runner->log.empty());
    op->finished = true;
    Frames(1);
    EXPECT_EQ(runner->log, (Log{"operation done 3 same"}));
    EXPECT_EQ(op->cancels, 0);

    // Already done: the routine goes straight on.
    auto ready = std::make_shared<FakeOperation>();
    ready->finished = true;
    // No frame is run after this start, so the number is still 3 and the second line comes from
    // within StartRoutine.
    runner->StartRoutine(runner->AwaitShared(ready));
    EXPECT_EQ(runner->log.back(), "operation done 3 same");
    EXPECT_EQ(runner->log.size(), 2u);
}

TEST_F(RoutineFixture, PendingOperationHeldByReference) {
    FakeOperation op;
    runner->StartRoutine(runner->AwaitReference(&op));
    Frames(1);
    op.finished = true;
    Frames(1);
    EXPECT_EQ(runner->log, (Log{"reference done same"}));
}

TEST_F(RoutineFixture, PendingOperationIsCancelledWhenItsRoutineStops) {
    auto stopped = std::make_shared<FakeOperation>();
    auto handle = runner->StartRoutine(runner->AwaitShared(stopped));
    auto destroyed = std::make_shared<FakeOperation>();
    runner->StartRoutine(runner->AwaitShared(destroyed));
    Frames(1);
    runner->StopRoutine(handle);
    // Cancelled inside StopRoutine, with no frame in between; the other operation is cancelled by
    // the end of the frame that destroys its owner.
    EXPECT_EQ(stopped->cancels, 1);
    EXPECT_EQ(destroyed->cancels, 0);
    Destroy(&runner->element());
    Frames(1);
    EXPECT_EQ(destroyed->cancels, 1);
    // Just the test's own pointer is left: the stopped coroutine has released its copies too.
    EXPECT_EQ(stopped.use_count(), 1) << "the scheduler lets go of the operation";
}

}  // namespace
}  // namespace engine::testing
