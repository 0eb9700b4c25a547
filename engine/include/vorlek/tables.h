// The rule tables of the pieces, the walls, the floor and the levels.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "vorlek/game.h"

namespace vorlek {

struct Offset {
    std::int8_t dx;  // columns to the right of block 0
    std::int8_t dy;  // rows above block 0
};
using BlockOffsets = std::array<Offset, 3>;  // blocks 1, 2 and 3

inline constexpr std::int16_t AnyRotation = INT16_MIN;

// Offsets of blocks 1..3, or nullptr for a type or rotation state with no shape.
const BlockOffsets* ShapeOffsets(int pieceType, int rotation);

// The wall bounds of a step and the one cell a step left tests.
struct StepRule {
    std::int16_t leftBound;   // a step left is refused when blockX(0) < leftBound
    std::int8_t leftCell;     // offset from block 0's cell of the one cell tested on a step left; 0: none
    std::int16_t rightBound;  // a step right is refused when blockX(0) > rightBound
};
// The step rule of a type and rotation state, or nullptr for a state without a shape.
const StepRule* FindStepRule(int pieceType, int rotation);

struct TurnRule {
    std::int16_t pieceType;
    std::int16_t rotation;   // AnyRotation matches every state not listed before it
    std::int16_t minColumn;  // the turn is refused when blockX(0) lies outside minColumn..maxColumn
    std::int16_t maxColumn;
    std::int16_t newRotation;
};
// The turn rule of types 2..7; nullptr for the square, the one-cell piece and undefined states.
const TurnRule* FindTurnRule(int pieceType, int rotation);

// The row at or below which block 0 rests on the floor: the piece's lowest
// block is then in row 1. None for a type or state without a shape.
std::optional<std::int16_t> FloorThreshold(int pieceType, int rotation);

struct LevelRow {
    std::int32_t threshold;  // applies once Score reaches it; the last row lies beyond any 16-bit score
    std::int16_t interval;
    const char* text;
};
std::span<const LevelRow> LevelTable();

// The tile a piece type is painted with.
Tile PieceTile(int pieceType, bool differentColours);

// The preview cells of a next type in paint order, or nullptr outside 1..7.
const std::array<std::int8_t, 4>* PreviewShape(int nextType);

}  // namespace vorlek
