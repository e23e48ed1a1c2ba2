/*
 * Workers sleep on one condition variable and take jobs from the front of a shared queue; the
 * mutex guards the queue and the stop flag, and is released while a job runs.
 */
#include "engine/io/WorkerPool.h"

#include <algorithm>
#include <exception>

#include "engine/io/Log.h"

namespace engine {

WorkerPool::WorkerPool(int threads, std::function<void()> onThreadExit) : onThreadExit_(std::move(onThreadExit)) {
    for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
}

void WorkerPool::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        // A job still running during destruction may post another, which is dropped.
        if (stopping_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            // The condition is tested under the lock, so a job posted before the wait began is not
            // missed.
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (stopping_) break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Calling an empty function would throw.
        if (!job) continue;
        try {
            job();
        } catch (const std::exception& e) {
            log::Error("A background job failed: {}", e.what());
        } catch (...) {
            log::Error("A background job failed");
        }
    }
    if (onThreadExit_) onThreadExit_();
}

}  // namespace engine
