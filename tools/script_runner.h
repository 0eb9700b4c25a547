// Runs a script of window events against the engine and prints what the
// window would show.
#pragma once

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "headless_window.h"
#include "vorlek/form3_model.h"
#include "vorlek/game.h"

namespace vorlek {

class ScriptRunner {
  public:
    enum Status { Ok = 0, Failed = 2 };

    // out gets the operation lines and prints; err the error of a bad line and
    // of a failed save; scoresFile is the high-score table's file.
    ScriptRunner(std::ostream& out, std::ostream& err, std::filesystem::path scoresFile = DefaultScoresPath());
    ScriptRunner(const ScriptRunner&) = delete;  // the engine's offers go to this runner's own table
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Runs the script to its end, to Exit or to its first bad line.
    Status Run(std::istream& script);

    const Game& game() const { return game_; }
    const HeadlessWindow& window() const { return window_; }
    const Form3Model& form3() const { return form3_; }

  private:
    enum class Outcome { Next, End, Error };

    // Logs what the high-score window does; a failed save goes to err as well.
    class Form3Log final : public Form3Listener {
      public:
        Form3Log(HeadlessWindow& window, std::ostream& err) : window_(window), err_(err) {}
        void OnShown() override { window_.Log("Form3 show"); }
        void OnUnloaded() override { window_.Log("Form3 unload"); }
        void OnSaved() override { window_.Log("save"); }
        void OnSaveFailed(std::string_view reason) override;

      private:
        HeadlessWindow& window_;
        std::ostream& err_;
    };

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
    std::string Form3Text() const;

    std::ostream& out_;
    std::ostream& err_;
    std::string error_;
    Game game_;
    HeadlessWindow window_;
    Form3Log form3Log_;
    Form3Model form3_;
};

}  // namespace vorlek
