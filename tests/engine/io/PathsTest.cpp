#include "engine/io/Paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/engine/io/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class PathsTest : public ::testing::Test {
protected:
    void TearDown() override { Paths::SetDataDir(""); }
    TempFolder folder;
};

TEST_F(PathsTest, XdgFoldersAreUsedAndCreated) {
    ScopedEnv data("XDG_DATA_HOME", folder.path("data"));
    ScopedEnv cache("XDG_CACHE_HOME", folder.path("cache"));
    EXPECT_EQ(Paths::persistentDataPath(), folder.path("data/ovenfeest"));
    EXPECT_EQ(Paths::temporaryCachePath(), folder.path("cache/ovenfeest"));
    EXPECT_TRUE(fs::is_directory(folder.path("data/ovenfeest")));
    EXPECT_TRUE(fs::is_directory(folder.path("cache/ovenfeest")));
}

TEST_F(PathsTest, MissingOrRelativeXdgVariablesFallBackToHome) {
    ScopedEnv home("HOME", folder.root().string());
    ScopedEnv data("XDG_DATA_HOME", "relative/data");
    ScopedEnv cache("XDG_CACHE_HOME", "");
    EXPECT_EQ(Paths::persistentDataPath(), folder.path(".local/share/ovenfeest"));
    EXPECT_EQ(Paths::temporaryCachePath(), folder.path(".cache/ovenfeest"));
}

TEST_F(PathsTest, ChosenDataDirHoldsBothFolders) {
    ScopedEnv data("XDG_DATA_HOME", folder.path("xdg"));
    Paths::SetDataDir(folder.path("profile/"));
    EXPECT_EQ(Paths::persistentDataPath(), folder.path("profile"));
    EXPECT_EQ(Paths::temporaryCachePath(), folder.path("profile/cache"));
    EXPECT_TRUE(fs::is_directory(folder.path("profile/cache")));
    Paths::SetDataDir("");
    EXPECT_EQ(Paths::persistentDataPath(), folder.path("xdg/ovenfeest"));
}

}  // namespace
}  // namespace engine
