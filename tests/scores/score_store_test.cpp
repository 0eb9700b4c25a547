// The score file as other programs and other users may find it: planted
// links, a second copy of the game saving at the same time, files that cannot
// be read, that are no regular files, that are huge, saves killed half way.
// Where a case needs a second user, it needs to run as root (as in CI).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/xattr.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "results.h"
#include "temp_folder.h"
#include "vorlek/high_score_table.h"
#include "vorlek/score_store.h"
#include "acl.h"
#include "saves_at_once.h"

namespace vorlek::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Used both as a user and as a group id: AsOtherUser sets it as the effective group and user, and
// the chown calls below give folders, tables and links to it.
constexpr uid_t kOtherUser = 65534;  // nobody

// Builds a full table of kPlaces rows: the names are the prefix plus the place number, and the
// scores fall by step from top, all kept as strings. For example, Table("P") gives P1 with 1000,
// P2 with 900, P3 with 800, and so on down by 100 per place.
ScoreRows Table(const std::string& prefix, int top = 1000, int step = 100) {
    ScoreRows rows;
    for (int r = 0; r < kPlaces; ++r)
        rows[static_cast<std::size_t>(r)] = {prefix + std::to_string(r + 1), std::to_string(top - step * r)};
    return rows;
}

// Every place holds the start name and start score. The tests pass this as the table a load or a
// save begins from, and compare unread places against the same two constants.
ScoreRows FreshRows() {
    ScoreRows rows;
    rows.fill({std::string(kStartName), std::string(kStartScore)});
    return rows;
}

// lstat reads a link's own entry rather than the file it names. The mask 07777 keeps the
// permission bits with setuid, setgid and sticky and drops the file type, so a 0640 table gives
// 0640. A missing name gives -1, which no mode equals, so an expectation on a mode fails instead
// of passing.
int Mode(const fs::path& file) {
    struct stat status {};
    return ::lstat(file.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}

// Runs what as another user: as root the effective user changes for the
// call; otherwise the test cannot run.
bool RootCanActAsAnother() { return ::geteuid() == 0; }
// The group is changed first because once the effective user is no longer root the process may not
// change its group any more. On the way back the user returns to root first for the same reason.
// Only the effective ids change, so the real and saved root ids still allow seteuid(0).
void AsOtherUser(const std::function<void()>& what) {
    ASSERT_EQ(::setegid(kOtherUser), 0);
    ASSERT_EQ(::seteuid(kOtherUser), 0);
    what();
    ASSERT_EQ(::seteuid(0), 0);
    ASSERT_EQ(::setegid(0), 0);
}

// Keeps only saves and failed saves, in order, so a test can compare the whole list of what the
// table reported; being shown and unloaded are ignored.
class Listener final : public HighScoreListener {
  public:
    void OnShown() override {}
    void OnUnloaded() override {}
    void OnSaved() override { events.push_back("save"); }
    // The reason is kept in full after "failed: " so tests can search it for the words a case
    // expects.
    void OnSaveFailed(std::string_view reason) override { events.push_back("failed: " + std::string(reason)); }
    std::vector<std::string> events;
};

// gtest builds a new fixture for each test, so each test gets its own scratch folder and table
// path.
class ScoreStoreTest : public ::testing::Test {
  protected:
    fs::path File() const { return folder / "Scores.sys"; }
    TempFolder folder;
};

// --- links ----------------------------------------------------------------------------

TEST_F(ScoreStoreTest, APlantedTemporaryLinkOfTheFormerNameWritesNothingThroughIt) {
    // The same planted links are tried in a folder only the owner may write and in one the group
    // may write too.
    for (const fs::perms folderMode : {fs::perms(0700), fs::perms(0775)}) {
        fs::permissions(folder.Path(), folderMode);
        // The file every planted link points at; if its text changes, a save wrote through a link.
        const fs::path victim = folder / "notes.txt";
        WriteFile(victim, "my notes");
        // The names a save used to write to: the table's name, ".new" and a process number.
        for (pid_t pid = ::getpid() - 2; pid <= ::getpid() + 2; ++pid)
            fs::create_symlink(victim, folder / ("Scores.sys.new" + std::to_string(pid)));
        // The save has to succeed with the links in place, not just refuse to write.
        ASSERT_TRUE(Saved(SaveScores(File(), Table("P"))));
        EXPECT_EQ(ReadFile(victim), "my notes");
        EXPECT_EQ(ReadFile(File()), FormatScores(Table("P")));
        // The count is the table, notes.txt and the five links: 1 + 1 + 5 = 7, so the save removed
        // none of the planted names.
        EXPECT_EQ(folder.Names().size(), 7u) << "names the program does not make are not its to take away";
        // Clearing all but the table lets the second pass plant the same names again;
        // fs::create_symlink throws when a name already exists.
        for (const std::string& name : folder.Names())
            if (name != "Scores.sys") fs::remove(folder / name);
    }
}

// A link that somebody else could have put there or turned elsewhere leads
// the table nowhere: it is neither read through nor saved through, and the
// file it names stays as it was.
TEST_F(ScoreStoreTest, ALinkNobodyElseCouldHavePlantedIsTheOnlyOneFollowed) {
    // Each case is a description plus a function that puts a link at File() naming the secret.
    struct Case {
        const char* what;
        std::function<void(const fs::path& secret)> plant;  // the link at File() to secret
    };
    std::vector<Case> cases = {
        {"a link in a folder others may write",
         [&](const fs::path& secret) {
             // A world-writable sticky folder, as /tmp is, where anyone may make the name File(),
             // so the link there is one another user could have made.
             fs::permissions(folder.Path(), fs::perms(0777) | fs::perms::sticky_bit);
             fs::create_symlink(secret, File());
         }},
    };
    // Only root can give the link to another user.
    if (RootCanActAsAnother())
        cases.push_back({"a link that is not the user's own", [&](const fs::path& secret) {
                             // The link itself is made by the test; lchown then hands the link,
                             // not its target, to the other user.
                             fs::create_symlink(secret, File());
                             ASSERT_EQ(::lchown(File().c_str(), kOtherUser, kOtherUser), 0);
                         }});
    // The secret sits in a subfolder so that the link at File() points away from the table's own
    // folder.
    fs::create_directory(folder / "private");
    const fs::path secret = folder / "private" / "diary";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The secret is reset for each case and holds one well-formed record, so a load that
        // followed the link would succeed and show it.
        WriteFile(secret, "\"dear diary\",\"1\"\r\n");
        fs::permissions(secret, fs::perms(0600));
        // Undoes the sticky 0777 mode of the first case so each plant starts from an ordinary
        // folder with no old link.
        fs::permissions(folder.Path(), fs::perms(0755));
        fs::remove(File());
        c.plant(secret);

        // The load is refused outright rather than shown as an empty or partial table.
        const Result<Loaded> read = LoadScores(File(), FreshRows());
        EXPECT_FALSE(read) << "the table shows nothing of the linked file";
        EXPECT_NE(read.Reason().find("symbolic link"), std::string::npos) << read.Reason();

        // The save is refused too, and afterwards the link is still a link and the secret keeps
        // its bytes.
        const auto failure = SaveScores(File(), Table("P"));
        ASSERT_FALSE(failure);
        EXPECT_NE(failure.Reason().find("not followed"), std::string::npos) << failure.Reason();
        EXPECT_TRUE(fs::is_symlink(File()));
        EXPECT_EQ(ReadFile(secret), "\"dear diary\",\"1\"\r\n");
    }
}

// The link is relative and is resolved from the game folder, so "../elsewhere/real.sys" names the
// real file beside that folder.
TEST_F(ScoreStoreTest, TheUsersOwnLinkIsReadAndSavedThroughAndKept) {
    fs::create_directory(folder / "elsewhere");
    fs::create_directory(folder / "game");
    const fs::path real = folder / "elsewhere" / "real.sys";
    WriteFile(real, FormatScores(Table("Old")));
    const fs::path link = folder / "game" / "Scores.sys";
    fs::create_symlink("../elsewhere/real.sys", link);

    // Loading through the user's own link gives the rows of the real file.
    const Result<Loaded> loaded = LoadScores(link, FreshRows());
    ASSERT_TRUE(loaded) << loaded.Reason();
    const ScoreRows& rows = loaded->rows;
    EXPECT_EQ(rows, Table("Old"));
    ASSERT_TRUE(Saved(SaveScores(link, Table("New"))));
    // The save writes the real file and leaves the link in place with the same target text, not
    // turned into a regular file.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "../elsewhere/real.sys");
    EXPECT_EQ(ReadFile(real), FormatScores(Table("New")));
}

// --- what is not a regular file, or cannot be read --------------------------------------

TEST_F(ScoreStoreTest, AFifoOrADeviceReadsAsNoTableWithoutWaitingAndIsNotReplaced) {
    ::alarm(20);  // a read that blocks ends the test rather than hanging it
    // Opening a FIFO for reading blocks until a writer opens it, which is why the alarm above is
    // set.
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    fs::create_directory(folder / "mine");
    // /dev/zero, reached through a link the user owns in the user's own folder, so only the file
    // type can refuse it; reading it never ends.
    const fs::path zero = folder / "mine" / "Scores.sys";
    fs::create_symlink("/dev/zero", zero);
    for (const fs::path& file : {File(), zero}) {
        SCOPED_TRACE(file.string());
        // Both names must fail on their type, for the load and for the save alike.
        const Result<Loaded> read = LoadScores(file, FreshRows());
        EXPECT_FALSE(read);
        EXPECT_NE(read.Reason().find("not a regular file"), std::string::npos) << read.Reason();
        const auto failure = SaveScores(file, Table("P"));
        ASSERT_FALSE(failure);
        EXPECT_NE(failure.Reason().find("not a regular file"), std::string::npos) << failure.Reason();
    }
    // After the save attempts the FIFO is still a FIFO and the link is still a link: neither was
    // replaced by a regular table.
    struct stat status {};
    ASSERT_EQ(::stat(File().c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_TRUE(fs::is_symlink(zero));
    ::alarm(0);
}

// With no permission bits, the user can neither read the table nor write it.
TEST_F(ScoreStoreTest, AFileThatCannotBeReadIsNeverOverwritten) {
    WriteFile(File(), FormatScores(Table("Kept")));
    fs::permissions(File(), fs::perms::none);
    // Loading and saving must both fail, the save with the system's permission-denied text.
    auto check = [&] {
        EXPECT_FALSE(LoadScores(File(), FreshRows()));
        const Result<ScoreRows> saved = SaveEntry(File(), FreshRows(), {"Ann", "5000"}, 5000);
        ASSERT_FALSE(saved);
        EXPECT_NE(saved.Reason().find("Permission denied"), std::string::npos) << saved.Reason();
    };
    // Root reads any file whatever its mode, so as root the check runs as the other user. That
    // user is given the folder, so only the file's own mode stops them, even though a new name
    // could be made in the folder.
    if (RootCanActAsAnother()) {
        ASSERT_EQ(::chown(folder.Path().c_str(), kOtherUser, kOtherUser), 0);
        AsOtherUser(check);
    } else {
        check();
    }
    // Gives read permission back so the test itself can read the table and see it unchanged.
    fs::permissions(File(), fs::perms(0600));
    EXPECT_EQ(ReadFile(File()), FormatScores(Table("Kept")));
}

TEST_F(ScoreStoreTest, AReplacedFileKeepsItsPermissionBitsAndGroup) {
    // Three modes, each with different bits for the group and others, are each kept exactly.
    for (int mode : {0600, 0640, 0664}) {
        WriteFile(File(), FormatScores(Table("Old")));
        ASSERT_EQ(::chmod(File().c_str(), static_cast<mode_t>(mode)), 0);
        if (RootCanActAsAnother()) {
            // As root the group is given to the other user while root keeps the ownership, so a
            // kept group differs from the one a new file would get.
            ASSERT_EQ(::chown(File().c_str(), 0, kOtherUser), 0);
        }
        ASSERT_TRUE(Saved(SaveScores(File(), Table("New"))));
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
    // Read-only for everyone, owner included.
    ASSERT_EQ(::chmod(File().c_str(), 0444), 0);
    auto check = [&] {
        const auto failure = SaveScores(File(), Table("New"));
        ASSERT_FALSE(failure);
        EXPECT_NE(failure.Reason().find("read-only"), std::string::npos) << failure.Reason();
    };
    // Root writes regardless of mode, so the check runs as the other user, who owns both the
    // folder and the table and still has to be refused.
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
    // Places 1 to 10 hold 1000 down to 100, one hundred apart.
    WriteFile(File(), FormatScores(Table("P", 1000, 100)));  // 1000 down to 100
    Listener listenerA, listenerB;
    HighScoreTable a(File(), listenerA);
    HighScoreTable b(File(), listenerB);
    // 750 lies between P3 at 800 and P4 at 700, so it takes place 4.
    a.OfferHighScore(750);  // place 4, waiting for its name
    a.EditName("Ann");
    // 450 lies between P6 at 500 and P7 at 400, so it takes place 7.
    b.OfferHighScore(450);  // place 7
    b.EditName("Bob");
    // b saves first, and a saves afterwards from a table opened before b's save, so a has to merge
    // with the file as it stands now or Bob's entry is lost.
    b.PressOk();
    a.PressOk();
    EXPECT_EQ(listenerA.events, std::vector<std::string>{"save"});
    EXPECT_EQ(listenerB.events, std::vector<std::string>{"save"});
    const Result<Loaded> loaded = LoadScores(File(), FreshRows());
    ASSERT_TRUE(loaded) << loaded.Reason();
    const ScoreRows& rows = loaded->rows;
    // After both entries the rows are P1, P2, P3, Ann, P4, P5, P6, Bob, P7, P8, so Ann is at index
    // 3, Bob at index 7 and P8 at index 9.
    EXPECT_EQ(rows[3], (ScoreRow{"Ann", "750"}));
    EXPECT_EQ(rows[7], (ScoreRow{"Bob", "450"}));
    EXPECT_EQ(rows[9], (ScoreRow{"P8", "300"})) << "P9 and P10 made room for the two entries";
}

TEST_F(ScoreStoreTest, AnEntryThatNoLongerMakesTheTableIsToldAndNothingIsSaved) {
    WriteFile(File(), FormatScores(Table("P", 1000, 100)));
    Listener listenerA, listenerB;
    HighScoreTable a(File(), listenerA);
    HighScoreTable b(File(), listenerB);
    // a's entry waits for OK while b's entry goes in ahead of it.
    a.OfferHighScore(150);  // beats only place 10, 100
    b.OfferHighScore(900);
    b.PressOk();  // place 10 is now 200
    // The file as b left it; a's OK must not change a byte of it.
    const std::string afterB = ReadFile(File());
    a.PressOk();
    // a is told exactly once, with a failure and no "save".
    ASSERT_EQ(listenerA.events.size(), 1u);
    EXPECT_NE(listenerA.events[0].find("no longer makes the ten best"), std::string::npos) << listenerA.events[0];
    EXPECT_EQ(ReadFile(File()), afterB);
}

// Another program's save that keeps the lock: here a child that takes the
// table's lock the way a save does and never lets it go.
TEST_F(ScoreStoreTest, ASaveWaitsForAnotherSaveThatKeepsTheLockAtMostTwoSeconds) {
    WriteFile(File(), FormatScores(Table("Old")));
    // The pipe tells the test when the child holds the lock: a read returns 0 only once every
    // write end is closed.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        // The child makes the lock file itself, by the name a save uses, and takes an exclusive
        // flock on it, as a save in progress would.
        const int fd = ::open(SaveLockFile(File()).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        ::close(ready[0]);
        ::close(ready[1]);  // tells the test the lock is held
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    // The test closes its own write end before reading, so end-of-file can only come from the
    // child closing its copy.
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 0);
    ::close(ready[0]);
    // The time measured covers only the save made while the lock is held.
    const auto start = std::chrono::steady_clock::now();
    const auto failure = SaveScores(File(), Table("New"));
    const auto waited = std::chrono::steady_clock::now() - start;
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ASSERT_FALSE(failure);
    // The reason names the lock file as it appears in the table's folder and the 2 s the save
    // waited.
    EXPECT_NE(failure.Reason().find("another save of the table holds its lock file .Scores.sys.vorlek-lock, and has "
                                    "held it for more than 2 s"),
              std::string::npos)
        << failure.Reason();
    // The bound is far wider than 2 s so a slow machine does not fail the test; what it checks is
    // that the save stops at all.
    EXPECT_LT(waited, 30s) << "the save gives up rather than waiting for good";
    // A save that gave up leaves the old table as it was.
    EXPECT_EQ(ReadFile(File()), FormatScores(Table("Old")));
}

// Locks anybody who may read the table can take: on its folder, on the table
// itself. None of them may hold up a save.
TEST_F(ScoreStoreTest, LocksThatReadersCanTakeDoNotHoldUpASave) {
    WriteFile(File(), FormatScores(Table("Old")));
    ::alarm(60);  // a save that waits for good ends the test rather than hanging it
    // Each case has a description, a function that locks an open descriptor, and whether the
    // folder or the table is opened.
    struct Case {
        const char* what;
        std::function<bool(int)> lock;  // takes a lock on the open file; false when it cannot
        bool folder;
    };
    // Every open below is read-only, so each of these locks is one a user who may only read the
    // table can take.
    const Case cases[] = {
        {"flock on the folder", [](int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }, true},
        {"flock on the table opened for reading", [](int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }, false},
        {"a read lock on the whole table",
         [](int fd) {
             // A zeroed flock has l_start 0 and l_len 0, which covers the whole file to its end
             // and beyond; F_RDLCK needs only read access.
             struct flock range {};
             range.l_type = F_RDLCK;
             range.l_whence = SEEK_SET;
             return ::fcntl(fd, F_OFD_SETLK, &range) == 0;
         },
         false},
    };
    // LOCK_NB and F_OFD_SETLK do not wait, so if a lock cannot be taken the test fails at once
    // rather than hanging.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int fd = ::open(c.folder ? folder.Path().c_str() : File().c_str(),
                              O_RDONLY | (c.folder ? O_DIRECTORY : 0));
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(c.lock(fd));
        // Both a plain save and an entry save must go through while the reader's lock is still
        // held.
        EXPECT_TRUE(Saved(SaveScores(File(), Table(c.what))));
        const Result<ScoreRows> entry = SaveEntry(File(), Table(c.what), {"Ann", "5000"}, 5000);
        EXPECT_TRUE(entry) << entry.Reason();
        ::close(fd);
        // The lock is let go before the final read, which shows that 5000 beat every score the
        // table held, since the highest is 1000.
        const Result<Loaded> loaded = LoadScores(File(), FreshRows());
        ASSERT_TRUE(loaded) << loaded.Reason();
        const ScoreRows& rows = loaded->rows;
        EXPECT_EQ(rows[0], (ScoreRow{"Ann", "5000"}));
    }
    ::alarm(0);
}

// Whether the process has file open.
bool HasOpen(pid_t process, const fs::path& file) {
    std::error_code error;
    const fs::path wanted = fs::canonical(file, error);
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(process) + "/fd", error))
        if (fs::read_symlink(entry.path(), error) == wanted) return true;
    return false;
}

// Kills a save half way, while it holds the lock file: the save waits for the
// table, which this process holds by a write lock on the whole of it (as a
// save that cannot set the table's mark would), and is killed once it has the
// table open, after its lock file is made.
void KillASaveHalfWay(const fs::path& file) {
    // O_CLOEXEC keeps the descriptor from passing into any program a child might execute.
    const int table = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(table, 0);
    // A zeroed range again covers the whole table; an exclusive lock on the open file description
    // makes a save that wants the table wait.
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(table, F_OFD_SETLK, &whole), 0);
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    // The child only closes its copies of the descriptors; the OFD lock belongs to the open file
    // description, which the test still holds, so closing it in the child does not release it.
    const pid_t saver = ::fork();
    if (saver == 0) {
        // Without the test's own descriptor of the table, so that only the save's is seen.
        ::close(table);
        ::close(started[0]);
        ::close(started[1]);
        // The save blocks on the locked table, so it never returns by itself while the test holds
        // the lock.
        static_cast<void>(SaveScores(file, Table("Killed")));
        ::_exit(0);
    }
    ::close(started[1]);
    char byte;
    // End-of-file here means the child has closed its write end and is about to save.
    ASSERT_EQ(::read(started[0], &byte, 1), 0) << "the save has begun";
    ::close(started[0]);
    // The test polls for up to 60 s until the save has the table open, which happens only after
    // the save has made its lock file.
    bool waiting = false;
    for (const auto end = std::chrono::steady_clock::now() + 60s; !waiting && std::chrono::steady_clock::now() < end;)
        waiting = HasOpen(saver, file);
    ::kill(saver, SIGKILL);
    // The table is closed only after the child is dead, so the killed save never got the table.
    int status = 0;
    ::waitpid(saver, &status, 0);
    ::close(table);
    ASSERT_TRUE(waiting) << "the save never opened the table";
    // Any other status means the save finished or gave up before it was killed, and the case
    // tested nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "ended before it was killed: status " << status;
}

// The lock a save holds is a file only those who may write the table can
// open: a reader could otherwise lock it and hold up every save. Seen on the
// lock file a killed save leaves behind.
TEST_F(ScoreStoreTest, TheLockOfASaveIsOnlyForThoseWhoMayWriteTheTable) {
    // Each pair gives a table's mode and the mode its save's lock file must have: read and write
    // for each class that may write the table, nothing for the rest. For example, 0620 gives 0660
    // because the group may write, and 0644 gives 0600 because only the owner may write.
    const std::pair<int, int> modes[] = {{0644, 0600}, {0664, 0660}, {0666, 0666}, {0640, 0600}, {0620, 0660}};
    for (const auto& [table, lock] : modes) {
        SCOPED_TRACE(table);
        WriteFile(File(), FormatScores(Table("Old")));
        ASSERT_EQ(::chmod(File().c_str(), static_cast<mode_t>(table)), 0);
        // Leaves behind the lock file of a save killed halfway, whose mode is then read.
        KillASaveHalfWay(File());
        EXPECT_EQ(Mode(SaveLockFile(File())), lock);
        // The killed save never changed the table.
        EXPECT_EQ(ReadFile(File()), FormatScores(Table("Old")));
        ASSERT_TRUE(Saved(SaveScores(File(), Table("New"))));
        // The next save removes the killed save's lock file and anything else it left, so only the
        // table remains.
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"Scores.sys"}) << "the next save takes both away";
    }
}

// Many copies of the game save at once: each waits its turn, none gives up
// and no entry is lost.
TEST_F(ScoreStoreTest, ManyCopiesSavingAtOnceAllSaveAndKeepEveryEntry) {
    // Twenty copies start from a table of start rows and save their entries at the same time.
    constexpr int kCopies = 20;
    WriteFile(File(), FormatScores(FreshRows()));
    EXPECT_GE(SaveAtOnce(File(), FreshRows(), kCopies), kPlaces);
    ExpectTenBest(File(), FreshRows(), kCopies);
    // After all of them, no lock file or unfinished copy is left in the folder.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Scores.sys"});
}

// --- what a save leaves and keeps ---------------------------------------------------------

TEST_F(ScoreStoreTest, OnlyTheProgramsOwnLeftoversAreTakenAway) {
    // Names of the user's that look like the program's but differ in the leading dot, the length
    // of their suffix, or their form; none of them may be removed.
    const std::vector<std::string> users = {"notes.new2", "Scores.sys.new20241231", "Scores.sys.new-0123456789abcdef",
                                            ".Scores.sys.vorlek-save-0123", "Scores.sys.vorlek-save-0123456789abcdef"};
    for (const std::string& name : users) WriteFile(folder / name, "mine: " + name);
    const std::string leftover = ".Scores.sys.vorlek-save-0123456789abcdef";
    // A name in the exact form of the program's unfinished save, holding a partial table; the save
    // removes it.
    WriteFile(folder / leftover, "half a table");
    // The program's name for a link or a second name of a file it cannot have made.
    const std::string linked = ".Scores.sys.vorlek-save-fedcba9876543210";
    // The hard link gives notes.new2 a second name, so the file under the program's form of name
    // still has another name and is kept.
    fs::create_hard_link(folder / "notes.new2", folder / linked);

    ASSERT_TRUE(Saved(SaveScores(File(), Table("P"))));
    for (const std::string& name : users) EXPECT_EQ(ReadFile(folder / name), "mine: " + name) << name;
    EXPECT_FALSE(fs::exists(folder / leftover));
    EXPECT_TRUE(fs::exists(folder / linked)) << "a file with another name is somebody's";
    EXPECT_EQ(ReadFile(File()), FormatScores(Table("P")));
}

TEST_F(ScoreStoreTest, ATableOfMoreThanAMebibyteIsNotReplaced) {
    // Each case has a description, a function that writes the oversized table, and the rows a load
    // is expected to show from its start.
    struct Case {
        const char* what;
        std::function<void()> make;
        std::vector<ScoreRow> shown;  // the first rows read
    };
    const Case cases[] = {
        {"five records, blank lines past the bound, five more records",
         [&] {
             std::string bytes;
             for (int r = 1; r <= 5; ++r) bytes += "\"A" + std::to_string(r) + "\",\"" + std::to_string(1000 - r) + "\"\r\n";
             // 1,200,000 newlines put the five B records past the first MiB (1,048,576 bytes).
             bytes += std::string(1200000, '\n');
             for (int r = 6; r <= 10; ++r) bytes += "\"B" + std::to_string(r) + "\",\"" + std::to_string(1000 - r) + "\"\r\n";
             WriteFile(File(), bytes);
         },
         {{"A1", "999"}, {"A2", "998"}, {"A3", "997"}, {"A4", "996"}, {"A5", "995"}}},
        {"a hundred megabytes of one name",
         [&] {
             // An opening quote and 1000 x characters, with no closing quote, score or line end.
             WriteFile(File(), "\"" + std::string(1000, 'x'));
             // 100 << 20 is 104,857,600 bytes; the space after the written part reads as zero
             // bytes, the whole of it inside one unfinished quoted field.
             ASSERT_EQ(::truncate(File().c_str(), 100 << 20), 0);
         },
         {{std::string(kMaxFieldLength, 'x'), std::string(kStartScore)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        struct stat before {};
        ASSERT_EQ(::stat(File().c_str(), &before), 0);
        const Result<Loaded> loaded = LoadScores(File(), FreshRows());
        // A table read only in part is still loaded, so its first rows can be shown.
        ASSERT_TRUE(loaded) << "what is read may still be shown";
        const ScoreRows& rows = loaded->rows;
        for (std::size_t r = 0; r < c.shown.size(); ++r) EXPECT_EQ(rows[r], c.shown[r]);

        // Both saves run before any assert, so each of their reasons is checked.
        const Result<ScoreRows> entry = SaveEntry(File(), rows, {"Ann", "5000"}, 5000);
        const auto saved = SaveScores(File(), Table("New"));
        ASSERT_FALSE(entry);
        ASSERT_FALSE(saved);
        for (const std::string& reason : {entry.Reason(), saved.Reason()})
            EXPECT_NE(reason.find("larger than 1 MiB and was read only in part"), std::string::npos) << reason;
        struct stat after {};
        ASSERT_EQ(::stat(File().c_str(), &after), 0);
        // Inode, size and modification time are all unchanged: the table was neither replaced by
        // another file nor written in place.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        fs::remove(File());
    }
}

// user.* attributes where the file system of the scratch folder has them.
TEST_F(ScoreStoreTest, AReplacedFileKeepsItsExtendedAttributes) {
    WriteFile(File(), FormatScores(Table("Old")));
    // A user-namespace attribute of four bytes is set before the save; file systems without user
    // attributes skip the test.
    if (::setxattr(File().c_str(), "user.vorlek.note", "kept", 4, 0) != 0)
        GTEST_SKIP() << "the scratch folder's file system takes no user attributes: " << std::strerror(errno);
    ASSERT_TRUE(Saved(SaveScores(File(), Table("New"))));
    // The zeroed buffer leaves a terminator after the four bytes read back, so the string compares
    // as "kept".
    char value[16] = {};
    EXPECT_EQ(::getxattr(File().c_str(), "user.vorlek.note", value, sizeof value), 4);
    EXPECT_EQ(std::string(value), "kept");
    EXPECT_EQ(ReadFile(File()), FormatScores(Table("New")));
}

// Reads the raw bytes of the access ACL, up to 256 of them; a file with no ACL, or an error, gives
// an empty string.
std::string Acl(const fs::path& file) {
    std::string acl(256, '\0');
    const ssize_t size = ::getxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size());
    acl.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
    return acl;
}

TEST_F(ScoreStoreTest, ATableSharedByAnAclStaysSharedAfterASave) {
    WriteFile(File(), FormatScores(Table("Old")));
    // An access ACL that gives the other user write access, set as raw bytes on the table.
    const std::string acl = AclWithWriter(kOtherUser);
    if (::setxattr(File().c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "the scratch folder's file system takes no ACL: " << std::strerror(errno);
    ASSERT_TRUE(Saved(SaveScores(File(), Table("New"))));
    // The ACL is compared byte for byte, and the mode along with it, after the save replaced the
    // table.
    EXPECT_EQ(Acl(File()), acl);
    EXPECT_EQ(Mode(File()), 0664);
    if (RootCanActAsAnother()) {
        // The user the ACL names saves in turn, and the table stays the owner's and shared.
        ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0);
        AsOtherUser([&] { EXPECT_TRUE(SaveEntry(File(), Table("New"), {"Nobody", "5000"}, 5000)); });
        struct stat status {};
        ASSERT_EQ(::stat(File().c_str(), &status), 0);
        // The other user's save leaves root as the owner and keeps the ACL, so the table stays
        // shared.
        EXPECT_EQ(status.st_uid, 0u);
        EXPECT_EQ(Acl(File()), acl);
        const Result<Loaded> loaded = LoadScores(File(), FreshRows());
        ASSERT_TRUE(loaded) << loaded.Reason();
        const ScoreRows& rows = loaded->rows;
        EXPECT_EQ(rows[0], (ScoreRow{"Nobody", "5000"}));
    }
}

TEST_F(ScoreStoreTest, ATableOfAnotherUsersKeepsItsOwner) {
    if (!RootCanActAsAnother()) GTEST_SKIP() << "needs root to give the table to another user";
    // Each case gives a description, the owner and group of the table, and whether the other user
    // makes the save.
    struct Case {
        const char* what;
        uid_t owner;  // of the table
        bool asOther;  // the save is made by the other user
    };
    const Case cases[] = {
        {"root saves a table of another user's", kOtherUser, false},
        {"another user saves a table root owns and lets them write", 0, true},
    };
    // The folder is open to everyone, so both root and the other user may make new names in it.
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(File(), FormatScores(Table("Old")));
        // The owner id is given as the group id as well.
        ASSERT_EQ(::chown(File().c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(File().c_str(), 0666), 0);
        auto save = [&] { EXPECT_TRUE(Saved(SaveScores(File(), Table("New")))); };
        if (c.asOther) {
            AsOtherUser(save);
        } else {
            save();
        }
        struct stat status {};
        ASSERT_EQ(::stat(File().c_str(), &status), 0);
        // Owner, group and mode come through the save unchanged, and the folder holds only the
        // table.
        EXPECT_EQ(status.st_uid, c.owner);
        EXPECT_EQ(status.st_gid, c.owner);
        EXPECT_EQ(status.st_mode & 07777, 0666u);
        EXPECT_EQ(ReadFile(File()), FormatScores(Table("New")));
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"Scores.sys"});
    }
}

// --- saves killed half way, saves at the same time --------------------------------------

// Rows of the longest names, so that each save writes some 20 kB.
ScoreRows LargeTable(char letter) {
    ScoreRows rows;
    for (int r = 0; r < kPlaces; ++r)
        rows[static_cast<std::size_t>(r)] = {std::string(kMaxFieldLength, letter), std::to_string(1000 - r)};
    return rows;
}

// The child saves in an endless loop and never returns; the parent gets its process number to kill
// it.
pid_t SaveForEver(const fs::path& file, char letter) {
    const pid_t child = ::fork();
    if (child == 0) {
        for (;;) static_cast<void>(SaveScores(file, LargeTable(letter)));
    }
    return child;
}

TEST_F(ScoreStoreTest, SavesKilledHalfWayLeaveNothingTheNextSaveDoesNotTakeAway) {
    // Thirty savers are each killed after 5 to 11 ms, so the kills land at different points of a
    // save. For example, the ninth saver (kill 8) writes 'i' and is killed after 5 + 8 % 7 = 6 ms.
    for (int kill = 0; kill < 30; ++kill) {
        const pid_t saver = SaveForEver(File(), static_cast<char>('a' + kill % 26));
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + kill % 7));
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
    }
    // One last save after all the kills has to succeed and clear whatever the killed saves left
    // behind.
    ASSERT_TRUE(Saved(SaveScores(File(), Table("Last"))));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Scores.sys"});
    EXPECT_EQ(ReadFile(File()), FormatScores(Table("Last")));
}

TEST_F(ScoreStoreTest, TwoProgramsSavingAtOnceNeverShowAReaderAPartialFile) {
    // The only two whole tables the savers can write; any other bytes are a partial or mixed file.
    const std::string a = FormatScores(LargeTable('a'));
    const std::string b = FormatScores(LargeTable('b'));
    WriteFile(File(), a);
    const pid_t one = SaveForEver(File(), 'a');
    const pid_t two = SaveForEver(File(), 'b');
    int reads = 0, wrong = 0;
    // The reader keeps reading by name for 1.5 s while both children replace the table.
    for (const auto end = std::chrono::steady_clock::now() + 1500ms; std::chrono::steady_clock::now() < end; ++reads) {
        const std::string bytes = ReadFile(File());
        if (bytes != a && bytes != b) ++wrong;
    }
    for (pid_t saver : {one, two}) {
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
    }
    EXPECT_EQ(wrong, 0) << "of " << reads << " reads";
    // At least a hundred reads, so that no wrong read is a finding with some weight.
    EXPECT_GT(reads, 100);
}

// --- bounds --------------------------------------------------------------------------------

TEST_F(ScoreStoreTest, AHugeFieldIsReadAsItsFirstThousandCharacters) {
    {
        // 2 << 20 is 2 MiB of x after an opening quote; the block frees the string once it is
        // written.
        std::string start = "\"" + std::string(2 << 20, 'x');
        WriteFile(File(), start);
    }
    // A hundred megabytes of one quoted name, the rest of it a hole in the file.
    ASSERT_EQ(::truncate(File().c_str(), 100 << 20), 0);
    const Result<Loaded> loaded = LoadScores(File(), FreshRows());
    ASSERT_TRUE(loaded) << loaded.Reason();
    const ScoreRows& rows = loaded->rows;
    // Only kMaxFieldLength characters of the name are kept, and the table is still loaded.
    EXPECT_EQ(rows[0].name, std::string(kMaxFieldLength, 'x'));
    // No score field was read, so the first place keeps the start score.
    EXPECT_EQ(rows[0].score, kStartScore);
}

TEST_F(ScoreStoreTest, RecordsBeyondTheFirstMebibyteAreNotRead) {
    // A record, then kMaxFileBytes newlines, then a second record, which lies wholly beyond the
    // first kMaxFileBytes bytes.
    WriteFile(File(), "\"A\",\"1\"\r\n" + std::string(kMaxFileBytes, '\n') + "\"B\",\"2\"\r\n");
    const Result<Loaded> loaded = LoadScores(File(), FreshRows());
    ASSERT_TRUE(loaded) << loaded.Reason();
    const ScoreRows& rows = loaded->rows;
    EXPECT_EQ(rows[0], (ScoreRow{"A", "1"}));
    // The second place is never read from the file and keeps the start row.
    EXPECT_EQ(rows[1], (ScoreRow{std::string(kStartName), std::string(kStartScore)}));
}

TEST_F(ScoreStoreTest, TheNameBoxTakesAThousandCharactersAtMost) {
    Listener listener;
    HighScoreTable table(File(), listener);
    table.OfferHighScore(10);
    std::string typed;
    for (int i = 0; i < 1500; ++i) typed += "\u00E9";  // two bytes each
    table.EditName(typed);
    // The name box keeps kMaxFieldLength characters, each of two bytes here, so it counts
    // characters and not bytes.
    EXPECT_EQ(table.NameBoxText().size(), 2 * kMaxFieldLength);
    table.PressOk();
    const Result<Loaded> loaded = LoadScores(File(), FreshRows());
    ASSERT_TRUE(loaded) << loaded.Reason();
    const ScoreRows& rows = loaded->rows;
    // The saved name has the same length as the name box, with no character cut in half.
    EXPECT_EQ(rows[0].name.size(), 2 * kMaxFieldLength);
}

// --- where the table is kept -------------------------------------------------------------

// The build folder keeps the table beside its programs where it can; an
// installed program never writes beside itself, whatever its folder allows
// (root may write /usr/games): its table is the user's, and a table beside it
// is where that one starts from.
TEST_F(ScoreStoreTest, OnlyTheBuildFolderKeepsTheTableBesideTheProgram) {
    const fs::path program = folder / "bin";
    const fs::path user = folder / "data" / "vorlek";
    fs::create_directory(program);
    // Each case says whether the program runs from the build folder, whether a table lies beside
    // it with which mode, the program folder's mode, and whether the table is expected beside the
    // program.
    struct Case {
        const char* what;
        bool buildFolder;
        bool fileThere;
        int fileMode;
        int folderMode;
        bool beside;
    };
    const Case cases[] = {
        {"build folder, no file, a folder the user may write", true, false, 0, 0755, true},
        {"build folder, a file the user may write", true, true, 0644, 0555, true},
        {"build folder, no file, a folder the user may not write", true, false, 0, 0555, false},
        {"build folder, a read-only file", true, true, 0444, 0755, false},
        {"installed, no file, a folder the user may write", false, false, 0, 0755, false},
        {"installed, a file the user may write", false, true, 0644, 0755, false},
        {"installed, a read-only file", false, true, 0444, 0755, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no table beside the program unless it writes one.
        fs::remove(program / "Scores.sys");
        if (c.fileThere) WriteFile(program / "Scores.sys", "\"Ann\",\"5\"\r\n");
        ScoreFiles files;
        auto choose = [&] {
            // The modes are applied only around the choice, and the folder goes back to 0755 so
            // the next case can remove and write the file.
            if (c.fileThere) ::chmod((program / "Scores.sys").c_str(), static_cast<mode_t>(c.fileMode));
            ::chmod(program.c_str(), static_cast<mode_t>(c.folderMode));
            files = ChooseScoreFiles(program, user, c.buildFolder);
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
        // Beside the program, the table is used in place: no starting table and no folder to make.
        if (c.beside) {
            EXPECT_EQ(files.table, program / "Scores.sys");
            EXPECT_TRUE(files.startingTable.empty());
            EXPECT_FALSE(files.makeFolder);
        } else {
            // Otherwise the table is the one in the user's folder, which has to be made, and a
            // table beside the program, if there is one, is what it starts from. For example,
            // "build folder, a read-only file" gives the user's table, starting from the read-only
            // file.
            EXPECT_EQ(files.table, user / "Scores.sys");
            EXPECT_EQ(files.startingTable, c.fileThere ? program / "Scores.sys" : fs::path());
            EXPECT_TRUE(files.makeFolder);
        }
    }
    if (RootCanActAsAnother()) {
        // Root itself, installed: not beside the program either.
        const ScoreFiles files = ChooseScoreFiles(program, user, false);
        EXPECT_EQ(files.table, user / "Scores.sys");
    }
}

// The tests run from the build folder; the same program copied elsewhere, as
// an install copies it, runs from a folder that is not.
TEST_F(ScoreStoreTest, TheBuildFolderIsTheOneTheBuildPutItsProgramsIn) {
    // The tests' own program lies in the build folder; the scratch folder and a missing path are
    // not build folders.
    EXPECT_TRUE(IsBuildFolder(ProgramFolder()));
    EXPECT_FALSE(IsBuildFolder(folder.Path()));
    EXPECT_FALSE(IsBuildFolder(folder / "missing"));
    fs::create_directory_symlink(ProgramFolder(), folder / "link");
    // A link to the build folder counts as the build folder.
    EXPECT_TRUE(IsBuildFolder(folder / "link")) << "the same folder by another name";
}

TEST_F(ScoreStoreTest, AStartingTableIsReadUntilTheUsersOwnIsSaved) {
    const fs::path starting = folder / "Scores.sys";
    WriteFile(starting, FormatScores(Table("Start", 1000, 100)));
    // The user's table, the starting table, and a folder to make, in that order.
    const ScoreFiles files{folder / "data" / "vorlek" / "Scores.sys", starting, true};
    Listener listener;
    HighScoreTable table(files, listener);
    // Before any save, the starting table's rows are shown.
    table.ShowTopTen();
    EXPECT_EQ(table.NameText(*Place::Numbered(1)), "Start1");
    table.PressOk();
    table.OfferHighScore(850);
    // 850 lies between Start2 at 900 and Start3 at 800, so it takes place 3.
    EXPECT_EQ(table.EntryRank(), 3);
    table.EditName("Mine");
    table.PressOk();
    EXPECT_EQ(listener.events, std::vector<std::string>{"save"});
    EXPECT_EQ(ReadFile(starting), FormatScores(Table("Start", 1000, 100))) << "the starting table is left alone";
    // The entry went into the user's table, whose folder did not exist before the first save.
    const Result<Loaded> loaded = LoadScores(files.table, FreshRows());
    ASSERT_TRUE(loaded) << "the user's folder was made at the first save";
    const ScoreRows& rows = loaded->rows;
    EXPECT_EQ(rows[2], (ScoreRow{"Mine", "850"}));
    EXPECT_EQ(rows[0], (ScoreRow{"Start1", "1000"}));
    // Changing the starting table after the first save must no longer change what is shown.
    WriteFile(starting, FormatScores(Table("Changed")));
    table.ShowTopTen();
    EXPECT_EQ(table.NameText(*Place::Numbered(3)), "Mine") << "once saved, the user's own table is read";
}

TEST(ProgramFolder, IsTheFolderOfTheRunningProgram) {
    // /proc/self/exe links to the running program, and its parent folder is the program's folder.
    EXPECT_EQ(ProgramFolder(), std::filesystem::read_symlink("/proc/self/exe").parent_path());
}

// Sets the variables of one case and puts them back as they were.
class Environment {
  public:
    // Each variable's value before is stored first, with nullopt when it was unset, and a null
    // value means the variable is unset for the case.
    Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* before = std::getenv(name);
            saved_.push_back({name, before != nullptr ? std::optional<std::string>(before) : std::nullopt});
            if (value != nullptr) {
                ::setenv(name, value, 1);
            } else {
                ::unsetenv(name);
            }
        }
    }
    // Puts every variable back to its stored value, unsetting those that had none, when the case
    // ends.
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name, value->c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
    }

  private:
    // Holds the variable names as the pointers given, alongside their values before the case.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(UserDataFolder, FollowsXdgDataHomeAndHomeWhereTheyAreAbsolute) {
    const passwd* user = ::getpwuid(::geteuid());
    ASSERT_NE(user, nullptr);
    // The home folder from the password entry, used when neither variable gives an absolute path.
    const fs::path own = fs::path(user->pw_dir) / ".local/share/vorlek";
    struct Case {
        const char* dataHome;  // nullptr: not set
        const char* home;
        fs::path expected;
    };
    // The data home is used only when it is an absolute path; otherwise HOME plus ".local/share"
    // is used when HOME is absolute; otherwise the password entry's home is used. For example,
    // "relative/data" with "/home/ann" gives "/home/ann/.local/share/vorlek".
    const Case cases[] = {
        {"/somewhere/data", "/home/ann", "/somewhere/data/vorlek"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/vorlek"},
        {"", "/home/ann", "/home/ann/.local/share/vorlek"},
        {nullptr, "/home/ann", "/home/ann/.local/share/vorlek"},
        {nullptr, "relative/home", own},
        {nullptr, ".", own},
        {nullptr, "", own},
        {nullptr, nullptr, own},
        {"relative/data", "relative/home", own},
        {"/somewhere/data", "relative/home", "/somewhere/data/vorlek"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.dataHome ? c.dataHome : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        // The environment object lives to the end of each case, so the next case starts from the
        // variables as they were.
        const Environment environment{{"XDG_DATA_HOME", c.dataHome}, {"HOME", c.home}};
        EXPECT_EQ(UserDataFolder(), c.expected);
    }
}

// A folder that cannot be made is told with its own reason, not as a table
// that is not there.
TEST_F(ScoreStoreTest, TheTablesFolderIsMadeOrItsReasonIsTold) {
    // A plain file where a folder must go, and a folder with no write permission for anyone.
    WriteFile(folder / "a file", "x");
    fs::create_directory(folder / "locked");
    ASSERT_EQ(::chmod((folder / "locked").c_str(), 0555), 0);
    // Each case has a table path, the expected reason (or null when the folder is made), and
    // whether it needs a user that permission bits hold back.
    struct Case {
        const char* what;
        fs::path table;
        const char* reason;  // nullptr: the folder is made
        bool needsAnotherUser;
    };
    const Case cases[] = {
        {"three missing folders", folder / "data" / "share" / "vorlek" / "Scores.sys", nullptr, false},
        {"a file where a folder must go", folder / "a file" / "vorlek" / "Scores.sys", "not a folder", false},
        {"a folder the user may not write", folder / "locked" / "vorlek" / "Scores.sys", "cannot be made: Permission denied",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The outcome starts as a failure, so a save that never ran cannot pass as a success.
        Result<ScoreRows> outcome = Failure{"not saved"};
        auto save = [&] { outcome = SaveEntry(ScoreFiles{c.table, {}, true}, FreshRows(), {"Ann", "10"}, 10); };
        // Root writes in a 0555 folder, so that case runs as the other user; 0755 on the scratch
        // folder lets them reach "locked".
        if (c.needsAnotherUser && RootCanActAsAnother()) {
            ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
            AsOtherUser(save);
        } else {
            save();
        }
        if (c.reason == nullptr) {
            EXPECT_TRUE(outcome) << outcome.Reason();
            // Every missing folder on the way is made, and the table's own folder is private to
            // its owner.
            EXPECT_EQ(Mode(c.table.parent_path()), 0700);
            const Result<Loaded> loaded = LoadScores(c.table, FreshRows());
            ASSERT_TRUE(loaded) << loaded.Reason();
            const ScoreRows& rows = loaded->rows;
            EXPECT_EQ(rows[0], (ScoreRow{"Ann", "10"}));
        } else {
            ASSERT_FALSE(outcome);
            EXPECT_NE(outcome.Reason().find(c.reason), std::string::npos) << outcome.Reason();
            // The reason given is the folder's own, not a missing-file error.
            EXPECT_EQ(outcome.Reason().find("No such file"), std::string::npos) << outcome.Reason();
            // A failed save leaves no folder behind.
            EXPECT_FALSE(fs::exists(c.table.parent_path()));
        }
    }
}

TEST_F(ScoreStoreTest, AFolderIsOnlyMadeWhereTheFilesSaySo) {
    // The files say no folder is to be made here.
    const ScoreFiles files{folder / "beside" / "Scores.sys", {}, false};
    // Making the folder succeeds without doing anything when the files do not ask for one.
    EXPECT_TRUE(Saved(MakeTableFolder(files)));
    EXPECT_FALSE(fs::exists(folder / "beside"));
    // The save then fails for the missing folder and does not make it.
    const Result<ScoreRows> outcome = SaveEntry(files, FreshRows(), {"Ann", "10"}, 10);
    ASSERT_FALSE(outcome);
    EXPECT_FALSE(fs::exists(folder / "beside"));
}

}  // namespace
}  // namespace vorlek::testing
