/*
 * Measures what the engine's loop and events cost per frame or per raise when the receivers do
 * almost nothing, so that the dispatch itself dominates. Two benchmarks step a loop filled with
 * idle components or waiting routines; the other two raise one event to component methods or to
 * plain callables, which shows the price of the component path. Everything is created before
 * timing starts, and items processed are iterations times receivers, so the reported rate is per
 * receiver.
 */
#include <benchmark/benchmark.h>

#include "engine/loop/Event.h"
#include "engine/loop/Loop.h"

namespace {

using namespace engine;

class Idle : public Component {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

class Waiting : public Component {
public:
    Routine Forever() {
        // Never finishes: each resumption goes straight back to waiting, so the number of routines
        // is the same in every timed frame.
        for (;;) co_await NextFrame{};
    }
};

class Listener : public Component {
public:
    void Handle(int value) { sum += value; }
    long sum = 0;
};

// One frame of a scene holding `count` elements whose components each have an (idle) Update.
void BM_FrameWithIdleUpdates(benchmark::State& state) {
    Loop loop(std::make_shared<ManualClock>());
    const auto count = state.range(0);
    for (int i = 0; i < count; ++i) loop.scene().CreateElement("Idle")->AddComponent<Idle>();
    // One frame is run untimed, so work done only on the components' first frame stays out of the
    // figures.
    loop.Step(1.0 / 60);
    for (auto _ : state) loop.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithIdleUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame with `count` routines each waiting for the next frame.
void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    Loop loop(std::make_shared<ManualClock>());
    auto* owner = loop.scene().CreateElement("Owner")->AddComponent<Waiting>();
    for (int i = 0; i < state.range(0); ++i) owner->StartRoutine(owner->Forever());
    for (auto _ : state) loop.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Raising an event with `count` component receivers (receiver liveness is checked on each call).
void BM_RaiseEventToComponents(benchmark::State& state) {
    Loop loop(std::make_shared<ManualClock>());
    Event<int> event;
    for (int i = 0; i < state.range(0); ++i)
        event.Add(loop.scene().CreateElement("Listener")->AddComponent<Listener>(), &Listener::Handle);
    for (auto _ : state) event.Raise(1);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RaiseEventToComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RaiseEventToCallables(benchmark::State& state) {
    Event<int> event;
    long sum = 0;
    for (int i = 0; i < state.range(0); ++i) event.Add([&sum](int v) { sum += v; });
    for (auto _ : state) event.Raise(1);
    // Makes the total count as used, so the compiler cannot discard the additions made by the
    // callables.
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RaiseEventToCallables)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
