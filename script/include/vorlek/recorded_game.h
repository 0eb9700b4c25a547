// A game recorded as a script: comment lines at the top that name the program
// and give the score file's bytes at the start, the events each after the time
// it came at, and at the end a print with the state the window had, as
// comment lines, so that a replay can check itself.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlek/recording_files.h"
#include "vorlek/script_interpreter.h"
#include "vorlek/game.h"
#include "vorlek/window_model.h"

namespace vorlek {

// The first line of every recording begins with this.
inline constexpr std::string_view kRecordingMark = "# recorded by vorlek";

// Writes a recording as the game goes; every event reaches the file before
// the next one begins.
class ScriptRecorder {
  public:
    // Takes a piece of the recording, whole or not at all; event says that
    // it holds an event. Fails when it cannot be written: the recording ends
    // there, at its last whole piece.
    using Sink = std::function<Result<void>(std::string_view piece, bool event)>;

    // Writes the comment lines of the top at once.
    ScriptRecorder(Sink sink, std::string_view version, std::string_view date, std::string_view scoreBytes);

    // What the event in hand asked: a uniform draw, the confirmation box's answer.
    void Draw(double u) { draws_.push_back(u); }
    void Answer(bool yes) { answer_ = yes; }
    // Writes the event that began at the time given, in milliseconds since the
    // recording began, after what it asked.
    void Event(long at, std::string_view line);
    // Writes a print and, as comment lines, the state the window has now.
    void End(std::string_view stateText);

    // Every piece so far written whole; else why the recording ended.
    const Result<void>& Written() const { return written_; }

  private:
    void Write(std::string_view piece, bool event);

    Sink sink_;
    Result<void> written_;
    long lastAt_ = 0;
    std::vector<double> draws_;
    std::optional<bool> answer_;
};

// Script lines of the window's events.
namespace script {
std::string MenuLine(MenuItem item);
std::string KeyLine(bool down, Key key);  // key-down or key-up, by its name
// The text of the name box, whose control characters (line breaks among
// them) are blanks (ControlsAsBlanks): a line of a script holds one event,
// and it must read back as the same text.
std::string TypeLine(std::string_view text);
}  // namespace script

// A recorded game as the window's replay and vorlek-script --check take it,
// read a line at a time: its first line names the program, the comment lines
// above the first command may give the score file's bytes, and the rest are
// events, draws and prints; a set-up of a position is a wrong line.
class RecordedGameReader {
  public:
    explicit RecordedGameReader(RecordingSource& source) : source_(source) {}

    // Reads the top; fails when the file is not a recorded game.
    Result<void> ReadTop();
    // The table's bytes at the start, when the top gives them.
    const std::optional<std::string>& ScoreBytes() const { return scores_; }

    enum class Step {
        Ran,       // a line was run; Line() is it
        Ended,     // the line was the recorded Exit
        Finished,  // no line is left
    };
    // Runs the next line with the interpreter, which must take events only;
    // fails with "line N: reason" where the recording breaks the language, or
    // with why it cannot be read.
    Result<Step> Next(ScriptInterpreter& interpreter);
    const std::string& Line() const { return line_; }
    // The file ends in a cut line, which was not run: the recording's end is missing.
    bool EndMissing() const { return endMissing_; }

  private:
    RecordingSource& source_;
    std::optional<std::string> scores_;
    std::string line_;
    bool pending_ = false;  // line_ is the first command, read with the top
    bool endMissing_ = false;
};

// What a recorded game that reads through to its end says of itself.
struct RecordedTop {
    std::optional<std::string> scoreBytes;  // the table's at the start, when the top gives them
    bool endMissing = false;                 // its last line is cut
};

// Reads a recorded game to its end with a target that only checks; fails
// with "line N: reason" where it breaks the language.
Result<RecordedTop> CheckRecordedGameFile(RecordingSource& source);

// The words a reader says of a recording whose last line is cut.
std::string EndMissingNote(long line);

}  // namespace vorlek
