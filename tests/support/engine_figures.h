// The figures of the engine's rules that the tests, the soak, the benchmarks
// and the row scan variant reckon with, from the engine's own header and
// tables: a test that expects a score or a speed computes it here, so that a
// change of a rule fails only what shows it. tests/engine/figures_test.cpp
// holds the figures to what the engine does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "vorlek/game.h"
#include "vorlek/rules.h"
#include "vorlek/tables.h"
#include "vorlek/window_model.h"

namespace vorlek::testing {

using vorlek::kFastDropInterval;
using vorlek::kFirstLevelInterval;
using vorlek::kMaxScore;
using vorlek::kRowPoints;
using vorlek::kScannedRows;
using vorlek::kSpawnPoints;
using vorlek::kTopVisibleRow;

// The score of spawns pieces and rows removed rows on top of start, which
// stops at its largest.
constexpr int ScoreAfter(int spawns, int rows = 0, int start = 0) {
    return std::min(start + spawns * kSpawnPoints + rows * kRowPoints, kMaxScore);
}

// The first level the all-levels game reaches beyond its start: its score,
// interval and text.
inline const LevelRow& SecondLevel() { return LevelTable().front(); }

// The level text a fresh window shows, and a game keeps while all levels are off.
inline std::string_view StartText(Label label) {
    for (const ReadoutEntry& entry : ReadoutEntries())
        if (entry.label == label) return entry.startText;
    return {};
}

}  // namespace vorlek::testing
