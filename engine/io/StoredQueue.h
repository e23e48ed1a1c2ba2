#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class Prefs;

// A bounded first-in, first-out list of one-line texts kept under one key of a settings store, so that
// it survives a restart. Beyond the bound the oldest entries are dropped. Changes are written to the
// store by a thread of the queue's own, the newest state winning, so the caller never waits for the
// disk; the destructor (and Flush) write what is still pending before they return.
//
// Entries must not contain a line break (the stored form is one entry a line); one that does is
// refused. Main thread only, apart from the writer inside.
class StoredQueue {
public:
    StoredQueue(Prefs& store, std::string key, std::size_t capacity);
    ~StoredQueue();
    StoredQueue(const StoredQueue&) = delete;
    StoredQueue& operator=(const StoredQueue&) = delete;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::size_t capacity() const { return capacity_; }
    const std::string& front() const { return entries_.front(); }

    // Appends the entry; returns how many old entries were dropped to make room (0 or 1), or
    // nothing appended when the entry holds a line break.
    std::size_t Push(std::string entry);
    void PopFront();

    // Waits until the store holds the queue as it is now.
    void Flush();

private:
    void ScheduleWrite();
    void RunWriter();

    Prefs& store_;
    const std::string key_;
    const std::size_t capacity_;
    std::deque<std::string> entries_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    std::string pending_;        // the stored form waiting to be written
    bool hasPending_ = false;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace engine
