// The sound cues as the wave files in the sound folder beside the program.
#pragma once

#include <functional>
#include <string_view>

#include <QString>

#include "vorlek/enum_tables.h"
#include "vorlek/game.h"

namespace vorlek::ui {

using CueSink = std::function<void(Cue)>;
// Told true when the player chooses "Sound", false for "No Sound".
using SoundChoice = std::function<void(bool on)>;

// The wave file of each cue in the sound folder; a new cue is one case here,
// its wave in assets/generate.py, and its word in the script language.
constexpr std::string_view WaveFile(Cue cue) {
    switch (cue) {
        case Cue::Step: return "Down.wav";
        case Cue::Landing: return "Stop.wav";
        case Cue::Row: return "One.wav";
    }
    return {};
}
static_assert(NamesExactly<Cue>(kCueCount, [](Cue cue) { return WaveFile(cue); }));

// The row cue holds the game until it has sounded; the others do not wait.
constexpr bool HoldsTheGame(Cue cue) { return cue == Cue::Row; }

// Step and landing cues start and return at once, each replacing the sound
// still playing; the row cue returns when it has sounded, for no longer than
// its wave's own length once started. A stream or device is held only while
// cues come, and nothing at all while sound is off. Nothing here waits for a
// sound server or device: a thread of the sound layer's own does.
struct WaveCues {
    CueSink play;
    SoundChoice choose;
    // The program is ending: no row cue holds it any more.
    std::function<void()> close;
};
WaveCues WaveCuesIn(const QString& soundFolder);

}  // namespace vorlek::ui
