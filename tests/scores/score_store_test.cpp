// The score file as other programs and other users may find it: planted
// links, a second copy of the game saving at the same time, files that cannot
// be read, that are no regular files, that are huge, saves killed half way.
// Where a case needs a second user, it needs to run as root (as in CI).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "temp_folder.h"
#include "vorlek/high_score_table.h"
#include "vorlek/score_store.h"

namespace vorlek::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr uid_t kOtherUser = 65534;  // nobody

ScoreRows Table(const std::string& prefix, int top = 1000, int step = 100) {
    ScoreRows rows;
    for (int r = 0; r < kPlaces; ++r)
        rows[static_cast<std::size_t>(r)] = {prefix + std::to_string(r + 1), std::to_string(top - step * r)};
    return rows;
}

ScoreRows FreshRows() {
    ScoreRows rows;
    rows.fill({std::string(kStartName), std::string(kStartScore)});
    return rows;
}

int Mode(const fs::path& file) {
    struct stat status {};
    return ::lstat(file.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}

// Runs what as another user: as root the effective user changes for the
// call; otherwise the test cannot run.
bool RootCanActAsAnother() { return ::geteuid() == 0; }
void AsOtherUser(const std::function<void()>& what) {
    ASSERT_EQ(::setegid(kOtherUser), 0);
    ASSERT_EQ(::seteuid(kOtherUser), 0);
    what();
    ASSERT_EQ(::seteuid(0), 0);
    ASSERT_EQ(::setegid(0), 0);
}

class Listener final : public HighScoreListener {
  public:
    void OnShown() override {}
    void OnUnloaded() override {}
    void OnSaved() override { events.push_back("save"); }
    void OnSaveFailed(std::string_view reason) override { events.push_back("failed: " + std::string(reason)); }
    std::vector<std::string> events;
};

class ScoreStoreTest : public ::testing::Test {
  protected:
    fs::path File() const { return folder / "Scores.sys"; }
    TempFolder folder;
};

// --- links ----------------------------------------------------------------------------

TEST_F(ScoreStoreTest, APlantedTemporaryLinkOfTheFormerNameWritesNothingThroughIt) {
    for (const fs::perms folderMode : {fs::perms(0700), fs::perms(0775)}) {
        fs::permissions(folder.Path(), folderMode);
        const fs::path victim = folder / "notes.txt";
        WriteFile(victim, "my notes");
        // The names a save used to write to: the table's name, ".new" and a process number.
        for (pid_t pid = ::getpid() - 2; pid <= ::getpid() + 2; ++pid)
            fs::create_symlink(victim, folder / ("Scores.sys.new" + std::to_string(pid)));
        ASSERT_EQ(SaveScores(File(), Table("P")), std::nullopt);
        EXPECT_EQ(ReadFile(victim), "my notes");
        EXPECT_EQ(ReadFile(File()), FormatScores(Table("P")));
        EXPECT_EQ(folder.Names().size(), 2u) << "the planted links were taken away as leftovers";
        fs::remove(victim);
        fs::remove(File());
    }
}

TEST_F(ScoreStoreTest, ALinkInAFolderOthersMayWriteIsNotFollowed) {
    fs::create_directory(folder / "private");
    const fs::path secret = folder / "private" / "diary";
    WriteFile(secret, "\"dear diary\",\"1\"\r\n");
    fs::permissions(secret, fs::perms(0600));
    fs::permissions(folder.Path(), fs::perms(0777) | fs::perms::sticky_bit);
    fs::create_symlink(secret, File());

    ScoreRows rows = FreshRows();
    const ReadOutcome read = LoadScores(File(), rows);
    EXPECT_EQ(read.result, ReadResult::Refused);
    EXPECT_NE(read.reason.find("symbolic link"), std::string::npos) << read.reason;
    EXPECT_EQ(rows, FreshRows()) << "the table shows nothing of the linked file";

    const auto failure = SaveScores(File(), Table("P"));
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("not followed"), std::string::npos) << *failure;
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(ReadFile(secret), "\"dear diary\",\"1\"\r\n");
}

TEST_F(ScoreStoreTest, ALinkThatIsNotTheUsersOwnIsNotFollowed) {
    if (!RootCanActAsAnother()) GTEST_SKIP() << "needs root to give the link to another user";
    const fs::path secret = folder / "secret";
    WriteFile(secret, "\"mine\",\"1\"\r\n");
    fs::create_symlink(secret, File());
    ASSERT_EQ(::lchown(File().c_str(), kOtherUser, kOtherUser), 0);
    ScoreRows rows = FreshRows();
    EXPECT_EQ(LoadScores(File(), rows).result, ReadResult::Refused);
    EXPECT_EQ(rows, FreshRows());
    EXPECT_TRUE(SaveScores(File(), Table("P")).has_value());
    EXPECT_EQ(ReadFile(secret), "\"mine\",\"1\"\r\n");
}

TEST_F(ScoreStoreTest, TheUsersOwnLinkIsReadAndSavedThroughAndKept) {
    fs::create_directory(folder / "elsewhere");
    fs::create_directory(folder / "game");
    const fs::path real = folder / "elsewhere" / "real.sys";
    WriteFile(real, FormatScores(Table("Old")));
    const fs::path link = folder / "game" / "Scores.sys";
    fs::create_symlink("../elsewhere/real.sys", link);

    ScoreRows rows = FreshRows();
    ASSERT_TRUE(LoadScores(link, rows));
    EXPECT_EQ(rows, Table("Old"));
    ASSERT_EQ(SaveScores(link, Table("New")), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "../elsewhere/real.sys");
    EXPECT_EQ(ReadFile(real), FormatScores(Table("New")));
}

// --- what is not a regular file, or cannot be read --------------------------------------

TEST_F(ScoreStoreTest, AFifoOrADeviceReadsAsNoTableWithoutWaitingAndIsNotReplaced) {
    ::alarm(20);  // a read that blocks ends the test rather than hanging it
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    fs::create_directory(folder / "mine");
    const fs::path zero = folder / "mine" / "Scores.sys";
    fs::create_symlink("/dev/zero", zero);
    for (const fs::path& file : {File(), zero}) {
        SCOPED_TRACE(file.string());
        ScoreRows rows = FreshRows();
        const ReadOutcome read = LoadScores(file, rows);
        EXPECT_EQ(read.result, ReadResult::Refused);
        EXPECT_NE(read.reason.find("not a regular file"), std::string::npos) << read.reason;
        EXPECT_EQ(rows, FreshRows());
        const auto failure = SaveScores(file, Table("P"));
        ASSERT_TRUE(failure.has_value());
        EXPECT_NE(failure->find("not a regular file"), std::string::npos) << *failure;
    }
    struct stat status {};
    ASSERT_EQ(::stat(File().c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_TRUE(fs::is_symlink(zero));
    ::alarm(0);
}

TEST_F(ScoreStoreTest, AFileThatCannotBeReadIsNeverOverwritten) {
    WriteFile(File(), FormatScores(Table("Kept")));
    fs::permissions(File(), fs::perms::none);
    auto check = [&] {
        ScoreRows rows = FreshRows();
        EXPECT_EQ(LoadScores(File(), rows).result, ReadResult::Refused);
        const EntryOutcome saved = SaveEntry(File(), FreshRows(), {"Ann", "5000"}, 5000);
        ASSERT_TRUE(saved.failure.has_value());
        EXPECT_NE(saved.failure->find("Permission denied"), std::string::npos) << *saved.failure;
    };
    if (RootCanActAsAnother()) {
        ASSERT_EQ(::chown(folder.Path().c_str(), kOtherUser, kOtherUser), 0);
        AsOtherUser(check);
    } else {
        check();
    }
    fs::permissions(File(), fs::perms(0600));
    EXPECT_EQ(ReadFile(File()), FormatScores(Table("Kept")));
}

TEST_F(ScoreStoreTest, AReplacedFileKeepsItsPermissionBitsAndGroup) {
    for (int mode : {0600, 0640, 0664}) {
        WriteFile(File(), FormatScores(Table("Old")));
        ASSERT_EQ(::chmod(File().c_str(), static_cast<mode_t>(mode)), 0);
        if (RootCanActAsAnother()) {
            ASSERT_EQ(::chown(File().c_str(), 0, kOtherUser), 0);
        }
        ASSERT_EQ(SaveScores(File(), Table("New")), std::nullopt);
        EXPECT_EQ(Mode(File()), mode);
        struct stat status {};
        ASSERT_EQ(::stat(File().c_str(), &status), 0);
        if (RootCanActAsAnother()) {
            EXPECT_EQ(status.st_gid, kOtherUser);
        }
        EXPECT_EQ(ReadFile(File()), FormatScores(Table("New")));
    }
}

TEST_F(ScoreStoreTest, AReadOnlyFileIsNotReplaced) {
    WriteFile(File(), FormatScores(Table("Old")));
    ASSERT_EQ(::chmod(File().c_str(), 0444), 0);
    auto check = [&] {
        const auto failure = SaveScores(File(), Table("New"));
        ASSERT_TRUE(failure.has_value());
        EXPECT_NE(failure->find("read-only"), std::string::npos) << *failure;
    };
    if (RootCanActAsAnother()) {
        ASSERT_EQ(::chown(folder.Path().c_str(), kOtherUser, kOtherUser), 0);
        ASSERT_EQ(::chown(File().c_str(), kOtherUser, kOtherUser), 0);
        AsOtherUser(check);
    } else {
        check();
    }
    EXPECT_EQ(ReadFile(File()), FormatScores(Table("Old")));
}

// --- two copies of the game -------------------------------------------------------------

TEST_F(ScoreStoreTest, TwoCopiesOfTheGameKeepEachOthersEntries) {
    WriteFile(File(), FormatScores(Table("P", 1000, 100)));  // 1000 down to 100
    Listener listenerA, listenerB;
    HighScoreTable a(File(), listenerA);
    HighScoreTable b(File(), listenerB);
    a.OfferHighScore(750);  // place 4, waiting for its name
    a.EditName("Ann");
    b.OfferHighScore(450);  // place 7
    b.EditName("Bob");
    b.PressOk();
    a.PressOk();
    EXPECT_EQ(listenerA.events, std::vector<std::string>{"save"});
    EXPECT_EQ(listenerB.events, std::vector<std::string>{"save"});
    ScoreRows rows = FreshRows();
    ASSERT_TRUE(LoadScores(File(), rows));
    EXPECT_EQ(rows[3], (ScoreRow{"Ann", "750"}));
    EXPECT_EQ(rows[7], (ScoreRow{"Bob", "450"}));
    EXPECT_EQ(rows[9], (ScoreRow{"P8", "300"})) << "P9 and P10 made room for the two entries";
}

TEST_F(ScoreStoreTest, AnEntryThatNoLongerMakesTheTableIsToldAndNothingIsSaved) {
    WriteFile(File(), FormatScores(Table("P", 1000, 100)));
    Listener listenerA, listenerB;
    HighScoreTable a(File(), listenerA);
    HighScoreTable b(File(), listenerB);
    a.OfferHighScore(150);  // beats only place 10, 100
    b.OfferHighScore(900);
    b.PressOk();  // place 10 is now 200
    const std::string afterB = ReadFile(File());
    a.PressOk();
    ASSERT_EQ(listenerA.events.size(), 1u);
    EXPECT_NE(listenerA.events[0].find("no longer makes the ten best"), std::string::npos) << listenerA.events[0];
    EXPECT_EQ(ReadFile(File()), afterB);
}

TEST_F(ScoreStoreTest, ASaveWaitsForTheLockAtMostTwoSeconds) {
    WriteFile(File(), FormatScores(Table("Old")));
    const int fd = ::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    const pid_t holder = ::fork();
    if (holder == 0) {  // another program holding the lock for good
        ::flock(fd, LOCK_EX);
        ::pause();
        ::_exit(0);
    }
    std::this_thread::sleep_for(100ms);
    const auto start = std::chrono::steady_clock::now();
    const auto failure = SaveScores(File(), Table("New"));
    const auto waited = std::chrono::steady_clock::now() - start;
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(fd);
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("another program is saving"), std::string::npos) << *failure;
    EXPECT_LT(waited, 5s);
    EXPECT_EQ(ReadFile(File()), FormatScores(Table("Old")));
}

// --- saves killed half way, saves at the same time --------------------------------------

// Rows of the longest names, so that each save writes some 20 kB.
ScoreRows LargeTable(char letter) {
    ScoreRows rows;
    for (int r = 0; r < kPlaces; ++r)
        rows[static_cast<std::size_t>(r)] = {std::string(kMaxFieldLength, letter), std::to_string(1000 - r)};
    return rows;
}

pid_t SaveForEver(const fs::path& file, char letter) {
    const pid_t child = ::fork();
    if (child == 0) {
        for (;;) SaveScores(file, LargeTable(letter));
    }
    return child;
}

TEST_F(ScoreStoreTest, SavesKilledHalfWayLeaveNothingTheNextSaveDoesNotTakeAway) {
    for (int kill = 0; kill < 30; ++kill) {
        const pid_t saver = SaveForEver(File(), static_cast<char>('a' + kill % 26));
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + kill % 7));
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
    }
    ASSERT_EQ(SaveScores(File(), Table("Last")), std::nullopt);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Scores.sys"});
    EXPECT_EQ(ReadFile(File()), FormatScores(Table("Last")));
}

TEST_F(ScoreStoreTest, TwoProgramsSavingAtOnceNeverShowAReaderAPartialFile) {
    const std::string a = FormatScores(LargeTable('a'));
    const std::string b = FormatScores(LargeTable('b'));
    WriteFile(File(), a);
    const pid_t one = SaveForEver(File(), 'a');
    const pid_t two = SaveForEver(File(), 'b');
    int reads = 0, wrong = 0;
    for (const auto end = std::chrono::steady_clock::now() + 1500ms; std::chrono::steady_clock::now() < end; ++reads) {
        const std::string bytes = ReadFile(File());
        if (bytes != a && bytes != b) ++wrong;
    }
    for (pid_t saver : {one, two}) {
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
    }
    EXPECT_EQ(wrong, 0) << "of " << reads << " reads";
    EXPECT_GT(reads, 100);
}

// --- bounds --------------------------------------------------------------------------------

TEST_F(ScoreStoreTest, AHugeFieldIsReadAsItsFirstThousandCharacters) {
    {
        std::string start = "\"" + std::string(2 << 20, 'x');
        WriteFile(File(), start);
    }
    // A hundred megabytes of one quoted name, the rest of it a hole in the file.
    ASSERT_EQ(::truncate(File().c_str(), 100 << 20), 0);
    ScoreRows rows = FreshRows();
    ASSERT_TRUE(LoadScores(File(), rows));
    EXPECT_EQ(rows[0].name, std::string(kMaxFieldLength, 'x'));
    EXPECT_EQ(rows[0].score, kStartScore);
}

TEST_F(ScoreStoreTest, RecordsBeyondTheFirstMebibyteAreNotRead) {
    WriteFile(File(), "\"A\",\"1\"\r\n" + std::string(kMaxFileBytes, '\n') + "\"B\",\"2\"\r\n");
    ScoreRows rows = FreshRows();
    ASSERT_TRUE(LoadScores(File(), rows));
    EXPECT_EQ(rows[0], (ScoreRow{"A", "1"}));
    EXPECT_EQ(rows[1], (ScoreRow{std::string(kStartName), std::string(kStartScore)}));
}

TEST_F(ScoreStoreTest, TheNameBoxTakesAThousandCharactersAtMost) {
    Listener listener;
    HighScoreTable table(File(), listener);
    table.OfferHighScore(10);
    std::string typed;
    for (int i = 0; i < 1500; ++i) typed += "\u00E9";  // two bytes each
    table.EditName(typed);
    EXPECT_EQ(table.NameBoxText().size(), 2 * kMaxFieldLength);
    table.PressOk();
    ScoreRows rows = FreshRows();
    ASSERT_TRUE(LoadScores(File(), rows));
    EXPECT_EQ(rows[0].name.size(), 2 * kMaxFieldLength);
}

// --- where the table is kept -------------------------------------------------------------

TEST_F(ScoreStoreTest, TheTableStaysBesideTheProgramWhereItsFolderCanHoldIt) {
    const fs::path program = folder / "bin";
    const fs::path user = folder / "data" / "vorlek";
    fs::create_directory(program);
    struct Case {
        const char* what;
        bool fileThere;
        int fileMode;
        int folderMode;
        bool beside;
    };
    const Case cases[] = {
        {"no file, a folder the user may write", false, 0, 0755, true},
        {"a file the user may write", true, 0644, 0555, true},
        {"no file, a folder the user may not write", false, 0, 0555, false},
        {"a read-only file", true, 0444, 0755, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(program / "Scores.sys");
        if (c.fileThere) WriteFile(program / "Scores.sys", "\"Ann\",\"5\"\r\n");
        ScoreFiles files;
        auto choose = [&] {
            if (c.fileThere) ::chmod((program / "Scores.sys").c_str(), static_cast<mode_t>(c.fileMode));
            ::chmod(program.c_str(), static_cast<mode_t>(c.folderMode));
            files = ChooseScoreFiles(program, user);
            ::chmod(program.c_str(), 0755);
        };
        if (RootCanActAsAnother()) {
            // Root may write anywhere: the choice is made as an ordinary user.
            ASSERT_EQ(::chown(folder.Path().c_str(), kOtherUser, kOtherUser), 0);
            ASSERT_EQ(::chown(program.c_str(), kOtherUser, kOtherUser), 0);
            if (c.fileThere) {
                ASSERT_EQ(::chown((program / "Scores.sys").c_str(), kOtherUser, kOtherUser), 0);
            }
            AsOtherUser(choose);
        } else {
            choose();
        }
        if (c.beside) {
            EXPECT_EQ(files.table, program / "Scores.sys");
            EXPECT_TRUE(files.startingTable.empty());
            EXPECT_FALSE(files.makeFolder);
        } else {
            EXPECT_EQ(files.table, user / "Scores.sys");
            EXPECT_EQ(files.startingTable, c.fileThere ? program / "Scores.sys" : fs::path());
            EXPECT_TRUE(files.makeFolder);
        }
    }
}

TEST_F(ScoreStoreTest, AStartingTableIsReadUntilTheUsersOwnIsSaved) {
    const fs::path starting = folder / "Scores.sys";
    WriteFile(starting, FormatScores(Table("Start", 1000, 100)));
    const ScoreFiles files{folder / "data" / "vorlek" / "Scores.sys", starting, true};
    Listener listener;
    HighScoreTable table(files, listener);
    table.ShowTopTen();
    EXPECT_EQ(table.NameText(1), "Start1");
    table.PressOk();
    table.OfferHighScore(850);
    EXPECT_EQ(table.EntryRank(), 3);
    table.EditName("Mine");
    table.PressOk();
    EXPECT_EQ(listener.events, std::vector<std::string>{"save"});
    EXPECT_EQ(ReadFile(starting), FormatScores(Table("Start", 1000, 100))) << "the starting table is left alone";
    ScoreRows rows = FreshRows();
    ASSERT_TRUE(LoadScores(files.table, rows)) << "the user's folder was made at the first save";
    EXPECT_EQ(rows[2], (ScoreRow{"Mine", "850"}));
    EXPECT_EQ(rows[0], (ScoreRow{"Start1", "1000"}));
    WriteFile(starting, FormatScores(Table("Changed")));
    table.ShowTopTen();
    EXPECT_EQ(table.NameText(3), "Mine") << "once saved, the user's own table is read";
}

TEST(ProgramFolder, IsTheFolderOfTheRunningProgram) {
    EXPECT_EQ(ProgramFolder(), std::filesystem::read_symlink("/proc/self/exe").parent_path());
}

TEST(UserDataFolder, FollowsXdgDataHome) {
    const char* before = std::getenv("XDG_DATA_HOME");
    const std::string saved = before != nullptr ? before : "";
    ::setenv("XDG_DATA_HOME", "/somewhere/data", 1);
    EXPECT_EQ(UserDataFolder(), "/somewhere/data/vorlek");
    ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(UserDataFolder(), std::filesystem::path(std::getenv("HOME")) / ".local/share/vorlek");
    if (before != nullptr) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
}  // namespace vorlek::testing
