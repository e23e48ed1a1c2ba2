#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class HttpClient;
class Prefs;

// The desktop's audience tracker: each hit (a view or a click, as name and value pairs) goes to a
// collector address as one GET request whose query is the hit, through the engine's HTTP client, so
// sending never blocks a frame. Every hit carries an id of its own ("hit"), which lets the collector
// store a hit that was sent twice only once.
//
// A hit that cannot be delivered (no network, the collector unreachable or failing) waits in a
// bounded queue in the settings store (the oldest dropped beyond the bound), and while anything waits
// new hits queue behind it, so hits arrive in the order they were made. The queue is tried again every
// few seconds, at once when RetryNow is called, and at the next start; a collector that refuses a hit
// as malformed (a 4xx answer) drops it. Hits still in flight when the tracker goes are kept in the
// queue for the next run.
//
// Main thread only. The tracker plugs its retries into the current frame loop; without one, Pump is
// called by hand (tests).
class AudienceTracker {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    struct Options {
        std::string collectorUrl;              // empty: hits are dropped (no collector configured)
        Prefs* store = nullptr;                // nullptr: Prefs::Instance()
        std::string queueKey = "AtTrackerQueue";
        std::size_t maxQueued = 500;
        double retrySeconds = 5;
        HttpClient* client = nullptr;          // nullptr: HttpClient::Instance()
        std::function<double()> now;           // seconds; empty: Time::realtimeSinceStartup
    };

    explicit AudienceTracker(Options options);
    ~AudienceTracker();
    AudienceTracker(const AudienceTracker&) = delete;
    AudienceTracker& operator=(const AudienceTracker&) = delete;

    // Sends one hit or queues it; returns at once.
    void Send(const Fields& fields);
    // Tries the queue at the next pump instead of waiting out the retry time.
    void RetryNow();
    // Starts the next queued hit when one is due. The frame loop calls this once per frame.
    void Pump();

    std::size_t queuedCount() const;
    std::size_t inFlightCount() const;
    // Waits until the settings store holds the queue as it is now (tests, shutdown).
    void FlushQueue();

    // "a=1&b=x%20y": names and values percent-encoded, unreserved characters kept.
    static std::string EncodeQuery(const Fields& fields);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace engine
