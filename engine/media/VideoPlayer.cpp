#include "engine/media/VideoPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <tuple>

#include "engine/io/Log.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/MpvSession.h"
#include "engine/media/VideoAddress.h"
#include "engine/render/TextureAccess.h"

namespace engine {
namespace {

// Ids of the properties the player watches; mpv reports their changes as events, so reading them
// never waits for the decoder.
enum PropertyId : std::uint64_t {
    kPause = 1,
    kTimePos,
    kEofReached,
    kPausedForCache,
    kCacheBuffering,
    kWidth,
    kHeight,
    kDuration,
    kFrameRate,
};

struct WatchedProperty {
    PropertyId id;
    const char* name;
    mpv_format format;
};

constexpr WatchedProperty kWatched[] = {
    {kPause, "pause", MPV_FORMAT_FLAG},
    {kTimePos, "time-pos", MPV_FORMAT_DOUBLE},
    {kEofReached, "eof-reached", MPV_FORMAT_FLAG},
    {kPausedForCache, "paused-for-cache", MPV_FORMAT_FLAG},
    {kCacheBuffering, "cache-buffering-state", MPV_FORMAT_INT64},
    {kWidth, "dwidth", MPV_FORMAT_INT64},
    {kHeight, "dheight", MPV_FORMAT_INT64},
    {kDuration, "duration", MPV_FORMAT_DOUBLE},
    {kFrameRate, "container-fps", MPV_FORMAT_DOUBLE},
};

// Replies to load commands carry this base plus the request's number.
constexpr std::uint64_t kLoadReplyBase = 1000;

constexpr double kMinSpeed = 0.01;
constexpr double kMaxSpeed = 100;

std::optional<std::int64_t> EntryIdOf(const mpv_node& result) {
    if (result.format != MPV_FORMAT_NODE_MAP || result.u.list == nullptr) {
        return std::nullopt;
    }
    const mpv_node_list& map = *result.u.list;
    for (int i = 0; i < map.num; ++i) {
        if (std::strcmp(map.keys[i], "playlist_entry_id") == 0 && map.values[i].format == MPV_FORMAT_INT64) {
            return map.values[i].u.int64;
        }
    }
    return std::nullopt;
}

std::string Trimmed(const char* text) {
    std::string line = text == nullptr ? "" : text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

}  // namespace

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() {
    // The decoder stops first, so nothing it does can reach the frame memory or the texture any more.
    // One still starting is waited for, and goes with its future.
    session_.reset();
    if (starting_.valid()) {
        starting_.wait();
    }
}

void VideoPlayer::source(std::string source) {
    Stop();
    source_ = std::move(source);
}

void VideoPlayer::StartSession() {
    // Starting mpv takes a while (libraries, threads, the sound output), so it happens on a helper
    // thread; the load waits for it in Tick.
    const bool audioOutput = !AudioDevice::silentOutput();
    starting_ = std::async(std::launch::async, [audioOutput] {
        StartedSession started;
        started.session = MpvSession::Create(audioOutput, started.error);
        return started;
    });
}

void VideoPlayer::FinishStartingSession() {
    StartedSession started = starting_.get();
    if (!started.session) {
        if (loading_) {
            Fail(started.error);
            ResetFileState();
        }
        pendingLoad_.reset();
        return;
    }
    session_ = std::move(started.session);
    for (const WatchedProperty& property : kWatched) {
        session_->Observe(property.id, property.name, property.format);
    }
    playbackSpeed(speed_);
    volume(volume_);
    if (loading_ && pendingLoad_) {
        IssueLoad();
    }
}

void VideoPlayer::IssueLoad() {
    const std::string address = std::move(*pendingLoad_);
    pendingLoad_.reset();
    stopPending_ = false;
    SetPause(!wantPlaying_);
    ++loadRequest_;
    const std::optional<double> start = std::exchange(pendingSeek_, std::nullopt);
    if (const int status = session_->LoadFile(address, start, kLoadReplyBase + loadRequest_); status < 0) {
        Fail(std::string("The video could not be loaded: ") + Mpv().errorString(status));
    }
}

void VideoPlayer::ResetFileState() {
    current_ = false;
    expectedEntry_ = -1;
    loading_ = false;
    loaded_ = false;
    prepared_ = false;
    preparedAgain_ = false;
    seeking_ = false;
    endReached_ = false;
    timePos_ = 0;
    length_ = 0;
    frameRate_ = 0;
    videoWidth_ = 0;
    videoHeight_ = 0;
    pausedForCache_ = false;
    cacheState_ = 100;
    bufferingPercent_ = 100;
    frameRendered_ = false;
    frameFresh_ = false;
    holder_.reset();
    frameChanged_ = false;
    if (session_) {
        session_->frames().Discard();
    }
}

void VideoPlayer::Prepare() {
    if (loading_) {
        return;  // the load under way brings its own OnPrepared
    }
    if (prepared_) {
        preparedAgain_ = true;
        return;
    }
    error_.clear();
    pendingError_ = false;
    const VideoAddress checked = CheckVideoAddress(source_);
    if (checked.address.empty()) {
        Fail(checked.error);
        return;
    }
    ResetFileState();
    loading_ = true;
    pendingLoad_ = checked.address;
    if (session_) {
        IssueLoad();
    } else if (!starting_.valid()) {
        StartSession();
    }
}

void VideoPlayer::Play() {
    wantPlaying_ = true;
    if (!loading_ && !loaded_) {
        Prepare();
        return;
    }
    if (endReached_) {
        Seek(0);
    }
    SetPause(false);
}

void VideoPlayer::Pause() {
    wantPlaying_ = false;
    SetPause(true);
}

void VideoPlayer::Stop() {
    wantPlaying_ = false;
    pendingSeek_.reset();
    pendingLoad_.reset();
    pendingError_ = false;
    texture_.reset();
    frame_.Clear();
    if (session_ && (loading_ || loaded_)) {
        session_->SetFlag("pause", true);
        // Unloading waits for the end of the frame: a load that follows at once (a hand-over to the
        // next file) replaces the file itself, which spares mpv tearing its playback down first.
        stopPending_ = true;
    }
    ResetFileState();
}

bool VideoPlayer::isPlaying() const { return prepared_ && wantPlaying_ && !endReached_; }

bool VideoPlayer::isPaused() const { return prepared_ && !wantPlaying_; }

double VideoPlayer::time() const {
    if (endReached_) {
        return length_;
    }
    if (seeking_) {
        return seekTarget_;
    }
    if (!prepared_ && pendingSeek_) {
        return *pendingSeek_;
    }
    if (!loaded_) {
        return 0.0;
    }
    // A sound track may run a little past the last picture; the clock mpv reports then follows the
    // sound, but the file's time never exceeds its length.
    return length_ > 0 ? std::min(timePos_, length_) : timePos_;
}

void VideoPlayer::time(double seconds) {
    if (std::isnan(seconds)) {
        return;
    }
    seconds = std::max(seconds, 0.0);
    if (length_ > 0) {
        seconds = std::min(seconds, length_);
    }
    if (!prepared_) {
        pendingSeek_ = seconds;
        return;
    }
    if (endReached_ && length_ > 0 && seconds >= length_) {
        return;  // already there; a seek would only find the end again, unannounced
    }
    // The frame on show is the one asked for: a seek would only decode it again (the video engine
    // puts every new file at its place once it is ready, most often where it already stands).
    const double halfFrame = frameRate_ > 0 ? 0.5 / frameRate_ : 0.001;
    if (!seeking_ && !endReached_ && loaded_ && std::fabs(seconds - time()) < halfFrame) {
        return;
    }
    Seek(seconds);
}

double VideoPlayer::position() const { return length_ > 0 ? time() / length_ : 0.0; }

void VideoPlayer::position(double fraction) {
    if (length_ > 0 && !std::isnan(fraction)) {
        time(std::clamp(fraction, 0.0, 1.0) * length_);
    }
}

std::int64_t VideoPlayer::frame() const {
    if (!prepared_) {
        return -1;
    }
    const auto count = static_cast<std::int64_t>(frameCount());
    if (frameRate_ <= 0) {
        return 0;
    }
    const auto index = static_cast<std::int64_t>(std::llround(time() * frameRate_));
    return count > 0 ? std::clamp<std::int64_t>(index, 0, count - 1) : std::max<std::int64_t>(index, 0);
}

std::uint64_t VideoPlayer::frameCount() const {
    if (frameRate_ <= 0 || length_ <= 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(std::llround(length_ * frameRate_));
}

void VideoPlayer::playbackSpeed(double speed) {
    if (std::isnan(speed)) {
        return;
    }
    speed_ = std::clamp(speed, kMinSpeed, kMaxSpeed);
    if (session_) {
        session_->SetDouble("speed", speed_);
    }
}

void VideoPlayer::volume(float volume) {
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (session_) {
        // mpv's volume scale is cubic (100 is unchanged, 50 is an eighth of the amplitude), so a linear
        // factor becomes its cube root.
        session_->SetDouble("volume", std::cbrt(static_cast<double>(volume_)) * 100.0);
    }
}

void VideoPlayer::targetTexture(std::shared_ptr<Texture> texture) {
    // The texture before stays alive until the newest frame was taken from it.
    const std::shared_ptr<Texture> before = std::exchange(texture_, std::move(texture));
    UploadFrame();  // a texture given after the first frame shows the picture at once
}

void VideoPlayer::renderSize(int width, int height) {
    renderWidth_ = std::max(width, 0);
    renderHeight_ = std::max(height, 0);
    if (renderWidth_ == 0 || renderHeight_ == 0) {
        renderWidth_ = renderHeight_ = 0;
    }
    if (session_) {
        session_->frames().SetSize(renderWidth(), renderHeight());
    }
}

bool VideoPlayer::CheckFrameChanged() { return std::exchange(frameChanged_, false); }

void VideoPlayer::Tick() {
    if (starting_.valid() && starting_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        FinishStartingSession();
    }
    if (session_ && session_->TakeEventsWaiting()) {
        HandleEvents();
    }
    if (session_ && (loading_ || loaded_) && session_->frames().TakeFrame(frame_)) {
        frameRendered_ = true;
        frameFresh_ = true;
        UploadFrame();
    }
    if (session_ && std::exchange(stopPending_, false)) {
        session_->StopFile();
    }
    if (std::exchange(preparedAgain_, false) && prepared_) {
        OnPrepared.Raise();
    }
    if (std::exchange(pendingError_, false)) {
        const std::string message = error_;  // a handler may start a new load, which clears error_
        OnError.Raise(message);
    }
}

void VideoPlayer::HandleEvents() {
    while (session_) {
        const mpv_event* event = session_->NextEvent();
        if (event == nullptr) {
            break;
        }
        HandleEvent(*event);
    }
    if (session_) {
        session_->frames().SetSize(renderWidth(), renderHeight());
    }
}

void VideoPlayer::HandleEvent(const mpv_event& event) {
    switch (event.event_id) {
    case MPV_EVENT_LOG_MESSAGE: {
        // The decoder's errors are worth a warning; its own warnings (a late frame, a short sound gap)
        // only help when looking into a problem.
        const auto* message = static_cast<const mpv_event_log_message*>(event.data);
        if (message->log_level <= MPV_LOG_LEVEL_ERROR) {
            log::Warn("Video decoder ({}): {}", message->prefix, Trimmed(message->text));
        } else {
            log::Debug("Video decoder ({}): {}", message->prefix, Trimmed(message->text));
        }
        break;
    }
    case MPV_EVENT_COMMAND_REPLY:
        if (event.reply_userdata == kLoadReplyBase + loadRequest_ && loading_) {
            const auto* reply = static_cast<const mpv_event_command*>(event.data);
            const std::optional<std::int64_t> entry = event.error >= 0 ? EntryIdOf(reply->result) : std::nullopt;
            if (!entry) {
                Fail(std::string("The video could not be loaded: ") + Mpv().errorString(event.error));
                ResetFileState();
                break;
            }
            expectedEntry_ = *entry;
            current_ = startedEntry_ == expectedEntry_;
        } else if (event.error < 0) {
            log::Debug("A video command failed: {}", Mpv().errorString(event.error));
        }
        break;
    case MPV_EVENT_START_FILE: {
        const auto* start = static_cast<const mpv_event_start_file*>(event.data);
        startedEntry_ = start->playlist_entry_id;
        current_ = expectedEntry_ >= 0 && startedEntry_ == expectedEntry_;
        break;
    }
    case MPV_EVENT_FILE_LOADED:
        if (current_ && loading_) {
            loaded_ = true;
        }
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        if (current_ && loaded_) {
            HandlePlaybackRestart();
        }
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        if (expectedEntry_ < 0 || end->playlist_entry_id != expectedEntry_) {
            break;  // an earlier file, replaced or stopped
        }
        if (end->reason == MPV_END_FILE_REASON_ERROR) {
            Fail("The video could not be played: " + std::string(Mpv().errorString(end->error)) + " (" +
                 log::RedactUrl(source_) + ")");
            ResetFileState();
        } else if (end->reason == MPV_END_FILE_REASON_REDIRECT) {
            // The address named a playlist. Its entries would be addresses nobody checked, so they are
            // not played.
            Fail("The video address names a playlist, which is not played (" + log::RedactUrl(source_) + ")");
            session_->StopFile();
            ResetFileState();
        } else if (end->reason == MPV_END_FILE_REASON_EOF && prepared_ && !endReached_) {
            // Files are kept open at their end, so this comes only from streams that cannot be kept.
            ReachEnd();
        }
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE:
        HandlePropertyChange(event.reply_userdata, *static_cast<const mpv_event_property*>(event.data));
        break;
    default:
        break;
    }
}

void VideoPlayer::HandlePropertyChange(std::uint64_t id, const mpv_event_property& property) {
    const bool known = property.data != nullptr && property.format != MPV_FORMAT_NONE;
    const bool flag = known && property.format == MPV_FORMAT_FLAG && *static_cast<const int*>(property.data) != 0;
    const double real = known && property.format == MPV_FORMAT_DOUBLE ? *static_cast<const double*>(property.data) : 0.0;
    const std::int64_t whole =
        known && property.format == MPV_FORMAT_INT64 ? *static_cast<const std::int64_t*>(property.data) : 0;

    if (id == kPause) {
        // Pausing belongs to the player, not to a file, so it counts whatever file is loaded.
        if (known && flag != reportedPaused_) {
            reportedPaused_ = flag;
            if (prepared_) {
                flag ? OnPaused.Raise() : OnStarted.Raise();
            }
        }
        return;
    }
    if (!current_) {
        return;  // left over from an earlier file
    }
    switch (id) {
    case kTimePos:
        if (known) {
            timePos_ = real;
        }
        break;
    case kEofReached:
        // While a seek runs the flag may still tell of the place before it, unless the seek aims at
        // the last frame: a seek that finds the end ends there, without the usual restart.
        if (flag && prepared_ && !endReached_ && (!seeking_ || SeekAimsAtLastFrame())) {
            ReachEnd();
        }
        break;
    case kPausedForCache:
        pausedForCache_ = flag;
        if (prepared_ && static_cast<float>(pausedForCache_ ? cacheState_ : 100) != bufferingPercent_) {
            bufferingPercent_ = static_cast<float>(pausedForCache_ ? cacheState_ : 100);
            OnBuffering.Raise(bufferingPercent_);
        }
        break;
    case kCacheBuffering:
        cacheState_ = known ? static_cast<int>(std::clamp<std::int64_t>(whole, 0, 100)) : 100;
        if (prepared_ && pausedForCache_ && static_cast<float>(cacheState_) != bufferingPercent_) {
            bufferingPercent_ = static_cast<float>(cacheState_);
            OnBuffering.Raise(bufferingPercent_);
        }
        break;
    case kWidth:
    case kHeight:
        // A stream may change its picture size; the renderer is told after the events are read.
        if (whole > 0) {
            (id == kWidth ? videoWidth_ : videoHeight_) = static_cast<int>(whole);
        }
        break;
    case kDuration:
        if (known) {
            length_ = real;
        }
        break;
    case kFrameRate:
        if (known) {
            frameRate_ = real;
        }
        break;
    default:
        break;
    }
}

void VideoPlayer::HandlePlaybackRestart() {
    // The watched time may be reported after this event; the picture on show is at the time read now.
    // mpv runs freely again by now (it sends this once the first picture at the new place is taken),
    // so asking it directly does not wait long.
    const bool aimedAtEnd = seeking_ && SeekAimsAtLastFrame();
    seeking_ = false;
    if (const std::optional<double> now = session_->GetDouble("time-pos")) {
        timePos_ = *now;
    }
    if (!prepared_) {
        BecomePrepared();
    }
    // A seek to the end finds it at once; the watched flag may then never change, so it is read here.
    if (aimedAtEnd && prepared_ && !endReached_ && session_->GetFlag("eof-reached").value_or(false)) {
        ReachEnd();
    }
}

void VideoPlayer::BecomePrepared() {
    loading_ = false;
    prepared_ = true;
    // What the watched properties have not brought yet is asked for: the prepared file must know it.
    if (length_ <= 0) {
        length_ = session_->GetDouble("duration").value_or(0.0);
    }
    if (frameRate_ <= 0) {
        frameRate_ = session_->GetDouble("container-fps").value_or(0.0);
    }
    if (videoWidth_ <= 0 || videoHeight_ <= 0) {
        ReadVideoSize();
    }
    session_->frames().SetSize(renderWidth(), renderHeight());
    if (!texture_ && videoWidth_ > 0 && videoHeight_ > 0) {
        texture_ = Texture::Create(videoWidth_, videoHeight_);
    }
    UploadFrame();
    if (pendingSeek_) {
        // Asked for while the file loaded: the seek starts now, and time() reads its target at once.
        Seek(*std::exchange(pendingSeek_, std::nullopt));
    }
    OnPrepared.Raise();
    if (prepared_ && !reportedPaused_) {
        OnStarted.Raise();  // asked to play before the file was ready, and it already plays
    }
}

void VideoPlayer::UploadFrame() {
    if (!texture_ || !frameRendered_) {
        return;
    }
    if (frameFresh_) {
        if (frame_.HandTo(*texture_)) {
            frameFresh_ = false;
            holder_ = texture_;
            frameChanged_ = true;
        }
        return;
    }
    // The newest frame went to another texture already: the new one gets a copy of it.
    if (const std::shared_ptr<Texture> holder = holder_.lock(); holder && holder != texture_) {
        texture_->Update(TextureAccess::Pixels(*holder).data(), holder->width(), holder->height());
        holder_ = texture_;
        frameChanged_ = true;
    }
}

void VideoPlayer::Fail(std::string message) {
    log::Warn("{}", message);
    error_ = std::move(message);
    pendingError_ = true;
    loading_ = false;
}

void VideoPlayer::SetPause(bool paused) {
    if (session_) {  // while mpv starts, the wish is kept in wantPlaying_ and sent with the load
        session_->SetFlag("pause", paused);
    }
}

void VideoPlayer::Seek(double seconds) {
    seekTarget_ = seconds;
    seeking_ = true;
    endReached_ = false;
    session_->SeekExact(seconds);
}

void VideoPlayer::ReachEnd() {
    // The player stops at the end as if paused, so that playing again is a start like any other; the
    // pause is its own doing and is not announced.
    seeking_ = false;
    endReached_ = true;
    wantPlaying_ = false;
    reportedPaused_ = true;
    SetPause(true);
    OnEndReached.Raise();
}

bool VideoPlayer::SeekAimsAtLastFrame() const {
    const double frameTime = frameRate_ > 0 ? 1.0 / frameRate_ : 0.0;
    return length_ > 0 && seekTarget_ >= length_ - frameTime - 1e-6;
}

void VideoPlayer::ReadVideoSize() {
    if (const auto size = session_->GetVideoSize()) {
        std::tie(videoWidth_, videoHeight_) = *size;
    }
}

}  // namespace engine
