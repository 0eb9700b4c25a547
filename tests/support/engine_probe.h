// Runs one of the engine's procedures alone, for tests and benchmarks that
// need a single step of what an event does.
#pragma once

#include "vorlek/engine.h"

namespace vorlek {

struct EngineProbe {
    static void DrawPiece(Engine& engine) { engine.DrawPiece(); }
    static void SpawnPiece(Engine& engine) { engine.SpawnPiece(); }
    static void ClearFullRows(Engine& engine) { engine.ClearFullRows(); }
    static void UpdateLevel(Engine& engine) { engine.UpdateLevel(); }
};

}  // namespace vorlek
