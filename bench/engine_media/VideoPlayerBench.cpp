// What the video player costs the main thread: what the first video of a run pays for opening the
// video library, how long a local clip takes from Prepare to its first picture on the texture, and the
// main-thread time of Tick per frame while a clip plays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/media/AudioDevice.h"
#include "engine/media/MpvLibrary.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/Texture.h"
#include "tests/engine/media/MediaClips.h"

namespace {

using engine::VideoPlayer;

// One clip per picture size, made on first use: 25 fps, 2 s, with sound.
const std::string& Clip(int width, int height) {
    static std::map<int, std::string> clips;
    auto& path = clips[width * 10000 + height];
    if (path.empty()) {
        path = ovf::test::MediaClips::Get()
                   .MakeVideo("bench" + std::to_string(width) + "x" + std::to_string(height) + ".mp4", width,
                              height, 25, 2.0, true)
                   .string();
    }
    return path;
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Resident memory of the process in megabytes, from /proc.
double ResidentMegabytes() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) return 0;
    long pages = 0, resident = 0;
    const int read = std::fscanf(file, "%ld %ld", &pages, &resident);
    std::fclose(file);
    return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6 : 0;
}

// What the first video of a run pays extra because the video library is opened on demand: the time
// to open it (loading and relocating libmpv and the libraries it brings) and the resident memory it
// adds. Once per process: run first (it reports nothing when another benchmark opened it already).
void FirstVideoOpensTheLibrary(benchmark::State& state) {
    const bool wasOpen = engine::MpvLibrary::loaded();
    double openSeconds = 0;
    double addedMegabytes = 0;
    for (auto _ : state) {
        const double before = ResidentMegabytes();
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        if (!engine::MpvLibrary::Load(error)) state.SkipWithError(error.c_str());
        openSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        addedMegabytes = ResidentMegabytes() - before;
    }
    state.counters["already_open"] = wasOpen ? 1 : 0;
    state.counters["open_ms"] = openSeconds * 1e3;
    state.counters["added_MB"] = addedMegabytes;
}

// The time from Prepare to the first frame on the texture, with the share that Prepare itself takes on
// the calling thread (the decoder starts inside it the first time) and the time to OnPrepared.
void PrepareToFirstFrame(benchmark::State& state) {
    engine::AudioDevice::SetSilentOutput(true);
    const std::string& clip = Clip(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    double prepareCall = 0;
    double toPrepared = 0;
    for (auto _ : state) {
        VideoPlayer player;
        player.source(clip);
        std::chrono::steady_clock::time_point prepared;
        player.OnPrepared.Add([&] { prepared = std::chrono::steady_clock::now(); });
        const auto start = std::chrono::steady_clock::now();
        player.Prepare();
        prepareCall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        bool shown = false;
        for (int i = 0; i < 200000 && !shown; ++i) {
            player.Tick();
            shown = player.CheckFrameChanged();
            if (!shown) std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        const auto end = std::chrono::steady_clock::now();
        if (!shown) state.SkipWithError("no frame reached the texture");
        toPrepared += std::chrono::duration<double>(prepared - start).count();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["prepare_call_ms"] = prepareCall / n * 1e3;
    state.counters["to_prepared_ms"] = toPrepared / n * 1e3;
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// Plays the whole clip once per iteration, ticking every millisecond as a fast frame loop would, and
// reports the main thread's processor time inside Tick: for ticks that put a frame on the texture and
// for the others, as the median and the 99th percentile, in microseconds.
void TickWhilePlaying(benchmark::State& state) {
    engine::AudioDevice::SetSilentOutput(true);
    const std::string& clip = Clip(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<double> frameTicks;
    std::vector<double> idleTicks;
    std::vector<double> wallTicks;  // all ticks, elapsed time: shows any wait for the decoder
    for (auto _ : state) {
        VideoPlayer player;
        player.source(clip);
        player.Play();
        bool ended = false;
        player.OnEndReached.Add([&] { ended = true; });
        for (int i = 0; i < 100000 && !ended; ++i) {
            const auto wallBefore = std::chrono::steady_clock::now();
            const double before = ThreadCpuSeconds();
            player.Tick();
            const double spent = (ThreadCpuSeconds() - before) * 1e6;
            wallTicks.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - wallBefore).count());
            (player.CheckFrameChanged() ? frameTicks : idleTicks).push_back(spent);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!ended) state.SkipWithError("the clip did not play to its end");
    }
    state.counters["frames"] = static_cast<double>(frameTicks.size());
    state.counters["frame_us_p50"] = Percentile(frameTicks, 0.5);
    state.counters["frame_us_p99"] = Percentile(frameTicks, 0.99);
    state.counters["idle_us_p50"] = Percentile(idleTicks, 0.5);
    state.counters["idle_us_p99"] = Percentile(idleTicks, 0.99);
    state.counters["wall_us_max"] = Percentile(wallTicks, 1.0);
    state.counters["wall_max_at"] = static_cast<double>(std::max_element(wallTicks.begin(), wallTicks.end()) - wallTicks.begin());
    state.counters["frame_us_max"] = Percentile(frameTicks, 1.0);
}

BENCHMARK(FirstVideoOpensTheLibrary)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PrepareToFirstFrame)->Args({160, 90})->Args({1280, 720})->Args({1920, 1080})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(TickWhilePlaying)->Args({160, 90})->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
