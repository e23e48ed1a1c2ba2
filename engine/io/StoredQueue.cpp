/*
 * Holds a bounded queue in memory and mirrors it to one settings key from a background thread.
 * Each change joins the whole queue into one text and leaves it in pending_, where the writer
 * picks it up. The mutex guards pending_ and the flags, while entries_ is touched only by the
 * owning thread.
 */
#include "engine/io/StoredQueue.h"

#include "engine/io/Log.h"
#include "engine/io/Prefs.h"

namespace engine {

StoredQueue::StoredQueue(Prefs& store, std::string key, std::size_t capacity)
    : store_(store), key_(std::move(key)), capacity_(capacity > 0 ? capacity : 1) {
    const std::string stored = store_.GetString(key_);
    std::size_t start = 0;
    while (start < stored.size()) {
        std::size_t end = stored.find('\n', start);
        if (end == std::string::npos) end = stored.size();
        // Skips empty lines: "a\nb\n" loads as "a" and "b".
        if (end > start) entries_.emplace_back(stored, start, end - start);
        start = end + 1;
    }
    while (entries_.size() > capacity_) entries_.pop_front();
    // Started last, when the members the writer uses are ready.
    writer_ = std::thread([this] { RunWriter(); });
}

StoredQueue::~StoredQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The writer finishes pending text before it stops, so this join can wait for the disk.
    writer_.join();
}

std::size_t StoredQueue::Push(std::string entry) {
    if (entry.find('\n') != std::string::npos) {
        log::Warn("A stored queue entry with a line break was refused");
        return 0;
    }
    entries_.push_back(std::move(entry));
    std::size_t dropped = 0;
    while (entries_.size() > capacity_) {
        entries_.pop_front();
        ++dropped;
    }
    ScheduleWrite();
    return dropped;
}

void StoredQueue::PopFront() {
    if (entries_.empty()) return;
    entries_.pop_front();
    ScheduleWrite();
}

void StoredQueue::Flush() {
    std::unique_lock lock(mutex_);
    // Both flags matter: hasPending_ is already false while the text is still being written.
    written_.wait(lock, [this] { return !hasPending_ && !writing_; });
}

void StoredQueue::ScheduleWrite() {
    std::string joined;
    for (const std::string& entry : entries_) {
        joined += entry;
        joined += '\n';
    }
    {
        std::lock_guard lock(mutex_);
        // Replaces text not yet picked up, so several quick changes may cost one write.
        pending_ = std::move(joined);
        hasPending_ = true;
    }
    wake_.notify_one();
}

void StoredQueue::RunWriter() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return hasPending_ || stopping_; });
        if (!hasPending_) break;  // stopping with nothing left to write
        std::string text = std::move(pending_);
        hasPending_ = false;
        writing_ = true;
        // Unlocked during the write, so ScheduleWrite need not wait for the disk.
        lock.unlock();
        if (text.empty())
            store_.DeleteKey(key_);
        else
            store_.SetString(key_, text);
        lock.lock();
        writing_ = false;
        written_.notify_all();
    }
}

}  // namespace engine
