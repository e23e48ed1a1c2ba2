#pragma once

namespace engine {

// SIGINT and SIGTERM as a request to end the app the way closing its window does. The handler only
// notes which signal came (all a signal handler may safely do); whoever owns the loop asks
// QuitSignal() once a frame and ends the loop, so the scene is torn down and the settings store is
// closed on the main thread.
//
// Installed early, before any library sets handlers of its own: SDL leaves a handler that is not the
// default one in place, so it cannot swallow the signals into an event queue nobody reads when the
// app runs without a window.
class QuitSignals {
public:
    // Installs the handlers for SIGINT and SIGTERM and forgets a signal noted before; Restore puts
    // back the handlers that were there before (a program that runs the app inside another, a test,
    // gets its own handling back). Install and Restore go in pairs: InstalledForRun does both.
    static void Install();
    static void Restore();
    // The last of the two signals received since installation, or 0.
    static int Received();

    // The handlers for the lifetime of one run.
    struct InstalledForRun {
        InstalledForRun() { Install(); }
        ~InstalledForRun() { Restore(); }
        InstalledForRun(const InstalledForRun&) = delete;
        InstalledForRun& operator=(const InstalledForRun&) = delete;
    };
    // The conventional exit status of a program ended by that signal: 128 + its number.
    static int ExitStatus(int signal) { return 128 + signal; }
};

}  // namespace engine
