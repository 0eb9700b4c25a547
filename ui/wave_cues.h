// The sound cues as the wave files in the sound folder beside the program.
#pragma once

#include <functional>

#include <QString>

#include "vorlek/game.h"

namespace vorlek::ui {

using CueSink = std::function<void(Cue)>;

// Step and landing cues start and return at once, each replacing the sound
// still playing; the row cue returns when it has sounded. The sound device is
// open only while a cue sounds.
CueSink WaveCues(const QString& soundFolder);

}  // namespace vorlek::ui
