// Twenty kitchen timers running at once: the main thread's cost of one frame of the loop with them
// (each counting real time and raising its change, which a widget answers with its time text), beside
// the same frame without timers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/personal/Timer.h"
#include "bench/app_personal/BenchDataDir.h"
#include "engine/loop/Loop.h"
#include "engine/scene/Element.h"

namespace ovf {
namespace {

struct RunningTimers {
    engine::Loop loop{std::make_shared<engine::ManualClock>()};
    std::string lastText;

    explicit RunningTimers(int count) {
        bench::UseTemporaryDataDir("ovf-timers-bench");
        for (int i = 0; i < count; ++i) {
            engine::Element* element = loop.scene().CreateElement("Timer_" + std::to_string(i) + "_1_0");
            auto* timer = element->AddComponent<Timer>();
            timer->Init(element->name().substr(6));
            timer->SetTimerProperties(3600.0f + static_cast<float>(i), true, false, "Alarm!", "", "ovf_alarm");
            timer->StartTimer(true);
            timer->OnTimerTimeChanged.Add([this, timer](const std::string&) { lastText = timer->remainingTimeText(); });
        }
        loop.Step(1.0 / 60);
    }
};

void BM_FrameWithTimers(benchmark::State& state) {
    RunningTimers timers(static_cast<int>(state.range(0)));
    for (auto _ : state) timers.loop.Step(1.0 / 60);
    state.SetLabel(std::to_string(state.range(0)) + " timers");
}
BENCHMARK(BM_FrameWithTimers)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ovf
BENCHMARK_MAIN();
