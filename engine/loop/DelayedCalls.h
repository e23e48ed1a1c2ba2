#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/loop/MemberKey.h"

namespace engine {

class Component;

// Calls scheduled on components (Component::Invoke): run after the frame's routines, on scaled time, in
// the order they fall due. A call keeps its place while its element is inactive; it dies with its
// component. A call that throws is logged with its owner's path and the frame goes on.
class DelayedCalls {
public:
    DelayedCalls();
    ~DelayedCalls();

    // repeatRate <= 0: once. Otherwise again every repeatRate seconds until cancelled.
    void Add(Component* owner, MemberKey method, std::function<void()> call, double delay, double repeatRate);
    void Cancel(const Component* owner, const MemberKey& method);
    void CancelAll(const Component* owner);
    bool IsPending(const Component* owner, const MemberKey* method) const;  // nullptr: any method
    std::size_t pendingCount() const;

    // Runs the calls due at scaled time `now`; calls added meanwhile wait for a later pass.
    void RunDue(double now);

private:
    struct Entry;
    void Compact();
    static void CancelEntry(Entry& entry);

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<Entry*> due_;
    std::uint64_t nextSequence_ = 1;
    int passDepth_ = 0;
};

}  // namespace engine
