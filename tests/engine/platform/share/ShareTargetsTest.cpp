/*
 * Runs ShareTargets against real files, a real child process and the clipboard, and checks what
 * each leaves behind. The tests point environment variables into a temporary folder, so saved
 * files and the mail program's record end up there and not in the user's own folders. Each test
 * creates its TempDir before its ScopedEnv objects; C++ destroys locals in reverse, so the
 * variables are restored while the folder object still exists.
 */
#include "engine/platform/share/ShareTargets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/server/TestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ovf::server::testing::TempDir;
using ovf::server::testing::WriteFile;

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// so a missing file shows up as a failed comparison.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets an environment variable for the test's length.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied before setenv, which may invalidate the pointer that getenv
        // returned. The name is kept as a bare pointer, so it must outlive the object, as the
        // string literals used here do.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // A variable that was not set before is removed again, since being set to an empty string
        // is a different state.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ShareTargetsTest, SavingTwiceKeepsBothFilesInTheFolderOfTheirKind) {
    TempDir dir;
    ScopedEnv pictures("XDG_PICTURES_DIR", (dir.path() / "Afbeeldingen").string());
    ScopedEnv downloads("XDG_DOWNLOAD_DIR", (dir.path() / "Downloads").string());
    WriteFile(dir.path() / "share.jpg", "first picture");
    std::string error;
    auto first = ShareTargets::SaveToUserFolder((dir.path() / "share.jpg").string(), "image/jpeg", &error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(fs::path(*first), dir.path() / "Afbeeldingen" / "Ovenfeest-share.jpg");

    // The same source path now holds other content, so the second save meets a taken name: it must
    // get the suffix -2 and leave the first copy untouched.
    WriteFile(dir.path() / "share.jpg", "second picture");
    auto second = ShareTargets::SaveToUserFolder((dir.path() / "share.jpg").string(), "image/jpeg", &error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(fs::path(*second), dir.path() / "Afbeeldingen" / "Ovenfeest-share-2.jpg");
    EXPECT_EQ(ReadText(*first), "first picture");
    EXPECT_EQ(ReadText(*second), "second picture");

    WriteFile(dir.path() / "lijst.txt", "bloem, suiker");
    auto text = ShareTargets::SaveToUserFolder((dir.path() / "lijst.txt").string(), "text/plain", &error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(fs::path(*text).parent_path(), dir.path() / "Downloads");

    EXPECT_FALSE(ShareTargets::SaveToUserFolder((dir.path() / "missing.jpg").string(), "image/jpeg", &error));
}

TEST(ShareTargetsTest, TheMailProgramGetsEachArgumentAsItStandsAndNoShellReadsThem) {
    TempDir dir;
    // A recording xdg-email on PATH, and a home whose canary must survive a subject meant for a shell.
    const fs::path bin = dir.path() / "bin";
    const fs::path record = dir.path() / "arguments";
    // The script writes to a .part file and renames it at the end, so the record exists only once
    // it is complete. The "--" line after each argument shows where one ends, so a split or joined
    // argument changes the text.
    WriteFile(bin / "xdg-email", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n--\\n' \"$a\"; done > \"" +
                                     record.string() + ".part\"\nmv \"" + record.string() + ".part\" \"" +
                                     record.string() + "\"\n");
    chmod((bin / "xdg-email").c_str(), 0755);
    WriteFile(dir.path() / "home" / "canary", "still here");
    // The recording script's folder comes first, so it wins over an installed xdg-email; the
    // system folders stay because the script needs mv.
    ScopedEnv path("PATH", bin.string() + ":/usr/bin:/bin");
    ScopedEnv home("HOME", (dir.path() / "home").string());

    ASSERT_TRUE(ShareTargets::ComposeMail("$(rm -rf ~)", "Bekijk dit recept; `touch /tmp/x` & meer", "/tmp/share.jpg"));
    // The script runs in its own process, so the test polls for the record for about 5 seconds
    // (500 times 10 ms). If it never appears, the comparison below fails on an empty string.
    for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadText(record),
              "--utf8\n--\n--subject\n--\n$(rm -rf ~)\n--\n--body\n--\nBekijk dit recept; `touch /tmp/x` & meer\n--\n"
              "--attach\n--\n/tmp/share.jpg\n--\n");
    EXPECT_EQ(ReadText(dir.path() / "home" / "canary"), "still here");
}

TEST(ShareTargetsTest, CopiedTextCanBeReadBackWithoutAWindow) {
    ShareTargets::CopyText("Appeltaart\nmet kaneel");
    EXPECT_EQ(ShareTargets::ClipboardText(), "Appeltaart\nmet kaneel");
}

}  // namespace
}  // namespace engine
