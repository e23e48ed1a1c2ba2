#include "engine/platform/QuitSignals.h"

#include <signal.h>

#include <atomic>

namespace engine {

namespace {

// Lock-free, so the handler may write it from any thread the signal lands on.
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void NoteQuitSignal(int signal) { received.store(signal, std::memory_order_relaxed); }

struct sigaction previousInt {}, previousTerm {};

}  // namespace

void QuitSignals::Install() {
    received.store(0, std::memory_order_relaxed);
    struct sigaction action {};
    action.sa_handler = NoteQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on: the loop notices the signal at its next frame.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

void QuitSignals::Restore() {
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
}

int QuitSignals::Received() { return received.load(std::memory_order_relaxed); }

}  // namespace engine
