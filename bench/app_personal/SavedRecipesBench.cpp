// Saving and un-saving one recipe on a store that already holds 1,000 saved recipes and 1,000 notes:
// the main thread's time per operation, each one written through to the settings store (and, for an
// un-save, its note deleted) before it returns. A pair of operations per iteration keeps the store the
// same size throughout.
#include <benchmark/benchmark.h>

#include <string>

#include "app/personal/SavedRecipesManager.h"
#include "bench/app_personal/BenchDataDir.h"
#include "engine/io/Prefs.h"
#include "engine/scene/Scene.h"

namespace ovf {
namespace {

constexpr int STORED = 1000;

struct FullStore {
    engine::Scene scene;
    SavedRecipesManager* manager = nullptr;

    FullStore() {
        bench::UseTemporaryDataDir("ovf-saved-bench");
        manager = SavedRecipesManager::Instance();
        manager->Init();
        for (int uid = 1; uid <= STORED; ++uid) {
            const std::string id = std::to_string(uid);
            if (!manager->IsRecipeSaved(id)) manager->SaveRecipeNotes(id, "Minder suiker, een snuf zout en 20 minuten langer in de oven.");
        }
    }
};

void BM_SaveThenUnsaveWithAThousandSaved(benchmark::State& state) {
    FullStore store;
    const std::string uid = "5000";
    for (auto _ : state) {
        store.manager->AddIDToSavedRecipes(uid);
        store.manager->RemoveIDFromSavedRecipes(uid);
    }
    // Two operations an iteration.
    state.SetItemsProcessed(state.iterations() * 2);
    state.SetLabel(std::to_string(store.manager->savedRecipes().size()) + " saved, 2 operations per iteration");
}
BENCHMARK(BM_SaveThenUnsaveWithAThousandSaved)->Unit(benchmark::kMicrosecond);

void BM_SaveNoteWithAThousandNotes(benchmark::State& state) {
    FullStore store;
    const std::string uid = "500";
    // Two texts in turn, so that every call writes.
    bool other = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.manager->SaveRecipeNotes(uid, other ? "Met rozijnen." : "Zonder rozijnen."));
        other = !other;
    }
    state.SetLabel(std::to_string(store.manager->savedRecipes().size()) + " saved");
}
BENCHMARK(BM_SaveNoteWithAThousandNotes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ovf
BENCHMARK_MAIN();
