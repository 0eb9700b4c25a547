// The figures of the engine's rules that the soak, the benchmarks and the row
// scan variant reckon with. Where the engine's public headers give a figure
// it is taken from there; the scoring and speed figures are private to
// engine/src/engine.cpp, so the test side writes them here, once, and
// tests/engine/figures_test.cpp holds them to what the engine does.
#pragma once

#include <cstddef>
#include <limits>
#include <string_view>

#include "vorlek/game.h"
#include "vorlek/window_model.h"

namespace vorlek::testing {

inline constexpr int kSpawnPoints = 10;          // each piece that enters the well
inline constexpr int kRowPoints = 150;           // each removed row
inline constexpr int kFirstLevelInterval = 500;  // ms between gravity steps below the level table
inline constexpr int kFastDropInterval = 1;      // ms between gravity steps while Down is held

// The score is a 16-bit value and stops at its largest.
inline constexpr int kMaxScore = std::numeric_limits<decltype(Game::score)>::max();
// The row scan looks at the well's rows, 1..20; a tile left in the row below
// the top one after the scan ends the game.
inline constexpr int kScannedRows = WellCells / BoardColumns;
inline constexpr int kTopRow = kScannedRows - 1;

// The level text a fresh window shows, and a game keeps while all levels are off.
inline std::string_view StartText(Label label) {
    for (const ReadoutEntry& entry : ReadoutEntries())
        if (entry.label == label) return entry.startText;
    return {};
}

}  // namespace vorlek::testing
