/*
 * Starts a dbus-daemon as a child process and learns its address from what it prints. The
 * constructor does all the work and blocks until the daemon has printed the address or has exited;
 * the destructor terminates the daemon and waits for it.
 */
#include "tests/engine/platform/support/PrivateSessionBus.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ovf::test {

PrivateSessionBus::PrivateSessionBus() {
    const std::string config = (folder_.path() / "bus.conf").string();
    server::testing::WriteFile(config,
                               "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                               "<busconfig><type>session</type><listen>unix:dir=" +
                                   folder_.path().string() +
                                   "</listen><auth>EXTERNAL</auth>"
                                   "<policy context=\"default\"><allow send_destination=\"*\"/><allow own=\"*\"/>"
                                   "<allow receive_sender=\"*\"/></policy></busconfig>\n");
    int out[2];
    // Returning here leaves the address empty and the pid at -1, so the destructor has nothing to
    // stop.
    if (pipe(out) != 0) return;
    daemon_ = fork();
    if (daemon_ == 0) {
        // The daemon is told to print its address on descriptor 1, which is now the pipe.
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        const std::string option = "--config-file=" + config;
        // With --nofork the daemon remains this very child, so the stored pid is the one to signal
        // later.
        execlp("dbus-daemon", "dbus-daemon", option.c_str(), "--nofork", "--nopidfile", "--print-address=1",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's write end closed, a failed exec ends the pipe and the read returns 0
    // instead of blocking for good.
    close(out[1]);
    char buffer[512] = {};
    const ssize_t got = read(out[0], buffer, sizeof buffer - 1);
    close(out[0]);
    address_ = got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
    while (!address_.empty() && address_.back() == '\n') address_.pop_back();
}

PrivateSessionBus::~PrivateSessionBus() {
    if (daemon_ > 0) {
        kill(daemon_, SIGTERM);
        waitpid(daemon_, nullptr, 0);
    }
}

}  // namespace ovf::test
