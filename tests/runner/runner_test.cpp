// The script language of vorlek-script: what it accepts, what it refuses and
// how it says so.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine_figures.h"
#include "vorlek/script_names.h"
#include "vorlek/script_runner.h"
#include "temp_folder.h"

namespace vorlek {
namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Runs one script through a fresh ScriptRunner and returns the status from Run with both streams
// as text. Each call gets its own temporary folder, so the Scores.sys path never carries anything
// from one run to the next. The folder outlives Run because it is only destroyed when this
// function returns.
Outcome RunScript(const std::string& script) {
    const testing::TempFolder folder;
    std::istringstream in(script);
    std::ostringstream out, err;
    ScriptRunner runner(out, err, folder / "Scores.sys");
    const int status = runner.Run(in);
    return {status, out.str(), err.str()};
}

// Each bad line is placed fourth, after a good command, a blank line and a comment. This checks
// that blank and comment lines are counted too, that the command above the bad line still ran, and
// that the command below it never did.
TEST(ScriptRunner, RefusesBadLinesWithTheirNumber) {
    const char* bad[] = {
        "bogus",           "menu",          "menu mnuBogus",     "menu mnuNew now", "answer maybe",
        "tick -1",         "tick 2x",       "tick 1 2",          "key",             "key Home",
        "key 65536",       "key -1",        "keyup left",        "next",            "next 0",
        "next 8",          "next 1 x",      "rnd 1",             "rnd -0.1",        "rnd nan",
        "rnd",             "seed",          "seed 1.5",          "row 0 ........",  "row 22 ........",
        "row 1 .......",   "row 1 ........x", "row 1 ....8...",  "row 1",           "piece 0 0 3 10",
        "piece 9 0 3 10",  "piece 2 0 1 10", "piece 2 1 3 20",   "piece 2 2 3 10",  "piece 1 0 3",
        "set Score 40000", "set FastDrop 1", "set Rotation 1",   "set Score",       "print now",
        "log",             "log maybe",     "ok now",            "close 1",         "Print",
        "at",              "at -1",         "at 1.5",            "at 2s",           "at 1 2",
        "at 99999999999999999999",
    };
    for (const char* line : bad) {
        const Outcome run = RunScript("menu mnuA\n\n# fine so far\n" + std::string(line) + "\nmenu mnuA\n");
        EXPECT_EQ(run.status, 2) << line;
        EXPECT_EQ(run.out, "Form2 show\n") << line << ": lines before run, lines after do not";
        // rfind with start position 0 can only match at the front, so this is a prefix check.
        EXPECT_EQ(run.err.rfind("vorlek-script: line 4: ", 0), 0u) << line << " -> " << run.err;
        // The first newline being the last character means the message is exactly one line and
        // ends in a newline.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
}

// The inputs include a 5000-character unknown word, a long menu name, a huge row number and a line
// that starts with a two-byte character, so the cut at 200 is exercised on several kinds of
// failure.
TEST(ScriptRunner, AnErrorLineQuotesAtMost200CharactersOfTheInput) {
    for (const std::string& line : {std::string(5000, 'x'), "menu " + std::string(5000, 'm'),
                                    "row " + std::string(3000, '9') + " ........", "key \u00E9" + std::string(300, 'e')}) {
        const Outcome run = RunScript(line + "\n");
        EXPECT_EQ(run.status, 2);
        // What is quoted of the input, between the first quote mark and the last; the rest is the message.
        const std::size_t open = run.err.find('\''), close = run.err.rfind('\'');
        ASSERT_NE(open, std::string::npos) << run.err.substr(0, 80);
        ASSERT_GT(close, open) << run.err.substr(0, 80);
        // Between the quote marks there may be at most 200 characters of input plus a
        // three-character "..." marker, so 203 in all.
        EXPECT_LE(close - open - 1, 200u + std::string_view("...").size()) << run.err.substr(0, 80);
    }
}

TEST(ScriptRunner, AcceptsBlanksCommentsAndWindowsLineEnds) {
    // The script has three menu commands but only two output lines, because "log off" silences the
    // middle one. The last line has no newline and still runs.
    const Outcome run = RunScript("  # comment\r\n\t menu   mnuA \t\r\n\r\n   \nlog off\nmenu mnuA\nlog on\nmenu mnuA");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Form2 show\nForm2 show\n");
    EXPECT_EQ(run.err, "");
}

TEST(ScriptRunner, KeyNamesAndCodesAreTheSame) {
    // Both scripts share this start and differ only in how keys are written, so the whole printed
    // state must match.
    const std::string start = "next 3 3\nmenu mnuNew\ntick\n";
    const Outcome byName = RunScript(start + "key Left\nkey Up\nkey Right\nkey Down\nkeyup Q\nkey Q\nprint\n");
    const Outcome byCode = RunScript(start + "key 37\nkey 38\nkey 39\nkey 40\nkeyup 81\nkey 81\nprint\n");
    EXPECT_EQ(byName.status, 0);
    EXPECT_EQ(byName.out, byCode.out);
    EXPECT_NE(byName.out.find("PieceType=8"), std::string::npos);
}

TEST(ScriptRunner, KeyCodesOtherThanTheArrowsAndQAreNoGameKey) {
    struct Case {
        int code;
        Key key;
    };
    // Only 37 to 40 and 81 map to game keys. Every other code, down to 0 and up to 0xFFFF, is
    // Other; "key 65536" is refused by the parser before it gets here.
    for (const Case& c : {Case{37, Key::Left}, Case{38, Key::Up}, Case{39, Key::Right}, Case{40, Key::Down},
                          Case{81, Key::Q}, Case{113, Key::Other}, Case{32, Key::Other}, Case{65, Key::Other},
                          Case{0, Key::Other}, Case{36, Key::Other}, Case{82, Key::Other}, Case{0xFFFF, Key::Other}})
        EXPECT_EQ(script::KeyOfCode(c.code), c.key) << c.code;
}

TEST(ScriptRunner, SeededDrawsRepeatAndQueuedDrawsComeFirst) {
    const std::string game = "menu mnuNew\nlog off\ntick 200\nprint\n";
    const Outcome a = RunScript("seed 42\n" + game);
    const Outcome b = RunScript("seed 42\n" + game);
    const Outcome c = RunScript("seed 43\n" + game);
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
    // Queued draws are used before the seeded generator. In this expectation, draw 0 gives
    // PieceType=1 and draw 0.999999 gives NextType=7.
    const Outcome queued = RunScript("rnd 0 0.999999\nmenu mnuNew\nprint\n");
    EXPECT_NE(queued.out.find("PieceType=1 NextType=7"), std::string::npos) << queued.out;
}

TEST(ScriptRunner, TicksCountOnlyWhileTheTimerRuns) {
    // The expected text is the whole transcript. The "tick 3" before "menu mnuNew" adds nothing to
    // it.
    const Outcome run = RunScript("tick 3\nnext 1 1\nmenu mnuNew\ntick\ntick 0\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "interval " + std::to_string(testing::kFirstLevelInterval) + "\nlabel Label2 \"" +
                           std::to_string(testing::ScoreAfter(1)) +
                           "\"\nlabel Label4 \"0\"\nhide Label8\nlabel lblLevel \"No level\"\ntimer on\ncue step\n");
}

TEST(ScriptRunner, FixturesPrintNothingAndShowInPrint) {
    // Fixture lines set board, piece and variables without writing anything. Only the print shows
    // them.
    const Outcome run = RunScript("row 1 0123456.\nrow 21 7-7-7-7-\nset Score -5\nset LinesCleared 3\n"
                              "set DropInterval 75\nset FastDrop -1\npiece 7 2 5 10\nprint\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\n 1 0123456.\n"), std::string::npos);
    // The 7s given in row 21 print as '.', while the '-' cells stay.
    EXPECT_NE(run.out.find("\n21 .-.-.-.-\n"), std::string::npos);
    // "piece 7 2 5 10" fills printed rows 9 to 11. Counting columns from 1, the 6s sit at column
    // 5, plus column 6 in row 9, which matches BlockX 5,5,6,5 with BlockY 10,9,9,11.
    EXPECT_NE(run.out.find("\n11 ....6...\n10 ....6...\n 9 ....66..\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("BlockX=5,5,6,5,0 BlockY=10,9,9,11,0 PieceType=7 NextType=0 Rotation=2"), std::string::npos);
    EXPECT_NE(run.out.find("LinesCleared=3 GameIdle=-1 FastDrop=-1"), std::string::npos);
    EXPECT_NE(run.out.find("DropInterval=75 Score=-5"), std::string::npos);
    // The output must begin with "board", which shows that none of the fixture lines wrote
    // anything before the print.
    EXPECT_EQ(run.out.rfind("board", 0), 0u) << "no operation lines";
}

TEST(ScriptRunner, TimesOfEventsChangeNothingButMayNotGoBack) {
    const std::string game = "next 3 5\nmenu mnuNew\ntick 4\nkey Left\nprint\n";
    const Outcome untimed = RunScript(game);
    // Repeated equal times are allowed, and adding "at" lines leaves the output byte for byte the
    // same as the untimed run.
    const Outcome timed = RunScript("at 0\nnext 3 5\nat 0\nmenu mnuNew\nat 500\ntick 4\nat 500\nkey Left\nat 9000\nprint\n");
    EXPECT_EQ(timed.status, 0) << timed.err;
    EXPECT_EQ(timed.out, untimed.out);

    const Outcome back = RunScript("at 200\nmenu mnuA\nat 199\nmenu mnuA\n");
    EXPECT_EQ(back.status, 2);
    EXPECT_EQ(back.out, "Form2 show\n");
    EXPECT_EQ(back.err, "vorlek-script: line 3: at 199 comes before the time of the event above it, at 200\n");
}

TEST(ScriptRunner, ExitStopsTheScript) {
    const Outcome run = RunScript("menu mnuEnd\nbogus\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "end\n");
}

}  // namespace
}  // namespace vorlek
