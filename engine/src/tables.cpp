#include "vorlek/tables.h"

#include <algorithm>

namespace vorlek {
namespace {

// Shapes by type (1..8) and rotation state. Types 1 and 8 have one shape for
// every state; the others define states 0..count-1.
struct ShapeEntry {
    int stateCount;  // 0: the shape ignores the rotation
    std::array<BlockOffsets, 4> states;
};

constexpr std::array<ShapeEntry, 9> kShapes{{
    {0, {}},                                                   // no type 0
    {0, {{{{{1, 0}, {0, 1}, {1, 1}}}}}},                       // square
    {2, {{{{{-1, 0}, {1, 0}, {2, 0}}}, {{{0, -1}, {0, 1}, {0, 2}}}}}},  // bar
    {4, {{{{{-1, 0}, {0, 1}, {1, 0}}},                         // T-shaped
          {{{0, 1}, {1, 0}, {0, -1}}},
          {{{1, 0}, {0, -1}, {-1, 0}}},
          {{{0, -1}, {-1, 0}, {0, 1}}}}}},
    {2, {{{{{1, 1}, {1, 0}, {0, -1}}}, {{{1, -1}, {0, -1}, {-1, 0}}}}}},  // Z-shaped
    {2, {{{{{-1, 1}, {-1, 0}, {0, -1}}}, {{{-1, -1}, {0, -1}, {1, 0}}}}}},  // S-shaped
    {4, {{{{{0, 1}, {1, 1}, {0, -1}}},                         // J-shaped
          {{{1, 0}, {1, -1}, {-1, 0}}},
          {{{0, -1}, {-1, -1}, {0, 1}}},
          {{{-1, 0}, {-1, 1}, {1, 0}}}}}},
    {4, {{{{{0, 1}, {-1, 1}, {0, -1}}},                        // L-shaped
          {{{1, 0}, {1, 1}, {-1, 0}}},
          {{{0, -1}, {1, -1}, {0, 1}}},
          {{{-1, 0}, {-1, -1}, {1, 0}}}}}},
    {0, {{{{{0, 0}, {0, 0}, {0, 0}}}}}},                       // one cell
}};

constexpr std::int16_t Any = AnyRotation;

// The state slot of a type's shape for a rotation, or -1 for a state without one.
constexpr int StateSlot(int pieceType, int rotation) {
    if (pieceType < 1 || pieceType > 8) return -1;
    const int count = kShapes[static_cast<std::size_t>(pieceType)].stateCount;
    if (count == 0) return 0;
    return rotation >= 0 && rotation < count ? rotation : -1;
}

struct Extents {
    int minDx = 0, maxDx = 0, minDy = 0;  // over the four blocks, block 0 at (0, 0) included
};

constexpr Extents ExtentsOf(const BlockOffsets& offsets) {
    Extents e;
    for (const Offset& o : offsets) {
        e.minDx = std::min(e.minDx, int{o.dx});
        e.maxDx = std::max(e.maxDx, int{o.dx});
        e.minDy = std::min(e.minDy, int{o.dy});
    }
    return e;
}

// The only part of the step rules that the shapes do not give: the square and
// the bar test one cell left of their leftmost block in block 0's row.
struct LeftCellRule {
    int pieceType;
    int rotation;  // Any for every state
    std::int8_t offset;
};
constexpr std::array<LeftCellRule, 3> kLeftCells{{{1, Any, -1}, {2, 0, -2}, {2, 1, -1}}};

constexpr std::int8_t LeftCellOf(int pieceType, int rotation) {
    for (const LeftCellRule& rule : kLeftCells)
        if (rule.pieceType == pieceType && (rule.rotation == Any || rule.rotation == rotation)) return rule.offset;
    return 0;
}

template <typename Value>
using ByState = std::array<std::array<Value, 4>, 9>;  // by type 0..8 and state slot

// Columns counted in from the walls, so that the rules follow the well's width.
constexpr std::int16_t InFromLeft(int columns) { return static_cast<std::int16_t>(1 + columns); }
constexpr std::int16_t InFromRight(int columns) { return static_cast<std::int16_t>(BoardColumns - columns); }

// A step keeps every block in the well: left needs the leftmost block one
// column in from the left wall before it, right the rightmost one in from the right.
constexpr ByState<StepRule> kStepRules = [] {
    ByState<StepRule> rules{};
    for (int type = 1; type <= 8; ++type) {
        const ShapeEntry& entry = kShapes[static_cast<std::size_t>(type)];
        for (int slot = 0; slot < std::max(entry.stateCount, 1); ++slot) {
            const Extents e = ExtentsOf(entry.states[static_cast<std::size_t>(slot)]);
            rules[static_cast<std::size_t>(type)][static_cast<std::size_t>(slot)] = {
                static_cast<std::int16_t>(InFromLeft(1) - e.minDx), LeftCellOf(type, slot),
                static_cast<std::int16_t>(InFromRight(1) - e.maxDx)};
        }
    }
    return rules;
}();

// A piece rests on the floor once its lowest block is in row 1.
constexpr ByState<std::int16_t> kFloorThresholds = [] {
    ByState<std::int16_t> thresholds{};
    for (int type = 1; type <= 8; ++type) {
        const ShapeEntry& entry = kShapes[static_cast<std::size_t>(type)];
        for (int slot = 0; slot < std::max(entry.stateCount, 1); ++slot)
            thresholds[static_cast<std::size_t>(type)][static_cast<std::size_t>(slot)] =
                static_cast<std::int16_t>(1 - ExtentsOf(entry.states[static_cast<std::size_t>(slot)]).minDy);
    }
    return thresholds;
}();

constexpr std::int16_t Never = INT16_MAX;

// First matching row wins, so "any other" rows follow the specific ones. A
// turn is allowed with block 0 between the columns given, counted from the walls.
constexpr std::array<TurnRule, 18> kTurnRules{{
    {2, 1, InFromLeft(1), InFromRight(2), 0},
    {2, Any, -Never, Never, 1},
    {3, 0, InFromLeft(1), InFromRight(1), 1},
    {3, 1, InFromLeft(1), InFromRight(1), 2},
    {3, 2, InFromLeft(1), InFromRight(1), 3},
    {3, 3, InFromLeft(1), InFromRight(1), 0},
    {4, 1, InFromLeft(1), InFromRight(1), 0},
    {4, Any, InFromLeft(1), InFromRight(1), 1},
    {5, 1, InFromLeft(1), InFromRight(1), 0},
    {5, Any, InFromLeft(1), InFromRight(1), 1},
    {6, 0, InFromLeft(1), Never, 1},
    {6, 1, -Never, Never, 2},
    {6, 2, -Never, InFromRight(1), 3},
    {6, 3, -Never, Never, 0},
    {7, 0, -Never, InFromRight(1), 1},
    {7, 1, -Never, Never, 2},
    {7, 2, InFromLeft(1), Never, 3},
    {7, 3, -Never, Never, 0},
}};

// Level 18 lies beyond the largest 16-bit score; it stays so that the table
// lists every level the game names.
constexpr std::array<LevelRow, 17> kLevels{{
    {2000, 450, "2"},   {4000, 425, "3"},   {6000, 400, "4"},   {8000, 375, "5"},
    {10000, 350, "6"},  {12000, 325, "7"},  {14000, 300, "8"},  {16000, 275, "9"},
    {18000, 250, "10"}, {20000, 225, "11"}, {22000, 200, "12"}, {24000, 175, "13"},
    {26000, 150, "14"}, {28000, 125, "15"}, {30000, 100, "16"}, {32000, 75, "17"},
    {34000, 50, "18"},
}};

constexpr std::array<std::array<std::int8_t, 4>, 8> kPreviewShapes{{
    {},
    {1, 2, 5, 6},
    {4, 5, 6, 7},
    {1, 2, 3, 6},
    {1, 5, 10, 6},
    {9, 2, 5, 6},
    {10, 9, 5, 1},
    {10, 9, 2, 6},
}};

}  // namespace

const BlockOffsets* ShapeOffsets(int pieceType, int rotation) {
    const int slot = StateSlot(pieceType, rotation);
    if (slot < 0) return nullptr;
    return &kShapes[static_cast<std::size_t>(pieceType)].states[static_cast<std::size_t>(slot)];
}

const StepRule* FindStepRule(int pieceType, int rotation) {
    const int slot = StateSlot(pieceType, rotation);
    if (slot < 0) return nullptr;
    return &kStepRules[static_cast<std::size_t>(pieceType)][static_cast<std::size_t>(slot)];
}

const TurnRule* FindTurnRule(int pieceType, int rotation) {
    const auto* it = std::find_if(kTurnRules.begin(), kTurnRules.end(), [&](const TurnRule& rule) {
        return rule.pieceType == pieceType && (rule.rotation == Any || rule.rotation == rotation);
    });
    return it == kTurnRules.end() ? nullptr : it;
}

std::optional<std::int16_t> FloorThreshold(int pieceType, int rotation) {
    const int slot = StateSlot(pieceType, rotation);
    if (slot < 0) return std::nullopt;
    return kFloorThresholds[static_cast<std::size_t>(pieceType)][static_cast<std::size_t>(slot)];
}

std::span<const LevelRow> LevelTable() { return kLevels; }

Tile PieceTile(int pieceType, bool differentColours) {
    if (differentColours && pieceType >= 2 && pieceType <= 7) return static_cast<Tile>(pieceType - 1);
    return 0;
}

const std::array<std::int8_t, 4>* PreviewShape(int nextType) {
    if (nextType < 1 || nextType > 7) return nullptr;
    return &kPreviewShapes[static_cast<std::size_t>(nextType)];
}

}  // namespace vorlek
