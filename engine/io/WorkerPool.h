#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few threads that run jobs in the order they were posted: reading files and decoding pictures
// away from the main thread. Destroying the pool drops the jobs not yet begun and waits for the
// running ones, so a job may use whatever outlives the pool.
class WorkerPool {
public:
    // `onThreadExit` runs on each worker as it ends, for libraries that keep per-thread state.
    explicit WorkerPool(int threads, std::function<void()> onThreadExit = {});
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Post(std::function<void()> job);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::function<void()> onThreadExit_;
    std::vector<std::thread> threads_;
};

}  // namespace engine
