/*
 * Runs vorlek scripts against a game with no real window: ScriptRunner serves as the
 * ScriptInterpreter's target, turning each command into an Engine event over its game_ and
 * window_, or into a direct edit of the game state, and the score table reports through TableLog
 * into the window log and err. Run feeds a script line by line and stops at the first failure or
 * at End. CheckRecordedGame replays a recorded game with an events-only interpreter and a scratch
 * copy of the score table. It then compares the '#= ' state lines recorded after the last print
 * with what that print produced.
 */
#include "vorlek/script_runner.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "vorlek/recorded_game.h"
#include "vorlek/recording_files.h"
#include "vorlek/script_names.h"
#include "vorlek/script_state.h"
#include "vorlek/engine.h"

namespace vorlek {

ScriptRunner::ScriptRunner(std::ostream& out, std::ostream& err, ScoreFiles scores)
    : out_(out), err_(err), window_(out), tableLog_(window_, err), table_(std::move(scores), tableLog_) {
    // High-score offers raised by the window go straight to the table, so a finished game can
    // enter the table during a script.
    window_.OnOffer([this](std::int16_t score) { table_.OfferHighScore(score); });
    // The load event runs once here, before any script line.
    Engine(game_, window_).OnLoad();
}

void ScriptRunner::TableLog::OnShown() { window_.Log(std::string(script::kHighScoreWindow) + " show"); }

void ScriptRunner::TableLog::OnUnloaded() { window_.Log(std::string(script::kHighScoreWindow) + " unload"); }

void ScriptRunner::TableLog::OnSaveFailed(std::string_view reason) {
    const std::string line = "save failed: " + std::string(reason);
    window_.Log(line);
    // A failed save is both logged in the window and written to err.
    err_ << line << '\n';
}

ScriptRunner::Status ScriptRunner::Run(std::istream& script) {
    ScriptInterpreter interpreter(*this);
    std::string line;
    for (long number = 1; std::getline(script, line); ++number) {
        // Windows line ends are cut here as well as in ScriptLines, so a '\r' never reaches a
        // command's words.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const Result<ScriptInterpreter::Outcome> outcome = interpreter.Execute(line);
        if (!outcome) {
            // out_ is flushed before the message, so what the script printed so far appears ahead
            // of the error.
            out_.flush();
            err_ << "vorlek-script: line " << number << ": " << outcome.Reason() << '\n';
            return Failed;
        }
        switch (*outcome) {
            case ScriptInterpreter::Outcome::Next: break;
            // End, from the Exit menu item, stops the run early but still counts as success.
            case ScriptInterpreter::Outcome::End: out_.flush(); return Ok;
        }
    }
    out_.flush();
    return Ok;
}

bool ScriptRunner::Menu(MenuItem item) {
    // The runner shows nothing and plays nothing: a changed option is only its marks.
    struct Commands final : MenuCommands {
        explicit Commands(ScriptRunner& r) : runner(r) {}
        // Each event builds a fresh Engine over game_ and window_.
        void NewGame() override { Engine(runner.game_, runner.window_).OnNewGame(); }
        void Pause() override { Engine(runner.game_, runner.window_).OnPause(); }
        void Exit() override {
            runner.window_.Log("end");
            ended = true;
        }
        void TopTen() override { runner.table_.ShowTopTen(); }
        void About() override { runner.window_.Log(std::string(script::kAboutWindow) + " show"); }
        void OptionChanged(MenuItem) override {}

        ScriptRunner& runner;
        bool ended = false;
    } commands(*this);
    // PerformMenuCommand decides from the item and the current marks which of the callbacks above
    // to call.
    PerformMenuCommand(item, window_.Marks(), commands);
    // False is what the interpreter turns into End.
    return !commands.ended;
}

void ScriptRunner::Tick(long count) {
    // Only New Game starts the timer, so once it is off the remaining firings are all dropped.
    for (long i = 0; i < count && window_.TimerEnabled(); ++i) Engine(game_, window_).OnGravityTick();
}

void ScriptRunner::KeyDown(int code) { Engine(game_, window_).OnKeyDown(script::KeyOfCode(code)); }

// Which key was released does not matter to the engine's key-up event.
void ScriptRunner::KeyUp(int) { Engine(game_, window_).OnAnyKeyUp(); }

void ScriptRunner::QueueDraws(const std::vector<double>& draws) {
    for (const double u : draws) window_.QueueDraw(u);
}

void ScriptRunner::SetRow(int row, const std::array<Tile, BoardColumns>& cells) {
    // Writes BoardColumns tiles from the cell of column 1 in that row onward, so the row's cells
    // must lie next to each other in the board.
    std::copy(cells.begin(), cells.end(), game_.board.begin() + CellIndex(1, row));
}

bool ScriptRunner::SetPiece(int type, int rotation, int column, int row) {
    return Engine(game_, window_).SetPiece(type, rotation, column, row);
}

void ScriptRunner::Set(Field field, std::int16_t value) {
    switch (field) {
        case Field::Score: game_.score = value; break;
        case Field::LinesCleared: game_.state.linesCleared = value; break;
        case Field::DropInterval: game_.state.dropInterval = value; break;
        // Only -1 turns fast drop on; the interpreter allows only -1 and 0.
        case Field::FastDrop: game_.state.fastDrop = value == -1; break;
    }
}

void ScriptRunner::Print() {
    // The printed text is kept in lastPrint_, so CheckRecordedGame can compare it with the
    // recorded state lines.
    lastPrint_ = StateText({game_, window_.Labels(), window_.TimerEnabled(), window_.TimerInterval(), window_.Marks(),
                            table_});
    out_ << lastPrint_;
}

namespace {

// Compares, a line at a time, the state a recording holds after its last print
// with what the replay printed there.
class StateComparison {
  public:
    // A print was run: its block follows, and what went before does not count.
    void Printed(std::string_view printed) {
        // replayed_ holds no lines until the first print, and until then Recorded ignores every
        // line.
        replayed_ = ScriptLines(printed);
        compared_ = 0;
        difference_.reset();
        recorded_ = false;
    }
    void Recorded(std::string_view line) {
        if (!replayed_) return;
        recorded_ = true;
        // Only the first difference is kept, but compared_ still counts every recorded line, so
        // the check after them sees their total.
        if (!difference_) difference_ = Compare(compared_, line);
        ++compared_;
    }
    // What tells the end of the check: the first difference, or nothing.
    std::optional<std::string> Difference() const {
        if (difference_) return difference_;
        if (compared_ < replayed_->size()) return Compare(compared_, std::nullopt);
        return std::nullopt;
    }
    bool HasState() const { return recorded_; }

  private:
    std::optional<std::string> Compare(std::size_t i, std::optional<std::string_view> recorded) const {
        // Real lines are quoted and a missing one is the bare word nothing, so a recorded line
        // reading nothing still differs from a missing one.
        const std::string was = recorded ? '"' + std::string(*recorded) + '"' : "nothing";
        const std::string is = i < replayed_->size() ? '"' + (*replayed_)[i] + '"' : "nothing";
        if (was == is) return std::nullopt;
        return "replay differs at line " + std::to_string(i + 1) + " of the state: recorded " + was + ", replayed " + is;
    }

    std::optional<std::vector<std::string>> replayed_;
    std::size_t compared_ = 0;
    std::optional<std::string> difference_;
    bool recorded_ = false;
};

// Recorded state lines carry this mark after any leading blanks; the rest of the line is one line
// of the state.
constexpr std::string_view kStateMark = "#= ";

}  // namespace

ScriptRunner::Status CheckRecordedGame(const std::filesystem::path& recording,
                                       const std::optional<std::filesystem::path>& scores, std::ostream& out,
                                       std::ostream& err) {
    const auto fail = [&err](const std::string& what) {
        err << "vorlek-script: " << what << '\n';
        return ScriptRunner::Failed;
    };
    Result<RecordingSource> source = RecordingSource::Open(recording);
    if (!source) return fail("cannot read " + ClippedForMessage(recording.string()) + ": " + source.Reason());
    RecordedGameReader reader(*source);
    if (Result<void> top = reader.ReadTop(); !top) return fail(top.Reason());

    // The run saves into a scratch copy: of the table named, or of the one recorded.
    Result<ScratchFolder> scratch = ScratchFolder::Make("vorlek-check");
    if (!scratch) return fail(scratch.Reason());
    // A recording without score bytes gives an empty table; a scores path, if given, replaces what
    // was recorded.
    std::string bytes = reader.ScoreBytes().value_or("");
    if (scores) {
        const Result<LoadedBytes> read = ReadScoreBytes(*scores);
        if (!read) return fail("cannot copy the score file: " + read.Reason());
        bytes = read->bytes;
    }
    const Result<std::filesystem::path> table = scratch->Table(bytes);
    if (!table) return fail(table.Reason());

    // The operation lines and prints of the run are not what is asked for.
    std::ostream discard(nullptr);
    ScriptRunner runner(discard, err, *table);
    // True makes the interpreter events-only, so a recording cannot edit the board or counters and
    // cannot queue more draws than the limit.
    ScriptInterpreter interpreter(runner.Target(), true);
    StateComparison comparison;
    for (;;) {
        const Result<RecordedGameReader::Step> step = reader.Next(interpreter);
        if (!step) return fail(step.Reason());
        // Any step other than Ran ends the replay; a failing line ends it through the Result
        // above.
        if (*step != RecordedGameReader::Step::Ran) break;
        const std::string_view line = reader.Line();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) continue;
        if (line.substr(first).starts_with(kStateMark)) {
            std::string_view recorded = line.substr(first + kStateMark.size());
            if (recorded.ends_with(' ') || recorded.ends_with('\t'))
                recorded = recorded.substr(0, recorded.find_last_not_of(" \t") + 1);
            comparison.Recorded(recorded);
        } else if (line.substr(first).starts_with("print")) {
            // Every print starts the comparison again, so only the state lines after the last
            // print count.
            comparison.Printed(runner.LastPrint());
        }
    }
    if (reader.EndMissing()) err << "vorlek-script: " << EndMissingNote(source->LineNumber()) << '\n';
    if (!comparison.HasState()) {
        out << "no recorded state to compare: no '#=' lines after the last print\n";
        // A recording with no state lines to check is reported as a difference, not as a match.
        return ScriptRunner::Differs;
    }
    if (const auto difference = comparison.Difference()) {
        out << *difference << '\n';
        return ScriptRunner::Differs;
    }
    out << "replay matches\n";
    return ScriptRunner::Ok;
}

}  // namespace vorlek
