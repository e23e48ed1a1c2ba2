#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "engine/loop/Event.h"
#include "engine/media/VideoFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

struct mpv_event;
struct mpv_event_property;

namespace engine {

class MpvSession;

// Plays a video file or an http(s) stream and puts its frames on a texture, which a RawImage shows.
// The player opens no window of its own; in a process switched to silent output (headless runs,
// tests) it decodes without sound.
//
// Its work on the main thread is Tick(), called once per frame (by Update when the player sits on an
// active element, or by its owner): it reads what the decoder reported and puts the newest frame onto
// the texture. Frames are decoded and rendered (converted to RGBA at the picture's size) on the
// player's own threads. Events are raised from Tick only, so a handler may call anything on the
// player, including Stop and a new Prepare.
//
// Units: time() and length() are seconds; frame() counts from 0; volume() is 0..1; playbackSpeed() is a
// factor, 1 for normal speed; buffering is in percent.
class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;  // safe at any moment, also while a file loads

    // A local file path, a file:// address or an http(s) address. Setting it (even to the same value)
    // stops what was loaded; the next Prepare loads it anew.
    const std::string& source() const { return source_; }
    void source(std::string source);

    // Starts loading the source, paused on its first frame; it never waits (the decoder itself starts on
    // a helper thread the first time). OnPrepared follows once per call (also when the source was
    // already prepared), or OnError.
    void Prepare();
    bool isPrepared() const { return prepared_; }

    // Play prepares first when needed and starts as soon as the file is ready. At its end the player
    // rests on the last frame, paused, and OnEndReached is raised; Play then starts again from the
    // beginning (with OnStarted, as every start).
    void Play();
    void Pause();
    // Allowed at any time, also before anything was loaded. Unloads the file and lets go of the texture.
    void Stop();

    bool isPlaying() const;
    bool isPaused() const;

    // The time of the frame on show. After the end was reached it reads length(). Writing it seeks; the
    // picture lands on the frame at that time (within one frame). Before the file is prepared the seek is
    // kept and made once it is.
    double time() const;
    void time(double seconds);
    double length() const { return length_; }  // 0 until known

    // time() / length(), 0..1; writing seeks to that fraction of the length.
    double position() const;
    void position(double fraction);

    bool isSeeking() const { return seeking_; }
    bool isEndReached() const { return endReached_; }

    // The index of the frame on show, from the file's frame rate (-1 before the file is prepared), and
    // the number of frames (from its frame rate and length; 0 when unknown).
    std::int64_t frame() const;
    std::uint64_t frameCount() const;
    double frameRate() const { return frameRate_; }

    double playbackSpeed() const { return speed_; }
    void playbackSpeed(double speed);

    // The sound's volume, 0..1, as a linear factor of the sound's amplitude.
    float volume() const { return volume_; }
    void volume(float volume);

    // The picture's size in pixels (its display size, with the pixel aspect applied); 0 until known.
    int width() const { return videoWidth_; }
    int height() const { return videoHeight_; }

    // The size frames are rendered at, in pixels: the size the picture is drawn at on screen, so that
    // the decoder's threads do the scaling and drawing the frame is a plain copy. 0 x 0 (the default)
    // renders at the picture's own size. The frames are stretched to it: keeping the aspect is the
    // caller's. It applies once the file's picture size is known (0 before), so that no frame of the
    // file before is taken for one of the file loading.
    void renderSize(int width, int height);
    int renderWidth() const { return videoWidth_ > 0 && renderWidth_ > 0 ? renderWidth_ : videoWidth_; }
    int renderHeight() const { return videoHeight_ > 0 && renderHeight_ > 0 ? renderHeight_ : videoHeight_; }

    // Where frames go. When nobody set one, the player makes one of the picture's size once the file
    // is prepared. Frames replace the texture's whole picture (its memory is exchanged with the
    // frame's, no copy), so any texture will do; a texture given later gets the newest frame at once.
    const std::shared_ptr<Texture>& targetTexture() const { return texture_; }
    void targetTexture(std::shared_ptr<Texture> texture);

    // True when a new frame reached the texture since the previous call.
    bool CheckFrameChanged();

    // The message of the last error, empty when none since the last Prepare.
    const std::string& error() const { return error_; }

    // Percent of the stream buffered while playback waits for it; 100 when it does not wait.
    float bufferingPercent() const { return bufferingPercent_; }

    // Once per frame, on the main thread.
    void Tick();
    void Update() override { Tick(); }

    Event<> OnPrepared;
    Event<> OnStarted;
    Event<> OnPaused;
    Event<> OnEndReached;
    Event<const std::string&> OnError;
    Event<float> OnBuffering;

private:
    struct StartedSession {
        std::unique_ptr<MpvSession> session;
        std::string error;
    };
    void StartSession();
    void FinishStartingSession();
    void IssueLoad();
    void ResetFileState();
    void HandleEvents();
    void HandleEvent(const mpv_event& event);
    void HandlePropertyChange(std::uint64_t id, const mpv_event_property& property);
    void HandlePlaybackRestart();
    void BecomePrepared();
    void UploadFrame();
    void Fail(std::string message);
    void SetPause(bool paused);
    void Seek(double seconds);
    void ReachEnd();
    bool SeekAimsAtLastFrame() const;
    void ReadVideoSize();

    std::unique_ptr<MpvSession> session_;
    std::future<StartedSession> starting_;
    std::optional<std::string> pendingLoad_;  // an address waiting for mpv to start
    std::string source_;
    std::string error_;
    std::shared_ptr<Texture> texture_;
    VideoFrame frame_;
    bool frameRendered_ = false;
    bool frameFresh_ = false;      // frame_ holds the newest frame, not yet handed to a texture
    std::weak_ptr<Texture> holder_;  // the texture the newest frame went to
    bool frameChanged_ = false;

    // The file being loaded is told apart from files loaded before it by mpv's playlist entry id,
    // which the reply to the load command carries; events of earlier files are ignored.
    std::uint64_t loadRequest_ = 0;
    std::int64_t expectedEntry_ = -1;
    std::int64_t startedEntry_ = -1;
    bool current_ = false;

    bool stopPending_ = false;  // a file to unload at the end of this Tick, unless a load replaces it
    bool loading_ = false;
    bool loaded_ = false;
    bool prepared_ = false;
    bool preparedAgain_ = false;
    bool pendingError_ = false;
    bool wantPlaying_ = false;
    bool reportedPaused_ = true;
    bool seeking_ = false;
    bool endReached_ = false;
    std::optional<double> pendingSeek_;
    double seekTarget_ = 0;

    double timePos_ = 0;
    double length_ = 0;
    double frameRate_ = 0;
    int videoWidth_ = 0;
    int videoHeight_ = 0;
    int renderWidth_ = 0;
    int renderHeight_ = 0;
    bool pausedForCache_ = false;
    int cacheState_ = 100;
    float bufferingPercent_ = 100;

    double speed_ = 1;
    float volume_ = 1;
};

}  // namespace engine
