/*
 * Replays a script of window events against the engine with a headless window. ScriptInterpreter
 * reads each line and calls back into the runner's Menu, Tick, KeyDown, Set and Print. These drive
 * a fresh Engine over the shared game_ and window_, so all state lives in those two members. The
 * engine's high-score offers reach table_, and TableLog turns the table's events into window log
 * lines. CheckRecordedGame replays a recording into a scratch score file and compares the runner's
 * last print with the recorded state lines.
 */
#include "script_runner.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "recorded_game.h"
#include "script_names.h"
#include "script_state.h"
#include "vorlek/engine.h"

namespace vorlek {

ScriptRunner::ScriptRunner(std::ostream& out, std::ostream& err, ScoreFiles scores)
    : out_(out), err_(err), window_(out), tableLog_(window_, err), table_(std::move(scores), tableLog_) {
    window_.OnOffer([this](std::int16_t score) { table_.OfferHighScore(score); });
    // The engine's load step runs once here, so the first script line finds the game as if just
    // started.
    Engine(game_, window_).OnLoad();
}

void ScriptRunner::TableLog::OnShown() { window_.Log(std::string(script::kHighScoreWindow) + " show"); }

void ScriptRunner::TableLog::OnUnloaded() { window_.Log(std::string(script::kHighScoreWindow) + " unload"); }

void ScriptRunner::TableLog::OnSaveFailed(std::string_view reason) {
    const std::string line = "save failed: " + std::string(reason);
    window_.Log(line);
    err_ << line << '\n';
}

ScriptRunner::Status ScriptRunner::Run(std::istream& script) {
    ScriptInterpreter interpreter(*this);
    std::string line;
    for (long number = 1; std::getline(script, line); ++number) {
        // A '\r' left by CRLF line endings is removed, so such scripts read the same as LF ones.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        switch (interpreter.Execute(line)) {
            case ScriptInterpreter::Outcome::Next: break;
            // End stops at once; the lines after it are never read.
            case ScriptInterpreter::Outcome::End: out_.flush(); return Ok;
            case ScriptInterpreter::Outcome::Error:
                // out is flushed before the message goes to err, so whatever the earlier lines
                // printed comes out before the error.
                out_.flush();
                err_ << "vorlek-script: line " << number << ": " << interpreter.Error() << '\n';
                return Failed;
        }
    }
    out_.flush();
    return Ok;
}

bool ScriptRunner::Menu(MenuItem item) {
    switch (item) {
        case MenuItem::NewGame: Engine(game_, window_).OnNewGame(); break;
        case MenuItem::Pause: Engine(game_, window_).OnPause(); break;
        // Exit is the only item that returns false; items not handled here go to the window as a
        // click.
        case MenuItem::Exit: window_.Log("end"); return false;
        case MenuItem::TopTen: table_.ShowTopTen(); break;
        case MenuItem::About: window_.Log(std::string(script::kAboutWindow) + " show"); break;
        default: window_.ClickMenu(item); break;
    }
    return true;
}

void ScriptRunner::Tick(long count) {
    // Only New Game starts the timer, so once it is off the remaining firings are all dropped.
    for (long i = 0; i < count && window_.TimerEnabled(); ++i) Engine(game_, window_).OnGravityTick();
}

void ScriptRunner::KeyDown(int code) { Engine(game_, window_).OnKeyDown(script::KeyOfCode(code)); }

// The key-up ignores the code: the engine's key-up takes no key.
void ScriptRunner::KeyUp(int) { Engine(game_, window_).OnKeyUp(); }

void ScriptRunner::QueueDraws(const std::vector<double>& draws) {
    for (const double u : draws) window_.QueueDraw(u);
}

void ScriptRunner::SetRow(int row, const std::array<Tile, BoardColumns>& cells) {
    // BoardColumns tiles are written starting at column 1 of the given row.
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
        // Only -1 turns fast drop on; any other value, 0 or 1 included, turns it off.
        case Field::FastDrop: game_.state.fastDrop = value == -1; break;
    }
}

void ScriptRunner::Print() {
    // The text is kept in lastPrint_, so after a run CheckRecordedGame compares only the last
    // print.
    lastPrint_ = StateText({game_, window_.Labels(), window_.TimerEnabled(), window_.TimerInterval(), window_.Marks(),
                            table_});
    out_ << lastPrint_;
}

namespace {

// A folder of its own under the system's temporary folder, gone with this object.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::error_code error;
        std::string name = (std::filesystem::temp_directory_path(error) / "vorlek-check-XXXXXX").string();
        // mkdtemp replaces the XXXXXX, creates the folder and writes the name back into the
        // buffer. On any failure path_ stays empty, and callers test for that.
        if (!error && ::mkdtemp(name.data()) != nullptr) path_ = name;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // The destructor removes the folder and everything in it, and ignores errors.
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The first line where the replay and the recording part, or nothing.
std::optional<std::string> FirstDifference(const std::vector<std::string>& recorded,
                                           const std::vector<std::string>& replayed) {
    for (std::size_t i = 0; i < std::max(recorded.size(), replayed.size()); ++i) {
        const std::string was = i < recorded.size() ? '"' + recorded[i] + '"' : "nothing";
        const std::string is = i < replayed.size() ? '"' + replayed[i] + '"' : "nothing";
        if (was != is)
            return "replay differs at line " + std::to_string(i + 1) + " of the state: recorded " + was +
                   ", replayed " + is;
    }
    return std::nullopt;
}

}  // namespace

ScriptRunner::Status CheckRecordedGame(std::string_view script, const std::optional<std::filesystem::path>& scores,
                                       std::ostream& out, std::ostream& err) {
    RecordedGame recorded;
    std::string error;
    if (!ReadRecordedGame(script, recorded, error)) {
        err << "vorlek-script: " << error << '\n';
        return ScriptRunner::Failed;
    }
    // With no print, or a print followed by no "#=" lines, nothing is replayed and the result is
    // Differs.
    if (!recorded.state || recorded.state->empty()) {
        out << "no recorded state to compare: no '#=' lines after the last print\n";
        return ScriptRunner::Differs;
    }
    ScratchFolder scratch;
    // A given score file is used as it is, and the scratch folder then goes unused.
    std::filesystem::path table = scores.value_or(scratch.Path() / "Scores.sys");
    if (!scores) {
        if (scratch.Path().empty()) {
            err << "vorlek-script: cannot make a scratch folder for the score file\n";
            return ScriptRunner::Failed;
        }
        // With no recorded bytes, or empty ones, no file is written, so the replay starts with no
        // score file.
        if (recorded.scores && !recorded.scores->empty()) {
            std::ofstream file(table, std::ios::binary);
            if (!(file << *recorded.scores)) {
                err << "vorlek-script: cannot write the scratch score file " << table.string() << '\n';
                return ScriptRunner::Failed;
            }
        }
    }
    // The operation lines and prints of the run are not what is asked for.
    std::ostream discard(nullptr);
    // discard has no buffer, so every write to it sets badbit and goes nowhere.
    ScriptRunner runner(discard, err, table);
    std::istringstream lines{std::string(script)};
    // The error for a bad line is already written to err by Run.
    if (runner.Run(lines) != ScriptRunner::Ok) return ScriptRunner::Failed;
    if (const auto difference = FirstDifference(*recorded.state, ScriptLines(runner.LastPrint()))) {
        out << *difference << '\n';
        return ScriptRunner::Differs;
    }
    out << "replay matches\n";
    return ScriptRunner::Ok;
}

}  // namespace vorlek
