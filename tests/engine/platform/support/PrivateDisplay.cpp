/*
 * Settles once per process which display the tests use, and keeps the outcome in a single static
 * object. The first call to Ensure either takes DISPLAY from the environment or forks an Xvfb and
 * reads its display number through a pipe. Later calls return the stored display or the stored
 * reason without trying again, and the static object's destructor stops and reaps a server that
 * was started.
 */
#include "tests/engine/platform/support/PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace ovf::test {

PrivateDisplay& PrivateDisplay::instance() {
    static PrivateDisplay display;
    return display;
}

PrivateDisplay::~PrivateDisplay() {
    // The pid stays at -1 when the environment supplied the display or the fork failed, so only a
    // server started here is signalled.
    if (server_ > 0) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
}

std::string PrivateDisplay::Ensure(std::string& whyNot) {
    PrivateDisplay& self = instance();
    if (!self.tried_) {
        self.tried_ = true;
        const char* given = std::getenv("DISPLAY");
        // A DISPLAY that is set but empty counts as not set.
        if (given != nullptr && *given != '\0') {
            self.display_ = given;
        } else {
            int pipeEnds[2];
            if (pipe(pipeEnds) != 0) {
                self.failure_ = "no pipe for Xvfb";
            } else {
                const std::string fd = std::to_string(pipeEnds[1]);
                const pid_t parent = getpid();
                self.server_ = fork();
                if (self.server_ == 0) {
                    // The server goes with the test process, also when that one crashes or is killed.
                    prctl(PR_SET_PDEATHSIG, SIGTERM);
                    // If the parent died between fork and prctl, no death signal would ever come;
                    // a changed parent pid reveals that case. This is why the parent's pid is
                    // taken before the fork.
                    if (getppid() != parent) _exit(1);
                    close(pipeEnds[0]);
                    const int quiet = open("/dev/null", O_WRONLY);
                    if (quiet >= 0) dup2(quiet, STDERR_FILENO);
                    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                           static_cast<char*>(nullptr));
                    _exit(127);
                }
                const int spawned = self.server_ > 0 ? 0 : -1;
                // The parent must drop its write end: otherwise a child that exits without writing
                // would not end the pipe, and the loop below would sit out its full 20 seconds.
                close(pipeEnds[1]);
                if (spawned != 0) {
                    self.server_ = -1;
                    self.failure_ = "Xvfb could not be started (is the xvfb package installed?)";
                } else {
                    // The server writes its display number once it accepts connections.
                    std::string number;
                    pollfd wait{pipeEnds[0], POLLIN, 0};
                    char c = 0;
                    while (poll(&wait, 1, 20000) > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
                    // Nothing was read: the server exited early, or stayed silent until the
                    // timeout.
                    if (number.empty()) {
                        self.failure_ = "Xvfb did not report a display (is the xvfb package installed?)";
                    } else {
                        // For example, the bytes "99" and a newline become ":99". DISPLAY is then
                        // set so that libraries in this process and its later children find the
                        // server.
                        self.display_ = ":" + number;
                        setenv("DISPLAY", self.display_.c_str(), 1);
                    }
                }
                close(pipeEnds[0]);
            }
        }
    }
    whyNot = self.failure_;
    return self.display_;
}

}  // namespace ovf::test
