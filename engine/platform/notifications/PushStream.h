#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/notifications/LocalNotifications.h"

namespace engine {

// The editorial push subscription as one long-lived stream of server-sent events, read on a thread
// of its own while subscribed. A dropped or refused stream is opened again after a pause that doubles
// from half a second up to thirty seconds and starts afresh once a stream was accepted; a stream
// quiet for longer than three of the service's heartbeats counts as dropped. Each "message" event
// ({"title":…,"body":…}) is shown as a desktop notification unless the app is in front.
class PushStream final : public PushNotifications {
public:
    static constexpr std::chrono::milliseconds FIRST_RETRY{500};
    static constexpr std::chrono::milliseconds LAST_RETRY{30000};

    PushStream(std::string streamUrl, std::string extraCaFile);
    ~PushStream() override;

    void SetSubscription(bool subscribed) override;
    bool subscribed() const override { return subscribed_; }
    void SetInFront(bool inFront) override { inFront_ = inFront; }
    void ClearShown() override;

    // What happened so far (tests, the developer screen).
    int streamsAccepted() const { return accepted_; }
    int messagesReceived() const { return received_; }
    std::size_t messagesShown();

private:
    void Run();
    bool ReadOneStream();
    void HandleLine(const std::string& line);
    void HandleEvent();
    bool Stopping() const { return !subscribed_; }

    std::string url_;
    std::string caFile_;
    std::atomic<bool> subscribed_ = false;
    std::atomic<bool> inFront_ = true;
    std::atomic<int> accepted_ = 0;
    std::atomic<int> received_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::uint32_t> shown_;
    void* multi_ = nullptr;  // the running stream's CURLM, to wake it
    // The event being read.
    std::string buffer_, eventName_, eventData_, eventId_, lastEventId_;
    bool greeted_ = false;
};

}  // namespace engine
