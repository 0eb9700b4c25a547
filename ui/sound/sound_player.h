// Plays the game's wave files. Every failure (no server, no device, a server
// that stops answering, a missing or refused file) plays nothing and lets the
// game go on.
//
// The calls only hand the work to a thread of the player's own, which reads
// the files, finds and opens the server or device and plays; a cue that an
// open output has played before is handed straight to that output, whose own
// thread takes it. The caller (the window's thread) never waits for a server,
// a device or a file. The one wait is PlaySync's, for the length of the wave
// itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vorlek {

class SoundPlayer {
  public:
    SoundPlayer();
    // Returns at once: the player's thread lets go of what it holds and ends
    // by itself, whatever it is waiting for.
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Reads the waves at paths and finds the way to sound cues, ahead of the
    // first one: the session's sound server, or else a device. Holds no
    // connection or device open.
    void Prepare(const std::vector<std::string>& paths = {});
    // Starts the wave file at path, replacing any sound still playing.
    void PlayAsync(const std::string& path);
    // The same, and returns once the wave has sounded: its own length after
    // it started, and the start is waited for no longer than that length
    // either. Returns at once for a wave that is refused or cannot sound, and
    // once Close has been called.
    void PlaySync(const std::string& path);
    // Stops any sound and lets go of the server or device for as long as no
    // cue comes; the next cue opens it again.
    void Rest();
    // Stops any sound and lets go of the server or device altogether. Where
    // there was none, the next cue looks for one again.
    void Release();
    // The program is ending: PlaySync returns at once, also one waiting now
    // on another thread.
    void Close();

    // What the caller and the player's thread share; the thread keeps it
    // for as long as it runs, which may be past the player's end.
    struct Shared;

  private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace vorlek
