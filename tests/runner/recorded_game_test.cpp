// A recorded game: what the recorder writes reads back as the same game, and
// a check replays it and says whether it ends as recorded.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "recorded_game.h"
#include "script_interpreter.h"
#include "script_runner.h"
#include "temp_folder.h"

namespace vorlek {
namespace {

// Keeps the draws a script queues.
class DrawsOnly final : public IgnoringTarget {
  public:
    std::vector<double> draws;

  private:
    void QueueDraws(const std::vector<double>& queued) override { draws.insert(draws.end(), queued.begin(), queued.end()); }
};

TEST(ScriptRecorder, WritesDrawsThatReadBackAsTheSameValues) {
    const std::vector<double> values{0.1, 1.0 / 3.0, std::nextafter(1.0, 0.0), 5e-324, 0.0, 0.5, 2.0 / 7.0};
    std::ostringstream text;
    ScriptRecorder recorder(text, "2.0", "today", "");
    for (const double u : values) recorder.Draw(u);
    recorder.Event(0, "menu mnuNew");

    DrawsOnly target;
    ScriptInterpreter interpreter(target, true);
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);)
        ASSERT_EQ(interpreter.Execute(line), ScriptInterpreter::Outcome::Next) << line << ": " << interpreter.Error();
    EXPECT_EQ(target.draws, values) << text.str();
}

TEST(ScriptRecorder, WritesEachEventAfterItsTimeDrawsAndAnswerAndNeverGoesBackInTime) {
    std::ostringstream text;
    ScriptRecorder recorder(text, "2.0", "2026-12-13T12:00:00Z", std::string("\"A\",\"5\"\r\n\0\xff", 11));
    recorder.Event(40, "tick");
    recorder.Answer(false);
    recorder.Event(900, "menu mnuNew");
    recorder.Draw(0.25);
    recorder.Answer(true);
    recorder.Event(850, "menu mnuNew");  // a clock that went back
    recorder.End("board\n 1 ........\n");
    EXPECT_EQ(text.str(),
              "# recorded by vorlek 2.0, a game of VORLEK Classic 2.0\n"
              "# on 2026-12-13T12:00:00Z\n"
              "# replay it with: vorlek --replay FILE; check it with: vorlek-script --check FILE\n"
              "#scores 2241222c2235220d0a00ff\n"
              "at 40\ntick\n"
              "at 900\nanswer no\nmenu mnuNew\n"
              "at 900\nrnd 0.25\nanswer yes\nmenu mnuNew\n"
              "print\n#= board\n#=  1 ........\n");

    RecordedGame read;
    std::string error;
    ASSERT_TRUE(ReadRecordedGame(text.str(), read, error)) << error;
    EXPECT_TRUE(read.marked);
    EXPECT_EQ(read.scores, std::string("\"A\",\"5\"\r\n\0\xff", 11));
    EXPECT_EQ(read.state, (std::vector<std::string>{"board", " 1 ........"}));
}

TEST(ReadRecordedGame, RefusesScoreBytesThatAreNotHexAndTakesTheBlockAfterTheLastPrint) {
    RecordedGame read;
    std::string error;
    for (const char* bad : {"#scores 4", "#scores 4g", "#scores 41 42"}) {
        EXPECT_FALSE(ReadRecordedGame(std::string("# recorded by vorlek\n") + bad + "\n", read, error)) << bad;
        EXPECT_EQ(error, "line 2: the score file's bytes are not pairs of hex digits");
    }
    ASSERT_TRUE(ReadRecordedGame("menu mnuA\nprint\n#= old\nprint\n#= new\r\n#scoresx\n", read, error));
    EXPECT_FALSE(read.marked);
    EXPECT_FALSE(read.scores);
    EXPECT_EQ(read.state, std::vector<std::string>{"new"});
}

// A recorded game: the start of a game of squares, one of them taking a
// place in the table that the recording started with.
class CheckTest : public ::testing::Test {
  protected:
    static constexpr const char* kGame =
        "at 0\nrnd 0.0714\nmenu mnuNew\nat 10\nrnd 0.0714\ntick 40\nat 20\nkey Down\nat 30\ntick 200\nat 40\nprint\n";

    // The game run headless from the table, and its state after it as recorded lines.
    std::string Recorded(const std::string& tableBytes) {
        const std::filesystem::path table = folder_ / "start.sys";
        if (!tableBytes.empty()) std::ofstream(table, std::ios::binary) << tableBytes;
        std::ostringstream out, err;
        ScriptRunner runner(out, err, table);
        std::istringstream game(kGame);
        EXPECT_EQ(runner.Run(game), ScriptRunner::Ok) << err.str();
        std::ostringstream recording;
        ScriptRecorder recorder(recording, "2.0", "today", tableBytes);
        recording << kGame;
        recorder.End(runner.LastPrint());
        return recording.str();
    }

    ScriptRunner::Status Check(const std::string& recording, std::optional<std::filesystem::path> scores = {}) {
        out_.str("");
        err_.str("");
        return CheckRecordedGame(recording, scores, out_, err_);
    }

    testing::TempFolder folder_;
    std::ostringstream out_, err_;
};

TEST_F(CheckTest, AGameThatEndsAsRecordedMatchesFromTheRecordedTable) {
    const std::string table = "\"Ann\",\"32000\"\r\n\"Bob\",\"1\"\r\n";
    const std::string recording = Recorded(table);
    ASSERT_NE(recording.find("EntryPending=-1"), std::string::npos) << "the game ends in a name entry";
    EXPECT_EQ(Check(recording), ScriptRunner::Ok) << err_.str();
    EXPECT_EQ(out_.str(), "replay matches\n");
    EXPECT_EQ(err_.str(), "");

    // From another table the entry takes another place.
    const std::filesystem::path other = folder_ / "other.sys";
    std::ofstream(other, std::ios::binary) << "\"Cy\",\"32001\"\r\n\"Dee\",\"32000\"\r\n";
    EXPECT_EQ(Check(recording, other), ScriptRunner::Differs);
    EXPECT_EQ(out_.str().rfind("replay differs at line ", 0), 0u) << out_.str();
}

TEST_F(CheckTest, TheFirstDifferingLineIsToldWithBothSides) {
    std::string recording = Recorded("");
    const std::string line = "#=  1 .33.\n";  // of the preview
    const auto at = recording.find(line);
    ASSERT_NE(at, std::string::npos) << recording;
    recording.replace(at, line.size(), "#=  1 .3.3\n");
    EXPECT_EQ(Check(recording), ScriptRunner::Differs);
    EXPECT_EQ(out_.str(), "replay differs at line 25 of the state: recorded \" 1 .3.3\", replayed \" 1 .33.\"\n");

    // A block cut short is a difference too.
    recording = Recorded("");
    recording.resize(recording.rfind("#= "));
    EXPECT_EQ(Check(recording), ScriptRunner::Differs);
    EXPECT_EQ(out_.str(), "replay differs at line 42 of the state: recorded nothing, replayed \"Text1 row 1 \"\"\"\n");
}

TEST_F(CheckTest, AScriptWithoutARecordedStateOrWithABadLineIsNoMatch) {
    EXPECT_EQ(Check("# recorded by vorlek 2.0\nmenu mnuNew\nprint\n"), ScriptRunner::Differs);
    EXPECT_EQ(out_.str(), "no recorded state to compare: no '#=' lines after the last print\n");
    EXPECT_EQ(Check("print\n#= board\nprint\n"), ScriptRunner::Differs) << "the block after the last print";

    EXPECT_EQ(Check("menu mnuNew\nat 5\nat 4\nprint\n#= board\n"), ScriptRunner::Failed);
    EXPECT_EQ(err_.str(), "vorlek-script: line 3: at 4 comes before the time of the event above it, at 5\n");
    EXPECT_EQ(Check("#scores 0\nprint\n#= board\n"), ScriptRunner::Failed);
    EXPECT_EQ(err_.str(), "vorlek-script: line 1: the score file's bytes are not pairs of hex digits\n");
}

}  // namespace
}  // namespace vorlek
