/*
 * Times SetString and GetString of a Prefs file, each in a fresh temporary folder that is deleted
 * after the loop.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/io/Prefs.h"

namespace {

// One committed write: what every stored setting costs the main thread.
void BM_PrefsWrite(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "ovf-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        // The inner block destroys prefs before remove_all deletes the folder, so the file is no
        // longer in use by then.
        engine::Prefs prefs(folder + "/prefs.sqlite");
        int i = 0;
        // The index wraps at 64, so the 65th write goes to Timer0 again: later iterations replace
        // existing keys and the file stops gaining new ones.
        for (auto _ : state) prefs.SetString("Timer" + std::to_string(i++ % 64), "20261223031500;600;Oven aan\n");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrefsWrite)->Unit(benchmark::kMicrosecond);

void BM_PrefsRead(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "ovf-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        engine::Prefs prefs(folder + "/prefs.sqlite");
        // Written before the loop, so that the timed reads find a stored value.
        prefs.SetString("SavedRecipesIDs", "1,2,3,4,5");
        for (auto _ : state) benchmark::DoNotOptimize(prefs.GetString("SavedRecipesIDs"));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrefsRead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
