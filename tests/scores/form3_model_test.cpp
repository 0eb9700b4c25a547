/*
 * Tests Form3Model, a window that shows the ten-place score table kept in Scores.sys and takes a
 * name for a new high score. A Recorder listener logs each show, unload, save and failed save as a
 * string, so a test can check the whole order of events at once. The fixture builds the model over
 * a file in a temporary folder. Each test writes a file or none, then drives the model through
 * OfferHighScore, mnuHT_Click, SetNameBoxText, Command1_Click and CloseBox. It then checks the
 * events, the ten rows, the name box and the file's bytes.
 */
#include "vorlek/form3_model.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace vorlek::testing {
namespace {

using Events = std::vector<std::string>;

// Logs each listener call in arrival order. A failed save is logged with its reason appended, so a
// test can match the exact message.
class Recorder final : public Form3Listener {
  public:
    void OnShown() override { events.push_back("show"); }
    void OnUnloaded() override { events.push_back("unload"); }
    void OnSaved() override { events.push_back("save"); }
    void OnSaveFailed(std::string_view reason) override { events.push_back("save failed: " + std::string(reason)); }

    Events events;
};

// The file of the table 500, 400, 400, 300 and then 0, each row named by a letter.
const char* const kTable =
    "\"A\",\"500\"\r\n\"B\",\"400\"\r\n\"C\",\"400\"\r\n\"D\",\"300\"\r\n\"E\",\"0\"\r\n"
    "\"F\",\"0\"\r\n\"G\",\"0\"\r\n\"H\",\"0\"\r\n\"I\",\"0\"\r\n\"J\",\"0\"\r\n";

class Form3Test : public ::testing::Test {
  protected:
    // Every test of the fixture uses this one path, and form3 is built over it before the test
    // body runs, so WriteScores must come before the first call that loads the window.
    std::filesystem::path File() const { return folder / "Scores.sys"; }
    void WriteScores(const std::string& bytes) const { WriteFile(File(), bytes); }

    // Each row as NAME=SCORE, the name in brackets while its label is hidden.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int r = 1; r <= kPlaces; ++r) {
            // Rows are numbered 1 to kPlaces. A bracketed name marks a row whose label is hidden
            // while the name box stands on that row; its text can still be a stale name, as in
            // "[D]=400".
            const std::string name = form3.NameLabelVisible(r) ? form3.NameText(r) : "[" + form3.NameText(r) + "]";
            rows.push_back(name + "=" + form3.ScoreText(r));
        }
        return rows;
    }

    // The state a newly loaded window has: every label visible, the box hidden, and its text
    // empty.
    void ExpectFreshWindow() const {
        for (int r = 1; r <= kPlaces; ++r) EXPECT_TRUE(form3.NameLabelVisible(r)) << r;
        EXPECT_FALSE(form3.NameBoxShown());
        EXPECT_EQ(form3.NameBoxText(), "");
    }

    // Closed means unloaded as well as hidden. A window that a score with no place loads hidden
    // counts as loaded but not shown.
    void ExpectClosed() const {
        EXPECT_FALSE(form3.Shown());
        EXPECT_FALSE(form3.Loaded());
    }

    TempFolder folder;
    Recorder recorder;
    // Declared after folder and recorder, so both exist when the model is built from File() and
    // recorder.
    Form3Model form3{File(), recorder};
};

const std::vector<std::string> kTableRows = {"A=500", "B=400", "C=400", "D=300", "E=0",
                                             "F=0",   "G=0",   "H=0",   "I=0",   "J=0"};

TEST_F(Form3Test, StartsClosedWithNoEntry) {
    ExpectClosed();
    // No entry yet: the pending flag is 0 and the rank 0.
    EXPECT_EQ(form3.EntryPending(), 0);
    EXPECT_EQ(form3.EntryRank(), 0);
    // Place numbers outside 1..kPlaces, such as 0 and 11, throw from every row accessor.
    EXPECT_THROW((void)form3.NameText(0), std::out_of_range);
    EXPECT_THROW((void)form3.ScoreText(11), std::out_of_range);
    EXPECT_THROW((void)form3.NameLabelVisible(11), std::out_of_range);
}

TEST_F(Form3Test, AQualifyingScoreOpensTheWindowForItsEntry) {
    WriteScores(kTable);
    // 400 ties B and C, and a tie ranks below every equal row, so the entry takes place 4. D=300
    // moves to 5 and J drops off. Row 4 keeps D's name text with its label hidden and shows the
    // offered 400.
    form3.OfferHighScore(400);
    EXPECT_EQ(recorder.events, Events{"show"});
    EXPECT_TRUE(form3.Shown());
    // An offered score sets the pending flag to -1.
    EXPECT_EQ(form3.EntryPending(), -1);
    EXPECT_EQ(form3.EntryRank(), 4);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A=500", "B=400", "C=400", "[D]=400", "D=300", "E=0", "F=0", "G=0",
                                                "H=0", "I=0"}));
    EXPECT_TRUE(form3.NameBoxShown());
    EXPECT_EQ(form3.NameBoxRow(), 4);
    EXPECT_EQ(form3.NameBoxText(), "");
}

TEST_F(Form3Test, WithoutAFileEveryPlaceIsAnonymousWithZero) {
    // -3 is below the ten zeros, so no place (rank 11). Then 10 beats them all, so it takes place
    // 1. Offering a score loads rows but writes no file.
    form3.OfferHighScore(-3);
    EXPECT_EQ(form3.EntryRank(), 11);
    form3.OfferHighScore(10);
    EXPECT_EQ(form3.EntryRank(), 1);
    EXPECT_EQ(Rows()[0], "[Anonymous]=10");
    EXPECT_EQ(Rows()[9], "Anonymous=0");
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(Form3Test, AScoreWithNoPlaceLoadsTheWindowWithoutShowingIt) {
    WriteScores(kTable);
    // 0 equals the lowest rows, and a tie does not beat them, so rank 11. The window is loaded to
    // hold the rows, but it is not shown and no event fires.
    form3.OfferHighScore(0);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(form3.Loaded());
    EXPECT_FALSE(form3.Shown());
    EXPECT_EQ(form3.EntryPending(), -1);
    EXPECT_EQ(form3.EntryRank(), 11);
    EXPECT_EQ(Rows(), kTableRows);
    ExpectFreshWindow();
}

TEST_F(Form3Test, OkCommitsTheTypedNameSavesAndCloses) {
    WriteScores(kTable);
    // 450 falls between A=500 and B=400, so it takes place 2. OK commits "Bob", writes ten records
    // with J dropped, and reports save before unload.
    form3.OfferHighScore(450);
    form3.SetNameBoxText("Bob");
    form3.Command1_Click();
    EXPECT_EQ(recorder.events, (Events{"show", "save", "unload"}));
    ExpectClosed();
    EXPECT_EQ(form3.EntryPending(), -1);  // OK leaves the flag and the place as they were
    EXPECT_EQ(form3.EntryRank(), 2);
    EXPECT_EQ(ReadFile(File()),
              "\"A\",\"500\"\r\n\"Bob\",\"450\"\r\n\"B\",\"400\"\r\n\"C\",\"400\"\r\n\"D\",\"300\"\r\n"
              "\"E\",\"0\"\r\n\"F\",\"0\"\r\n\"G\",\"0\"\r\n\"H\",\"0\"\r\n\"I\",\"0\"\r\n");
}

// What the file reads back as for what was typed.
TEST_F(Form3Test, TheNameStoredForWhatWasTyped) {
    // Each pair is what was typed and what the file reads back. An empty name is stored as the
    // text shown, quotes become apostrophes, and tab, CR and LF each become a blank.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "Anonimous"},
        {"   ", "   "},
        {" Jo \"Q\" ", " Jo 'Q' "},
        {"tab\there\r\n", "tab here  "},
        {"Zo\u00EB \u65E5", "Zo\u00EB ?"},  // the file has no byte for the ideograph
    };
    for (const auto& [typed, stored] : cases) {
        // Removing the file matters: otherwise the 10 saved by the last case would tie the next
        // offer and push it to place 2, so rows[0] would not be the new entry.
        std::filesystem::remove(File());
        form3.OfferHighScore(10);
        form3.SetNameBoxText(typed);
        form3.Command1_Click();
        // Here LoadScores fills rows through a reference and returns whether the read worked.
        ScoreRows rows;
        ASSERT_TRUE(LoadScores(File(), rows)) << typed;
        EXPECT_EQ(rows[0].name, stored) << typed;
        EXPECT_EQ(rows[0].score, "10");
    }
}

TEST_F(Form3Test, TheCloseBoxLosesTheEntryAndTheNextOpeningIsFresh) {
    WriteScores(kTable);
    // 600 takes place 1, but the close box unloads without a save, so the typed "Lost" is gone and
    // the file keeps its bytes.
    form3.OfferHighScore(600);
    form3.SetNameBoxText("Lost");
    form3.CloseBox();
    EXPECT_EQ(recorder.events, (Events{"show", "unload"}));
    ExpectClosed();
    EXPECT_EQ(ReadFile(File()), kTable);

    // Reopening through the top-ten menu clears the pending flag to 0 and shows a window loaded
    // afresh.
    form3.mnuHT_Click();
    EXPECT_EQ(recorder.events, (Events{"show", "unload", "show"}));
    EXPECT_EQ(form3.EntryPending(), 0);
    EXPECT_EQ(Rows(), kTableRows);
    ExpectFreshWindow();
}

TEST_F(Form3Test, TopTenShowsTheFileAndOkSavesNothing) {
    WriteScores(kTable);
    form3.mnuHT_Click();
    EXPECT_EQ(form3.EntryPending(), 0);
    EXPECT_EQ(form3.EntryRank(), 0);
    EXPECT_EQ(Rows(), kTableRows);
    ExpectFreshWindow();
    // With no entry the box is hidden, so typing is ignored and its text stays empty. OK then
    // unloads without saving.
    form3.SetNameBoxText("nobody sees this box");
    EXPECT_EQ(form3.NameBoxText(), "");
    form3.Command1_Click();
    EXPECT_EQ(recorder.events, (Events{"show", "unload"}));
    EXPECT_EQ(ReadFile(File()), kTable);
    ExpectClosed();
}

TEST_F(Form3Test, TopTenDuringAnEntryRereadsTheFileAndOkThenSavesNothing) {
    WriteScores(kTable);
    form3.OfferHighScore(450);
    form3.SetNameBoxText("Bob");
    // The menu during an entry rereads the file into the row texts and sets the flag to 0. Rank 2,
    // the box with "Bob" and the hidden label on row 2 all stay, and since the flag is 0, OK saves
    // nothing.
    form3.mnuHT_Click();
    EXPECT_EQ(recorder.events, (Events{"show", "show"}));
    EXPECT_EQ(form3.EntryPending(), 0);
    EXPECT_EQ(form3.EntryRank(), 2);
    // Reading changes texts only: the box and the hidden label stay.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A=500", "[B]=400", "C=400", "D=300", "E=0", "F=0", "G=0", "H=0",
                                                "I=0", "J=0"}));
    EXPECT_TRUE(form3.NameBoxShown());
    EXPECT_EQ(form3.NameBoxRow(), 2);
    EXPECT_EQ(form3.NameBoxText(), "Bob");
    form3.Command1_Click();
    EXPECT_EQ(recorder.events, (Events{"show", "show", "unload"}));
    EXPECT_EQ(ReadFile(File()), kTable);
}

TEST_F(Form3Test, AGameEndingWithNoPlaceWhileAnEntryWaitsLeavesNothingToStore) {
    WriteScores(kTable);
    form3.OfferHighScore(450);
    form3.SetNameBoxText("Bob");
    // A second offer that earns no place rereads the rows and sets rank 11. It fires no second
    // show because the window is already shown. The box stays on row 2, and OK stores nothing.
    form3.OfferHighScore(0);
    EXPECT_EQ(recorder.events, Events{"show"});
    EXPECT_TRUE(form3.Shown());
    EXPECT_EQ(form3.EntryPending(), -1);
    EXPECT_EQ(form3.EntryRank(), 11);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A=500", "[B]=400", "C=400", "D=300", "E=0", "F=0", "G=0", "H=0",
                                                "I=0", "J=0"}));
    EXPECT_EQ(form3.NameBoxRow(), 2);
    form3.Command1_Click();
    EXPECT_EQ(recorder.events, (Events{"show", "unload"}));
    EXPECT_EQ(ReadFile(File()), kTable);
    ExpectClosed();
}

TEST_F(Form3Test, ASecondEntryReplacesTheWaitingOne) {
    WriteScores(kTable);
    form3.OfferHighScore(350);
    form3.SetNameBoxText("Kept text");
    // 350 first took place 4. 1000 now takes place 1, so the rows are reread and shifted down. The
    // box moves to row 1 with the typed text, and OK stores that text with 1000.
    form3.OfferHighScore(1000);
    EXPECT_EQ(recorder.events, (Events{"show", "show"}));
    EXPECT_EQ(form3.EntryRank(), 1);
    // The first entry's label, on row 4, stays hidden until the window closes.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"[A]=1000", "A=500", "B=400", "[C]=400", "D=300", "E=0", "F=0",
                                                "G=0", "H=0", "I=0"}));
    EXPECT_EQ(form3.NameBoxRow(), 1);
    EXPECT_EQ(form3.NameBoxText(), "Kept text");
    form3.Command1_Click();
    EXPECT_EQ(ReadFile(File()),
              "\"Kept text\",\"1000\"\r\n\"A\",\"500\"\r\n\"B\",\"400\"\r\n\"C\",\"400\"\r\n\"D\",\"300\"\r\n"
              "\"E\",\"0\"\r\n\"F\",\"0\"\r\n\"G\",\"0\"\r\n\"H\",\"0\"\r\n\"I\",\"0\"\r\n");
}

TEST_F(Form3Test, AFailedSaveIsReportedAndTheWindowStillCloses) {
    // The folder "gone" does not exist, so the save fails. The listener gets the path with the
    // system's error text, and the window unloads anyway.
    Form3Model lost(folder / "gone" / "Scores.sys", recorder);
    lost.OfferHighScore(10);
    lost.Command1_Click();
    const std::string reason = (folder / "gone" / "Scores.sys").string() + ": No such file or directory";
    EXPECT_EQ(recorder.events, (Events{"show", "save failed: " + reason, "unload"}));
    EXPECT_FALSE(lost.Shown());
}

TEST_F(Form3Test, EventsOnAClosedWindowDoNothing) {
    // Before any load, OK, close and typing are all ignored.
    form3.Command1_Click();
    form3.CloseBox();
    form3.SetNameBoxText("x");
    // After a hidden load they are still ignored, because the window is not shown.
    form3.OfferHighScore(0);  // loads the window without showing it
    form3.Command1_Click();
    form3.CloseBox();
    form3.SetNameBoxText("x");
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(form3.Loaded());
    EXPECT_EQ(form3.NameBoxText(), "");
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(Form3Test, RowsTheFileDoesNotReachKeepTheirTextsUntilTheWindowCloses) {
    WriteScores(kTable);
    form3.mnuHT_Click();
    // The second file has one record, so a reread overwrites only row 1. Rows 2 to 10 keep their
    // earlier texts until the window unloads; after that a fresh load fills them with Anonymous=0.
    WriteScores("\"X\",\"9\"\r\n");
    form3.mnuHT_Click();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"X=9", "B=400", "C=400", "D=300", "E=0", "F=0", "G=0", "H=0", "I=0",
                                                "J=0"}));
    form3.CloseBox();
    form3.mnuHT_Click();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"X=9", "Anonymous=0", "Anonymous=0", "Anonymous=0", "Anonymous=0",
                                                "Anonymous=0", "Anonymous=0", "Anonymous=0", "Anonymous=0",
                                                "Anonymous=0"}));
}

TEST_F(Form3Test, AWindowLoadedHiddenIsReadAgainWhenTopTenShowsIt) {
    WriteScores(kTable);
    // -1 loads the window hidden. The menu then shows it and rereads the file, so row 1 becomes
    // X=9 while row 2 keeps B=400. Only one show is logged.
    form3.OfferHighScore(-1);
    WriteScores("\"X\",\"9\"\r\n");
    form3.mnuHT_Click();
    EXPECT_EQ(Rows()[0], "X=9");
    EXPECT_EQ(Rows()[1], "B=400");
    EXPECT_EQ(recorder.events, Events{"show"});
}

}  // namespace
}  // namespace vorlek::testing
