// Plays the game's wave files. Every failure (no device, a missing or broken
// file) plays nothing and lets the game go on.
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

    // Loads the sound system and opens the device now, ahead of the first cue.
    void Prepare();
    // Starts the wave file at path and returns at once, replacing any sound still playing.
    void PlayAsync(const std::string& path);
    // Plays the wave file at path, replacing any sound still playing, and returns when it has ended.
    void PlaySync(const std::string& path);
    // Stops any sound and closes the device until the next cue.
    void Release();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vorlek
