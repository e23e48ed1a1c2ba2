// Requests awaited by routines on the frame loop, the way the app's content client uses them.
#include <gtest/gtest.h>

#include "engine/io/HttpClient.h"
#include "engine/loop/Loop.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Element.h"
#include "tests/engine/io/LoopbackServer.h"

namespace engine {
namespace {

class Fetcher : public Component {
public:
    HttpClient* client = nullptr;
    std::string url;
    std::shared_ptr<HttpRequest> request;
    std::string answer;
    bool resumed = false;

    Routine FetchOnce() {
        request = HttpRequest::Get(url);
        auto done = co_await client->Send(request);
        resumed = true;
        answer = done->text();
    }
};

class HttpRoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hallo", "text/plain");
        });
        server.server().Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
                std::unique_lock lock(mutex);
                released.wait(lock, [&] { return release; });
                sink.done();
                return true;
            });
        });
        server.Start();
        fetcher = loop.scene().CreateElement("Fetcher")->AddComponent<Fetcher>();
        fetcher->client = &client;
    }
    void TearDown() override {
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
    }

    // Frames on the manual clock; between them the test sleeps on the client's sockets only so as not
    // to spin. The frame bound keeps a broken test from hanging.
    bool RunFramesUntil(const std::function<bool()>& condition) {
        for (int frame = 0; frame < 1500; ++frame) {
            loop.Step(1.0 / 60);
            if (condition()) return true;
            client.Wait(20);
        }
        return false;
    }

    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    LoopbackServer server;
    Loop loop{std::make_shared<ManualClock>()};
    HttpClient client;
    Fetcher* fetcher = nullptr;
};

TEST_F(HttpRoutineTest, RoutineResumesWithTheAnswerWithoutManualPolling) {
    fetcher->url = server.url("/hello");
    fetcher->StartRoutine(fetcher->FetchOnce());
    ASSERT_TRUE(RunFramesUntil([&] { return fetcher->resumed; }));
    EXPECT_EQ(fetcher->answer, "hallo");
}

TEST_F(HttpRoutineTest, StoppedRoutineAbortsItsRequest) {
    fetcher->url = server.url("/hold");
    auto handle = fetcher->StartRoutine(fetcher->FetchOnce());
    ASSERT_TRUE(RunFramesUntil([&] { return fetcher->request && client.activeCount() == 1; }));
    fetcher->StopRoutine(handle);
    loop.Step(1.0 / 60);
    EXPECT_TRUE(fetcher->request->cancelled());
    EXPECT_EQ(client.activeCount(), 0u);
    TearDown();  // the server may answer now; nobody hears of it
    for (int frame = 0; frame < 10; ++frame) loop.Step(1.0 / 60);
    EXPECT_FALSE(fetcher->resumed);
    EXPECT_FALSE(fetcher->request->done());
}

}  // namespace
}  // namespace engine
