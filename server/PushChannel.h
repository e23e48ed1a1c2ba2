#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace ovf::server {

// The editorial push channel: apps subscribe by holding a stream open, one per subscriber
// (GET /push/v1/apps/<application id>/stream, server-sent events), and every message sent to the
// application id (POST /admin/push, loopback only) goes to each of its open streams as one event
//   id: 7 / event: message / data: {"title":"…","body":"…"}
// A subscriber that reconnects with Last-Event-ID gets the messages it missed, as far as the
// channel still holds them (the last hundred). Streams carry a comment line every few seconds so a
// dead connection is noticed, and take at most half the service's workers; more are answered 503.
class PushChannel {
 public:
  struct Message {
    std::uint64_t id = 0;
    std::string appId;
    std::string title;
    std::string body;
  };

  PushChannel(int maxStreams, std::function<bool()> closing);
  ~PushChannel();

  // The two routes; registered before the catch-all ones.
  void HandleStream(const httplib::Request& request, httplib::Response& response, const std::string& appId);
  void HandlePublish(const httplib::Request& request, httplib::Response& response);

  std::uint64_t Publish(const std::string& appId, std::string title, std::string body);
  int openStreams() const;
  // Ends every stream (the service stops).
  void Close();

  static bool IsApplicationId(const std::string& text);
  static constexpr std::chrono::seconds HEARTBEAT{5};

 private:
  // The next message for the application after `after`, or none after the wait (or at close).
  bool Next(const std::string& appId, std::uint64_t after, Message* message);

  int maxStreams_;
  std::function<bool()> closing_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Message> recent_;
  std::uint64_t lastId_ = 0;
  int streams_ = 0;
  bool closed_ = false;
};

}  // namespace ovf::server
