/*
 * Starts programs with posix_spawnp, either detached or with their output collected, and searches
 * PATH. Both ways of starting reap the child with waitpid: SpawnDetached on a background thread,
 * RunAndCapture before it returns.
 */
#include "engine/platform/Spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

extern char** environ;

namespace engine {

namespace {

// The pointers lead into `copy`, which must stay alive and unchanged until the spawn call is over.
// The strings are copied because the argument vector takes char* rather than const char*.
std::vector<char*> ArgumentVector(std::vector<std::string>& copy) {
    std::vector<char*> argv;
    for (std::string& argument : copy) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

bool SpawnDetached(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return false;
    std::vector<std::string> copy = arguments;
    std::vector<char*> argv = ArgumentVector(copy);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    // The program hands its job on and ends; it is reaped so that it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

ProgramResult RunAndCapture(const std::vector<std::string>& arguments, const std::function<void(pid_t)>& started) {
    ProgramResult result;
    if (arguments.empty()) return result;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    std::vector<std::string> copy = arguments;
    std::vector<char*> argv = ArgumentVector(copy);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to go before reading: while it is open, the read loop below would
    // never see the end of the output.
    close(pipeEnds[1]);
    if (rc != 0) {
        close(pipeEnds[0]);
        return result;
    }
    // Called before waitpid, so the id still belongs to this child and cannot have been reused.
    if (started) started(pid);
    result.started = true;
    char buffer[4096];
    ssize_t got;
    // Past the limit bytes are still read but dropped, since a full pipe would block the child.
    // The limit is tested before each append, so the output may exceed 1 MiB by up to 4095 bytes.
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        // A file name is short; a program that writes without end is not read without end.
        if (result.output.size() < (1u << 20)) result.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = ExitCode(status);
    return result;
}

std::optional<std::string> FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path || program.empty() || program.find('/') != std::string::npos) return std::nullopt;
    std::string folders = path;
    std::size_t start = 0;
    // With "/usr/bin:/bin" the passes take 0 to 8, then 9 to 13; start becomes 14, past the size
    // of 13, and the loop ends.
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            std::string candidate = folder + "/" + program;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace engine
