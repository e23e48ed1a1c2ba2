// The push channel over loopback HTTP: a subscriber's stream gets each message sent to its
// application, a reconnecting subscriber the ones it missed, and broken sends are refused.
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "tests/server/TestSupport.h"

namespace ovf::server::testing {
namespace {

constexpr const char* APP = "3f6b2a1c-8d4e-4f7a-9b2c-5e1d0a7c6b94";

// One subscriber's stream, read on a thread until the test ends it.
class Subscriber {
 public:
  // The thread is started in the constructor body, when the mutex, text and stop flag declared
  // after it are already initialised. The port and id are captured by value because the thread
  // outlives the constructor's arguments.
  Subscriber(int port, std::string lastEventId = {}) {
    thread_ = std::thread([this, port, lastEventId] {
      httplib::Client client("127.0.0.1", port);
      httplib::Headers headers;
      if (!lastEventId.empty()) headers.emplace("Last-Event-ID", lastEventId);
      // Get blocks for as long as the stream is open and hands over each piece as it arrives.
      // Returning false from the receiver ends the request.
      client.Get(std::string("/push/v1/apps/") + APP + "/stream", headers, [this](const char* data, size_t size) {
        std::lock_guard lock(mutex_);
        text_.append(data, size);
        return !stop_;
      });
    });
  }
  // The flag is looked at only when data arrives, so the join waits for the next piece or for the
  // connection to end. It must come before the members are destroyed, as the thread uses them.
  ~Subscriber() {
    stop_ = true;
    thread_.join();
  }
  // Returns a copy made under the lock, because the reading thread may be appending at the same
  // moment.
  std::string text() {
    std::lock_guard lock(mutex_);
    return text_;
  }
  // Looks 400 times with 25 ms in between, so it gives up after about ten seconds. It searches all
  // the text so far, which means a piece may arrive split over several reads.
  bool WaitFor(const std::string& piece) {
    for (int i = 0; i < 400; ++i) {
      if (text().find(piece) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }

 private:
  std::thread thread_;
  std::mutex mutex_;
  std::string text_;
  std::atomic<bool> stop_ = false;
};

class PushChannelTest : public ServerTest {
 protected:
  httplib::Result Send(const std::string& body) {
    httplib::Client client("127.0.0.1", server.Port());
    return client.Post("/admin/push", body, "application/json");
  }
};

TEST_F(PushChannelTest, EachSubscriberGetsTheMessagesOfItsApplicationAndAReconnectTheOnesItMissed) {
  auto first = std::make_unique<Subscriber>(server.Port());
  // The subscription must be confirmed before the message is sent. Otherwise the answer below
  // might not yet count the stream.
  ASSERT_TRUE(first->WaitFor(": subscribed"));
  auto sent = Send(std::string(R"({"appId":")") + APP + R"(","title":"Nieuwe aflevering","body":"Vanavond om 20.30"})");
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->status, 200);
  EXPECT_NE(sent->body.find(R"("streams":1)"), std::string::npos) << sent->body;
  // Another application's message does not reach this stream.
  ASSERT_EQ(Send(R"({"appId":"00000000-0000-0000-0000-000000000000","title":"Anders"})")->status, 200);
  ASSERT_TRUE(first->WaitFor(R"(data: {"title":"Nieuwe aflevering","body":"Vanavond om 20.30"})"));
  // The first message has id 1, which is the number the second subscriber gives as the last one it
  // saw.
  EXPECT_NE(first->text().find("id: 1\nevent: message\n"), std::string::npos);
  // The first stream is closed here, so the next message is sent after its reader has gone.
  first.reset();

  ASSERT_EQ(Send(std::string(R"({"appId":")") + APP + R"(","title":"Gemist"})")->status, 200);
  // Starting after id 1, the new stream must bring "Gemist" but neither the message already seen
  // nor the other application's.
  Subscriber again(server.Port(), "1");
  ASSERT_TRUE(again.WaitFor(R"("title":"Gemist")"));
  EXPECT_EQ(again.text().find("Nieuwe aflevering"), std::string::npos);
  EXPECT_EQ(again.text().find("Anders"), std::string::npos);
}

TEST_F(PushChannelTest, BrokenSendsAndUnknownApplicationsAreRefused) {
  // In order: text that is no JSON, no application, an application id of the wrong form, a title
  // that is a number, and a title of 5000 characters.
  for (const std::string& body : {std::string("not json"), std::string(R"({"title":"x"})"),
                                 std::string(R"({"appId":"abc","title":"x"})"),
                                 std::string(R"({"appId":")") + APP + R"(","title":7})",
                                 std::string(R"({"appId":")") + APP + R"(","title":")" + std::string(5000, 'x') + "\"}"})
    EXPECT_EQ(Send(body)->status, 400) << body.substr(0, 60);
  httplib::Client client("127.0.0.1", server.Port());
  EXPECT_EQ(client.Get("/push/v1/apps/not-a-guid/stream")->status, 404);
}

}  // namespace
}  // namespace ovf::server::testing
