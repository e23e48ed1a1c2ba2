/*
 * Owns started coroutines and resumes them when their waits end. A routine runs at once up to its
 * first wait; after that, each pass puts the wait in its promise to IsReady and calls Resume or
 * Finish. Finish takes the routine out of the id table and destroys the coroutine, but leaves an
 * empty record in the list. Compact removes such records only when busy_ is zero, so the indexes
 * and record pointers of calls still on the stack stay valid.
 */
#include "engine/loop/RoutineScheduler.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/Failure.h"

namespace engine {

// An empty handle marks a record that has ended and awaits compaction. While running is set the
// coroutine is on the stack and must not be destroyed, so a stop is only noted in stopRequested.
struct RoutineScheduler::Record {
    std::uint64_t id = 0;
    Routine::Handle handle;
    Component* owner = nullptr;  // cleared when the owner goes while the routine runs
    std::uint64_t parent = 0;    // the routine that runs this one nested
    std::uint64_t nested = 0;    // the routine this one runs nested
    bool running = false;
    bool stopRequested = false;
};

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineScheduler::Record* RoutineScheduler::Find(std::uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return handle && byId_.contains(handle.id()); }

// Registers a routine without running it. The owner's count rises here and falls once, either in
// Finish or where a stop detaches the owner from a running routine.
RoutineScheduler::Record* RoutineScheduler::Launch(Routine routine, Component* owner, std::uint64_t parent) {
    Routine::Handle handle = routine.release();
    if (!handle) return nullptr;
    auto record = std::make_unique<Record>();
    record->id = nextId_++;
    record->handle = handle;
    record->owner = owner;
    record->parent = parent;
    handle.promise().scheduler = this;
    handle.promise().id = record->id;
    if (owner) ++owner->routineCount_;
    Record* raw = record.get();
    byId_[raw->id] = raw;
    records_.push_back(std::move(record));
    return raw;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    Record* record = Launch(std::move(routine), owner, 0);
    if (!record) return {};
    // Taken before Resume, because a routine that ends at once may have its record freed there.
    const RoutineHandle handle(record->id);
    Resume(record);
    return handle;
}

bool RoutineScheduler::StartNested(Routine nested, Routine::promise_type& parent) {
    Record* parentRecord = Find(parent.id);
    // The nested routine shares its parent's owner, so StopAll for that owner reaches both.
    Record* record = Launch(std::move(nested), parentRecord ? parentRecord->owner : nullptr, parent.id);
    if (!record) return false;
    const std::uint64_t id = record->id;
    if (parentRecord) parentRecord->nested = id;
    detail::WaitState wait;
    wait.kind = detail::WaitKind::Routine;
    wait.routine = id;
    wait.suspendFrame = Time::frameCount();
    wait.suspendTick = tick_;
    parent.wait = std::move(wait);
    // The parent still counts as running here, so if the nested routine ends at once, Finish does
    // not resume the parent; the false returned below lets it go on instead.
    Resume(record);
    if (byId_.contains(id)) return true;
    // It ended before its first wait: the parent goes straight on.
    if (parentRecord) parentRecord->nested = 0;
    parent.wait = {};
    return false;
}

void RoutineScheduler::Resume(Record* record) {
    record->running = true;
    record->handle.promise().wait.kind = detail::WaitKind::None;
    ++busy_;
    record->handle.resume();
    record->running = false;
    auto& promise = record->handle.promise();
    // An exception also brings the coroutine to its end, so after the report it is finished as
    // completed and a waiting parent goes on.
    if (promise.error) {
        ReportFailure(record->owner, "routine", promise.error);
        promise.error = nullptr;
    }
    // A stop requested during the run takes effect here, now that the coroutine is suspended. One
    // that reached its end anyway counts as completed.
    if (record->handle.done())
        Finish(record, true);
    else if (record->stopRequested)
        Finish(record, false);
    --busy_;
    if (busy_ == 0 && needsCompaction_) Compact();
}

// Ends a suspended routine. With completed false, whatever it was waiting for is cancelled or
// stopped as well; with completed true, a parent waiting on it is resumed. A record that has
// already ended is left alone.
void RoutineScheduler::Finish(Record* record, bool completed) {
    Routine::Handle handle = record->handle;
    if (!handle) return;
    auto& wait = handle.promise().wait;
    if (!completed) {
        if (wait.kind == detail::WaitKind::Operation && wait.operation && !wait.operation->done()) {
            try {
                wait.operation->cancel();
            } catch (...) {
                ReportFailure(record->owner, "cancelling an operation", std::current_exception());
            }
        }
        // The link to the parent is cut before the nested routine is stopped. If that routine is
        // itself running, Stop only marks it and it ends at its next wait.
        if (Record* nested = Find(record->nested)) {
            nested->parent = 0;
            Stop(RoutineHandle(nested->id));
        }
    }
    const std::uint64_t id = record->id;
    const std::uint64_t parentId = record->parent;
    record->handle = {};
    byId_.erase(id);
    if (record->owner) --record->owner->routineCount_;
    record->owner = nullptr;
    needsCompaction_ = true;
    // Unlinked first, so that destructors of the routine's locals see a consistent table.
    ++busy_;
    handle.destroy();
    --busy_;

    if (completed && parentId) {
        Record* parent = Find(parentId);
        // The parent goes on in the same pass, provided it still waits for exactly this id. If A
        // runs B and B runs C, the end of C resumes B, and if B then ends, A follows without
        // losing a frame.
        if (parent && parent->handle && !parent->running && !parent->stopRequested &&
            parent->handle.promise().wait.kind == detail::WaitKind::Routine && parent->handle.promise().wait.routine == id) {
            parent->nested = 0;
            Resume(parent);
        }
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Record* record = Find(handle.id());
    if (!record) return;
    if (record->running) {
        record->stopRequested = true;
        return;
    }
    Finish(record, false);
    if (busy_ == 0 && needsCompaction_) Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
    ++busy_;
    // Finish runs destructors that may start routines, so the list is walked by index and its size
    // read anew each time; busy_ keeps it from being compacted meanwhile.
    for (std::size_t i = 0; i < records_.size(); ++i) {
        Record* record = records_[i].get();
        if (!record->handle || record->owner != owner) continue;
        if (record->running) {
            // The owner may be gone before the running routine reaches its next wait, so it is
            // detached now. The null owner also keeps Finish from lowering the count again.
            record->stopRequested = true;
            --record->owner->routineCount_;
            record->owner = nullptr;
        } else {
            Finish(record, false);
        }
    }
    --busy_;
    if (busy_ == 0 && needsCompaction_) Compact();
}

void RoutineScheduler::StopEverything() {
    ++busy_;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        Record* record = records_[i].get();
        if (!record->handle) continue;
        if (record->running) {
            record->stopRequested = true;
            if (record->owner) --record->owner->routineCount_;
            record->owner = nullptr;
        } else {
            Finish(record, false);
        }
    }
    --busy_;
    if (busy_ == 0 && needsCompaction_) Compact();
}

bool RoutineScheduler::IsReady(Record& record, bool endOfFrame, std::uint64_t passTick) {
    auto& wait = record.handle.promise().wait;
    // Keeps even a wait of zero seconds from ending in the frame in which it began.
    const bool laterFrame = Time::frameCount() > wait.suspendFrame;
    switch (wait.kind) {
        case detail::WaitKind::None:
            return false;
        case detail::WaitKind::EndOfFrame:
            // Ticks count passes, two to a frame. A wait begun in the routine pass at tick 7 ends
            // in the end-of-frame pass at tick 8. One begun during tick 8 itself is not below 8
            // and holds until the next frame's end, tick 10.
            return endOfFrame && wait.suspendTick < passTick;
        default:
            if (endOfFrame) return false;
            break;
    }
    switch (wait.kind) {
        case detail::WaitKind::NextFrame:
            return laterFrame;
        case detail::WaitKind::ScaledTime:
            return laterFrame && Time::time() >= wait.until;
        case detail::WaitKind::RealTime:
            return laterFrame && Time::realtimeSinceStartup() >= wait.until;
        case detail::WaitKind::Until:
            if (!laterFrame) return false;
            try {
                return !wait.predicate || wait.predicate();
            } catch (...) {
                ReportFailure(record.owner, "routine condition", std::current_exception());
                // RunPass sees this flag right after and finishes the routine, so a broken
                // condition is reported once and not every frame.
                record.stopRequested = true;
                return false;
            }
        case detail::WaitKind::Routine:
            // Serves waits on a handle, and parents whose nested routine was stopped, since Finish
            // resumes a parent only on completion.
            return !byId_.contains(wait.routine);
        case detail::WaitKind::Operation:
            return laterFrame && (!wait.operation || wait.operation->done());
        default:
            return false;
    }
}

void RoutineScheduler::RunPass(bool endOfFrame) {
    const std::uint64_t passTick = ++tick_;
    ++busy_;
    // Routines started during the pass lie beyond n; they have already run to their first wait.
    const std::size_t n = records_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Record* record = records_[i].get();
        if (!record->handle || record->running) continue;
        const bool ready = IsReady(*record, endOfFrame, passTick);
        // Read after IsReady, which sets the flag when a condition throws.
        if (record->stopRequested)
            Finish(record, false);
        else if (ready)
            Resume(record);
    }
    --busy_;
    if (busy_ == 0 && needsCompaction_) Compact();
}

void RoutineScheduler::RunFramePass() { RunPass(false); }

void RoutineScheduler::RunEndOfFramePass() { RunPass(true); }

// Frees record memory, so callers first check that busy_ is zero.
void RoutineScheduler::Compact() {
    std::erase_if(records_, [](const std::unique_ptr<Record>& r) { return !r->handle; });
    needsCompaction_ = false;
}

}  // namespace engine
