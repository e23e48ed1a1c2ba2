#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/media/FrameRenderer.h"
#include "engine/media/MpvLibrary.h"

namespace engine {

// One libmpv instance with its frame renderer: the player's decoder, which opens no window and, when
// asked, no sound output. mpv's threads only raise a flag here when events wait; reading them, and all
// commands, happen on the thread that owns the session (frames are rendered on the renderer's own).
// Destroying the session stops any loading or playing file and waits for mpv's threads.
class MpvSession {
public:
    // Empty on failure, with the reason in error. Opens the video library the first time.
    static std::unique_ptr<MpvSession> Create(bool audioOutput, std::string& error);
    ~MpvSession();
    MpvSession(const MpvSession&) = delete;
    MpvSession& operator=(const MpvSession&) = delete;

    mpv_handle* handle() const { return handle_; }

    // The next event mpv has posted, or nothing; valid until the next call.
    const mpv_event* NextEvent();
    void Observe(std::uint64_t id, const char* name, mpv_format format);

    // Commands and settings go without waiting; failures come back as replies among the events.
    int LoadFile(const std::string& address, std::optional<double> start, std::uint64_t replyId);
    void StopFile();
    void SeekExact(double seconds);
    void SetFlag(const char* name, bool value);
    void SetDouble(const char* name, double value);

    // Asking waits for mpv's core; only for moments when it runs freely (see the player).
    std::optional<double> GetDouble(const char* name) const;
    std::optional<bool> GetFlag(const char* name) const;
    std::optional<std::pair<int, int>> GetVideoSize() const;

    // True once after mpv posted events, and clears the flag.
    bool TakeEventsWaiting();

    FrameRenderer& frames() { return *frames_; }

private:
    MpvSession() = default;

    mpv_handle* handle_ = nullptr;
    std::unique_ptr<FrameRenderer> frames_;
    // Outlives the wake-up call-back, which is unset before the core goes.
    std::unique_ptr<std::atomic<bool>> eventsWaiting_ = std::make_unique<std::atomic<bool>>(true);
};

}  // namespace engine
