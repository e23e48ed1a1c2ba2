#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/media/VideoFrame.h"

struct mpv_handle;
struct mpv_render_context;

namespace engine {

// Renders mpv's video frames with its software renderer on a thread of its own, so converting and
// scaling pictures never costs the main thread, and the decoder, which waits for each frame to be
// rendered, keeps its pace however often the main thread comes by. The main thread takes the newest
// finished frame when it likes.
//
// mpv's call-back only marks that a frame waits and wakes the thread; the thread holds its lock only
// between calls into mpv, so the call-back never waits for mpv through it.
class FrameRenderer {
public:
    static std::unique_ptr<FrameRenderer> Create(mpv_handle* handle, std::string& error);
    ~FrameRenderer();  // stops the thread, then frees the render context
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // The size to render at: the picture's size. A change draws the frame on show again. Until a size
    // is known, frames are still taken from mpv (it waits for them) but not kept.
    void SetSize(int width, int height);

    // Forgets the frames of the file before: none of them is handed out after this.
    void Discard();

    // Swaps the newest finished frame into frame; false when none came since the last take.
    bool TakeFrame(VideoFrame& frame);

private:
    FrameRenderer() = default;
    void Run();
    bool Render(VideoFrame& frame);
    bool RenderAs(VideoFrame& frame, const char* format);

    mpv_render_context* render_ = nullptr;
    std::thread thread_;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    bool frameWaiting_ = false;
    bool redraw_ = false;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t generation_ = 1;  // counts Discard calls
    bool ready_ = false;
    VideoFrame readyFrame_;

    bool rgbaOutput_ = true;  // the render thread's own
};

}  // namespace engine
