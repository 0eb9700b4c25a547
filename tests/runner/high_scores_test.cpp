// The runner's side of the high-score window that golden scripts cannot show:
// a save that fails reports on both streams and the script goes on.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "vorlek/script_runner.h"
#include "temp_folder.h"

namespace vorlek::testing {
namespace {

// Ends a game at once with the given score: rows 1 to 18 are filled but for
// column 8 and the square that was spawned rests on them.
std::string GameOverWith(int score) {
    std::string script = "next 1 1 1\nmenu mnuNew\n";
    for (int row = 1; row <= 18; ++row) script += "row " + std::to_string(row) + " 0000000.\n";
    return script + "set Score " + std::to_string(score) + "\nlog on\ntick\n";
}

struct RunResult {
    ScriptRunner::Status status;
    std::string out;
    std::string err;
};

RunResult RunScript(const std::filesystem::path& scores, const std::string& script) {
    std::ostringstream out;
    std::ostringstream err;
    ScriptRunner runner(out, err, scores);
    std::istringstream in(script);
    const auto status = runner.Run(in);
    return {status, out.str(), err.str()};
}

TEST(RunnerHighScores, AFailedSaveIsLoggedAndReportedOnStandardErrorAndTheEntryWaits) {
    TempFolder folder;
    const auto scores = folder / "gone" / "Scores.sys";
    const RunResult run = RunScript(scores, "log off\n" + GameOverWith(700) + "type Ann\nok\nprint\nclose\nprint\n");
    const std::string failure = "save failed: " + scores.string() + ": No such file or directory\n";
    EXPECT_EQ(run.status, ScriptRunner::Ok);
    EXPECT_EQ(run.err, failure);
    EXPECT_NE(run.out.find("offer 700\nForm3 show\n"), std::string::npos) << run.out;
    // The entry stays on the window, its name in the box, until the close box gives it up.
    EXPECT_NE(run.out.find(failure + "board\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nForm3 open EntryPending=-1 EntryRank=1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nText1 row 1 \"Ann\"\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Form3 unload\nboard\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nForm3 closed\n"), std::string::npos) << run.out;
}

TEST(RunnerHighScores, AFailedSaveWithTheLogOffStillReachesStandardError) {
    TempFolder folder;
    const auto scores = folder / "gone" / "Scores.sys";
    const RunResult run = RunScript(scores, "log off\n" + GameOverWith(700) + "log off\nok\n");
    EXPECT_EQ(run.err, "save failed: " + scores.string() + ": No such file or directory\n");
    EXPECT_EQ(run.out.find("save failed"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace vorlek::testing
