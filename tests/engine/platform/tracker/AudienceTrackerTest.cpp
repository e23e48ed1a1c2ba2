/*
 * Sends hits through AudienceTracker and a real HttpClient to a content service on the loopback
 * address, then reads back what the service recorded. The fixture controls what a hit's fate
 * depends on: the clock is a plain number the tests move forward, reachability is overridden, and
 * HeldPort plays a collector that is down. Trackers made in one test share the fixture's Prefs, so
 * a second tracker finds the queue the first one left. The last tests check the stored queue's
 * bound and the query encoding without a server.
 */
#include "engine/platform/tracker/AudienceTracker.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "engine/io/HttpClient.h"
#include "engine/io/Prefs.h"
#include "engine/io/StoredQueue.h"
#include "engine/platform/Platform.h"
#include "server/ContentServer.h"
#include "tests/server/TestSupport.h"

namespace engine {
namespace {

using ovf::server::ContentServer;
using ovf::server::Json;
namespace st = ovf::server::testing;

// A loopback port held by a socket that is bound but does not listen: a connection to it is refused, as to
// a collector that is down, and no other process can take the port before the service starts on it.
class HeldPort {
  public:
    // The port in the address is left at 0, so bind picks a free one and getsockname reads back
    // which. If any step fails, port_ stays 0, which the tests check before going on.
    HeldPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~HeldPort() { Release(); }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;

    int port() const { return port_; }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Clearing the descriptor makes a second call harmless: the destructor would otherwise close a
    // number that may belong to another file by then. The port number is kept, so a test can still
    // ask for it and start the service there.
    void Release() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
    int port_ = 0;
};

class AudienceTrackerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Fixes the answer so the tests do not depend on the machine's own network. The override
        // is not part of the fixture object, so TearDown has to clear it for later tests.
        Platform::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        options = st::FixtureOptions(dir, clock);
        prefs = std::make_unique<Prefs>((dir.path() / "prefs.sqlite").string());
    }
    void TearDown() override { Platform::SetReachabilityOverride(std::nullopt); }

    void StartServer(int port = 0) {
        options.port = port;
        std::string error;
        ASSERT_TRUE(server.Start(options, &error)) << error;
    }

    std::unique_ptr<AudienceTracker> MakeTracker(const std::string& collector) {
        AudienceTracker::Options o;
        o.collectorUrl = collector;
        o.store = prefs.get();
        o.client = &client;
        // Reads the fixture's clock at each call, so moving now forward is seen by trackers that
        // already exist.
        o.now = [this] { return now; };
        return std::make_unique<AudienceTracker>(std::move(o));
    }

    // Pumps the tracker and the client until nothing is in flight and nothing is queued that is due.
    void Settle(AudienceTracker& tracker) {
        // A queued hit may be waiting for a retry time that the hand-moved clock will not reach by
        // itself. So after more than 50 rounds an idle client is enough to return, even with hits
        // still queued; the 2000 rounds bound the case where a request never ends.
        for (int i = 0; i < 2000; ++i) {
            tracker.Pump();
            client.Poll();
            if (tracker.inFlightCount() == 0 && (tracker.queuedCount() == 0 || i > 50)) return;
            client.Wait(5);
        }
    }

    // Asks the service directly with a separate client, so the result depends neither on the
    // tracker nor on the reachability override.
    Json Hits() {
        httplib::Client admin(server.BaseAddress());
        auto result = admin.Get("/admin/hits");
        EXPECT_TRUE(result);
        auto json = result ? Json::Parse(result->body) : std::nullopt;
        return json ? (*json)["hits"] : Json();
    }

    // Members are destroyed in reverse order, so the folder declared first outlives the service
    // and the preferences database that live in it.
    st::TempDir dir;
    st::ManualClock clock;
    ovf::server::ContentServerOptions options;
    ContentServer server;
    std::unique_ptr<Prefs> prefs;
    HttpClient client;
    double now = 100;
};

TEST_F(AudienceTrackerTest, HitArrivesWithEveryFieldAndItsKindOnce) {
    StartServer();
    auto tracker = MakeTracker(server.BaseAddress() + "/collect");
    tracker->Send({{"kind", "view"}, {"site", "100100"}, {"page", "zoekresultaat___taart"}, {"platform", "[app]"},
                   {"chapter1", ""}, {"note", "a & b = c?"}});
    Settle(*tracker);
    Json hits = Hits();
    ASSERT_EQ(hits.Items().size(), 1u);
    const Json& hit = hits.Items()[0];
    EXPECT_EQ(hit["kind"].AsString(), "view");
    EXPECT_EQ(hit["site"].AsString(), "100100");
    // The test sends no such field; the 32 characters are added on the way.
    EXPECT_EQ(hit["hit"].AsString().size(), 32u);
    EXPECT_EQ(hit["fields"]["page"].AsString(), "zoekresultaat___taart");
    EXPECT_EQ(hit["fields"]["platform"].AsString(), "[app]");
    EXPECT_EQ(hit["fields"]["note"].AsString(), "a & b = c?");
    // A field with an empty value must still arrive, so its presence is checked and not its text.
    ASSERT_NE(hit["fields"].Find("chapter1"), nullptr);
    EXPECT_EQ(tracker->queuedCount(), 0u);
}

TEST_F(AudienceTrackerTest, OfflineHitsWaitInTheStoreAcrossARestartAndGoOutInOrder) {
    HeldPort down;
    ASSERT_NE(down.port(), 0);
    const std::string collector = down.address() + "/collect";

    auto tracker = MakeTracker(collector);
    for (const char* page : {"een", "twee", "drie"}) tracker->Send({{"kind", "click"}, {"site", "100100"}, {"page", page}});
    Settle(*tracker);
    EXPECT_EQ(tracker->queuedCount(), 3u);
    // Only the tracker is destroyed; the preferences stay open. The new tracker's count of three
    // must therefore come from the store.
    tracker.reset();  // the app quits

    tracker = MakeTracker(collector);
    EXPECT_EQ(tracker->queuedCount(), 3u);
    // The held socket must let go first, or the service could not bind the same port, which is the
    // one in the tracker's collector address.
    down.Release();
    StartServer(down.port());
    now += 60;  // past the retry time
    // One Settle can return with hits still queued, so it is repeated, at most 20 times, until the
    // queue is empty.
    for (int i = 0; i < 20 && tracker->queuedCount() > 0; ++i) Settle(*tracker);
    EXPECT_EQ(tracker->queuedCount(), 0u);
    Json hits = Hits();
    ASSERT_EQ(hits.Items().size(), 3u);
    EXPECT_EQ(hits.Items()[0]["fields"]["page"].AsString(), "een");
    EXPECT_EQ(hits.Items()[2]["fields"]["page"].AsString(), "drie");
    // Once the queue is empty, a flush must leave no key behind in the store.
    tracker->FlushQueue();
    EXPECT_FALSE(prefs->HasKey("AtTrackerQueue"));
}

TEST_F(AudienceTrackerTest, QueuedHitsWaitWhileTheNetworkIsDown) {
    HeldPort down;
    ASSERT_NE(down.port(), 0);
    auto tracker = MakeTracker(down.address() + "/collect");
    tracker->Send({{"kind", "view"}, {"site", "100100"}, {"page", "home"}});
    Settle(*tracker);
    ASSERT_EQ(tracker->queuedCount(), 1u);

    down.Release();
    StartServer(down.port());
    // The collector is up and the clock goes from 100 to 160, so the override is all that still
    // holds the hit back. That makes the next two checks a test of reachability alone.
    Platform::SetReachabilityOverride(NetworkReachability::NotReachable);
    now += 60;
    Settle(*tracker);
    EXPECT_EQ(tracker->queuedCount(), 1u);  // not even tried
    EXPECT_EQ(Hits().Items().size(), 0u);

    Platform::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    // The clock moves on again, to 220, so that a retry time set in the meantime has passed as
    // well.
    now += 60;
    Settle(*tracker);
    EXPECT_EQ(tracker->queuedCount(), 0u);
    EXPECT_EQ(Hits().Items().size(), 1u);
}

TEST_F(AudienceTrackerTest, AHitTheCollectorRefusesIsDroppedNotRetried) {
    StartServer();
    auto tracker = MakeTracker(server.BaseAddress() + "/collect");
    tracker->Send({{"kind", "purchase"}, {"site", "100100"}});  // no kind of hit the collector knows
    tracker->Send({{"kind", "view"}, {"site", "12"}});
    Settle(*tracker);
    // An empty queue and no recorded hits together mean that both were dropped: a refusal by the
    // collector is final, unlike a failed connection.
    EXPECT_EQ(tracker->queuedCount(), 0u);
    EXPECT_EQ(Hits().Items().size(), 0u);
}

TEST(StoredQueueTest, KeepsTheNewestEntriesWithinItsBoundAcrossARestart) {
    st::TempDir dir;
    Prefs prefs((dir.path() / "prefs.sqlite").string());
    {
        StoredQueue queue(prefs, "Queue", 500);
        std::size_t dropped = 0;
        // With room for 500, the pushes of "hit 500" and "hit 501" each push out the oldest entry.
        // That drops "hit 0" and "hit 1", two in total, and leaves "hit 2" in front.
        for (int i = 0; i < 502; ++i) dropped += queue.Push("hit " + std::to_string(i));
        EXPECT_EQ(dropped, 2u);
        // An entry with a line break is not taken: the full queue drops nothing for it, and its
        // size and front stay as they were.
        EXPECT_EQ(queue.Push("two\nlines"), 0u);
        EXPECT_EQ(queue.size(), 500u);
        EXPECT_EQ(queue.front(), "hit 2");
    }
    // The first queue went out of scope above, so this one has only the store to read its entries
    // from.
    StoredQueue again(prefs, "Queue", 500);
    ASSERT_EQ(again.size(), 500u);
    EXPECT_EQ(again.front(), "hit 2");
    again.PopFront();
    EXPECT_EQ(again.front(), "hit 3");
}

TEST(AudienceTrackerQueryTest, EncodesEverythingButUnreservedCharacters) {
    // The & and = inside a value become %26 and %3D, so they cannot be mistaken for separators,
    // and a space becomes %20, not a plus sign. The é is encoded byte by byte from its UTF-8 form,
    // giving %C3%A9.
    EXPECT_EQ(AudienceTracker::EncodeQuery({{"page", "a b&c=d"}, {"x", "[app]"}, {"e", "é~_.-"}}),
              "page=a%20b%26c%3Dd&x=%5Bapp%5D&e=%C3%A9~_.-");
}

}  // namespace
}  // namespace engine
