#pragma once

#include <string>

struct Mix_Chunk;

namespace engine {

// How the sound output is opened.
struct AudioSettings {
    int frequency = 44100;
    int chunkSize = 1024;  // sample frames per mixing pass
};

// The one sound output of the process (SDL_mixer is process-wide), opened once and shared by every
// AudioSource. When the system's output cannot be opened the device falls back to the silent driver, so a
// machine without sound hardware still runs; the app just stays quiet. Main thread only.
class AudioDevice {
public:
    // Opens the output; true when it is open (possibly silent). Calling it again while open changes
    // nothing. On failure the reason is kept in lastError() and logged.
    static bool Open(const AudioSettings& settings = {});
    static void Close();

    // Headless runs and tests switch the whole process to silent output before anything plays: sources
    // then play on a silent driver that consumes the mixed sound at the pace of real playback (so they
    // start, loop and finish exactly as on a speaker), and video players decode without sound output.
    static void SetSilentOutput(bool silent);
    static bool silentOutput();

    static bool isOpen();
    // True when the open output is the silent one, asked for or fallen back to.
    static bool silent();
    static const std::string& lastError();

    // Channel bookkeeping for the sources: a channel belongs to the source that last started a sound on
    // it, so a source never stops or reports a sound another source has since started there.
    // The volume is the mixer's, 0..128. Returns the channel, or -1 when the sound could not start.
    static int StartSound(Mix_Chunk* chunk, int loops, int volume, const void* owner);
    static bool Owns(int channel, const void* owner);
    static void Release(int channel, const void* owner);
};

}  // namespace engine
