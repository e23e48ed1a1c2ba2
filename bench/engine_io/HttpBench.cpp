// The main thread's share of HTTP work: how much CPU the frame loop's thread spends per request, and
// how many connections 100 requests open. Waiting on sockets between frames is not counted.
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/io/HttpClient.h"
#include "engine/io/ImageEncoding.h"
#include "engine/render/Texture.h"
#include "tests/engine/io/LoopbackServer.h"

namespace {

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Sends the requests (all at once, or each after the previous one finished) and polls like the loop,
// adding up the main thread's CPU time outside the waits.
double RunRequests(engine::HttpClient& client, const std::vector<std::shared_ptr<engine::HttpRequest>>& requests,
                   bool oneAfterAnother) {
    double cpu = 0;
    auto measure = [&](auto&& work) {
        double start = ThreadCpuSeconds();
        work();
        cpu += ThreadCpuSeconds() - start;
    };
    auto pollUntil = [&](auto&& condition) {
        for (;;) {
            bool finished = false;
            measure([&] {
                client.Poll();
                finished = condition();
            });
            if (finished) return;
            client.Wait(5);
        }
    };
    if (oneAfterAnother) {
        for (const auto& request : requests) {
            measure([&] { client.Send(request); });
            pollUntil([&] { return request->done(); });
        }
    } else {
        measure([&] {
            for (const auto& request : requests) client.Send(request);
        });
        pollUntil([&] {
            for (const auto& request : requests)
                if (!request->done()) return false;
            return true;
        });
    }
    return cpu;
}

void BM_HundredLoopbackGets(benchmark::State& state) {
    const bool oneAfterAnother = state.range(0) == 1;
    engine::LoopbackServer server;
    const std::string body(2000, 'x');  // about the size of a small content answer
    server.server().Get("/recipe", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/json");
    });
    server.Start();
    engine::HttpClient client;
    double cpu = 0;
    long connectionsBefore = client.connectionsOpened();
    for (auto _ : state) {
        std::vector<std::shared_ptr<engine::HttpRequest>> requests;
        for (int i = 0; i < 100; ++i) requests.push_back(engine::HttpRequest::Get(server.url("/recipe")));
        cpu += RunRequests(client, requests, oneAfterAnother);
        for (const auto& request : requests)
            if (request->status() != 200) state.SkipWithError("a request failed");
    }
    double batches = static_cast<double>(state.iterations());
    state.counters["connections_per_100"] = static_cast<double>(client.connectionsOpened() - connectionsBefore) / batches;
    state.counters["main_cpu_us_per_request"] = cpu / batches / 100 * 1e6;
}
BENCHMARK(BM_HundredLoopbackGets)->Arg(1)->Arg(0)->ArgNames({"sequential"})->Unit(benchmark::kMillisecond);

engine::Bitmap Photo(int width, int height) {
    engine::Bitmap bitmap{width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &bitmap.rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>((x * 3 + y) & 0xff);
            p[1] = static_cast<std::uint8_t>((x ^ y) & 0xff);
            p[2] = static_cast<std::uint8_t>((y * 5) & 0xff);
            p[3] = 255;
        }
    return bitmap;
}

// A full-HD picture downloaded as a texture: the decode runs on a worker, so the main thread pays for
// the transfer and the texture only.
void BM_FullHdJpegTexture(benchmark::State& state) {
    auto jpegBytes = engine::EncodeJpeg(Photo(1920, 1080), 85);
    const std::string jpeg(jpegBytes.begin(), jpegBytes.end());
    engine::LoopbackServer server;
    server.server().Get("/photo.jpg", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(jpeg, "image/jpeg");
    });
    server.Start();
    engine::HttpClient client;
    double cpu = 0;
    for (auto _ : state) {
        auto request = engine::HttpRequest::GetTexture(server.url("/photo.jpg"));
        cpu += RunRequests(client, {request}, true);
        if (!request->texture() || request->texture()->width() != 1920) state.SkipWithError("no texture");
    }
    state.counters["main_cpu_ms_per_picture"] = cpu / static_cast<double>(state.iterations()) * 1e3;
    state.counters["jpeg_kb"] = static_cast<double>(jpeg.size()) / 1024;
}
BENCHMARK(BM_FullHdJpegTexture)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
