// A game recorded as a script: comment lines at the top that name the program
// and give the score file's bytes at the start, the events each after the time
// it came at, and at the end a print with the state the window had, as
// comment lines, so that a replay can check itself.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "vorlek/game.h"
#include "vorlek/window_model.h"

namespace vorlek {

// The first line of every recording begins with this.
inline constexpr std::string_view kRecordingMark = "# recorded by vorlek";

// Writes a recording as the game goes; every event reaches the file before
// the next one begins.
class ScriptRecorder {
  public:
    // Writes the comment lines of the top at once.
    ScriptRecorder(std::ostream& out, std::string_view version, std::string_view date, std::string_view scoreBytes);

    // What the event in hand asked: a uniform draw, the confirmation box's answer.
    void Draw(double u) { draws_.push_back(u); }
    void Answer(bool yes) { answer_ = yes; }
    // Writes the event that began at the time given, in milliseconds since the
    // recording began, after what it asked.
    void Event(long at, std::string_view line);
    // Writes a print and, as comment lines, the state the window has now.
    void End(std::string_view stateText);

    bool Failed() const { return out_.fail(); }

  private:
    std::ostream& out_;
    long lastAt_ = 0;
    std::vector<double> draws_;
    std::optional<bool> answer_;
};

// Script lines of the window's events.
namespace script {
std::string MenuLine(MenuItem item);
std::string KeyLine(bool down, Key key);  // key-down or key-up, by its code
std::string TypeLine(std::string_view text);
}  // namespace script

// What the comment lines of a script say about the recorded game.
struct RecordedGame {
    bool marked = false;                             // the first line names the program
    std::optional<std::string> scores;               // the table's bytes at the start, when given
    std::optional<std::vector<std::string>> state;   // what the window printed at the end
};

// Reads the comment lines; false with "line N: reason" in error for a
// malformed line of score bytes.
bool ReadRecordedGame(std::string_view script, RecordedGame& game, std::string& error);

}  // namespace vorlek
