#include "tests/engine/platform/support/PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace ovf::test {

PrivateDisplay& PrivateDisplay::instance() {
    static PrivateDisplay display;
    return display;
}

PrivateDisplay::~PrivateDisplay() {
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
        if (given != nullptr && *given != '\0') {
            self.display_ = given;
        } else {
            int pipeEnds[2];
            if (pipe(pipeEnds) != 0) {
                self.failure_ = "no pipe for Xvfb";
            } else {
                const std::string fd = std::to_string(pipeEnds[1]);
                std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1280x800x24", "-nolisten", "tcp"};
                std::vector<char*> argv;
                for (std::string& a : args) argv.push_back(a.data());
                argv.push_back(nullptr);
                posix_spawn_file_actions_t actions;
                posix_spawn_file_actions_init(&actions);
                posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
                posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
                const int spawned = posix_spawnp(&self.server_, "Xvfb", &actions, nullptr, argv.data(), environ);
                posix_spawn_file_actions_destroy(&actions);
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
                    if (number.empty()) {
                        self.failure_ = "Xvfb did not report a display";
                    } else {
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
