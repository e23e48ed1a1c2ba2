// SIGTERM and SIGINT end the program cleanly in every mode that runs without a display: the loop
// stops at its next frame, the scene is torn down, the settings store is closed (its write-ahead log
// folded back and removed), and the exit status says which signal ended it.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/server/Subprocess.h"
#include "tests/server/TestSupport.h"

namespace ovf::test {
namespace {

using server::testing::Subprocess;

// Runs the program with its log on the pipe, and reads the log until the program says it runs.
class RunningApp {
  public:
    explicit RunningApp(const std::string& arguments)
        : process({"/bin/sh", "-c", std::string("exec '") + OVF_APP_EXE + "' " + arguments + " 2>&1"}) {}

    bool AwaitRunning() {
        for (std::string line = process.ReadLine(); !line.empty(); line = process.ReadLine()) {
            log += line + "\n";
            if (line.find("Running; SIGINT or SIGTERM ends the app") != std::string::npos) return true;
        }
        return false;
    }

    Subprocess process;
    std::string log;
};

TEST(QuitSignals, EndTheAppCleanlyHeadlessWithAndWithoutAScript) {
    server::testing::TempDir dir;
    const auto script = dir.path() / "long.script";
    std::ofstream(script) << "wait 3600\nscreenshot never\n";
    struct Case {
        const char* name;
        std::string arguments;
        int signal;
    } cases[] = {
        {"headless, no script, SIGTERM", "--headless --demo", SIGTERM},
        {"headless, no script, SIGINT", "--headless --demo", SIGINT},
        {"script, SIGINT", "--demo --script '" + script.string() + "' --out '" + (dir.path() / "shots").string() + "'",
         SIGINT},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = dir.path() / ("data" + std::to_string(++run));
        RunningApp app(c.arguments + " --data-dir '" + data.string() + "'");
        ASSERT_TRUE(app.AwaitRunning()) << app.log;
        app.process.Signal(c.signal);
        std::string rest;
        EXPECT_EQ(app.process.Wait(&rest), 128 + c.signal) << app.log << rest;
        EXPECT_NE(rest.find("Ended by signal " + std::to_string(c.signal)), std::string::npos) << rest;
        EXPECT_TRUE(std::filesystem::exists(data / "prefs.sqlite"));
        EXPECT_FALSE(std::filesystem::exists(data / "prefs.sqlite-wal")) << "the store was not closed";
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "shots" / "never.png"));
    }
}

}  // namespace
}  // namespace ovf::test
