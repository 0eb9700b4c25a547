// The figures of the game's scoring and speed, where the engine takes them
// and where the soak, the benchmarks and the tests read them: each rule once.
#pragma once

#include <cstdint>

#include "vorlek/game.h"

namespace vorlek {

inline constexpr int kSpawnPoints = 10;   // each piece that enters the well
inline constexpr int kRowPoints = 150;    // each removed row
inline constexpr int kMaxScore = INT16_MAX;  // the score stops at its largest
inline constexpr std::int16_t kFirstLevelInterval = 500;  // ms between gravity steps at the start
inline constexpr int kFastDropInterval = 1;               // ms between gravity steps while Down is held
// The row scan looks at rows 1..20, the visible well and the hidden row above
// it; a tile left in the top row of the visible well after the scan ends the game.
inline constexpr int kScannedRows = WellCells / BoardColumns;
inline constexpr int kTopVisibleRow = kScannedRows - 1;

}  // namespace vorlek
