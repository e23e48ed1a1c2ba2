#include "engine/media/MpvSession.h"

#include <array>
#include <cstdio>

#include "engine/io/Log.h"

namespace engine {
namespace {

// Options that keep mpv a plain decoder inside the app: no window, no input handling, no user
// configuration or scripts, no helper programs for web addresses, no font scan for subtitles we never
// show, and files kept open at their end so the last frame stays and the time can be read. Frames fill
// the size they are rendered at (the player's caller keeps the picture's aspect).
constexpr std::array<std::pair<const char*, const char*>, 23> kOptions{{
    {"vo", "libmpv"},
    {"hwdec", "no"},
    {"config", "no"},
    {"load-scripts", "no"},
    {"osc", "no"},
    {"ytdl", "no"},
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
    {"load-auto-profiles", "no"},
    {"input-default-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"osd-level", "0"},
    {"sub-auto", "no"},
    {"audio-display", "no"},
    {"idle", "yes"},
    {"keep-open", "yes"},
    {"keep-open-pause", "no"},
    {"hr-seek", "yes"},
    {"pause", "yes"},
    {"terminal", "no"},
    {"video-timing-offset", "0"},
    {"sub-font-provider", "none"},
    {"keepaspect", "no"},
}};

mpv_node StringNode(const char* text) {
    mpv_node node{};
    node.format = MPV_FORMAT_STRING;
    node.u.string = const_cast<char*>(text);
    return node;
}

}  // namespace

std::unique_ptr<MpvSession> MpvSession::Create(bool audioOutput, std::string& error) {
    if (MpvLibrary::Load(error) == nullptr) {
        return nullptr;
    }
    std::unique_ptr<MpvSession> session(new MpvSession());
    session->handle_ = Mpv().create();
    if (session->handle_ == nullptr) {
        error = "The video decoder could not be created";
        return nullptr;
    }
    mpv_handle* handle = session->handle_;
    for (const auto& [name, value] : kOptions) {
        if (const int status = Mpv().setOptionString(handle, name, value); status < 0) {
            log::Warn("Video decoder option {}={} refused: {}", name, value, Mpv().errorString(status));
        }
    }
    // The system's sound servers only: mpv's own probing would also try SDL's audio, which belongs to
    // the app's sound output in this process. With none available mpv plays on without sound.
    if (const int status = Mpv().setOptionString(handle, "ao", audioOutput ? "pipewire,pulse,alsa" : "null"); status < 0) {
        log::Warn("Video sound output not set: {}", Mpv().errorString(status));
    }
    Mpv().requestLogMessages(handle, "warn");
    if (const int status = Mpv().initialize(handle); status < 0) {
        error = std::string("The video decoder could not be started: ") + Mpv().errorString(status);
        return nullptr;  // the destructor releases the half-made instance
    }

    session->frames_ = FrameRenderer::Create(handle, error);
    if (!session->frames_) {
        return nullptr;
    }
    Mpv().setWakeupCallback(
        handle, [](void* data) { static_cast<std::atomic<bool>*>(data)->store(true, std::memory_order_release); },
        session->eventsWaiting_.get());
    return session;
}

MpvSession::~MpvSession() {
    // The renderer and its render context must go before the core they belong to.
    frames_.reset();
    if (handle_ != nullptr) {
        Mpv().setWakeupCallback(handle_, nullptr, nullptr);
        Mpv().terminateDestroy(handle_);
    }
}

const mpv_event* MpvSession::NextEvent() {
    const mpv_event* event = Mpv().waitEvent(handle_, 0);
    return event == nullptr || event->event_id == MPV_EVENT_NONE ? nullptr : event;
}

void MpvSession::Observe(std::uint64_t id, const char* name, mpv_format format) {
    Mpv().observeProperty(handle_, id, name, format);
}

int MpvSession::LoadFile(const std::string& address, std::optional<double> start, std::uint64_t replyId) {
    // Named arguments, so that the command reads the same to every mpv version. A start time given
    // here places the first frame there before the file counts as loaded.
    char startText[32] = "none";
    if (start) {
        std::snprintf(startText, sizeof startText, "%.6f", *start);
    }
    mpv_node optionValues[] = {StringNode(startText)};
    char* optionKeys[] = {const_cast<char*>("start")};
    mpv_node_list optionList{1, optionValues, optionKeys};
    mpv_node argumentValues[] = {StringNode("loadfile"), StringNode(address.c_str()), StringNode("replace"),
                                 mpv_node{}};
    argumentValues[3].format = MPV_FORMAT_NODE_MAP;
    argumentValues[3].u.list = &optionList;
    char* argumentKeys[] = {const_cast<char*>("name"), const_cast<char*>("url"), const_cast<char*>("flags"),
                            const_cast<char*>("options")};
    mpv_node_list argumentList{4, argumentValues, argumentKeys};
    mpv_node command{};
    command.format = MPV_FORMAT_NODE_MAP;
    command.u.list = &argumentList;
    return Mpv().commandNodeAsync(handle_, replyId, &command);
}

void MpvSession::StopFile() {
    const char* command[] = {"stop", nullptr};
    Mpv().commandAsync(handle_, 0, command);
}

void MpvSession::SeekExact(double seconds) {
    char target[32];
    std::snprintf(target, sizeof target, "%.6f", seconds);
    const char* command[] = {"seek", target, "absolute+exact", nullptr};
    Mpv().commandAsync(handle_, 0, command);
}

void MpvSession::SetFlag(const char* name, bool value) {
    int flag = value ? 1 : 0;
    Mpv().setPropertyAsync(handle_, 0, name, MPV_FORMAT_FLAG, &flag);
}

void MpvSession::SetDouble(const char* name, double value) {
    Mpv().setPropertyAsync(handle_, 0, name, MPV_FORMAT_DOUBLE, &value);
}

std::optional<double> MpvSession::GetDouble(const char* name) const {
    double value = 0;
    if (Mpv().getProperty(handle_, name, MPV_FORMAT_DOUBLE, &value) < 0) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> MpvSession::GetFlag(const char* name) const {
    int value = 0;
    if (Mpv().getProperty(handle_, name, MPV_FORMAT_FLAG, &value) < 0) {
        return std::nullopt;
    }
    return value != 0;
}

std::optional<std::pair<int, int>> MpvSession::GetVideoSize() const {
    std::int64_t width = 0;
    std::int64_t height = 0;
    if (Mpv().getProperty(handle_, "dwidth", MPV_FORMAT_INT64, &width) < 0 ||
        Mpv().getProperty(handle_, "dheight", MPV_FORMAT_INT64, &height) < 0 || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return std::pair{static_cast<int>(width), static_cast<int>(height)};
}

bool MpvSession::TakeEventsWaiting() { return eventsWaiting_->exchange(false, std::memory_order_acq_rel); }

}  // namespace engine
