// What a print shows: the window's state as text, the same for the headless
// runner and for the desktop window, so that a recorded game can be compared
// with its replay line by line.
#pragma once

#include <string>

#include "vorlek/game.h"
#include "vorlek/high_score_table.h"
#include "vorlek/window_model.h"

namespace vorlek {

struct StateView {
    const Game& game;
    const Readouts& labels;
    bool timerOn;
    int timerInterval;
    const MenuMarks& marks;
    const HighScoreTable& table;
};

// The lines of a print, each ending in a newline.
std::string StateText(const StateView& view);

}  // namespace vorlek
