/*
 * Tests HighScoreTable, a model of the window that shows the ten best scores from Scores.sys and
 * takes a name for a new one. A Recorder listener logs show, unload, save and failed-save events
 * as strings in order. The fixture builds the table over a file in a temporary folder. Tests drive
 * it with OfferHighScore, ShowTopTen, EditName, PressOk and PressCloseBox, and then check the
 * events, the rows read through Place values, the name box and the file's bytes. EntryPending is a
 * flag, and EntryRank gives 1 to 10, 11 when a score earns no place, or 0 before any entry.
 */
#include "vorlek/high_score_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace vorlek::testing {
namespace {

using Events = std::vector<std::string>;

// Logs each listener call in arrival order. A failed save is logged with its reason appended, so a
// test can match the exact message.
class Recorder final : public HighScoreListener {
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

class HighScoreTableTest : public ::testing::Test {
  protected:
    // One fixed path for every test of the fixture. The table is built over it before the body
    // runs, so WriteScores must come before the first load.
    std::filesystem::path File() const { return folder / "Scores.sys"; }
    void WriteScores(const std::string& bytes) const { WriteFile(File(), bytes); }

    // Each row as NAME=SCORE, the name in brackets while its label is hidden.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        // Walks places 1 to 10 in order. A bracketed name marks a hidden label, the row where the
        // name box stands, whose text may be stale.
        for (const Place place : Place::All()) {
            const std::string name = table.NameShown(place) ? table.NameText(place) : "[" + table.NameText(place) + "]";
            rows.push_back(name + "=" + table.ScoreText(place));
        }
        return rows;
    }

    void ExpectFreshWindow() const {
        for (const Place place : Place::All()) EXPECT_TRUE(table.NameShown(place)) << place.Number();
        EXPECT_FALSE(table.NameBoxShown());
        EXPECT_EQ(table.NameBoxText(), "");
    }

    // Closed means both hidden and unloaded. A hidden load still counts as loaded.
    void ExpectClosed() const {
        EXPECT_FALSE(table.Shown());
        EXPECT_FALSE(table.Loaded());
    }

    TempFolder folder;
    Recorder recorder;
    HighScoreTable table{File(), recorder};
};

const std::vector<std::string> kTableRows = {"A=500", "B=400", "C=400", "D=300", "E=0",
                                             "F=0",   "G=0",   "H=0",   "I=0",   "J=0"};

TEST_F(HighScoreTableTest, StartsClosedWithNoEntry) {
    ExpectClosed();
    EXPECT_FALSE(table.EntryPending());
    EXPECT_EQ(table.EntryRank(), 0);
}

// A row is asked for by a place, and a number outside the table names none.
TEST(Place, IsOneToTenAndNothingElse) {
    // Numbered gives an empty result for any int outside 1..kPlaces, including the extremes of
    // int. For each place inside, it gives back a place with the same Index.
    for (const int outside : {INT_MIN, -1, 0, kPlaces + 1, INT_MAX}) EXPECT_FALSE(Place::Numbered(outside)) << outside;
    std::vector<int> numbers;
    for (const Place place : Place::All()) {
        numbers.push_back(place.Number());
        ASSERT_TRUE(Place::Numbered(place.Number()));
        EXPECT_EQ(Place::Numbered(place.Number())->Index(), place.Index());
    }
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(HighScoreTableTest, AQualifyingScoreOpensTheWindowForItsEntry) {
    WriteScores(kTable);
    // A tie ranks below every equal row, so 400 after 500, 400, 400 takes place 4. Row 4 keeps D's
    // name text with its label hidden and shows 400. J falls off.
    table.OfferHighScore(400);
    EXPECT_EQ(recorder.events, Events{"show"});
    EXPECT_TRUE(table.Shown());
    EXPECT_TRUE(table.EntryPending());
    EXPECT_EQ(table.EntryRank(), 4);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A=500", "B=400", "C=400", "[D]=400", "D=300", "E=0", "F=0", "G=0",
                                                "H=0", "I=0"}));
    EXPECT_TRUE(table.NameBoxShown());
    EXPECT_EQ(table.NameBoxRow(), 4);
    EXPECT_EQ(table.NameBoxText(), "");
}

TEST_F(HighScoreTableTest, WithoutAFileEveryPlaceIsAnonymousWithZero) {
    // -3 cannot beat a zero, so rank 11. Then 10 beats every zero, so place 1. No file is written
    // by offers.
    table.OfferHighScore(-3);
    EXPECT_EQ(table.EntryRank(), 11);
    table.OfferHighScore(10);
    EXPECT_EQ(table.EntryRank(), 1);
    EXPECT_EQ(Rows()[0], "[Anonymous]=10");
    EXPECT_EQ(Rows()[9], "Anonymous=0");
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(HighScoreTableTest, AScoreWithNoPlaceLoadsTheWindowWithoutShowingIt) {
    WriteScores(kTable);
    // 0 ties the lowest rows, which is no place. The window loads hidden and fires no event, yet
    // the entry flag is still set.
    table.OfferHighScore(0);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(table.Loaded());
    EXPECT_FALSE(table.Shown());
    EXPECT_TRUE(table.EntryPending());
    EXPECT_EQ(table.EntryRank(), 11);
    EXPECT_EQ(Rows(), kTableRows);
    ExpectFreshWindow();
}

TEST_F(HighScoreTableTest, OkCommitsTheTypedNameSavesAndCloses) {
    WriteScores(kTable);
    // 450 falls between 500 and 400, so it takes place 2. OK saves ten records, with the last old
    // one dropped, and then unloads.
    table.OfferHighScore(450);
    table.EditName("Bob");
    table.PressOk();
    EXPECT_EQ(recorder.events, (Events{"show", "save", "unload"}));
    ExpectClosed();
    EXPECT_TRUE(table.EntryPending());  // OK leaves the flag and the place as they were
    EXPECT_EQ(table.EntryRank(), 2);
    EXPECT_EQ(ReadFile(File()),
              "\"A\",\"500\"\r\n\"Bob\",\"450\"\r\n\"B\",\"400\"\r\n\"C\",\"400\"\r\n\"D\",\"300\"\r\n"
              "\"E\",\"0\"\r\n\"F\",\"0\"\r\n\"G\",\"0\"\r\n\"H\",\"0\"\r\n\"I\",\"0\"\r\n");
}

// What the file reads back as for what was typed.
TEST_F(HighScoreTableTest, TheNameStoredForWhatWasTyped) {
    // Pairs of typed and stored names. The empty name is stored as the text shown, quotes turn
    // into apostrophes, and tab, CR and LF each become a blank.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "Anonimous"},
        {"   ", "   "},
        {" Jo \"Q\" ", " Jo 'Q' "},
        {"tab\there\r\n", "tab here  "},
        {"Zo\u00EB \u65E5", "Zo\u00EB ?"},  // the file has no byte for the ideograph
    };
    for (const auto& [typed, stored] : cases) {
        // Without the removal, the 10 saved by the last case would tie the next offer and put it
        // at place 2.
        std::filesystem::remove(File());
        table.OfferHighScore(10);
        table.EditName(typed);
        table.PressOk();
        // LoadScores gives a Result that converts to true on success and holds the read rows in
        // Loaded.
        const Result<Loaded> loaded = LoadScores(File());
        ASSERT_TRUE(loaded) << typed;
        const ScoreRows& rows = loaded->rows;
        EXPECT_EQ(rows[0].name, stored) << typed;
        EXPECT_EQ(rows[0].score, "10");
    }
}

TEST_F(HighScoreTableTest, TheCloseBoxLosesTheEntryAndTheNextOpeningIsFresh) {
    WriteScores(kTable);
    // The close box unloads without saving, so the file keeps its bytes.
    table.OfferHighScore(600);
    table.EditName("Lost");
    table.PressCloseBox();
    EXPECT_EQ(recorder.events, (Events{"show", "unload"}));
    ExpectClosed();
    EXPECT_EQ(ReadFile(File()), kTable);

    // Reopening clears the entry flag and loads the window afresh, so every label is visible and
    // the box is hidden.
    table.ShowTopTen();
    EXPECT_EQ(recorder.events, (Events{"show", "unload", "show"}));
    EXPECT_FALSE(table.EntryPending());
    EXPECT_EQ(Rows(), kTableRows);
    ExpectFreshWindow();
}

TEST_F(HighScoreTableTest, TopTenShowsTheFileAndOkSavesNothing) {
    WriteScores(kTable);
    table.ShowTopTen();
    EXPECT_FALSE(table.EntryPending());
    EXPECT_EQ(table.EntryRank(), 0);
    EXPECT_EQ(Rows(), kTableRows);
    ExpectFreshWindow();
    // The box is hidden with no entry, so editing is ignored. OK just unloads.
    table.EditName("nobody sees this box");
    EXPECT_EQ(table.NameBoxText(), "");
    table.PressOk();
    EXPECT_EQ(recorder.events, (Events{"show", "unload"}));
    EXPECT_EQ(ReadFile(File()), kTable);
    ExpectClosed();
}

TEST_F(HighScoreTableTest, TopTenDuringAnEntryRereadsTheFileAndOkThenSavesNothing) {
    WriteScores(kTable);
    table.OfferHighScore(450);
    table.EditName("Bob");
    // ShowTopTen during an entry rereads the row texts and clears the flag but keeps rank 2. The
    // box with "Bob" and row 2's hidden label stay, and with the flag clear, OK saves nothing.
    table.ShowTopTen();
    EXPECT_EQ(recorder.events, (Events{"show", "show"}));
    EXPECT_FALSE(table.EntryPending());
    EXPECT_EQ(table.EntryRank(), 2);
    // Reading changes texts only: the box and the hidden label stay.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A=500", "[B]=400", "C=400", "D=300", "E=0", "F=0", "G=0", "H=0",
                                                "I=0", "J=0"}));
    EXPECT_TRUE(table.NameBoxShown());
    EXPECT_EQ(table.NameBoxRow(), 2);
    EXPECT_EQ(table.NameBoxText(), "Bob");
    table.PressOk();
    EXPECT_EQ(recorder.events, (Events{"show", "show", "unload"}));
    EXPECT_EQ(ReadFile(File()), kTable);
}

TEST_F(HighScoreTableTest, AGameEndingWithNoPlaceWhileAnEntryWaitsLeavesNothingToStore) {
    WriteScores(kTable);
    table.OfferHighScore(450);
    table.EditName("Bob");
    // An offer with no place rereads the rows and sets rank 11. No second show fires, the box
    // stays on row 2, and OK stores nothing.
    table.OfferHighScore(0);
    EXPECT_EQ(recorder.events, Events{"show"});
    EXPECT_TRUE(table.Shown());
    EXPECT_TRUE(table.EntryPending());
    EXPECT_EQ(table.EntryRank(), 11);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A=500", "[B]=400", "C=400", "D=300", "E=0", "F=0", "G=0", "H=0",
                                                "I=0", "J=0"}));
    EXPECT_EQ(table.NameBoxRow(), 2);
    table.PressOk();
    EXPECT_EQ(recorder.events, (Events{"show", "unload"}));
    EXPECT_EQ(ReadFile(File()), kTable);
    ExpectClosed();
}

TEST_F(HighScoreTableTest, ASecondEntryReplacesTheWaitingOne) {
    WriteScores(kTable);
    table.OfferHighScore(350);
    table.EditName("Kept text");
    // 1000 replaces the entry waiting at place 4. The rows are reread and shifted. The box moves
    // to place 1 but keeps its text, so OK saves "Kept text" with 1000.
    table.OfferHighScore(1000);
    EXPECT_EQ(recorder.events, (Events{"show", "show"}));
    EXPECT_EQ(table.EntryRank(), 1);
    // The first entry's label, on row 4, stays hidden until the window closes.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"[A]=1000", "A=500", "B=400", "[C]=400", "D=300", "E=0", "F=0",
                                                "G=0", "H=0", "I=0"}));
    EXPECT_EQ(table.NameBoxRow(), 1);
    EXPECT_EQ(table.NameBoxText(), "Kept text");
    table.PressOk();
    EXPECT_EQ(ReadFile(File()),
              "\"Kept text\",\"1000\"\r\n\"A\",\"500\"\r\n\"B\",\"400\"\r\n\"C\",\"400\"\r\n\"D\",\"300\"\r\n"
              "\"E\",\"0\"\r\n\"F\",\"0\"\r\n\"G\",\"0\"\r\n\"H\",\"0\"\r\n\"I\",\"0\"\r\n");
}

TEST_F(HighScoreTableTest, AnEntryThatCannotBeSavedWaitsForAnotherOkOrTheCloseBox) {
    const auto file = folder / "gone" / "Scores.sys";
    // Built over a file whose folder is missing, so the first save fails.
    HighScoreTable lost(file, recorder);
    lost.OfferHighScore(10);
    lost.EditName("Eve");
    // A failed save keeps the window shown, the entry pending, the box holding "Eve" and place 1's
    // label hidden. No unload fires.
    lost.PressOk();
    EXPECT_EQ(recorder.events, (Events{"show", "save failed: " + file.string() + ": No such file or directory"}));
    EXPECT_TRUE(lost.Shown());
    EXPECT_TRUE(lost.EntryPending());
    EXPECT_TRUE(lost.NameBoxShown());
    EXPECT_EQ(lost.NameBoxText(), "Eve");
    EXPECT_FALSE(lost.NameShown(*Place::Numbered(1)));

    // Once the folder is there, the same entry is saved by the next OK.
    std::filesystem::create_directory(folder / "gone");
    // The same entry is saved by the next OK once the folder exists. The file then starts with
    // Eve's 16-byte prefix: her record, then the start of an Anonymous one.
    lost.PressOk();
    EXPECT_EQ(recorder.events.back(), "unload");
    EXPECT_EQ(ReadFile(file).substr(0, 16), "\"Eve\",\"10\"\r\n\"Ano");

    // The close box gives an entry up.
    std::filesystem::remove(file);
    std::filesystem::remove(folder / "gone");
    // With the folder removed again, the new entry cannot be saved and the window stays open. The
    // close box then closes it without the folder being made.
    lost.OfferHighScore(20);
    lost.PressOk();
    EXPECT_TRUE(lost.Shown());
    lost.PressCloseBox();
    EXPECT_FALSE(lost.Shown());
    EXPECT_FALSE(std::filesystem::exists(folder / "gone"));
}

TEST_F(HighScoreTableTest, AFolderThatCannotBeMadeIsTheReasonGiven) {
    WriteFile(folder / "a file", "");
    // Built from ScoreFiles, not a plain path. The reason shows that the save tried to make the
    // table's folder and named the path part that is a regular file.
    HighScoreTable lost(ScoreFiles{folder / "a file" / "vorlek" / "Scores.sys", {}, true}, recorder);
    lost.OfferHighScore(10);
    lost.PressOk();
    // Exactly two events: the show, then the failure, with no unload.
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[1], "save failed: " + (folder / "a file").string() +
                                      ": not a folder, so the table's folder cannot be made there");
}

TEST_F(HighScoreTableTest, EventsOnAClosedWindowDoNothing) {
    // Before any load, every action is ignored.
    table.PressOk();
    table.PressCloseBox();
    table.EditName("x");
    // The window is now loaded but not shown, so the later actions are still ignored and no file
    // appears.
    table.OfferHighScore(0);  // loads the window without showing it
    table.PressOk();
    table.PressCloseBox();
    table.EditName("x");
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(table.Loaded());
    EXPECT_EQ(table.NameBoxText(), "");
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(HighScoreTableTest, RowsTheFileDoesNotReachKeepTheirTextsUntilTheWindowCloses) {
    WriteScores(kTable);
    table.ShowTopTen();
    // The second file has one record, so a reread overwrites only row 1. The others keep their
    // texts until the window unloads, and then a fresh load gives Anonymous=0 rows.
    WriteScores("\"X\",\"9\"\r\n");
    table.ShowTopTen();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"X=9", "B=400", "C=400", "D=300", "E=0", "F=0", "G=0", "H=0", "I=0",
                                                "J=0"}));
    table.PressCloseBox();
    table.ShowTopTen();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"X=9", "Anonymous=0", "Anonymous=0", "Anonymous=0", "Anonymous=0",
                                                "Anonymous=0", "Anonymous=0", "Anonymous=0", "Anonymous=0",
                                                "Anonymous=0"}));
}

TEST_F(HighScoreTableTest, AWindowLoadedHiddenIsReadAgainWhenTopTenShowsIt) {
    WriteScores(kTable);
    // -1 loads hidden. ShowTopTen then shows and rereads, so row 1 is X=9 and row 2 keeps B=400,
    // with one show logged.
    table.OfferHighScore(-1);
    WriteScores("\"X\",\"9\"\r\n");
    table.ShowTopTen();
    EXPECT_EQ(Rows()[0], "X=9");
    EXPECT_EQ(Rows()[1], "B=400");
    EXPECT_EQ(recorder.events, Events{"show"});
}

}  // namespace
}  // namespace vorlek::testing
