/*
 * Tests the score file functions: the writer FormatScores, the incremental reader ScoreReader,
 * LoadScores and SaveScores over real files, and the helpers ScoreValue, FindPlace, CommittedName
 * and the Windows-1252 conversions. Each reader case is a table entry run three ways: fed whole,
 * fed byte by byte and loaded from a file. All three must give the same rows. Reader tests start
 * from marked rows that no file holds, so any row the reader changes, or leaves alone, shows in
 * the comparison. Round-trip tests check that rows once read are written so they read back
 * unchanged.
 */
#include "vorlek/score_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cmath>
#include <string>
#include <vector>

#include "results.h"
#include "temp_folder.h"

namespace vorlek::testing {
namespace {

using namespace std::string_literals;

// Puts the given rows at places 1 onward and fills every other place with rest. For example,
// Rows({{"Ann","150"}}) gives Ann then nine Anonymous zeros. first must not hold more rows than
// the table.
ScoreRows Rows(std::vector<ScoreRow> first, ScoreRow rest = {"Anonymous", "0"}) {
    ScoreRows rows;
    rows.fill(rest);
    for (std::size_t i = 0; i < first.size(); ++i) rows[i] = first[i];
    return rows;
}

// Rows that no file holds, so that a row the reader wrongly touches shows.
ScoreRows StartRows() {
    // Row i+1 becomes {"kept i+1", "-(i+1)"}, for example row 3 is {"kept 3", "-3"}. These are
    // texts that no test file holds.
    ScoreRows rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        rows[i] = {std::string("kept ").append(number), std::string("-").append(number)};
    }
    return rows;
}

// Only a marker for expected rows, never a real text: Expected swaps it for the start text, so a
// case can say a field was left unread.
const std::string kKept = "\x01kept";  // in an expected row: the start text stays

std::string Records(int count) {
    std::string bytes;
    // Records(3) gives "P1" 100, "P2" 200 and "P3" 300, each quoted and ended by CR LF.
    for (int i = 1; i <= count; ++i) bytes += "\"P" + std::to_string(i) + "\",\"" + std::to_string(100 * i) + "\"\r\n";
    return bytes;
}

// --- the writer's bytes ---------------------------------------------------------------

TEST(ScoreFileFormat, WritesTenQuotedRecordsEndedByCrLf) {
    // The first record is 13 bytes: 5 for the quoted name, a comma, 5 for the quoted score, then
    // CR LF. Each Anonymous record is 17 bytes, so the file is 13 + 153 = 166 bytes.
    const std::string bytes = FormatScores(Rows({{"Ann", "150"}}));
    EXPECT_EQ(bytes.substr(0, 13), "\x22\x41\x6E\x6E\x22\x2C\x22\x31\x35\x30\x22\x0D\x0A"s);
    std::string rest;
    for (int i = 0; i < 9; ++i) rest += "\"Anonymous\",\"0\"\r\n";
    EXPECT_EQ(bytes, bytes.substr(0, 13) + rest);
    EXPECT_EQ(bytes.size(), 13u + 9 * (9 + 1 + 7));
}

// Only a double quote changes: the reader would end the field at it.
TEST(ScoreFileFormat, WritesTextsUnescapedWithQuotesAsApostrophes) {
    // Commas, blanks and empty texts are written as they are, inside quotes. A double quote in
    // either field, name or score, becomes an apostrophe.
    const std::string bytes = FormatScores(Rows({{"Jo\"e, Jr", "0\""}, {"   ", "-5"}, {"", ""}}));
    const std::string first = "\"Jo'e, Jr\",\"0'\"\r\n\"   \",\"-5\"\r\n\"\",\"\"\r\n\"Anonymous\""s;
    EXPECT_EQ(bytes.substr(0, first.size()), first);
}

TEST(ScoreFileFormat, StoresNamesInWindows1252) {
    // e-diaeresis and the euro sign have bytes; the ideograph has none.
    const std::string bytes = FormatScores(Rows({{"Zo\u00EB \u20AC\u65E5", "1"}}));
    // ë and € each take one byte. The ideograph becomes a question mark.
    const std::string first = "\"Zo\xEB \x80?\",\"1\"\r\n"s;
    EXPECT_EQ(bytes.substr(0, first.size()), first);
}

// --- the reader -------------------------------------------------------------------------

struct ReaderCase {
    const char* what;
    std::string bytes;
    std::vector<ScoreRow> expected;  // places 1 onward; the rest keep their start texts
};

// Names each parameterized case by its what text in test output.
std::ostream& operator<<(std::ostream& out, const ReaderCase& c) { return out << c.what; }

const std::vector<ScoreRow> kFirstTen = {{"P1", "100"}, {"P2", "200"}, {"P3", "300"}, {"P4", "400"},
                                         {"P5", "500"}, {"P6", "600"}, {"P7", "700"}, {"P8", "800"},
                                         {"P9", "900"}, {"P10", "1000"}};

// Each case gives bytes and the rows they should yield. kKept marks a field the input never
// completes, such as a score cut off after a comma, which must keep its start text. Rows beyond
// the list keep theirs too. The cases show that reading stops after ten records, that a byte-order
// mark is passed over only at the very start, and that over-long fields are cut to 1000
// characters.
const ReaderCase kReaderCases[] = {
    {"three records", "\"Ann\",\"500\"\r\n\"Bob\",\"400\"\r\n\"Cy\",\"300\"\r\n",
     {{"Ann", "500"}, {"Bob", "400"}, {"Cy", "300"}}},
    {"twelve records", Records(12),
     kFirstTen},
    {"empty file", "", {}},
    {"comma in a quoted name", "\"Smith, J\",\"150\"\r\n\"B\",\"1\"\r\n", {{"Smith, J", "150"}, {"B", "1"}}},
    {"record over two lines", "\"Ann\"\r\n\"150\"\r\n\"Bob\",\"90\"\r\n", {{"Ann", "150"}, {"Bob", "90"}}},
    {"unquoted score", "\"Ann\",1234\r\n\"Bob\",\"90\"\r\n", {{"Ann", "1234"}, {"Bob", "90"}}},
    {"unquoted fields keep leading zeros, lose trailing blanks", "Ann  ,0150 \t\r\n", {{"Ann", "0150"}}},
    {"a quote inside an unquoted field reads as the apostrophe it is saved as", "Jo\"e,5\"\r\n",
     {{"Jo'e", "5'"}}},
    {"a byte-order mark before the first field is passed over", "\xEF\xBB\xBF\"Bom\",\"5\"\r\n", {{"Bom", "5"}}},
    {"a byte-order mark before an unquoted field", "\xEF\xBB\xBF" "Bom,5\r\n", {{"Bom", "5"}}},
    {"a file that is only a byte-order mark", "\xEF\xBB\xBF", {}},
    {"the same bytes later in the file are characters", "\"A\",\"1\"\r\n\xEF\xBB\xBF" "B,2\r\n",
     {{"A", "1"}, {"\u00EF\u00BB\u00BF" "B", "2"}}},
    {"a file that begins like a mark and is not one", "\xEF\xBB" "A,1\r\n", {{"\u00EF\u00BB" "A", "1"}}},
    {"a file that ends inside what begins like a mark", "\xEF\xBB", {{"\u00EF\u00BB", kKept}}},
    {"only one mark is passed over", "\xEF\xBB\xBF\xEF\xBB\xBF" "A,1\r\n", {{"\u00EF\u00BB\u00BF" "A", "1"}}},
    {"blanks-only name", "\"   \",\"5\"\r\n", {{"   ", "5"}}},
    {"blanks and tabs before fields are skipped, not inside quotes", " \t\" A \", \t\"1\"\r\n", {{" A ", "1"}}},
    {"blank lines give no field", "\r\n\"A\",\"1\"\r\n\r\n  \t\r\n\n\r\"B\",\"2\"\r\n", {{"A", "1"}, {"B", "2"}}},
    {"lone LF line ends", "\"A\",\"1\"\n\"B\",\"2\"\n", {{"A", "1"}, {"B", "2"}}},
    {"lone CR line ends", "\"A\",\"1\"\r\"B\",\"2\"\r", {{"A", "1"}, {"B", "2"}}},
    {"unquoted fields end at a lone CR", "A,1\rB,2", {{"A", "1"}, {"B", "2"}}},
    {"line ends inside quotes belong to the field", "\"A\r\nB\",\"1\"\r\n", {{"A\r\nB", "1"}}},
    {"what follows a closing quote is dropped", "\"Ann\"xyz,\"150\" junk\"\r\n\"Bob\",\"90\"\r\n",
     {{"Ann", "150"}, {"Bob", "90"}}},
    {"a quote inside a quoted name ends it", "\"Jo\"e\",\"150\"\r\n\"Bob\",\"90\"\r\n", {{"Jo", "150"}, {"Bob", "90"}}},
    {"a quote that never closes runs to the end", "\"A\",\"1\"\r\n\"Bo,2\r\nC,3\r\n",
     {{"A", "1"}, {"Bo,2\r\nC,3\r\n", kKept}}},
    {"ends after a name", "\"Ann\",\"150\"\r\n\"Bob\"", {{"Ann", "150"}, {"Bob", kKept}}},
    {"ends inside an unquoted score", "\"Ann\",15", {{"Ann", "15"}}},
    {"ends after a comma", "\"Ann\",", {{"Ann", kKept}}},
    {"commas give empty fields", "\"A\",,\"B\",\"2\"\r\n,\r\n", {{"A", ""}, {"B", "2"}, {"", kKept}}},
    {"Windows-1252 bytes", "\"Zo\xEB \x80\x81\xFF\",\"1\"\r\n", {{"Zo\u00EB \u20AC\u0081\u00FF", "1"}}},
    {"a zero byte is a character", "\"A\0B\",\"1\"\r\n"s, {{"A\0B"s, "1"}}},
    {"thousands of records", Records(5000),
     kFirstTen},
    {"a quote left open after the tenth record", Records(10) + "\"" + std::string(100000, 'x'), kFirstTen},
    {"a quoted name of more than a thousand characters is cut",
     "\"" + std::string(1500, 'n') + "\",\"1\"\r\n\"B\",\"2\"\r\n", {{std::string(1000, 'n'), "1"}, {"B", "2"}}},
    {"an unquoted score of more than a thousand characters is cut", "A," + std::string(1001, '7') + "\r\n",
     {{"A", std::string(1000, '7')}}},
    {"a thousand characters of the upper half take up to three bytes each",
     "\"" + std::string(1200, '\x80') + "\",1\r\n", {{[] {
         // 1200 bytes of 0x80 are cut to 1000 characters, each a three-byte euro sign in UTF-8, so
         // the cut counts characters, not bytes.
         std::string euros;
         for (int i = 0; i < 1000; ++i) euros += "\u20AC";
         return euros;
     }(), "1"}}},
};

// Starts from StartRows and overwrites only the fields that are not kKept, leaving unlisted places
// as they were.
ScoreRows Expected(const ReaderCase& c) {
    ScoreRows rows = StartRows();
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        if (c.expected[i].name != kKept) rows[i].name = c.expected[i].name;
        if (c.expected[i].score != kKept) rows[i].score = c.expected[i].score;
    }
    return rows;
}

class ScoreReaderCases : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ScoreReaderCases, WholeInOnePiece) {
    // The reader writes into rows as it parses, so the start texts survive wherever no field
    // arrives.
    ScoreRows rows = StartRows();
    ScoreReader reader(rows);
    reader.Feed(GetParam().bytes);
    // Called after the last Feed in every test, so input that ends inside a field or record can
    // still be settled.
    reader.Finish();
    EXPECT_EQ(rows, Expected(GetParam()));
}

// Compares piecewise feeding with whole feeding, not with Expected. State must carry across Feed
// calls, for example a byte-order mark split over three calls, or CR and LF arriving separately.
TEST_P(ScoreReaderCases, ByteByByte) {
    ScoreRows whole = StartRows();
    ScoreReader wholeReader(whole);
    wholeReader.Feed(GetParam().bytes);
    wholeReader.Finish();

    ScoreRows rows = StartRows();
    ScoreReader reader(rows);
    for (char byte : GetParam().bytes) reader.Feed(std::string_view(&byte, 1));
    reader.Finish();
    EXPECT_EQ(rows, whole);
}

TEST_P(ScoreReaderCases, FromAFile) {
    TempFolder folder;
    WriteFile(folder / "Scores.sys", GetParam().bytes);
    ScoreRows whole = StartRows();
    ScoreReader reader(whole);
    reader.Feed(GetParam().bytes);
    reader.Finish();

    // LoadScores over the same start rows must give what the reader gives on the same bytes.
    const Result<Loaded> loaded = LoadScores(folder / "Scores.sys", StartRows());
    ASSERT_TRUE(loaded) << loaded.Reason();
    EXPECT_EQ(loaded->rows, whole);
}

INSTANTIATE_TEST_SUITE_P(Files, ScoreReaderCases, ::testing::ValuesIn(kReaderCases));

// Whatever a file holds, the rows read from it are written so that they read
// back as themselves: a save never changes a name it did not mean to.
TEST(ScoreFileFormat, RowsReadFromAnyFileAreWrittenSoThatTheyReadBackTheSame) {
    // Each file is read, written with FormatScores and read again, and the two reads must match.
    // This covers quotes read as apostrophes, a field cut at its longest, a byte-order mark and
    // bytes that Windows-1252 leaves undefined.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"a quote inside an unquoted name", "ab\"cd,300\r\n"},
        {"a quote inside a quoted name", "\"Jo\"e\",\"150\"\r\n"},
        {"a quote that opens a field after blanks", "  \"A\"B,1\r\n"},
        {"a byte-order mark", "\xEF\xBB\xBF\"Bom\",\"5\"\r\n"},
        {"a byte-order mark and an unquoted name with a quote", "\xEF\xBB\xBF\"x\"y,\"1\"\r\n"},
        {"line ends and commas in names", "\"A\r\nB, C\",\"1\"\r\n\",\",,\r\n"},
        {"blanks around unquoted fields", "  Ann  ,  7  \r\n"},
        {"Windows-1252 bytes, undefined ones and a zero", "\"\x80\x81\x8D\x9F\xFF\0\",\"1\"\r\n"s},
        {"a quote left open", "\"A,1\r\nB"},
        {"a field cut at its longest", "\"" + std::string(1200, '"') + "\",1\r\n" + std::string(1200, 'q') + ",\"2\""},
        {"twelve records", Records(12)},
    };
    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        ScoreRows read = StartRows();
        ScoreReader reader(read);
        reader.Feed(bytes);
        reader.Finish();
        ScoreRows again = StartRows();
        ScoreReader readAgain(again);
        readAgain.Feed(FormatScores(read));
        readAgain.Finish();
        EXPECT_EQ(again, read);
    }
}

// Saved twice over, a table read from a hand-made file keeps its names.
TEST(SaveScores, NamesWithQuotesOrAByteOrderMarkSurviveRepeatedSaves) {
    TempFolder folder;
    const auto file = folder / "Scores.sys";
    // The byte-order mark is passed over, and the quote inside the unquoted name reads as an
    // apostrophe. Once saved, both read back the same on every later pass.
    WriteFile(file, "\xEF\xBB\xBF\"Bom\",\"500\"\r\nab\"cd,300\r\n");
    for (int save = 0; save < 3; ++save) {
        const Result<Loaded> loaded = LoadScores(file, StartRows());
        ASSERT_TRUE(loaded) << loaded.Reason();
        const ScoreRows& rows = loaded->rows;
        EXPECT_EQ(rows[0], (ScoreRow{"Bom", "500"})) << "after " << save << " saves";
        EXPECT_EQ(rows[1], (ScoreRow{"ab'cd", "300"})) << "after " << save << " saves";
        ASSERT_TRUE(Saved(SaveScores(file, rows)));
    }
}

TEST(LoadScores, MissingOrUnreadableFileChangesNoRow) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "a folder");
    // A read that fails gives no rows at all, so that none can be shown.
    const Result<Loaded> missing = LoadScores(folder / "missing.sys", StartRows());
    ASSERT_TRUE(missing) << "no file yet is no failure";
    EXPECT_EQ(missing->read, ReadResult::NoFile);
    EXPECT_EQ(missing->rows, StartRows());
    EXPECT_FALSE(LoadScores(folder / "a folder", StartRows())) << "a folder in the way is";
}

// --- the writer and the file -----------------------------------------------------------

TEST(SaveScores, WritesTheBytesAndReadsBackTheSameRows) {
    TempFolder folder;
    // Mixes a comma, blanks and a non-ASCII name, so the save is checked both byte for byte and by
    // reading back.
    const ScoreRows rows = Rows({{"Ann", "150"}, {"Smith, J", "120"}, {"   ", "0"}, {"Zo\u00EB \u20AC", "7"}},
                                {"Anonymous", "0"});
    ASSERT_TRUE(Saved(SaveScores(folder / "Scores.sys", rows)));
    EXPECT_EQ(ReadFile(folder / "Scores.sys"), FormatScores(rows));
    EXPECT_EQ(ReadFile(folder / "Scores.sys").substr(0, 13), "\"Ann\",\"150\"\r\n");

    const Result<Loaded> loaded = LoadScores(folder / "Scores.sys", StartRows());
    ASSERT_TRUE(loaded) << loaded.Reason();
    const ScoreRows& back = loaded->rows;
    EXPECT_EQ(back, rows);
}

TEST(SaveScores, ReplacesALongerFileWithTenRecordsAndLeavesNoOtherFile) {
    TempFolder folder;
    WriteFile(folder / "Scores.sys", Records(12));
    const ScoreRows rows = Rows({{"New", "5"}});
    ASSERT_TRUE(Saved(SaveScores(folder / "Scores.sys", rows)));
    EXPECT_EQ(ReadFile(folder / "Scores.sys"), FormatScores(rows));
    // Only Scores.sys remains, so saving leaves no other file in the folder, and the twelve old
    // records are cut to ten.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Scores.sys"});
}

TEST(SaveScores, FailsWithItsReasonWhenTheFolderIsMissing) {
    TempFolder folder;
    const auto file = folder / "no such folder" / "Scores.sys";
    const auto failure = SaveScores(file, Rows({}));
    ASSERT_FALSE(failure);
    // The reason is the path, a colon and the system's error text. Nothing is created in the
    // folder.
    EXPECT_EQ(failure.Reason(), file.string() + ": No such file or directory");
    EXPECT_TRUE(folder.Names().empty());
}

TEST(SaveScores, FailsWhenTheFileCannotBeReplaced) {
    TempFolder folder;
    // A non-empty folder stands where the file should go, so it cannot be replaced. The folder and
    // its content are left as they were.
    std::filesystem::create_directory(folder / "Scores.sys");
    WriteFile(folder / "Scores.sys" / "inside", "x");
    const auto failure = SaveScores(folder / "Scores.sys", Rows({}));
    ASSERT_FALSE(failure);
    EXPECT_NE(failure.Reason().find("Scores.sys: "), std::string::npos) << failure.Reason();
    EXPECT_TRUE(std::filesystem::is_directory(folder / "Scores.sys"));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Scores.sys"});
}

// A table that the file size limit would cut is refused before a byte of it
// is written, with that reason, and the old file stays whole.
TEST(SaveScores, ATableTheSizeLimitWouldCutIsRefusedAndThePreviousFileStaysWhole) {
    TempFolder folder;
    const std::string before = Records(10);
    WriteFile(folder / "Scores.sys", before);

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Lowers only the soft limit, to 20 bytes, which is less than one ten-record table.
    small.rlim_cur = 20;
    // Ignoring SIGXFSZ means a write past the limit fails instead of ending the test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto failure = SaveScores(folder / "Scores.sys", Rows({{"New", "5"}}));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_FALSE(failure);
    EXPECT_EQ(failure.Reason(), (folder / "Scores.sys").string() +
                                    ": the new table is larger than the file size limit of 20 bytes; nothing saved");
    EXPECT_EQ(ReadFile(folder / "Scores.sys"), before);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Scores.sys"});
}

// --- values, places and names ------------------------------------------------------------

TEST(ScoreValue, IsTheNumberTheTextBeginsWith) {
    // The value is an optional minus, digits, and an optional dot with digits, after leading
    // blanks or tabs. Anything else ends the number. So "1e3" is 1, "+5" is 0, ".5" is 0.5, " - 3"
    // is 0, and text with no digits is 0.
    const std::vector<std::pair<std::string, double>> cases = {
        {"150", 150},     {"0", 0},         {"  42", 42},    {"\t7", 7},     {"-30", -30},  {"0150", 150},
        {"3.5", 3.5},     {"-2.25x", -2.25}, {"12abc", 12},  {"1 2", 1},     {"abc", 0},    {"", 0},
        {"-", 0},         {".", 0},         {"-.", 0},       {".5", 0.5},    {"5.", 5},     {"+5", 0},
        {"1e3", 1},       {"0x10", 0},      {"1,5", 1},      {"x12", 0},     {" - 3", 0},   {"32767", 32767},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ScoreValue(text), value) << '"' << text << '"';
}

TEST(ScoreValue, AHugeNumberStaysAboveOrBelowEveryScore) {
    // Four hundred nines must compare above 32767 and below -32768 when negated. A value too small
    // to hold reads as 0.
    const std::string digits(400, '9');
    EXPECT_GT(ScoreValue(digits), 32767.0);
    EXPECT_LT(ScoreValue("-" + digits), -32768.0);
    EXPECT_EQ(ScoreValue("0." + std::string(400, '0') + "1"), 0.0);
}

struct PlaceCase {
    const char* what;
    std::vector<std::string> scores;  // places 1 onward; the rest "0"
    std::int16_t score;
    int place;
};

TEST(FindPlace, ComparesEachRowsValueStrictlyLess) {
    // The place is the first row whose value is strictly less than the score, or 11 when none is.
    // For 500, 400, 400, 300 and a score of 400, row 4 is the first lower, so place 4. Letters
    // count as 0, so 1 beats "abc" at row 2.
    const std::vector<PlaceCase> cases = {
        {"a tie ranks below every equal row", {"500", "400", "400", "300"}, 400, 4},
        {"equal to row 10 and all above higher: no place",
         {"1000", "900", "800", "700", "600", "500", "400", "300", "200", "100"}, 100, 11},
        {"beats only row 10", {"1000", "900", "800", "700", "600", "500", "400", "300", "200", "100"}, 150, 10},
        {"beats row 1", {"1000", "900", "800"}, 1001, 1},
        {"ten zeros, a score of 10", {}, 10, 1},
        {"ten zeros, a score of 0", {}, 0, 11},
        {"ten zeros, a negative score", {}, -10, 11},
        {"letters count as 0", {"500", "abc", "300"}, 1, 2},
        {"a number with letters after it", {"500", "40xyz", "30"}, 41, 2},
        {"leading zeros and blanks", {" 0300", "0200"}, 250, 2},
        {"a fraction just under", {"99.5"}, 100, 1},
        {"a fraction just over", {"100.5"}, 100, 2},
    };
    for (const PlaceCase& c : cases) {
        // Rows not listed in a case are Anonymous with score 0.
        ScoreRows rows;
        rows.fill({"Anonymous", "0"});
        for (std::size_t i = 0; i < c.scores.size(); ++i) rows[i].score = c.scores[i];
        EXPECT_EQ(FindPlace(rows, c.score), c.place) << c.what;
    }
}

TEST(CommittedName, TurnsQuotesAndControlCharactersIntoSafeOnes) {
    // Each double quote becomes an apostrophe. Each control character becomes one blank, whether
    // below 0x20, DEL or U+0080 to U+009F, so CR LF becomes two blanks. An empty name stays empty
    // here, and all other characters pass through.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Ann", "Ann"},
        {"   ", "   "},
        {"", ""},
        {"Jo \"the\" e", "Jo 'the' e"},
        {"a\tb\r\nc\x7F" "d", "a b  c d"},
        {"\x01\x1F", "  "},
        {"x\u0085y\u009Fz", "x y z"},         // controls of the upper range
        {"Zo\u00EB, \u20AC \u65E5", "Zo\u00EB, \u20AC \u65E5"},  // other characters stay
    };
    for (const auto& [typed, stored] : cases) EXPECT_EQ(CommittedName(typed), stored) << typed;
}

TEST(CommittedName, ReadsBackAsTheSameName) {
    TempFolder folder;
    // The committed name holds commas, blanks and apostrophes, which the file stores inside
    // quotes. It must read back exactly.
    const std::string name = CommittedName("\"Q\", \"R\"\r\n\tS");
    ASSERT_TRUE(Saved(SaveScores(folder / "Scores.sys", Rows({{name, "9"}}))));
    const Result<Loaded> loaded = LoadScores(folder / "Scores.sys", StartRows());
    ASSERT_TRUE(loaded) << loaded.Reason();
    const ScoreRows& back = loaded->rows;
    EXPECT_EQ(back[0], (ScoreRow{name, "9"}));
}

// --- Windows-1252 ----------------------------------------------------------------------------

TEST(Windows1252, EveryByteReadsBackAsItself) {
    // All 256 bytes round-trip through UTF-8, including bytes with no Windows-1252 character,
    // which map to the C1 code point of the same number.
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(Windows1252FromUtf8(Utf8FromWindows1252(byte)), byte) << b;
    }
}

TEST(Windows1252, MapsTheBytesOfTheUpperControlRange) {
    // Most bytes from 0x80 to 0x9F map to their Windows-1252 characters, for example 0x80 to the
    // euro sign. The undefined ones, such as 0x81 or 0x8D, map to the code point of the same
    // number.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\x80", "\u20AC"}, {"\x81", "\u0081"}, {"\x8A", "\u0160"}, {"\x8D", "\u008D"}, {"\x8F", "\u008F"},
        {"\x90", "\u0090"}, {"\x92", "\u2019"}, {"\x9D", "\u009D"}, {"\x9F", "\u0178"}, {"\xA0", "\u00A0"},
        {"\xE9", "\u00E9"}, {"A", "A"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(Utf8FromWindows1252(bytes), text) << text;
}

TEST(Windows1252, CharactersItCannotHoldBecomeQuestionMarks) {
    // Each character with no byte becomes one question mark, even U+0080, because byte 0x80
    // already means the euro sign. Invalid UTF-8 gives one question mark per byte: two for an
    // overlong pair, three for a surrogate, two for a cut sequence.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\u65E5\u672C", "??"},
        {"\u0080", "?"},                 // its byte means the euro sign
        {"\U0001F600", "?"},
        {"a\xFF" "b", "a?b"},            // not UTF-8
        {"\xC0\xAF", "??"},              // an overlong slash
        {"\xED\xA0\x80", "???"},         // a surrogate
        {"\xE2\x82", "??"},              // cut short
        {"\u20AC\u0178", "\x80\x9F"},
    };
    for (const auto& [text, bytes] : cases) EXPECT_EQ(Windows1252FromUtf8(text), bytes) << text;
}

}  // namespace
}  // namespace vorlek::testing
