/*
 * Plays clips over loopback HTTP, covering a normal server, a missing file, a stream that stalls
 * halfway and a peer that accepts a connection but stays silent. Each server runs its accept loop
 * on its own thread while the test thread ticks the player, so the two meet only through the
 * socket. In the stalling server they also share a flag guarded by a mutex. Every port is picked
 * by the system, so the addresses are built after binding.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/media/VideoPlayerFixture.h"

namespace engine {
namespace {

// Serves the clips folder over loopback HTTP (with ranges, as a web server does), on a free port.
class ClipServer {
public:
    explicit ClipServer(const std::filesystem::path& folder) {
        server_.set_mount_point("/", folder.string());
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Bound and listening already, so requests wait in the queue until the thread accepts them.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~ClipServer() {
        // stop makes listen_after_bind return, which lets join finish. The join is required:
        // destroying a std::thread that is still joinable ends the program.
        server_.stop();
        thread_.join();
    }
    std::string Address(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + name;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

TEST_F(VideoPlayerTest, PlaysAStreamFromAnHttpAddress) {
    ClipServer server(clips.folder);
    player.source(server.Address("clip.mp4"));
    player.Play();
    ASSERT_TRUE(TickUntil(player, [&] { return record.ended > 0 || !record.errors.empty(); }));
    ASSERT_TRUE(record.errors.empty()) << record.errors.front();
    EXPECT_EQ(player.width(), 160);
    EXPECT_GE(player.time(), player.length());

    // The server answers 404 for a name not in the folder, and the player must turn that into an
    // error without ever being prepared.
    VideoPlayer missing;
    Recorder events(missing);
    missing.source(server.Address("nothing-here.mp4"));
    missing.Prepare();
    ASSERT_TRUE(TickUntil(missing, [&] { return !events.errors.empty(); }));
    EXPECT_EQ(events.prepared, 0);
}

// Serves one file whose second half is held back until Release(): a stream that runs dry.
class StallingServer {
public:
    explicit StallingServer(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        // The whole file is held in memory and stays unchanged from here on, so the server's
        // threads can read it without the lock.
        data_.assign(std::istreambuf_iterator<char>(in), {});
        server_.Get("/stream.mp4", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(data_.size(), "video/mp4",
                                          [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                              // The library calls this repeatedly with a growing
                                              // offset, and each call sends at most 4096 bytes.
                                              // For a 100000-byte file read from the start, the
                                              // block at 49152 still goes out, and the call at
                                              // 53248 waits. A range request that starts in the
                                              // second half waits immediately.
                                              if (offset >= data_.size() / 2) {
                                                  std::unique_lock lock(mutex_);
                                                  // The predicate covers spurious wake-ups, and also a
                                                  // Release that came before this wait began.
                                                  released_.wait(lock, [this] { return release_; });
                                              }
                                              sink.write(data_.data() + offset, std::min<std::size_t>(length, 4096));
                                              // Returning true tells the library to go on and ask
                                              // for the next block.
                                              return true;
                                          });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~StallingServer() {
        // Has to come before stop: a provider call still waiting on released_ would keep its
        // thread from finishing, and the join would hang.
        Release();
        server_.stop();
        thread_.join();
    }
    void Release() {
        {
            // Setting the flag under the lock means a provider can't check it, miss the change and
            // then sleep through the notification. Waking happens after the unlock, so the waiter
            // needn't queue for the mutex.
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/stream.mp4"; }

private:
    std::vector<char> data_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

TEST_F(VideoPlayerTest, AStreamThatRunsDryReportsBuffering) {
    StallingServer server(clips.video);
    std::vector<float> buffering;
    player.OnBuffering.Add([&](float percent) { buffering.push_back(percent); });
    player.source(server.Address());
    player.Play();
    // The end and error conditions stop the wait early if the stall never shows, and the checks
    // below then say which happened.
    ASSERT_TRUE(TickUntil(player, [&] { return !buffering.empty() || record.ended > 0 || !record.errors.empty(); }));
    ASSERT_TRUE(record.errors.empty()) << record.errors.front();
    ASSERT_FALSE(buffering.empty());
    EXPECT_LT(buffering.front(), 100.0f);
    EXPECT_LT(player.bufferingPercent(), 100.0f);
    EXPECT_EQ(record.ended, 0);

    server.Release();
    // Once the second half flows, the clip must play out, and the last buffering report has to be
    // 100.
    ASSERT_TRUE(TickUntil(player, [&] { return record.ended > 0; }));
    EXPECT_FLOAT_EQ(buffering.back(), 100.0f);
    EXPECT_FLOAT_EQ(player.bufferingPercent(), 100.0f);
}

TEST_F(VideoPlayerTest, DestroyingWhileAStreamNeverAnswersReturns) {
    // A listening socket that never accepts: the connection is made, the request never answered.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at 0, so bind takes a free one; getsockname below reads back which.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    {
        VideoPlayer stalled;
        Recorder events(stalled);
        stalled.source("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/clip.mp4");
        stalled.Prepare();
        // At least 100 ms pass here. The load must still be pending, neither prepared nor failed,
        // or the destruction below would not test an unanswered request.
        TickTimes(stalled, 100);
        EXPECT_FALSE(stalled.isPrepared());
        EXPECT_TRUE(events.errors.empty());
    }  // the player goes while its load waits for an answer
    // Closed after the player is gone, because closing earlier would break the connection and give
    // the waiting load an outcome.
    close(listener);
}

}  // namespace
}  // namespace engine
