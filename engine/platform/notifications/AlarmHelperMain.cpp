// ovenfeest-alarms: the kitchen timers' alarm clock outside the app. The app starts it when it
// schedules an alarm; it rings the alarms at their time through the desktop's notification service,
// also after the app has quit, and ends when nothing is left to ring.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/platform/notifications/AlarmHelper.h"

int main(int argc, char** argv) {
    std::string dataFolder;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--data-dir") dataFolder = argv[i + 1];
    if (dataFolder.empty()) {
        std::fprintf(stderr, "usage: ovenfeest-alarms --data-dir FOLDER\n");
        return 2;
    }
    // A session of its own, so that ending the app (or its terminal) leaves the alarms running, and
    // nothing the app had open stays open here.
    setsid();
    close_range(3, ~0U, 0);
    // Nobody reads the helper's output: the app's terminal or a test's pipe must not stay open
    // because of it.
    if (FILE* null = std::freopen("/dev/null", "r", stdin)) (void)null;
    if (FILE* null = std::freopen("/dev/null", "w", stdout)) (void)null;
    if (FILE* null = std::freopen("/dev/null", "w", stderr)) (void)null;
    return engine::alarms::RunAlarmHelper(dataFolder);
}
