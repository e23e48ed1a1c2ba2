/*
 * Tests the settings store on a file in a folder of its own per test. Values written through one
 * Prefs object are read back through a second one, and a damaged or unreachable file must still
 * leave a store that works. Where a test reopens the file, an inner block ends the first object's
 * life before the second one opens it.
 */
#include "engine/io/Prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/io/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
protected:
    // Must stay above file, whose initialiser uses it: members are initialised in the order of
    // declaration.
    TempFolder folder;
    std::string file = folder.path("prefs.sqlite");
};

TEST_F(PrefsTest, ValuesSurviveReopeningWithEveryKindOfText) {
    // Covers empty text, non-ASCII letters, both kinds of line break, a zero byte (kept by giving
    // the length 7) and text that would act as SQL if pasted into a statement.
    const std::string texts[] = {
        "",
        "gewoon",
        "Crème brûlée — 10 minuten ☕ 🍰 ŽŸ 日本語",
        "regel 1\nregel 2\r\nregel 3\n",
        std::string("met\0nul", 7),
        "'; DROP TABLE prefs; --",
    };
    {
        Prefs prefs(file);
        for (size_t i = 0; i < std::size(texts); ++i) prefs.SetString("text" + std::to_string(i) + "\n🔑", texts[i]);
        prefs.SetInt("int", -123456);
        prefs.SetFloat("float", 0.1f);
        prefs.SetString("", "empty key");
    }
    Prefs prefs(file);
    EXPECT_FALSE(prefs.inMemory());
    for (size_t i = 0; i < std::size(texts); ++i) {
        std::string key = "text" + std::to_string(i) + "\n🔑";
        EXPECT_TRUE(prefs.HasKey(key));
        EXPECT_EQ(prefs.GetString(key, "default"), texts[i]) << key;
    }
    EXPECT_EQ(prefs.GetInt("int"), -123456);
    // Compared exactly, and against 0.1f: the double 0.1 is a different number.
    EXPECT_EQ(prefs.GetFloat("float"), 0.1f);
    EXPECT_EQ(prefs.GetString(""), "empty key");
}

// Stored values are not converted between kinds: the text "42" read as an integer gives the
// default -1, not 42.
TEST_F(PrefsTest, DefaultsForMissingKeysAndForValuesOfAnotherKind) {
    Prefs prefs(file);
    prefs.SetString("text", "42");
    prefs.SetInt("number", 7);
    EXPECT_EQ(prefs.GetInt("missing", 5), 5);
    EXPECT_EQ(prefs.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(prefs.GetString("missing", "d"), "d");
    EXPECT_EQ(prefs.GetInt("text", -1), -1);
    EXPECT_EQ(prefs.GetString("number", "d"), "d");
    EXPECT_EQ(prefs.GetFloat("number", 1.5f), 1.5f);
    EXPECT_FALSE(prefs.HasKey("missing"));
}

TEST_F(PrefsTest, OverwriteChangesKindAndDeletesRemoveKeys) {
    {
        Prefs prefs(file);
        prefs.SetInt("k", 1);
        // A key holds one value, so this text replaces the integer and GetInt later falls back to
        // its default.
        prefs.SetString("k", "now text");
        prefs.SetInt("gone", 3);
        prefs.DeleteKey("gone");
        prefs.DeleteKey("never there");
        prefs.Save();
    }
    Prefs prefs(file);
    EXPECT_EQ(prefs.GetString("k"), "now text");
    EXPECT_EQ(prefs.GetInt("k", -1), -1);
    EXPECT_FALSE(prefs.HasKey("gone"));
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("k"));
}

TEST_F(PrefsTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    const std::string damages[] = {
        std::string("this is not a database at all\n"),
        // A real SQLite header followed by garbage pages.
        std::string("SQLite format 3\0", 16) + std::string(4096 * 3, '\x5a'),
    };
    // A sound store whose table pages were overwritten later on.
    std::string realButTrashed;
    {
        Prefs prefs(file);
        // 400 values of 100 characters are 40,000 bytes, well above the 16,384 that the size check
        // below asks for.
        for (int i = 0; i < 400; ++i) prefs.SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    {
        std::ifstream in(file, std::ios::binary);
        realButTrashed.assign((std::istreambuf_iterator<char>(in)), {});
        ASSERT_GT(realButTrashed.size(), 4096u * 4);
        // Overwrites bytes 8192 to 12287 only, so the header and the file size stay as they were.
        std::fill(realButTrashed.begin() + 4096 * 2, realButTrashed.begin() + 4096 * 3, '\x5a');
    }
    std::vector<std::string> all(std::begin(damages), std::end(damages));
    all.push_back(realButTrashed);
    for (const auto& damage : all) {
        // An empty folder for each case keeps copies set aside by an earlier one out of the count
        // below.
        fs::remove_all(folder.root());
        fs::create_directories(folder.root());
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before Prefs opens it.
        std::ofstream(file, std::ios::binary) << damage;

        Prefs prefs(file);
        EXPECT_FALSE(prefs.inMemory());
        EXPECT_FALSE(prefs.HasKey("anything"));
        prefs.SetInt("after", 1);
        EXPECT_EQ(prefs.GetInt("after"), 1);

        int asideCount = 0;
        for (const auto& entry : fs::directory_iterator(folder.root())) {
            if (entry.path().filename().string().starts_with("prefs.sqlite.damaged-")) {
                ++asideCount;
                std::ifstream in(entry.path(), std::ios::binary);
                std::string kept((std::istreambuf_iterator<char>(in)), {});
                EXPECT_EQ(kept, damage);
            }
        }
        EXPECT_EQ(asideCount, 1);
    }
}

// The parent folders do not exist, so the file cannot be created, yet set and get must still work
// on this object.
TEST_F(PrefsTest, UnwritableFolderFallsBackToMemory) {
    Prefs prefs(folder.path("no/such/folder/prefs.sqlite"));
    EXPECT_TRUE(prefs.inMemory());
    prefs.SetString("k", "v");
    EXPECT_EQ(prefs.GetString("k"), "v");
}

}  // namespace
}  // namespace engine
