#include "engine/io/HttpClient.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>

#include "engine/io/ImageEncoding.h"
#include "engine/render/Texture.h"
#include "tests/engine/io/HttpTestSupport.h"
#include "tests/engine/io/LoopbackServer.h"
#include "tests/engine/io/TempFolder.h"

namespace engine {
namespace {

std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919) >> 3);
    return bytes;
}

Bitmap Checkerboard(int width, int height) {
    Bitmap bitmap{width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &bitmap.rgba[(static_cast<size_t>(y) * width + x) * 4];
            bool dark = ((x / 4) + (y / 4)) % 2 == 0;
            p[0] = dark ? 40 : 250;
            p[1] = dark ? 30 : 200;
            p[2] = dark ? 20 : 120;
            p[3] = 255;
        }
    return bitmap;
}

std::string HeaderOr(const httplib::Request& req, const char* name, const char* missing) {
    return req.has_header(name) ? req.get_header_value(name) : missing;
}

std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Lets a test hold a server's answer half-way and release it when the client has shown what it must.
class Gate {
public:
    void Wait() {
        std::unique_lock lock(mutex_);
        open_.wait(lock, [&] { return released_; });
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        open_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable open_;
    bool released_ = false;
};

constexpr size_t kBigSize = 5u << 20;
const char kExpectedAuthorization[] = "Digest username=\"\", response=\"ok\"";

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = server.server();
        s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_header("X-Multi", "first");
            res.set_header("X-Multi", "second");
            // A 204 carries no body; writing one would corrupt the kept-alive connection.
            if (res.status != 204) res.set_content("status " + std::string(req.matches[1]), "text/plain");
            else res.set_header("Content-Type", "text/plain");
        });
        s.Get("/echo-headers", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Echo") + "|" + HeaderOr(req, "Content-Type", "no type"), "text/plain");
        });
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + ":" + req.body + ":" + HeaderOr(req, "Content-Type", "no type"),
                            "application/octet-stream");
        };
        s.Put("/echo", echo);
        s.Post("/echo", echo);
        s.Get("/challenge", [](const httplib::Request& req, httplib::Response& res) {
            if (req.get_header_value("Authorization") == kExpectedAuthorization) {
                res.set_content("welcome", "text/plain");
                return;
            }
            res.status = 401;
            res.set_header("WWW-Authenticate", "Digest realm=\"ovf\", nonce=\"abc\", qop=\"auth\"");
            res.set_header("WWW-Authenticate", "Basic realm=\"ovf\"");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Pattern(kBigSize), "application/octet-stream");
        });
        s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= kBigSize) {
                    sink.done();
                    return true;
                }
                std::string all = Pattern(kBigSize);
                size_t n = std::min<size_t>(64 * 1024, kBigSize - offset);
                return sink.write(all.data() + offset, n);
            });
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Not a text type, so that the server sends the first part at once instead of compressing it.
            res.set_chunked_content_provider("application/octet-stream", [this](size_t offset, httplib::DataSink& sink) {
                if (offset == 0) return sink.write("first part;", 11);
                gate.Wait();
                sink.write("second part", 11);
                sink.done();
                return true;
            });
        });
        s.Get("/reset", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000000, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset >= 100000) return false;  // the server gives up: the connection is closed
                std::string part(100000, 'r');
                return sink.write(part.data(), part.size());
            });
        });
        s.Get(R"(/redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            int left = std::stoi(req.matches[1]);
            if (left == 0) res.set_content("arrived", "text/plain");
            else res.set_redirect("/redirect/" + std::to_string(left - 1));
        });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
        s.Get("/png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(AsText(EncodePng(Checkerboard(24, 16))), "image/png");
        });
        s.Get("/jpeg", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(AsText(EncodeJpeg(Checkerboard(32, 20))), "image/jpeg");
        });
        s.Get("/large.jpg", [](const httplib::Request&, httplib::Response& res) {
            static const std::string large = AsText(EncodeJpeg(Checkerboard(1920, 1080), 90));
            res.set_content(large, "image/jpeg");
        });
        s.Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("\x89PNG\r\n\x1a\n but then nothing of a picture", "image/png");
        });
        s.Get("/missing.png", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(AsText(EncodePng(Checkerboard(8, 8))), "image/png");
        });
        server.Start();
    }
    void TearDown() override { gate.Release(); }

    Gate gate;
    LoopbackServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, StatusCodesAndHeadersAreReported) {
    for (int code : {200, 201, 204, 400, 403, 404, 500, 503}) {
        auto request = Fetch(client, HttpRequest::Get(server.url("/status/" + std::to_string(code))));
        EXPECT_FALSE(request->networkError()) << request->error();
        EXPECT_TRUE(request->downloadComplete());
        EXPECT_EQ(request->status(), code);
        EXPECT_EQ(request->GetResponseHeader("content-type"), "text/plain");
        EXPECT_EQ(request->responseHeaders().GetAll("x-MULTI"), (std::vector<std::string>{"first", "second"}));
        if (code != 204) {
            EXPECT_EQ(request->text(), "status " + std::to_string(code));
        }
    }
}

TEST_F(HttpClientTest, RequestHeadersAndBodiesAreSent) {
    auto headers = HttpRequest::Get(server.url("/echo-headers"));
    headers->SetRequestHeader("X-Echo", "waarde ☕");
    Fetch(client, headers);
    EXPECT_EQ(headers->text(), "waarde ☕|no type");

    const std::string body("{\"a\":1}\0binary\xff", 15);
    auto put = Fetch(client, HttpRequest::Put(server.url("/echo"), body));
    EXPECT_EQ(put->text(), "PUT:" + body + ":no type");
    auto post = HttpRequest::Post(server.url("/echo"), body);
    post->SetRequestHeader("Content-Type", "application/json");
    Fetch(client, post);
    EXPECT_EQ(post->text(), "POST:" + body + ":application/json");
    auto empty = Fetch(client, HttpRequest::Post(server.url("/echo"), ""));
    EXPECT_EQ(empty->text(), "POST::no type");
}

TEST_F(HttpClientTest, ChallengeIsAnsweredByASecondRequestOnTheSameConnection) {
    auto first = Fetch(client, HttpRequest::Get(server.url("/challenge")));
    ASSERT_EQ(first->status(), 401);
    auto challenges = first->responseHeaders().GetAll("www-authenticate");
    ASSERT_EQ(challenges.size(), 2u);
    EXPECT_EQ(challenges[0], "Digest realm=\"ovf\", nonce=\"abc\", qop=\"auth\"");

    auto second = HttpRequest::Get(server.url("/challenge"));
    second->SetRequestHeader("Authorization", kExpectedAuthorization);
    Fetch(client, second);
    EXPECT_EQ(second->status(), 200);
    EXPECT_EQ(second->text(), "welcome");
    EXPECT_EQ(first->connectionsOpened(), 1);
    EXPECT_EQ(second->connectionsOpened(), 0);
    EXPECT_EQ(client.connectionsOpened(), 1);
}

TEST_F(HttpClientTest, BodiesOfSeveralMegabytesArriveWhole) {
    for (const char* path : {"/big", "/big-chunked"}) {
        auto request = Fetch(client, HttpRequest::Get(server.url(path)));
        EXPECT_TRUE(request->downloadComplete()) << path << request->error();
        EXPECT_EQ(request->bytes().size(), kBigSize) << path;
        EXPECT_TRUE(request->text() == Pattern(kBigSize)) << path;
    }
}

TEST_F(HttpClientTest, AnswersAboveTheSizeCapFailClearly) {
    client.Configure({.maxResponseBytes = 1u << 20});
    for (const char* path : {"/big", "/big-chunked"}) {
        auto request = Fetch(client, HttpRequest::Get(server.url(path)));
        EXPECT_TRUE(request->networkError()) << path;
        EXPECT_EQ(request->errorKind(), HttpError::TooLarge) << path;
        EXPECT_NE(request->error().find("1048576 bytes"), std::string::npos) << request->error();
        EXPECT_FALSE(request->downloadComplete());
    }
}

TEST_F(HttpClientTest, SlowBodyKeepsTheLoopRunningUntilItEnds) {
    int calls = 0;
    auto request = HttpRequest::Get(server.url("/slow"));
    request->OnDone([&](HttpRequest&) { ++calls; });
    client.Send(request);
    ASSERT_TRUE(PollUntil(client, [&] { return request->bytesReceived() >= 11; }));
    for (int frame = 0; frame < 10; ++frame) client.Poll();  // frames go on while the body waits
    EXPECT_FALSE(request->done());
    EXPECT_EQ(calls, 0);
    gate.Release();
    ASSERT_TRUE(PollUntil(client, [&] { return request->done(); }));
    EXPECT_EQ(request->text(), "first part;second part");
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, CancelledRequestIsAbortedAndDeliversNothing) {
    bool called = false;
    auto request = HttpRequest::Get(server.url("/slow"));
    request->OnDone([&](HttpRequest&) { called = true; });
    client.Send(request);
    ASSERT_TRUE(PollUntil(client, [&] { return request->bytesReceived() >= 11; }));
    request->cancel();
    client.Poll();
    EXPECT_EQ(client.activeCount(), 0u);
    gate.Release();
    for (int frame = 0; frame < 20; ++frame) client.Poll();
    EXPECT_FALSE(called);
    EXPECT_FALSE(request->done());

    // A texture request cancelled while its picture is with a decoder delivers nothing either. The
    // picture is large, so that decoding it lasts far longer than one Poll.
    auto picture = HttpRequest::GetTexture(server.url("/large.jpg"));
    picture->OnDone([&](HttpRequest&) { called = true; });
    client.Send(picture);
    ASSERT_TRUE(PollUntil(client, [&] { return client.atWorkersCount() == 1 || picture->done(); }));
    ASSERT_FALSE(picture->done()) << "decoded before it could be cancelled";
    picture->cancel();
    ASSERT_TRUE(PollUntil(client, [&] { return client.activeCount() == 0; }));
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, BrokenConnectionsAreNetworkErrors) {
    // A bound socket that does not listen refuses connections, and keeps its port from anyone else.
    int closed = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(closed, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(closed, reinterpret_cast<sockaddr*>(&address), &length);
    std::string refusedUrl = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";

    struct Case {
        std::string url;
        HttpError kind;
    } cases[] = {
        {refusedUrl, HttpError::Refused},
        {server.url("/reset"), HttpError::Reset},
        {"ftp://127.0.0.1/file", HttpError::Unsupported},
        {"not an address", HttpError::Unsupported},
        {server.url("/to-file"), HttpError::Unsupported},
        {server.url("/redirect/6"), HttpError::Other},
    };
    for (const auto& c : cases) {
        auto request = Fetch(client, HttpRequest::Get(c.url));
        EXPECT_TRUE(request->networkError()) << c.url;
        EXPECT_EQ(request->errorKind(), c.kind) << c.url << ": " << request->error();
        EXPECT_FALSE(request->error().empty());
        EXPECT_FALSE(request->downloadComplete());
    }
    close(closed);

    auto followed = Fetch(client, HttpRequest::Get(server.url("/redirect/5")));
    EXPECT_EQ(followed->text(), "arrived");
}

TEST_F(HttpClientTest, PicturesAreDecodedIntoTextures) {
    // A picture asked for at a size on screen comes no larger than it needs to be to cover it: a JPEG
    // at the smallest n/8 scale, a PNG shrunk by a whole factor.
    struct Case {
        const char* path;
        bool readable;
        PictureSize wanted;
        int width;  // 0: the decode must fail
        int height;
    } cases[] = {
        {"/png", true, {}, 24, 16},
        {"/png", false, {12, 8}, 12, 8},
        {"/jpeg", false, {}, 32, 20},
        {"/jpeg", false, {8, 5}, 8, 5},
        {"/jpeg", true, {9, 5}, 12, 8},
        {"/garbage", false, {8, 8}, 0, 0},
        {"/missing.png", false, {}, 0, 0},
    };
    for (const auto& c : cases) {
        auto request = Fetch(client, HttpRequest::GetTexture(server.url(c.path), c.readable, c.wanted));
        EXPECT_FALSE(request->networkError()) << c.path;
        if (c.width == 0) {
            EXPECT_TRUE(request->decodeFailed()) << c.path;
            EXPECT_EQ(request->texture(), nullptr) << c.path;
            continue;
        }
        ASSERT_NE(request->texture(), nullptr) << c.path;
        EXPECT_FALSE(request->decodeFailed());
        EXPECT_EQ(request->texture()->width(), c.width);
        EXPECT_EQ(request->texture()->height(), c.height);
        EXPECT_EQ(request->texture()->readable(), c.readable);
        EXPECT_EQ(request->texture()->pixels().size(), c.readable ? size_t(c.width) * c.height * 4 : 0u);
        EXPECT_FALSE(request->bytes().empty());  // the body stays, for the image cache
    }
}

TEST_F(HttpClientTest, FileAddressesAreReadLikeAnswers) {
    TempFolder folder;
    std::string picture = folder.path("cached picture");
    {
        std::ofstream out(picture, std::ios::binary);
        out << AsText(EncodePng(Checkerboard(10, 6)));
    }
    std::string spaced = "file://" + folder.path("cached%20picture");
    struct Case {
        std::string url;
        HttpError kind;
    } cases[] = {
        {"file://" + picture, HttpError::None},
        {spaced, HttpError::None},
        {"file://" + folder.path("missing"), HttpError::File},
        {"file://" + folder.root().string(), HttpError::File},
    };
    for (const auto& c : cases) {
        auto request = Fetch(client, HttpRequest::GetTexture(c.url, true));
        EXPECT_EQ(request->errorKind(), c.kind) << c.url << ": " << request->error();
        if (c.kind != HttpError::None) continue;
        EXPECT_EQ(request->status(), 200);
        ASSERT_NE(request->texture(), nullptr);
        EXPECT_EQ(request->texture()->width(), 10);
    }
    auto small = Fetch(client, HttpRequest::GetTexture("file://" + picture, false, {5, 3}));
    ASSERT_NE(small->texture(), nullptr);
    EXPECT_EQ(small->texture()->width(), 5);
    EXPECT_EQ(small->texture()->height(), 3);
    auto text = Fetch(client, HttpRequest::Get("file://" + picture));
    EXPECT_EQ(text->text(), AsText(EncodePng(Checkerboard(10, 6))));
    EXPECT_EQ(text->texture(), nullptr);

    client.Configure({.maxResponseBytes = 16});
    auto capped = Fetch(client, HttpRequest::Get("file://" + picture));
    EXPECT_EQ(capped->errorKind(), HttpError::TooLarge);
    EXPECT_TRUE(capped->text().empty());
}

TEST_F(HttpClientTest, FailingCallbackEndsOnlyItself) {
    auto first = HttpRequest::Get(server.url("/status/200"));
    auto second = HttpRequest::Get(server.url("/status/200"));
    bool secondCalled = false;
    first->OnDone([](HttpRequest&) { throw std::runtime_error("handler broke"); });
    second->OnDone([&](HttpRequest&) { secondCalled = true; });
    client.Send(first);
    client.Send(second);
    ASSERT_TRUE(PollUntil(client, [&] { return first->done() && second->done(); }));
    EXPECT_TRUE(secondCalled);
}

}  // namespace
}  // namespace engine
