// Random event scripts over many games, the engine driven in-process, with the
// game's invariants checked after every single event. Each run is fixed by its
// seed; a failure names the seed, the event number and the events before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine_figures.h"
#include "split_mix.h"
#include "test_window.h"
#include "vorlek/engine.h"
#include "vorlek/script_names.h"
#include "vorlek/tables.h"

namespace vorlek::testing {
namespace {

bool Coloured(Tile t) { return t >= 0 && t < EmptyTile; }

// True when at least one row from 1 to kScannedRows has no EmptyTile in any column
// 1..BoardColumns. It is read both in the offer callback and after landings.
bool FullRowIn(const Game& game) {
    for (int r = 1; r <= kScannedRows; ++r) {
        bool full = true;
        // Only EmptyTile is tested here, so any other value, NoTile included, counts as filling
        // the cell.
        for (int c = 1; c <= BoardColumns; ++c) full = full && game.board[static_cast<std::size_t>(CellIndex(c, r))] != EmptyTile;
        if (full) return true;
    }
    return false;
}

// Returns true at the first column of kTopVisibleRow that holds anything other than EmptyTile.
bool TopRowTaken(const Game& game) {
    for (int c = 1; c <= BoardColumns; ++c)
        if (game.board[static_cast<std::size_t>(CellIndex(c, kTopVisibleRow))] != EmptyTile) return true;
    return false;
}

// The game with untouched bytes on both sides, so that a write past either end shows.
struct GuardedGame {
    static constexpr std::uint8_t kGuard = 0xA5;
    std::array<std::uint8_t, 64> before;
    Game game;
    std::array<std::uint8_t, 64> after;
    // Both guards are filled before the engine ever runs, and GuardsIntact compares every byte
    // against this same fill.
    GuardedGame() {
        before.fill(kGuard);
        after.fill(kGuard);
    }
    bool GuardsIntact() const {
        // One changed byte in either 64-byte array makes the check false.
        auto intact = [](const auto& guard) { return std::all_of(guard.begin(), guard.end(), [](auto b) { return b == kGuard; }); };
        return intact(before) && intact(after);
    }
};

// The items whose clicks the soak makes: every item of the menu table that
// sets an option.
const std::vector<MenuItem> kOptionItems = [] {
    // Built once, in menu-table order. An Option step carries its position in this vector as
    // detail, and Describe and Apply both index this same vector with it.
    std::vector<MenuItem> items;
    for (const MenuEntry& entry : MenuEntries())
        if (entry.option) items.push_back(entry.item);
    return items;
}();

// Check treats Left through OtherKey as the game keys by comparing ranges, so key events must stay
// between those two and the other events outside them.
enum class Event { Tick, Left, Right, Up, Down, Q, OtherKey, KeyUp, NewGameYes, NewGameNo, Option, Pause };

struct Step {
    Event event;
    // A detail of 0 on a New Game means no fixture score is set.
    int detail = 0;  // the option item of Option, the score set by a New Game's fixture
};

std::string Describe(const Step& step) {
    switch (step.event) {
        case Event::Tick: return "gravity tick";
        case Event::Left: return "Left down";
        case Event::Right: return "Right down";
        case Event::Up: return "Up down";
        case Event::Down: return "Down down";
        case Event::Q: return "Q down";
        case Event::OtherKey: return "another key down";
        case Event::KeyUp: return "key up";
        case Event::NewGameYes:
        case Event::NewGameNo:
            // For example, NewGameYes with detail 120 reads "New Game, answered yes, score set to
            // 120"; with detail 0 the score part is left off.
            return std::string("New Game, answered ") + (step.event == Event::NewGameYes ? "yes" : "no") +
                   (step.detail ? ", score set to " + std::to_string(step.detail) : "");
        case Event::Option:
            return std::string(script::NameOf(kOptionItems[static_cast<std::size_t>(step.detail)])) + " clicked";
        case Event::Pause: return "Pause";
    }
    return "?";
}

// Writes the events: mostly a player who picks a place for each piece (the
// lowest one that leaves the fewest holes, so that rows fill and games last)
// and steers and drops it there, among random ticks, keys, key-ups, option
// clicks and New Games answered either way.
class Player {
  public:
    // Every choice comes from random_, so one seed and the same games give the same script.
    explicit Player(std::uint64_t seed) : random_(seed) {}

    Step Next(const Game& game, const TestWindow& window) {
        // The window's re-seed count changes when a piece is dealt, and that change is how the
        // player notices a new piece. Starting seenReseeds_ at -1 makes the first call plan.
        if (window.Reseeds() != seenReseeds_) {  // a new piece: a new plan
            seenReseeds_ = window.Reseeds();
            Plan(game);
        }
        // While the timer is off, three calls in four ask for a New Game, so a stopped game does
        // not stay stopped for long.
        if (!window.TimerEnabled() && random_.Below(4) != 0) return NewGame();
        // Out of 1000: 500 follow the plan, 300 tick, 40 each go to Left, Right and Up, 15 to
        // Down, 30 to key up, 3 to Q, 4 to another key, 24 to options, 2 to Pause and 2 to New
        // Game.
        const int roll = random_.Below(1000);
        if (roll < 500) return Planned(game);
        if (roll < 800) return {Event::Tick};
        if (roll < 840) return {Event::Left};
        if (roll < 880) return {Event::Right};
        if (roll < 920) return {Event::Up};
        if (roll < 935) return {Event::Down};
        if (roll < 965) return {Event::KeyUp};
        if (roll < 968) return {Event::Q};
        if (roll < 972) return {Event::OtherKey};
        // detail holds the index into kOptionItems that Apply clicks and Describe names.
        if (roll < 996) return {Event::Option, random_.Below(static_cast<int>(kOptionItems.size()))};
        if (roll < 998) return {Event::Pause};
        return NewGame();
    }

  private:
    Step NewGame() {
        // Now and then a game starts from a high score, so that levels and the
        // score's ceiling are reached too (the runner's `set Score`).
        const int score = random_.Below(8) == 0 ? random_.Below(32768) : 0;
        // One New Game in three is answered No, so the refusal path gets exercised too.
        return {random_.Below(3) == 0 ? Event::NewGameNo : Event::NewGameYes, score};
    }

    static bool Free(const Game& game, const GameState& s) {
        for (std::size_t i = 0; i < 4; ++i) {
            // A block outside columns 1..BoardColumns or below row 1 makes the position unusable.
            if (s.blockX[i] < 1 || s.blockX[i] > BoardColumns || s.blockY[i] < 1) return false;
            // The board is consulted only for blocks at or below kScannedRows, so a block above
            // the scanned rows counts as free.
            if (s.blockY[i] <= kScannedRows && game.board[static_cast<std::size_t>(CellIndex(s.blockX[i], s.blockY[i]))] != EmptyTile)
                return false;
        }
        return true;
    }

    // Lower is better: how high the piece rests, and the empty cells it covers.
    static int Cost(const Game& game, const GameState& s) {
        // Each block adds its row number, plus 4 when the cell right under it is empty. Row 0 has
        // no cell and adds nothing. A flat piece resting on row 1 costs 4; the same piece on row 3
        // over one hole costs 12+4=16.
        int cost = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            cost += s.blockY[i];
            const int below = s.blockY[i] - 1;
            if (below >= 1 && game.board[static_cast<std::size_t>(CellIndex(s.blockX[i], below))] == EmptyTile) cost += 4;
        }
        return cost;
    }

    void Plan(const Game& game) {
        // These random values stand only if no trial position is free.
        targetColumn_ = 1 + random_.Below(8);
        turns_ = random_.Below(4);
        // best starts far above any reachable cost, so the first free placement is always taken.
        int best = 1 << 30;
        for (int turns = 0; turns < 4; ++turns) {
            for (int column = 1; column <= BoardColumns; ++column) {
                GameState s = game.state;
                // Types 2, 4 and 5 only try rotations 0 and 1 (each twice); the other types try 0
                // to 3.
                s.rotation = static_cast<std::int16_t>(s.pieceType == 2 || s.pieceType == 4 || s.pieceType == 5 ? turns % 2 : turns);
                // The trial moves block 0 to this column and lets PlaceBlocks recompute the
                // piece's blocks from it.
                s.blockX[0] = static_cast<std::int16_t>(column);
                PlaceBlocks(s);
                if (!Free(game, s)) continue;
                // Lowers the trial a row at a time from the piece's current row until the next row
                // down is not free. s ends at the lowest free spot straight below.
                for (;;) {
                    GameState lower = s;
                    --lower.blockY[0];
                    PlaceBlocks(lower);
                    if (!Free(game, lower)) break;
                    s = lower;
                }
                // The small random addition makes the choice vary among placements of nearly equal
                // cost.
                const int cost = Cost(game, s) + random_.Below(3);
                // Strict < keeps the first of equal costs, in order of rotation and then column.
                if (cost < best) best = cost, targetColumn_ = column, turns_ = turns;
            }
        }
    }

    Step Planned(const Game& game) {
        // Each planned Up is sent once per plan, whether or not the engine accepts the turn,
        // because turns_ counts down regardless.
        if (turns_ > 0) {
            --turns_;
            return {Event::Up};
        }
        // Steering compares block 0's column, the same block the plan placed in the target column.
        const int column = game.state.blockX[0];
        if (column < targetColumn_) return {Event::Right};
        if (column > targetColumn_) return {Event::Left};
        // Once the piece is in the target column, one call in four presses Down and the rest tick.
        return {random_.Below(4) == 0 ? Event::Down : Event::Tick};
    }

    SplitMix64 random_;
    long seenReseeds_ = -1;
    int targetColumn_ = 1;
    int turns_ = 0;
};

// Counts the distinct values that lie in 0..below-1, skipping negatives, out-of-range values and
// repeats. For example, {3, 3, -1, 250} with below 200 gives 1.
int Distinct(const std::array<int, 4>& cells, int below) {
    int n = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] < 0 || cells[i] >= below) continue;
        // A value is counted only at its first occurrence, found by searching the entries before
        // it.
        if (std::find(cells.begin(), cells.begin() + static_cast<long>(i), cells[i]) == cells.begin() + static_cast<long>(i)) ++n;
    }
    return n;
}

std::array<int, 4> PieceCells(const GameState& s) {
    return {BlockCell(s, 0), BlockCell(s, 1), BlockCell(s, 2), BlockCell(s, 3)};
}

// Coloured tiles in rows 1..20 that are not cells of the falling piece as drawn.
int LandedTiles(const Game& game) {
    const auto piece = PieceCells(game.state);
    int n = 0;
    for (int cell = 0; cell < WellCells; ++cell) {
        // Piece cells are left out only while pieceDrawn is set.
        const bool ofPiece = game.pieceDrawn && std::find(piece.begin(), piece.end(), cell) != piece.end();
        // The bool adds as 0 or 1.
        n += Coloured(game.board[static_cast<std::size_t>(cell)]) && !ofPiece;
    }
    return n;
}

// Cells of the piece in rows 1..20 once it rests `drop` rows lower.
int RestingCells(GameState s, int drop) {
    // s is a copy, so lowering it here leaves the caller's state as it was. Cells at or beyond
    // WellCells, and duplicates, are not counted.
    s.blockY[0] = static_cast<std::int16_t>(s.blockY[0] - drop);
    PlaceBlocks(s);
    return Distinct(PieceCells(s), WellCells);
}

class SoakRun {
  public:
    // The window's seed is the run seed xored with a constant, so its stream differs from the
    // player's.
    explicit SoakRun(std::uint64_t seed) : seed_(seed), window_(seed ^ 0x5EED), player_(seed) {
        // The allowed drop intervals are every level-table interval plus kFirstLevelInterval.
        // CheckPiece and CheckTimer test against this set.
        for (const LevelRow& row : LevelTable()) intervals_.insert(row.interval);
        intervals_.insert(kFirstLevelInterval);
        // The board as the row scan left it, before the well is cleared.
        window_.OnOffer([this](std::int16_t) {
            // The callback reads g_.game live through this. Both flags hold until the next offer,
            // and Check reads them after a game over.
            offerFullRow_ = FullRowIn(g_.game);
            offerTopRowTaken_ = TopRowTaken(g_.game);
        });
        // OnLoad runs once, before any event. started_ stays false until the first New Game that
        // re-seeds, so the pre-game state is not checked as a piece.
        Engine(g_.game, window_).OnLoad();
    }

    // Plays `events` events; false, with the reason in failure(), at the first broken rule.
    bool Play(long events) {
        // number_ is a member so that Fail can name the current event.
        for (number_ = 1; number_ <= events; ++number_) {
            const Step step = player_.Next(g_.game, window_);
            recent_.push_back(step);
            // Only the last 12 steps are kept for the failure text.
            if (recent_.size() > 12) recent_.pop_front();
            // The copies taken before the step are what Check measures counter deltas and changes
            // against.
            const Game before = g_.game;
            const TestWindow windowBefore = window_;
            Apply(step);
            Check(step, before, windowBefore);
            // The run stops at the first broken rule, so the report shows the earliest failure.
            if (!failure_.empty()) return false;
        }
        return true;
    }

    std::string failure() const { return failure_; }
    long games() const { return games_; }
    long rows() const { return window_.RowsRemoved(); }
    long gameOvers() const { return window_.Offers(); }

  private:
    void Apply(const Step& step) {
        // A fresh Engine wraps the same game and window for each step.
        Engine engine(g_.game, window_);
        switch (step.event) {
            case Event::Tick:
                // A tick while the timer is off is dropped, matching a stopped timer that would
                // not fire.
                if (window_.TimerEnabled()) engine.OnGravityTick();
                break;
            case Event::Left: engine.OnKeyDown(Key::Left); break;
            case Event::Right: engine.OnKeyDown(Key::Right); break;
            case Event::Up: engine.OnKeyDown(Key::Up); break;
            case Event::Down: engine.OnKeyDown(Key::Down); break;
            case Event::Q: engine.OnKeyDown(Key::Q); break;
            case Event::OtherKey: engine.OnKeyDown(Key::Other); break;
            case Event::KeyUp: engine.OnAnyKeyUp(); break;
            case Event::NewGameYes:
            case Event::NewGameNo: {
                // The window's confirmation box returns this answer when the engine asks.
                window_.SetAnswer(step.event == Event::NewGameYes);
                const long reseeds = window_.Reseeds();
                engine.OnNewGame();
                // A New Game counts as a started game only if the engine re-seeded during it.
                if (window_.Reseeds() != reseeds) {
                    ++games_;
                    started_ = true;
                    // levelsTouched_ restarts with each game and is set only if All Levels is
                    // already checked.
                    levelsTouched_ = window_.IsChecked(Option::AllLevels);
                    if (step.detail != 0) {
                        // The fixture score is written after the engine has started the game, into
                        // both the game and the Score label, and CheckScore expects it as the
                        // starting score.
                        g_.game.score = static_cast<std::int16_t>(step.detail);
                        window_.SetLabelText(Label::Score, std::to_string(step.detail));
                    }
                }
                break;
            }
            case Event::Pause: engine.OnPause(); break;
            case Event::Option:
                window_.ClickMenu(kOptionItems[static_cast<std::size_t>(step.detail)]);
                // Once All Levels has been seen checked in a game, the game stays marked until the
                // next start, even if the option is unchecked later.
                levelsTouched_ = levelsTouched_ || window_.IsChecked(Option::AllLevels);
                break;
        }
    }

    void Fail(const std::string& what) {
        // Only the first failure is kept. The text gives the seed, the event number, the last step
        // and up to 12 recent steps.
        if (!failure_.empty()) return;
        std::ostringstream text;
        text << "seed " << seed_ << ", event " << number_ << " (" << Describe(recent_.back()) << "): " << what
             << "\n  events up to it:";
        for (const Step& s : recent_) text << "\n    " << Describe(s);
        failure_ = text.str();
    }

    void Check(const Step& step, const Game& before, const TestWindow& wb) {
        const Game& game = g_.game;
        const GameState& s = game.state;
        // The guards are checked after every event, so a stray write is reported at the event that
        // made it.
        if (!g_.GuardsIntact()) Fail("bytes beside the game were written");
        CheckCells(game);
        if (started_) CheckPiece(s);
        CheckTimer();

        // spawns and rows are the window counters' increases during this one event; gameOver means
        // an offer was made during it.
        const long spawns = window_.Reseeds() - wb.Reseeds();
        const long rows = window_.RowsRemoved() - wb.RowsRemoved();
        const bool gameOver = window_.Offers() != wb.Offers();
        // A New Game answered No does not re-seed, so it is not counted as newGame.
        const bool newGame = (step.event == Event::NewGameYes || step.event == Event::NewGameNo) && spawns > 0;
        // cleared means a confirmation was asked during this event and answered yes.
        const bool cleared = window_.Confirms() != wb.Confirms() && window_.Answer();

        if (game.paused && (window_.TimerEnabled() || !window_.LabelVisible(Label::Paused)))
            Fail("a paused game runs its timer or does not show Paused");
        if (!game.paused && window_.LabelVisible(Label::Paused)) Fail("Paused shows on a game that is not paused");
        // Relies on the key events lying between Left and OtherKey in Event.
        const bool gameKey = step.event >= Event::Left && step.event <= Event::OtherKey;
        if (before.paused && gameKey && !(game == before)) Fail("a game key changed a paused game");

        if (window_.Confirms() != wb.Confirms() &&
            window_.LastQuestion() != std::string(kNewGameQuestion) + "|" + std::string(kNewGameTitle))
            Fail("the confirmation box asked " + window_.LastQuestion());
        if (window_.Confirms() != wb.Confirms() && !window_.Answer() && !(game == before))
            Fail("New Game answered No changed the game");
        // Only a gravity tick or a New Game that starts a game may deal pieces, remove rows or end
        // the game.
        if (step.event != Event::Tick && !newGame && (spawns != 0 || rows != 0 || gameOver))
            Fail("an event other than a gravity step or New Game spawned, removed rows or ended the game");
        // A starting New Game may re-seed twice; any other event may re-seed at most once.
        if (spawns > (newGame ? 2 : 1)) Fail(std::to_string(spawns) + " re-seeds in one event");
        if (gameOver && window_.TimerEnabled()) Fail("the timer runs after game over");
        // Uses the board as captured at the offer, not the board now.
        if (gameOver && (offerFullRow_ || !offerTopRowTaken_))
            Fail("the game ended with a full row left or with row " + std::to_string(kTopVisibleRow) + " empty");
        // A tick that dealt a new piece without ending the game must leave no full row and nothing
        // in the top visible row.
        if (step.event == Event::Tick && spawns == 1 && !gameOver && (FullRowIn(game) || TopRowTaken(game)))
            Fail("a landing left a full row or a tile in row " + std::to_string(kTopVisibleRow) + " and the game goes on");
        // While All Levels has not been on since the start, the piece's interval must stay at the
        // first level, the timer must show that interval or the fast drop, and the Level label
        // must keep its start text.
        if (started_ && !levelsTouched_ &&
            (s.dropInterval != kFirstLevelInterval ||
             (window_.TimerInterval() != kFastDropInterval && window_.TimerInterval() != kFirstLevelInterval) ||
             window_.LabelText(Label::Level) != StartText(Label::Level)))
            Fail("a first-level game changed speed or level text: " + std::to_string(window_.TimerInterval()) + " ms, " +
                 window_.LabelText(Label::Level));

        CheckScore(step, before, spawns, rows, gameOver, newGame);
        CheckLandedTiles(step, before, spawns, rows, gameOver, cleared);
        // A tick that ran with the timer on and dealt no piece must move block 0 down exactly one
        // row in the same column.
        if (step.event == Event::Tick && wb.TimerEnabled() && spawns == 0) {
            if (s.blockY[0] != before.state.blockY[0] - 1 || s.blockX[0] != before.state.blockX[0])
                Fail("a gravity step without landing did not lower the piece by one row");
        }
    }

    void CheckCells(const Game& game) {
        for (int cell = 0; cell < BoardCells; ++cell) {
            const Tile t = game.board[static_cast<std::size_t>(cell)];
            // NoTile is accepted only at WellCells or beyond; checking stops at the first bad
            // cell.
            if (!(Coloured(t) || t == EmptyTile || (t == NoTile && cell >= WellCells)))
                return Fail("cell " + std::to_string(cell) + " holds " + std::to_string(t));
        }
        // The preview holds exactly the next piece's four cells in one tile.
        const GameState& s = game.state;
        const auto* shape = PreviewShape(s.nextType);
        for (int k = 0; k < PreviewCells; ++k) {
            const Tile t = game.preview[static_cast<std::size_t>(k)];
            const bool inShape = shape != nullptr && std::find(shape->begin(), shape->end(), k) != shape->end();
            // A cell of the next piece's preview shape holds 0 or nextType-1; every other cell
            // must be EmptyTile. With no shape, the whole preview must be empty.
            const bool ok = inShape ? (t == 0 || t == s.nextType - 1) : t == EmptyTile;
            if (!ok) return Fail("preview cell " + std::to_string(k) + " holds " + std::to_string(t));
        }
    }

    void CheckPiece(const GameState& s) {
        for (std::size_t i = 0; i < 4; ++i) {
            if (s.blockX[i] < 1 || s.blockX[i] > BoardColumns || s.blockY[i] < 1 || s.blockY[i] > BoardRows)
                return Fail("block " + std::to_string(i) + " lies at column " + std::to_string(s.blockX[i]) + ", row " +
                            std::to_string(s.blockY[i]));
        }
        // The current piece may be type 8, but the next type must be 1 to 7.
        if (s.pieceType < 1 || s.pieceType > 8 || s.nextType < 1 || s.nextType > 7)
            return Fail("types " + std::to_string(s.pieceType) + " and " + std::to_string(s.nextType));
        if (ShapeOffsets(s.pieceType, s.rotation) == nullptr) return Fail("rotation " + std::to_string(s.rotation));
        // Between events the landed and repeat flags must be clear, and lastType must equal
        // nextType.
        if (s.landed || s.repeatUsed || s.lastType != s.nextType) return Fail("generator or landing flags");
        if (s.gameIdle) return Fail("the game is idle after it started");
        if (s.linesCleared < 0) return Fail("rows cleared " + std::to_string(s.linesCleared));
        if (!intervals_.contains(s.dropInterval)) return Fail("drop interval " + std::to_string(s.dropInterval));
    }

    void CheckTimer() {
        // Nothing is checked until the window has had an interval set.
        if (!window_.IntervalSet()) return;
        if (window_.TimerInterval() != kFastDropInterval && !intervals_.contains(window_.TimerInterval()))
            Fail("timer interval " + std::to_string(window_.TimerInterval()));
    }

    void CheckScore(const Step& step, const Game& before, long spawns, long rows, bool gameOver, bool newGame) {
        const int score = g_.game.score;
        // After game over the read-out keeps the finished game's score.
        const int shown = g_.game.gameOverShown ? window_.LastOffer() : score;
        if (window_.LabelText(Label::Score) != std::to_string(shown))
            return Fail("the score read-out shows " + window_.LabelText(Label::Score) + " for the score " + std::to_string(shown));
        if (newGame) {
            // A new game starts at the fixture score if one was drawn, otherwise at kSpawnPoints.
            const int start = step.detail != 0 ? step.detail : kSpawnPoints;
            if (score != start) Fail("a new game starts with " + std::to_string(score));
            return;
        }
        // The expected score is the previous score plus kRowPoints per removed row plus
        // kSpawnPoints per new piece, summed as long and then capped at kMaxScore.
        const int expected = std::min<long>(before.score + kRowPoints * rows + kSpawnPoints * spawns, kMaxScore);
        if (gameOver) {
            // The offered score counts the removed rows but not the spawn, and the live score
            // restarts at kSpawnPoints.
            const int final = std::min<long>(before.score + kRowPoints * rows, kMaxScore);
            if (window_.LastOffer() != final)
                Fail("offered " + std::to_string(window_.LastOffer()) + " where the game reached " + std::to_string(final));
            if (score != kSpawnPoints) Fail("the score after game over is " + std::to_string(score));
        } else if (score != expected) {
            Fail("the score went from " + std::to_string(before.score) + " to " + std::to_string(score) + " with " +
                 std::to_string(rows) + " rows and " + std::to_string(spawns) + " spawns");
        }
    }

    void CheckLandedTiles(const Step& step, const Game& before, long spawns, long rows, bool gameOver, bool cleared) {
        const int landedBefore = LandedTiles(before);
        const int landed = LandedTiles(g_.game);
        auto fail = [&](const std::string& why) {
            Fail("landed tiles went from " + std::to_string(landedBefore) + " to " + std::to_string(landed) + ": " + why);
        };
        // A game over, or a New Game answered yes, must leave no landed tile in the well.
        if (gameOver || cleared) {
            if (landed != 0) fail("the well was not cleared");
            return;
        }
        if (step.event == Event::Tick && spawns == 1) {
            // The piece rests one row lower, or where it was when its way down was taken.
            const int added = landed - landedBefore + BoardColumns * static_cast<int>(rows);
            if (added != RestingCells(before.state, 1) && added != RestingCells(before.state, 0))
                fail("a landing added " + std::to_string(added) + " with " + std::to_string(rows) + " rows removed");
            return;
        }
        // Only an Up on type 8 may add up to three tiles without a landing, and never remove any.
        if (step.event == Event::Up && before.state.pieceType == 8 && landed >= landedBefore && landed <= landedBefore + 3)
            return;  // the cells of the shape the one-cell piece had stay behind as tiles
        if (landed != landedBefore) fail("no landing, no removed row");
    }

    std::uint64_t seed_;
    GuardedGame g_;
    TestWindow window_;
    Player player_;
    std::set<int> intervals_;
    std::deque<Step> recent_;
    long number_ = 0;
    long games_ = 0;
    bool started_ = false;
    bool levelsTouched_ = false;  // all levels was on at some time since the game started
    bool offerFullRow_ = false;      // at the last offer
    bool offerTopRowTaken_ = false;
    std::string failure_;
};

long EventsPerSeed() {
    // VORLEK_SOAK_EVENTS makes a longer (or, in a slow build, shorter) run.
    if (const char* text = std::getenv("VORLEK_SOAK_EVENTS")) return std::max(1L, std::atol(text));
    // The default number of events for each seed.
    return 500000;
}

class Soak : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(Soak, EveryEventKeepsTheRules) {
    // Each seed drives its own run, with its own game, window and player.
    SoakRun run(GetParam());
    const long events = EventsPerSeed();
    const bool ok = run.Play(events);
    EXPECT_TRUE(ok) << run.failure();
    std::cout << "seed " << GetParam() << ": " << events << " events, " << run.games() << " games, " << run.gameOvers()
              << " game overs, " << run.rows() << " rows removed\n";
    // The game and row counts are demanded only for runs of at least 100000 events, so shortened
    // runs do not fail on them.
    if (ok && events >= 100000) {
        EXPECT_GT(run.games(), 100) << "the player started too few games to soak New Game";
        EXPECT_GT(run.rows(), 100) << "the player removed too few rows to soak the row scan";
    }
}

// Eight seeds, each reported as a separate test.
INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8));

}  // namespace
}  // namespace vorlek::testing
