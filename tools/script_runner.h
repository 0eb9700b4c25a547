// Runs a script of window events against the engine and prints what the
// window would show.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "headless_window.h"
#include "vorlek/game.h"

namespace vorlek {

class ScriptRunner {
  public:
    enum Status { Ok = 0, Failed = 2 };

    // out gets the operation lines and prints; err the error of a bad line.
    ScriptRunner(std::ostream& out, std::ostream& err);

    // Runs the script to its end, to Exit or to its first bad line.
    Status Run(std::istream& script);

    const Game& game() const { return game_; }
    const HeadlessWindow& window() const { return window_; }

  private:
    enum class Outcome { Next, End, Error };

    Outcome Execute(std::string_view line);
    Outcome Fail(std::string message);
    Outcome Menu(std::string_view item);
    Outcome Tick(std::string_view count);
    Outcome Key(std::string_view key, bool down);
    Outcome Draws(std::string_view values, bool types);
    Outcome Seed(std::string_view value);
    Outcome Row(std::string_view args);
    Outcome Piece(std::string_view args);
    Outcome Set(std::string_view args);
    void Print();

    std::ostream& out_;
    std::ostream& err_;
    std::string error_;
    Game game_;
    HeadlessWindow window_;
};

}  // namespace vorlek
