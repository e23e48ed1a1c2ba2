/*
 * Shows one file chooser at a time by trying a list of runners in order until one gives an answer.
 * Open builds the list, ends any earlier chooser and starts TryNext, which moves on whenever a
 * runner reports itself unavailable. Every ending goes through Finish, whose answered flag ensures
 * a single result. The shared state is guarded by one mutex, which is released before runners or
 * result callbacks are called.
 */
#include "engine/platform/gallery/FileChooser.h"

#include <mutex>

#include "engine/io/Log.h"

namespace engine {

namespace {

// One open chooser: the runners still to try, the one showing now, and the caller's answer, given
// exactly once.
struct Pending : std::enable_shared_from_this<Pending> {
    ChooserRequest request;
    FileChooser::Result result;
    std::vector<std::shared_ptr<ChooserRunner>> runners;
    std::size_t next = 0;
    std::shared_ptr<ChooserRunner> showing;
    bool answered = false;
};

struct Chooser {
    std::mutex mutex;
    std::vector<std::shared_ptr<ChooserRunner>> desktop;
    // While false, the next Open that uses desktop runners creates the portal and zenity pair.
    bool desktopSet = false;
    bool useDesktop = true;
    std::shared_ptr<ChooserRunner> inApp;
    std::shared_ptr<Pending> open;
};

Chooser& State() {
    static Chooser state;
    return state;
}

// Ends the pending chooser with this answer unless it already has one; the result runs outside the lock.
void Finish(const std::shared_ptr<Pending>& pending, std::optional<std::string> path, bool dismiss) {
    std::shared_ptr<ChooserRunner> showing;
    {
        std::lock_guard lock(State().mutex);
        if (pending->answered) return;
        pending->answered = true;
        // A newer chooser may already have taken this place, and it must not be cleared.
        if (State().open == pending) State().open.reset();
        showing = pending->showing;
    }
    // The lock is free by now, so a runner may answer from within Dismiss; that answer finds
    // answered set and is ignored.
    if (dismiss && showing) showing->Dismiss();
    if (pending->result) pending->result(std::move(path));
}

void TryNext(const std::shared_ptr<Pending>& pending) {
    std::shared_ptr<ChooserRunner> runner;
    {
        std::lock_guard lock(State().mutex);
        if (pending->answered) return;
        if (pending->next >= pending->runners.size()) {
            runner.reset();
        } else {
            // With three runners, next goes from 0 to 3 as each proves unavailable; the following
            // call finds the list used up and answers with no path.
            runner = pending->runners[pending->next++];
        }
        pending->showing = runner;
    }
    if (!runner) {
        log::Warn("No file chooser is available on this machine");
        Finish(pending, std::nullopt, false);
        return;
    }
    // The open state keeps the pending chooser alive, not the callback. A weak pointer avoids an
    // ownership cycle if a runner stores the callback, and lets a late answer find nothing.
    std::weak_ptr<Pending> weak = pending;
    const std::string name = runner->name();
    runner->Open(pending->request, [weak, name](ChooserOutcome outcome, const std::string& path) {
        auto self = weak.lock();
        if (!self) return;
        switch (outcome) {
            case ChooserOutcome::Chosen: Finish(self, path, false); break;
            case ChooserOutcome::Cancelled: Finish(self, std::nullopt, false); break;
            case ChooserOutcome::Unavailable:
                log::Debug("The {} file chooser is not available; trying the next", name);
                TryNext(self);
                break;
        }
    });
}

}  // namespace

void FileChooser::Open(const ChooserRequest& request, Result result) {
    auto pending = std::make_shared<Pending>();
    pending->request = request;
    pending->result = std::move(result);
    std::shared_ptr<Pending> earlier;
    {
        std::lock_guard lock(State().mutex);
        Chooser& s = State();
        if (s.useDesktop) {
            if (!s.desktopSet) {
                s.desktop = {MakePortalChooser(), MakeZenityChooser()};
                s.desktopSet = true;
            }
            pending->runners = s.desktop;
        }
        if (s.inApp) pending->runners.push_back(s.inApp);
        // The new chooser takes the place before the earlier one is finished, so Finish leaves it
        // alone and the earlier caller receives no path.
        earlier = std::move(s.open);
        s.open = pending;
    }
    if (earlier) Finish(earlier, std::nullopt, true);
    TryNext(pending);
}

void FileChooser::SetDesktopRunners(std::vector<std::shared_ptr<ChooserRunner>> runners) {
    std::lock_guard lock(State().mutex);
    // An empty list restores the default pair at the next Open. A chooser already open keeps its
    // own copy of the list.
    State().desktopSet = !runners.empty();
    State().desktop = std::move(runners);
}

void FileChooser::UseDesktopRunners(bool use) {
    std::lock_guard lock(State().mutex);
    State().useDesktop = use;
}

void FileChooser::SetInAppRunner(std::shared_ptr<ChooserRunner> runner) {
    std::lock_guard lock(State().mutex);
    State().inApp = std::move(runner);
}

bool FileChooser::AnswerOpen(std::optional<std::string> path) {
    std::shared_ptr<Pending> open;
    {
        std::lock_guard lock(State().mutex);
        open = State().open;
    }
    if (!open) return false;
    // Dismisses the runner on show as well, since this answer did not come from it.
    Finish(open, std::move(path), true);
    return true;
}

bool FileChooser::IsOpen() {
    std::lock_guard lock(State().mutex);
    return State().open != nullptr;
}

}  // namespace engine
