#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/io/HttpRequest.h"
#include "engine/io/HttpSettings.h"

namespace engine {

class HttpTransfer;
class Loop;
class TlsRoots;
class WorkerPool;

// The app's HTTP client: libcurl's multi interface with one connection cache (keep-alive, HTTP/2
// where the server offers it), driven by Poll, which the frame loop calls once per frame on the main
// thread. Nothing here blocks the main thread: transfers advance inside Poll, file:// reads and
// picture decoding run on a few worker threads, and every request finishes (its call-back runs, its
// routine can resume) inside Poll.
//
// A client that sends a request while a frame loop exists hooks its Poll into that loop's input phase
// (before Update, so a routine waiting on a request resumes in the frame its answer arrives); the hook
// goes when the client or the loop goes, whichever is first.
class HttpClient {
public:
    // The engine-wide client; settings come from Configure before the first request.
    static HttpClient& Instance();

    explicit HttpClient(HttpSettings settings = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Applies to requests sent from now on (the number of workers stays as it was at construction).
    void Configure(HttpSettings settings);
    const HttpSettings& settings() const { return settings_; }

    // Starts the request and returns it, so that `co_await client.Send(HttpRequest::Get(url))` reads
    // well. A request is sent once; sending it again is logged and ignored.
    std::shared_ptr<HttpRequest> Send(std::shared_ptr<HttpRequest> request);

    // Advances every transfer, drops cancelled ones and finishes those that ended. Main thread only.
    void Poll();

    // Sleeps until the network or a worker has something for Poll, or the time is up. For the
    // headless loop between frames and for tests; never called by a windowed frame.
    void Wait(int maxMilliseconds);

    // Requests sent and not yet finished or dropped.
    std::size_t activeCount() const { return transfers_.size() + atWorkers_.size(); }
    // Of those, the ones whose file is being read or whose picture is being decoded on a worker.
    std::size_t atWorkersCount() const { return atWorkers_.size(); }
    // Connections opened over the client's life (a reused connection is not counted again).
    long connectionsOpened() const { return connectionsOpened_; }

private:
    struct Completion {
        std::shared_ptr<HttpRequest> request;
        std::function<void(HttpRequest&)> apply;  // runs on the main thread before the request is done
    };

    void SendFile(const std::shared_ptr<HttpRequest>& request);
    void Decode(const std::shared_ptr<HttpRequest>& request);
    void PostCompletion(Completion completion);
    void Complete(const std::shared_ptr<HttpRequest>& request);
    void DropCancelled();
    void AttachToCurrentLoop();

    HttpSettings settings_;
    std::shared_ptr<const TlsRoots> roots_;
    CURLM* multi_ = nullptr;
    std::unordered_map<CURL*, std::unique_ptr<HttpTransfer>> transfers_;
    std::unordered_map<HttpRequest*, std::shared_ptr<HttpRequest>> atWorkers_;
    std::vector<std::shared_ptr<HttpRequest>> finished_;
    long connectionsOpened_ = 0;
    bool polling_ = false;

    // The hook holds the token; once it has expired the loop that held the hook is gone.
    std::weak_ptr<void> loopToken_;
    Loop* loop_ = nullptr;
    std::uint64_t loopHook_ = 0;

    std::mutex completionsMutex_;
    std::vector<Completion> completions_;

    std::unique_ptr<WorkerPool> workers_;  // last, so that it stops before everything it uses goes
};

}  // namespace engine
