#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

#include "tests/engine/platform/support/PrivateSessionBus.h"

typedef struct _GMainLoop GMainLoop;

namespace ovf::test {

// A session bus of the test's own (PrivateSessionBus), with, if
// asked for, a desktop notification service on it that records every notification it is sent and
// every one it is asked to close. The test's process takes the bus as its session bus.
class NotificationService {
  public:
    struct Shown {
        std::uint32_t id = 0;
        std::string appName, title, body, soundName;
        int urgency = -1;
    };

    explicit NotificationService(bool withService = true);
    ~NotificationService();
    NotificationService(const NotificationService&) = delete;
    NotificationService& operator=(const NotificationService&) = delete;

    const std::string& address() const { return address_; }
    bool ready() const { return ready_; }

    std::vector<Shown> shown() const;
    std::vector<std::uint32_t> closed() const;
    // Waits (at most the bound) until the condition over what was recorded holds.
    bool WaitUntil(const std::function<bool()>& condition, std::chrono::seconds bound = std::chrono::seconds(30));

  private:
    void Serve();
    friend struct NotificationServiceCalls;

    PrivateSessionBus bus_;
    std::string address_;
    bool ready_ = false;
    std::thread thread_;
    GMainLoop* loop_ = nullptr;
    std::atomic<bool> done_ = false;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool serving_ = false, failed_ = false;
    std::vector<Shown> shown_;
    std::vector<std::uint32_t> closed_;
    std::uint32_t nextId_ = 1;
};

}  // namespace ovf::test
