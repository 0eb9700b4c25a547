// The files the game finds beside itself: in its build folder, or wherever an
// install put them, found from the program's own place so that a relocated
// install still finds them.
#pragma once

#include <QString>

#include "vorlek/score_store.h"

namespace vorlek::ui {

// The folder of the three wave files: sound/ beside the program in a build
// folder, else the installed data folder relative to the program.
QString SoundFolder();
// The folder of the game's translations (vorlek_LANGUAGE.qm), found the same way.
QString TranslationsFolder();

}  // namespace vorlek::ui
