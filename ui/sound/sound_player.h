// Plays the game's wave files. Every failure (no server, no device, a missing
// or broken file) plays nothing and lets the game go on.
#pragma once

#include <memory>
#include <string>

namespace vorlek {

class SoundPlayer {
  public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Finds the way to sound cues now, ahead of the first one: the session's
    // sound server, or else a device. Holds no connection or device open.
    void Prepare();
    // Starts the wave file at path and returns at once, replacing any sound still playing.
    void PlayAsync(const std::string& path);
    // Plays the wave file at path, replacing any sound still playing, and returns when it has ended.
    void PlaySync(const std::string& path);
    // Stops any sound and lets go of the server or device for as long as no
    // cue comes; the next cue opens it again.
    void Rest();
    // Stops any sound and lets go of the server or device altogether. Where
    // there was none, the next cue looks for one again.
    void Release();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vorlek
