// The sound cues as the wave files in the sound folder beside the program.
#pragma once

#include <functional>
#include <string_view>

#include <QString>

#include "vorlek/cue_waves.h"
#include "vorlek/enum_tables.h"
#include "vorlek/game.h"
#include "vorlek/script_names.h"

namespace vorlek::ui {

using CueSink = std::function<void(Cue)>;
// Told true when the player chooses "Sound", false for "No Sound".
using SoundChoice = std::function<void(bool on)>;

// The wave file of each cue in the sound folder, as assets/sound/waves.txt
// lists them: a new cue is one line there, by the cue's word in the script
// language, and its sound in assets/generate.py.
constexpr std::string_view WaveFile(Cue cue) { return kCueWaves[static_cast<std::size_t>(cue)].file; }
static_assert(kCueWaves.size() == kCueCount, "assets/sound/waves.txt needs one line for each cue");
static_assert(
    [] {
        for (const Cue cue : AllValues<Cue, kCueCount>())
            if (kCueWaves[static_cast<std::size_t>(cue)].word != script::NameOf(cue)) return false;
        return true;
    }(),
    "assets/sound/waves.txt lists the cues in the order of Cue, each by its word in the runner's output");

// The row cue holds the game until it has sounded; the others do not wait.
constexpr bool HoldsTheGame(Cue cue) { return cue == Cue::Row; }

// Step and landing cues start and return at once, each replacing the sound
// still playing; the row cue returns when it has sounded, for no longer than
// its wave's own length once started. A stream or device is held only while
// cues come, and nothing at all while sound is off. Nothing here waits for a
// sound server or device: a thread of the sound layer's own does.
struct WaveCues {
    CueSink play;
    // The event whose cues were played has been handled: the last of them
    // that does not wait starts now.
    std::function<void()> eventHandled;
    SoundChoice choose;
    // The program is ending: no row cue holds it any more.
    std::function<void()> close;
};
WaveCues WaveCuesIn(const QString& soundFolder);

}  // namespace vorlek::ui
