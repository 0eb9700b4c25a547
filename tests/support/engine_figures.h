// The figures of the engine's rules that the soak, the benchmarks and the row
// scan variant reckon with, from the engine's own header;
// tests/engine/figures_test.cpp holds them to what the engine does.
#pragma once

#include <cstddef>
#include <string_view>

#include "vorlek/game.h"
#include "vorlek/rules.h"
#include "vorlek/window_model.h"

namespace vorlek::testing {

using vorlek::kFastDropInterval;
using vorlek::kFirstLevelInterval;
using vorlek::kMaxScore;
using vorlek::kRowPoints;
using vorlek::kScannedRows;
using vorlek::kSpawnPoints;
using vorlek::kTopVisibleRow;

// The level text a fresh window shows, and a game keeps while all levels are off.
inline std::string_view StartText(Label label) {
    for (const ReadoutEntry& entry : ReadoutEntries())
        if (entry.label == label) return entry.startText;
    return {};
}

}  // namespace vorlek::testing
