#pragma once

#include <cstdint>
#include <string>

#include "engine/loop/Event.h"
#include "engine/scene/Component.h"

namespace ovf {

using StringEvent = engine::Event<const std::string&>;
using FloatEvent = engine::Event<float>;

// The one player the video engine and the controls drive, over whichever platform player the build
// has. Time and Length are whole milliseconds, Position is the fraction 0..1 of the file, Volume is
// 0..100 and PlayRate a speed factor (1 for normal speed).
//
// What the engine relies on: OnPrepared comes once per Prepare after Path was set; Position may be
// written as soon as IsReady is true; after the end of a file Time is not less than Length; Stop may be
// called at any time, also before anything was loaded.
class MediaPlayer : public engine::Component {
  public:
    virtual int64_t Time() const = 0;
    virtual void Time(int64_t milliseconds) = 0;
    virtual int64_t Length() const = 0;
    virtual float Position() const = 0;
    virtual void Position(float fraction) = 0;
    virtual float PlayRate() const = 0;
    virtual void PlayRate(float rate) = 0;
    virtual float Volume() const = 0;
    virtual void Volume(float volume) = 0;
    virtual std::string Path() const = 0;
    virtual void Path(const std::string& path) = 0;
    virtual bool IsReady() const = 0;
    virtual void Prepare() = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // Stops the file for the next one of the same video: its last picture stays on show until the next
    // file's first frame. Players without a picture of their own just stop.
    virtual void HandOver() { Stop(); }
    // The picture's own size in pixels, whose aspect the picture keeps on screen (frames may come at
    // another size); 0 x 0 when the player cannot tell, and the texture's size counts.
    virtual int PictureWidth() const { return 0; }
    virtual int PictureHeight() const { return 0; }

    // Makes the player's element active; the platform players then connect to what they wrap.
    virtual void Init();

    StringEvent OnError;  // the message, or empty when the platform player gives none
    engine::Event<> OnEndReached;
    engine::Event<> OnPrepared;
    FloatEvent OnBuffering;  // percent
    engine::Event<> OnPlaying;
    engine::Event<> OnPaused;
    FloatEvent OnPositionChanged;  // the new Position
};

}  // namespace ovf
