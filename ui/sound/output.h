// A way of sounding cues: a sound server's stream, or a device of SDL's. The
// player opens one when a cue needs it and lets go of it when the cues pause:
// destroyed, an output leaves nothing behind in the program or the server.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "wave.h"

namespace vorlek {

using SoundClock = std::chrono::steady_clock;

class SoundOutput {
  public:
    virtual ~SoundOutput() = default;

    // The format that Start takes.
    virtual PcmFormat Format() const = 0;
    // Starts samples at once, cutting any cue still sounding; the cue's
    // number, or 0 when it could not be started. samples must outlive the
    // cue: the player keeps every cue it loaded.
    virtual std::uint64_t Start(const Samples& samples) = 0;
    // Returns once cue number has sounded, the output has stopped working, or giveUp has come.
    virtual void Await(std::uint64_t number, SoundClock::time_point giveUp) = 0;
    // False once the server or the device has gone.
    virtual bool Works() const = 0;
};

// A stream on the PulseAudio-compatible server of the session (PulseAudio, or
// PipeWire's layer for its clients); null, with the reason, when none answers
// or libpulse cannot be loaded. Never starts a server.
std::unique_ptr<SoundOutput> OpenPulseOutput(std::string& failure);

// A device of SDL's, which picks its driver itself (SDL_AUDIODRIVER names
// one); null, with the reason, when there is none. No thread of SDL's stays
// behind a device that fails to open or is closed.
std::unique_ptr<SoundOutput> OpenSdlOutput(std::string& failure);

}  // namespace vorlek
