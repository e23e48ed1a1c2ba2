#pragma once

#include <string>

namespace engine::alarms {

// Where one data folder's alarm helper keeps its things: the folder "alarms" inside the data folder
// (0700) with the schedule "alarms.sqlite", the lock that lets one helper run per folder and the
// socket "alarms.sock" (0600). A socket path too long for the system goes to a folder of the user's
// own under XDG_RUNTIME_DIR (or /tmp), named after the data folder.
struct AlarmPaths {
    std::string folder;
    std::string schedule;
    std::string lock;
    std::string socket;

    static AlarmPaths For(const std::string& dataFolder);
    // Makes the folders with their permissions; false when that failed.
    bool Prepare() const;
};

// The helper's whole run: takes the folder's lock (another helper running ends this one at once with
// 0), serves the socket and rings every alarm at its time through the desktop's notification service,
// and ends once nothing is scheduled and nobody talks to it. Returns the exit code.
int RunAlarmHelper(const std::string& dataFolder);

}  // namespace engine::alarms
