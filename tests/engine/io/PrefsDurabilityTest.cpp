#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/io/Prefs.h"
#include "tests/engine/io/PrefsWriterValues.h"
#include "tests/engine/io/TempFolder.h"

extern char** environ;

namespace engine {
namespace {

// Starts the writer with its standard output on a pipe; returns its process id and the pipe's
// reading end.
std::pair<pid_t, int> StartWriter(const std::string& file, const std::string& round) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> args = {OVF_PREFS_WRITER, file, round};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    return {pid, fds[0]};
}

bool ReadReport(int fd, std::uint32_t& value) {
    auto* bytes = reinterpret_cast<char*>(&value);
    size_t got = 0;
    while (got < sizeof value) {
        ssize_t n = read(fd, bytes + got, sizeof value - got);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// The writer is killed after a random number of acknowledged writes, so the kill falls at an
// arbitrary point of a later write (or of opening the store, when the number is zero). Every write
// that was acknowledged before the kill, in this round and all earlier ones, must be in the store.
TEST(PrefsDurabilityTest, EveryReturnedWriteSurvivesSigkill) {
    TempFolder folder;
    const std::string file = folder.path("prefs.sqlite");
    std::mt19937 random(std::random_device{}());
    std::vector<std::uint32_t> acknowledged;

    for (int round = 0; round < 20; ++round) {
        const std::string name = "round" + std::to_string(round);
        auto [pid, fd] = StartWriter(file, name);
        ASSERT_GT(pid, 0);
        const std::uint32_t killAfter = std::uniform_int_distribution<std::uint32_t>(0, 200)(random);

        std::uint32_t count = 0, value = 0;
        if (killAfter == 0) kill(pid, SIGKILL);
        while (ReadReport(fd, value)) {
            EXPECT_EQ(value, count);
            if (++count == killAfter) kill(pid, SIGKILL);
        }
        close(fd);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own: " << status;
        acknowledged.push_back(count);

        Prefs prefs(file);
        ASSERT_FALSE(prefs.inMemory());
        for (int r = 0; r <= round; ++r)
            for (std::uint32_t i = 0; i < acknowledged[static_cast<size_t>(r)]; ++i)
                ASSERT_TRUE(HoldsValue(prefs, "round" + std::to_string(r), i)) << "round " << r << " key " << i;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.root()))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace engine
