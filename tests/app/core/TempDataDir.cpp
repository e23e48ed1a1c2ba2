/*
 * Gives the test process its own temporary data folder, made on the first call to TempDataDir()
 * and removed when googletest tears down its environments.
 */
#include "tests/app/core/TempDataDir.h"

#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace ovf::test {

namespace {

class DataDirEnvironment : public ::testing::Environment {
  public:
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(TempDataDir(), ignored);
    }
};

// Registered before main runs; googletest takes ownership, so the object must not be deleted here.
const auto* environment = ::testing::AddGlobalTestEnvironment(new DataDirEnvironment);

}  // namespace

const std::string& TempDataDir() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "ovf-app-core-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so pattern then holds the real
        // path.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("Cannot make a temporary folder");
        engine::Paths::SetDataDir(pattern);
        return pattern;
    }();
    return folder;
}

void ClearPrefs() {
    // Must come before Prefs::Instance(), so that the store opens in the temporary folder.
    TempDataDir();
    engine::Prefs::Instance().DeleteAll();
}

}  // namespace ovf::test
