#pragma once

#include <mpv/client.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

struct mpv_render_context;

namespace engine {

class VideoFrame;

// One libmpv instance with its software render context: the player's decoder, which opens no window
// and, when asked, no sound output. mpv's own threads only raise two flags here (events waiting, a new
// frame to render); everything else, reading events and rendering, happens on the thread that owns the
// session. Destroying the session stops any loading or playing file and waits for mpv's threads.
class MpvSession {
public:
    // Empty on failure, with the reason in error.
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

    // Each reads true once after mpv raised its flag, and clears it.
    bool TakeEventsWaiting();
    bool TakeRenderRequest();

    // Whether mpv has a new video frame to be rendered (it waits for that render before it goes on
    // with the picture).
    bool HasNewFrame();
    // Renders the current video frame into frame, at frame's size, as finished RGBA; never waits for
    // the frame's time.
    bool Render(VideoFrame& frame);

private:
    struct Flags {
        std::atomic<bool> events{true};
        std::atomic<bool> render{false};
    };

    MpvSession() = default;
    bool RenderAs(VideoFrame& frame, const char* format);

    mpv_handle* handle_ = nullptr;
    mpv_render_context* render_ = nullptr;
    std::unique_ptr<Flags> flags_ = std::make_unique<Flags>();
    bool rgbaOutput_ = true;
};

}  // namespace engine
