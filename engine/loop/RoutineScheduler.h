#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/loop/Routine.h"

namespace engine {

class Component;

// Keeps the running routines of one scene and resumes them at their points of the frame. Routines are
// resumed in the order they were started. A routine that throws ends there; the failure is logged with
// its owner's path and the others go on.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once until its first wait. The handle reads as stopped if it ended already.
    RoutineHandle Start(Routine routine, Component* owner);

    // Stops the routine (and a routine it runs nested); a pending operation it waits on is cancelled.
    // A routine may stop itself: it ends when it next suspends.
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    void StopEverything();

    bool IsRunning(RoutineHandle handle) const;
    std::size_t runningCount() const { return byId_.size(); }

    // The routine passes of a frame: after Update (frames, times, predicates, operations, other routines)
    // and after drawing (EndOfFrame).
    void RunFramePass();
    void RunEndOfFramePass();

    std::uint64_t tick() const { return tick_; }

    // Used by the awaiter of a nested routine: starts it for the same owner, and returns true when it is
    // still running, so that the parent waits for it.
    bool StartNested(Routine nested, Routine::promise_type& parent);

private:
    struct Record;
    Record* Find(std::uint64_t id) const;
    Record* Launch(Routine routine, Component* owner, std::uint64_t parent);
    void Resume(Record* record);
    void Finish(Record* record, bool completed);
    bool IsReady(Record& record, bool endOfFrame, std::uint64_t passTick);
    void RunPass(bool endOfFrame);
    void Compact();

    std::vector<std::unique_ptr<Record>> records_;
    std::unordered_map<std::uint64_t, Record*> byId_;
    std::uint64_t nextId_ = 1;
    std::uint64_t tick_ = 0;
    int busy_ = 0;
    bool needsCompaction_ = false;
};

}  // namespace engine
