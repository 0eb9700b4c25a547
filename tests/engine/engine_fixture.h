// Drives the engine through a test window and reads the board as rows of
// characters: 0-6 a tile, '.' empty, '-' no tile.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "engine_figures.h"
#include "engine_probe.h"
#include "test_window.h"
#include "vorlek/engine.h"

namespace vorlek::testing {

class EngineTest : public ::testing::Test {
  protected:
    EngineTest() { Event().OnLoad(); }

    // The engine bound to this test's game and window, for one event.
    Engine Event() { return Engine(game, window); }

    void Queue(std::initializer_list<int> types) {
        for (int t : types) window.QueueDraw((t - 0.5) / 7.0);
    }
    // Starts a game whose first piece is `first` and whose next is `next`.
    void NewGame(int first = 1, int next = 1) {
        Queue({first, next});
        Event().OnNewGame();
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i)
            if (window.TimerEnabled()) Event().OnGravityTick();
    }
    void Press(Key key) { Event().OnKeyDown(key); }
    void Click(MenuItem item) { window.ClickMenu(item); }
    void DrawPiece() {
        Engine engine = Event();
        EngineProbe::DrawPiece(engine);
    }

    std::string Row(int row) const {
        std::string text;
        for (int c = 1; c <= BoardColumns; ++c) text += CellChar(game.board[CellIndex(c, row)]);
        return text;
    }
    void SetRow(int row, const std::string& cells) {
        for (int c = 1; c <= BoardColumns; ++c) game.board[CellIndex(c, row)] = FromChar(cells[c - 1]);
    }
    // The log's lines of a new score and of a new interval.
    static std::string ScoreLine(int score) { return "label Label2 \"" + std::to_string(score) + "\""; }
    static std::string IntervalLine(int milliseconds) { return "interval " + std::to_string(milliseconds); }
    // What a New Game that starts a game logs, all levels off.
    static std::vector<std::string> NewGameLines() {
        return {IntervalLine(kFirstLevelInterval), ScoreLine(ScoreAfter(1)), "label Label4 \"0\"", "hide Label8",
                "label lblLevel \"No level\"", "timer on"};
    }

    // The operation lines logged since the last call.
    std::vector<std::string> TakeLog() {
        std::vector<std::string> lines;
        std::istringstream in(log.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        log.str("");
        return lines;
    }
    // Cells of rows 1..21 that hold a coloured tile.
    int ColouredCells() const {
        int n = 0;
        for (Tile t : game.board) n += (t >= 0 && t < EmptyTile);
        return n;
    }

    static char CellChar(Tile t) { return t == EmptyTile ? '.' : t == NoTile ? '-' : static_cast<char>('0' + t); }
    static Tile FromChar(char c) { return c == '.' ? EmptyTile : c == '-' ? NoTile : static_cast<Tile>(c - '0'); }

    Game game;
    std::ostringstream log;
    TestWindow window{log};
};

}  // namespace vorlek::testing
