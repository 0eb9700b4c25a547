#include "vorlek/tables.h"

#include <algorithm>

namespace vorlek {
namespace {

// Shapes by type (1..8) and rotation state. Types 1 and 8 have one shape for
// every state; the others define states 0..count-1.
struct ShapeEntry {
    int stateCount;  // 0: the shape ignores Rotation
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

constexpr std::array<StepRule, 20> kStepRules{{
    {1, Any, 2, -1, 6},
    {2, 0, 3, -2, 5},
    {2, 1, 2, -1, 7},
    {3, 0, 3, 0, 6},
    {3, 1, 2, 0, 6},
    {3, 2, 3, 0, 6},
    {3, 3, 3, 0, 7},
    {4, 0, 2, 0, 6},
    {4, 1, 3, 0, 6},
    {5, 0, 3, 0, 7},
    {5, 1, 3, 0, 6},
    {6, 0, 2, 0, 6},
    {6, 1, 3, 0, 6},
    {6, 2, 3, 0, 7},
    {6, 3, 3, 0, 6},
    {7, 0, 3, 0, 7},
    {7, 1, 3, 0, 6},
    {7, 2, 2, 0, 6},
    {7, 3, 3, 0, 6},
    {8, Any, 2, 0, 7},
}};

constexpr std::int16_t Never = INT16_MAX;

// First matching row wins, so "any other" rows follow the specific ones.
constexpr std::array<TurnRule, 18> kTurnRules{{
    {2, 1, 2, 6, 0},
    {2, Any, -Never, Never, 1},
    {3, 0, 2, 7, 1},
    {3, 1, 2, 7, 2},
    {3, 2, 2, 7, 3},
    {3, 3, 2, 7, 0},
    {4, 1, 2, 7, 0},
    {4, Any, 2, 7, 1},
    {5, 1, 2, 7, 0},
    {5, Any, 2, 7, 1},
    {6, 0, 2, Never, 1},
    {6, 1, -Never, Never, 2},
    {6, 2, -Never, 7, 3},
    {6, 3, -Never, Never, 0},
    {7, 0, -Never, 7, 1},
    {7, 1, -Never, Never, 2},
    {7, 2, 2, Never, 3},
    {7, 3, -Never, Never, 0},
}};

struct FloorRule {
    std::int16_t pieceType;
    std::int16_t rotation;
    std::int16_t threshold;
};

constexpr std::array<FloorRule, 12> kFloorRules{{
    {1, Any, 1}, {2, 1, 2}, {2, Any, 1}, {3, 0, 1}, {3, Any, 2}, {4, Any, 2},
    {5, Any, 2}, {6, 3, 1}, {6, Any, 2}, {7, 1, 1}, {7, Any, 2}, {8, Any, 1},
}};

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

template <typename Rule>
const Rule* FindRule(std::span<const Rule> rules, int pieceType, int rotation) {
    auto it = std::find_if(rules.begin(), rules.end(), [&](const Rule& rule) {
        return rule.pieceType == pieceType && (rule.rotation == Any || rule.rotation == rotation);
    });
    return it == rules.end() ? nullptr : &*it;
}

}  // namespace

const BlockOffsets* ShapeOffsets(int pieceType, int rotation) {
    if (pieceType < 1 || pieceType > 8) return nullptr;
    const ShapeEntry& entry = kShapes[static_cast<std::size_t>(pieceType)];
    if (entry.stateCount == 0) return &entry.states[0];
    if (rotation < 0 || rotation >= entry.stateCount) return nullptr;
    return &entry.states[static_cast<std::size_t>(rotation)];
}

const StepRule* FindStepRule(int pieceType, int rotation) {
    return FindRule<StepRule>(kStepRules, pieceType, rotation);
}

const TurnRule* FindTurnRule(int pieceType, int rotation) {
    return FindRule<TurnRule>(kTurnRules, pieceType, rotation);
}

std::optional<std::int16_t> FloorThreshold(int pieceType, int rotation) {
    const FloorRule* rule = FindRule<FloorRule>(kFloorRules, pieceType, rotation);
    if (rule == nullptr) return std::nullopt;
    return rule->threshold;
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
