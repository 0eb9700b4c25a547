// A way of sounding cues: a sound server's stream, or a device of SDL's. The
// player opens one when a cue needs it and lets go of it when the cues pause:
// destroyed, an output leaves nothing behind in the program or the server.
// Outputs are opened, closed and started from the player's own thread, never
// the window's: opening one may wait for a server, and so may starting a cue
// on a stream not taken yet. Post alone is for any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "wave.h"

namespace vorlek {

using SoundClock = std::chrono::steady_clock;

// How long a sound server is given to answer, at connecting and at every
// request after: one that takes longer is taken to have stalled.
inline constexpr std::chrono::milliseconds kServerAnswersWithin{1000};

class SoundOutput {
  public:
    virtual ~SoundOutput() = default;

    // The format that Start takes.
    virtual PcmFormat Format() const = 0;
    // Starts samples at once, cutting any cue still sounding; false when it
    // could not be started. samples must outlive the cue: the player keeps
    // every cue it loaded.
    virtual bool Start(const Samples& samples) = 0;
    // False once the server or the device has gone, or stopped answering.
    virtual bool Works() const = 0;
    // Start, done on the output's own thread: returns at once, whatever the
    // server does, on any thread. samples must be in Format() and outlive the
    // cue. False when the output no longer works.
    virtual bool Post(const Samples& samples) = 0;
};

// What opening an output gives: the output, or why there is none.
struct OpenedOutput {
    std::unique_ptr<SoundOutput> output;
    std::string failure;
    // A server was there and did not answer in time: nothing else is tried,
    // since the other ways to sound (SDL's, ALSA's) would ask the same server.
    bool stalled = false;
};

// A stream on the PulseAudio-compatible server of the session (PulseAudio, or
// PipeWire's layer for its clients); none, with the reason, when none
// answers within kServerAnswersWithin or libpulse cannot be loaded. Never
// starts a server.
OpenedOutput OpenPulseOutput();

// A device of SDL's, which picks its driver itself (SDL_AUDIODRIVER names
// one); none, with the reason, when there is none. No thread of SDL's stays
// behind a device that fails to open or is closed.
OpenedOutput OpenSdlOutput();

}  // namespace vorlek
