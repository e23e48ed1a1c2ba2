#include "engine/media/FrameRenderer.h"

#include <utility>

#include "engine/media/MpvLibrary.h"

namespace engine {
namespace {

// Rendered only to let mpv go on while the picture's size is not known yet.
constexpr int kTokenSize = 16;

}  // namespace

std::unique_ptr<FrameRenderer> FrameRenderer::Create(mpv_handle* handle, std::string& error) {
    std::unique_ptr<FrameRenderer> renderer(new FrameRenderer());
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (const int status = Mpv().renderContextCreate(&renderer->render_, handle, params); status < 0) {
        renderer->render_ = nullptr;
        error = std::string("The video renderer could not be created: ") + Mpv().errorString(status);
        return nullptr;
    }
    // The renderer outlives the call-back: it is unset before the renderer goes.
    Mpv().renderContextSetUpdateCallback(
        renderer->render_,
        [](void* data) {
            auto* self = static_cast<FrameRenderer*>(data);
            {
                std::lock_guard lock(self->mutex_);
                self->frameWaiting_ = true;
            }
            self->wake_.notify_one();
        },
        renderer.get());
    renderer->thread_ = std::thread([self = renderer.get()] { self->Run(); });
    return renderer;
}

FrameRenderer::~FrameRenderer() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    if (render_ != nullptr) {
        // Once this returns no call-back runs any more.
        Mpv().renderContextSetUpdateCallback(render_, nullptr, nullptr);
        Mpv().renderContextFree(render_);
    }
}

void FrameRenderer::SetSize(int width, int height) {
    {
        std::lock_guard lock(mutex_);
        if (width == width_ && height == height_) {
            return;
        }
        width_ = width;
        height_ = height;
        redraw_ = true;
    }
    wake_.notify_one();
}

void FrameRenderer::Discard() {
    std::lock_guard lock(mutex_);
    ++generation_;
    ready_ = false;
    readyFrame_.Clear();
    width_ = 0;
    height_ = 0;
}

bool FrameRenderer::TakeFrame(VideoFrame& frame) {
    std::lock_guard lock(mutex_);
    if (!ready_) {
        return false;
    }
    std::swap(frame, readyFrame_);
    ready_ = false;
    return true;
}

void FrameRenderer::Run() {
    VideoFrame back;
    VideoFrame token;
    std::uint64_t shownGeneration = 0;  // the generation the frame on show in mpv belongs to
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return quit_ || frameWaiting_ || redraw_; });
        if (quit_) {
            return;
        }
        const bool asked = std::exchange(frameWaiting_, false);
        const bool redraw = std::exchange(redraw_, false);
        const int width = width_;
        const int height = height_;
        const std::uint64_t generation = generation_;
        lock.unlock();

        const bool fresh = asked && (Mpv().renderContextUpdate(render_) & MPV_RENDER_UPDATE_FRAME) != 0;
        if (fresh) {
            shownGeneration = generation;
        }
        bool rendered = false;
        if (fresh || (redraw && shownGeneration == generation)) {
            if (width > 0 && height > 0) {
                back.Resize(width, height);
                rendered = Render(back);
            } else {
                token.Resize(kTokenSize, kTokenSize);
                Render(token);
            }
        }

        lock.lock();
        // A frame made for a file since discarded, or at a size since changed, is not handed out; a
        // change of size has asked for a redraw already.
        if (rendered && generation == generation_ && width == width_ && height == height_) {
            std::swap(back, readyFrame_);
            ready_ = true;
        }
    }
}

bool FrameRenderer::Render(VideoFrame& frame) {
    if (!RenderAs(frame, rgbaOutput_ ? "rgba" : "rgb0")) {
        if (!rgbaOutput_ || !RenderAs(frame, "rgb0")) {
            return false;
        }
        rgbaOutput_ = false;
    }
    // mpv's documented formats leave the fourth byte undefined; its "rgba" writes an opaque alpha,
    // saving a pass over the picture. Should a version not do so, the alpha is filled in from then on.
    if (rgbaOutput_ && !frame.FirstPixelOpaque()) {
        rgbaOutput_ = false;
    }
    frame.FinishRgba(/*alphaWritten=*/rgbaOutput_);
    return true;
}

bool FrameRenderer::RenderAs(VideoFrame& frame, const char* format) {
    int size[2] = {frame.width(), frame.height()};
    std::size_t stride = frame.stride();
    // Frames are handed over at their display time already (no timing offset), so the render need not
    // wait for that time again.
    int blockForTargetTime = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>(format)},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, frame.target()},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTargetTime},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    return Mpv().renderContextRender(render_, params) >= 0;
}

}  // namespace engine
