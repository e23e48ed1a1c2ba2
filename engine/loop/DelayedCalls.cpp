/*
 * Keeps scheduled calls as heap entries and runs the due ones from a sorted list of raw pointers.
 * Cancelling only marks an entry and takes it off its owner's count. Compact erases the marked
 * entries once no pass is running, so a call may add or cancel others without freeing an entry the
 * pass still points to.
 */
#include "engine/loop/DelayedCalls.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/Failure.h"
#include "engine/scene/Handle.h"

namespace engine {

struct DelayedCalls::Entry {
    Component* owner = nullptr;
    Handle<Object> ownerHandle;  // for the log line of a call that destroyed its own owner
    MemberKey method;
    std::function<void()> call;
    double due = 0;
    double repeatRate = 0;
    std::uint64_t sequence = 0;
    bool cancelled = false;
};

DelayedCalls::DelayedCalls() = default;
DelayedCalls::~DelayedCalls() = default;

void DelayedCalls::Add(Component* owner, MemberKey method, std::function<void()> call, double delay, double repeatRate) {
    auto entry = std::make_unique<Entry>();
    entry->owner = owner;
    entry->ownerHandle = Handle<Object>(static_cast<Object*>(owner));
    entry->method = method;
    entry->call = std::move(call);
    // A negative delay counts as zero. Even then, a call added from inside a pass is not in that
    // pass's due list.
    entry->due = Time::time() + std::max(delay, 0.0);
    entry->repeatRate = repeatRate;
    entry->sequence = nextSequence_++;
    ++owner->delayedCallCount_;
    entries_.push_back(std::move(entry));
}

void DelayedCalls::CancelEntry(Entry& entry) {
    entry.cancelled = true;
    // The owner is null after the first cancel, so the count cannot go down twice for one entry.
    if (entry.owner) --entry.owner->delayedCallCount_;
    entry.owner = nullptr;
}

void DelayedCalls::Cancel(const Component* owner, const MemberKey& method) {
    for (auto& e : entries_)
        if (!e->cancelled && e->owner == owner && e->method == method) CancelEntry(*e);
    Compact();
}

void DelayedCalls::CancelAll(const Component* owner) {
    for (auto& e : entries_)
        if (!e->cancelled && e->owner == owner) CancelEntry(*e);
    Compact();
}

bool DelayedCalls::IsPending(const Component* owner, const MemberKey* method) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) {
        return !e->cancelled && e->owner == owner && (!method || e->method == *method);
    });
}

std::size_t DelayedCalls::pendingCount() const {
    return std::size_t(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->cancelled; }));
}

// A repeating call runs at most once per pass, and its next due time follows from the old one, not
// from now. With a rate of 0.5, a call due at 1.0 but run at 1.2 is due again at 1.5, so late
// frames add no drift.
void DelayedCalls::RunDue(double now) {
    if (entries_.empty()) return;
    ++passDepth_;
    due_.clear();
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (!e->cancelled && now >= e->due) due_.push_back(e);
    }
    std::stable_sort(due_.begin(), due_.end(),
                     [](const Entry* a, const Entry* b) { return a->due != b->due ? a->due < b->due : a->sequence < b->sequence; });
    for (Entry* e : due_) {
        // A call earlier in this pass may have cancelled this one after it was collected.
        if (e->cancelled) continue;
        // Settled before the call, so that the call may cancel itself or ask IsInvoking.
        if (e->repeatRate > 0)
            e->due += e->repeatRate;
        else
            CancelEntry(*e);
        try {
            e->call();
        } catch (...) {
            // A one-shot entry has already lost its owner pointer here, so the log relies on the
            // handle.
            ReportFailure(e->ownerHandle.get(), "delayed call", std::current_exception());
        }
    }
    due_.clear();
    --passDepth_;
    Compact();
}

void DelayedCalls::Compact() {
    if (passDepth_ > 0) return;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->cancelled; });
}

}  // namespace engine
