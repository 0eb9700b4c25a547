// A table shared between users, and saves that fail half way: players of a
// group or of an ACL save a table in a folder they cannot write, neither a
// file that another user plants beside it nor a lock of somebody who may only
// read it holds anybody up, and a full disk or the file size limit leaves the
// table whole on every path a save takes. Each case is real: other users are
// child processes that have become them, the full disk is a tmpfs of 64 KiB,
// a file system without user attributes a ramfs. They need root, as CI has.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "other_users.h"
#include "temp_folder.h"
#include "vorlek/score_store.h"
#include "acl.h"
#include "saves_at_once.h"

namespace vorlek::testing {
namespace {

namespace fs = std::filesystem;

const Person kAlice{4501, 4500, {4500}};
const Person kBob{4502, 4502, {}};
const Person kCarol{4504, 4504, {}};  // may only read the tables
constexpr gid_t kNotAlicesGroup = 4999;

// Ten rows that make a table of 4091 bytes, one page of the small disk, and
// an entry that makes it 4692, so that the new table needs a second page.
ScoreRows OldRows() {
    ScoreRows rows;
    for (int r = 0; r < kPlaces; ++r)
        rows[static_cast<std::size_t>(r)] = {std::string(399, static_cast<char>('A' + r)), std::to_string(1000 - 100 * r)};
    return rows;
}
const ScoreRow kEntry{std::string(kMaxFieldLength, 'n'), "950"};

ScoreRows NewRows() {
    ScoreRows rows = OldRows();
    for (int r = kPlaces - 1; r > 1; --r) rows[static_cast<std::size_t>(r)] = rows[static_cast<std::size_t>(r - 1)];
    rows[1] = kEntry;
    return rows;
}

// Which table the file holds, in a word: its bytes would fill the screen.
std::string Holds(const fs::path& table) {
    const std::string bytes = ReadFile(table);
    if (bytes == FormatScores(OldRows())) return "the old table";
    if (bytes == FormatScores(NewRows())) return "the new table";
    return std::to_string(bytes.size()) + " bytes of neither";
}

std::string SaveTheEntry(const fs::path& table) {
    const Result<ScoreRows> saved = SaveEntry(table, OldRows(), kEntry, 950);
    return saved ? "saved" : "failed: " + saved.Reason();
}

struct stat StatusOf(const fs::path& file) {
    struct stat status {};
    ::lstat(file.c_str(), &status);
    return status;
}

std::string AccessAcl(const fs::path& file) {
    std::string acl(256, '\0');
    const ssize_t size = ::getxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size());
    acl.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
    return acl;
}

// The ways somebody who may only read a file can lock it.
enum class ReadersLock {
    Posix,     // a read lock of the process on the whole file (lockf, Python's fcntl.lockf)
    OpenFile,  // a read lock of the open file on the whole file
    Flock,     // flock, which takes an exclusive lock on a file open for reading too
};

const char* NameOf(ReadersLock kind) {
    switch (kind) {
        case ReadersLock::Posix: return "a process's read lock";
        case ReadersLock::OpenFile: return "an open file's read lock";
        case ReadersLock::Flock: return "flock";
    }
    return "";
}

// A process of who that holds the file open for reading, locked, for as long
// as the object lives.
class LockingReader {
  public:
    LockingReader(const Person& who, const fs::path& file, ReadersLock kind) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            const int fd = Become(who) ? ::open(file.c_str(), O_RDONLY | O_CLOEXEC) : -1;
            const char held = fd >= 0 && Lock(fd, kind) ? '1' : '0';
            if (::write(ready[1], &held, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char held = '0';
        holds_ = pid_ > 0 && ::read(ready[0], &held, 1) == 1 && held == '1';
        ::close(ready[0]);
    }
    ~LockingReader() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    LockingReader(const LockingReader&) = delete;
    LockingReader& operator=(const LockingReader&) = delete;

    bool Holds() const { return holds_; }
    pid_t Pid() const { return pid_; }

  private:
    static bool Lock(int fd, ReadersLock kind) {
        if (kind == ReadersLock::Flock) return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        struct flock whole {};
        whole.l_type = F_RDLCK;
        whole.l_whence = SEEK_SET;
        return ::fcntl(fd, kind == ReadersLock::Posix ? F_SETLK : F_OFD_SETLK, &whole) == 0;
    }

    pid_t pid_ = -1;
    bool holds_ = false;
};

// Whether the folder's file system keeps user attributes, as the mark a save
// sets on the table is one.
bool KeepsUserAttributes(const fs::path& folder) {
    const fs::path probe = folder / "probe";
    WriteFile(probe, "");
    const bool keeps = ::setxattr(probe.c_str(), "user.vorlek-test", "1", 1, 0) == 0;
    fs::remove(probe);
    return keeps;
}

// A folder of root's that players may not write, as the README shares a table in.
fs::path RootsFolder(const fs::path& folder) {
    const fs::path games = folder / "games";
    fs::create_directories(games);
    ::chmod(games.c_str(), 0755);
    return games;
}

class SharedTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!CanActAsOthers()) GTEST_SKIP() << kNeedsRoot;
        ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
    }
    TempFolder folder;
};

// A save under a fault: a full disk, or a file size limit below the new
// table, the signal of which is ignored or left to end the program, as a
// player may have it. Where the user can give the new file the table's owner,
// group and permissions, the table is replaced; where not (its group is not
// one of the player's), it is written over in place. Either way the table is
// whole afterwards: the old one, as nothing could be saved; and once the fault
// is gone, the next save writes it whole and leaves nothing else behind.
TEST_F(SharedTableTest, AFailedSaveLeavesTheTableWholeOnEitherPath) {
    enum class Fault { FullDisk, SizeLimitIgnored, SizeLimitEnds };
    struct Case {
        const char* what;
        gid_t group;  // of the table
        Fault fault;
    };
    const Case cases[] = {
        {"replaced, full disk", kAlice.gid, Fault::FullDisk},
        {"replaced, size limit", kAlice.gid, Fault::SizeLimitIgnored},
        {"replaced, size limit that ends the program", kAlice.gid, Fault::SizeLimitEnds},
        {"in place, full disk", kNotAlicesGroup, Fault::FullDisk},
        {"in place, size limit", kNotAlicesGroup, Fault::SizeLimitIgnored},
        {"in place, size limit that ends the program", kNotAlicesGroup, Fault::SizeLimitEnds},
    };
    ASSERT_EQ(FormatScores(OldRows()).size(), 4091u);
    ASSERT_EQ(FormatScores(NewRows()).size(), 4692u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path diskFolder = folder / "disk";
        const SmallDisk disk(diskFolder, "size=64k,mode=0755");
        if (!disk.Mounted()) GTEST_SKIP() << disk.Failure();
        const fs::path table = diskFolder / "Scores.sys";
        WriteFile(table, FormatScores(OldRows()));
        ASSERT_EQ(::chown(diskFolder.c_str(), kAlice.uid, kAlice.gid), 0);
        ASSERT_EQ(::chown(table.c_str(), kAlice.uid, c.group), 0);
        ASSERT_EQ(::chmod(table.c_str(), 0644), 0);
        if (c.fault == Fault::FullDisk) FillDisk(diskFolder / "filler");

        const std::string said = As(kAlice, [&] {
            if (c.fault != Fault::FullDisk) {
                std::signal(SIGXFSZ, c.fault == Fault::SizeLimitIgnored ? SIG_IGN : SIG_DFL);
                const rlimit limit{4096, 4096};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            return SaveTheEntry(table);
        });
        EXPECT_NE(said, "saved");
        EXPECT_EQ(Holds(table), "the old table") << "after: " << said;

        fs::remove(diskFolder / "filler");
        EXPECT_EQ(As(kAlice, [&] { return SaveTheEntry(table); }), "saved");
        EXPECT_EQ(Holds(table), "the new table");
        EXPECT_EQ(StatusOf(table).st_gid, c.group);
        EXPECT_EQ(StatusOf(table).st_mode & 07777, 0644u);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(diskFolder)) names.push_back(entry.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{"Scores.sys"});
    }
}

// Tables that players may write in a folder they may not: the classic one of
// a group (root's, writable by the group, in root's folder), and one shared
// with a player by its ACL. The player's save goes into the table itself,
// which keeps its owner, group, permissions and ACL.
TEST_F(SharedTableTest, PlayersSaveATableTheyMayWriteInAFolderTheyMayNot) {
    struct Case {
        const char* what;
        gid_t group;
        mode_t mode;
        bool acl;
        Person player;
    };
    const Case cases[] = {
        {"a group's table, root:4500 0664", 4500, 0664, false, kAlice},
        {"the games group's, root:games 0664", 60, 0664, false, Person{4503, 4503, {60}}},
        {"a table shared by its ACL, user:4502:rw", 0, 0644, true, kBob},
    };
    const fs::path games = folder / "games";
    fs::create_directory(games);
    ASSERT_EQ(::chmod(games.c_str(), 0755), 0);
    const fs::path table = games / "Scores.sys";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(table, FormatScores(OldRows()));
        ASSERT_EQ(::chown(table.c_str(), 0, c.group), 0);
        ASSERT_EQ(::chmod(table.c_str(), c.mode), 0);
        const std::string acl = AclWithWriter(c.player.uid);
        if (c.acl && ::setxattr(table.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
            GTEST_SKIP() << "the scratch folder's file system takes no ACL: " << std::strerror(errno);

        const struct stat before = StatusOf(table);  // the ACL's mask shows in the group's bits

        EXPECT_EQ(As(c.player, [&] { return SaveTheEntry(table); }), "saved");
        EXPECT_EQ(Holds(table), "the new table");
        const struct stat status = StatusOf(table);
        EXPECT_EQ(status.st_uid, 0u);
        EXPECT_EQ(status.st_gid, c.group);
        EXPECT_EQ(status.st_mode, before.st_mode);
        if (c.acl) {
            EXPECT_EQ(AccessAcl(table), acl);
        }
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(games)) names.push_back(entry.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{"Scores.sys"});
        fs::remove(table);
    }
}

// Somebody outside the table's group and ACL, who may only read it, locks it
// in each way a reader can while a player saves: a group's or an ACL's table
// in root's folder, which the save writes over in place; the player's own
// table in the player's folder, which the save replaces; and a table whose
// lock file's name the reader has taken first in a shared folder. No save
// waits for the reader, and each keeps the table's owner, group and mode.
TEST_F(SharedTableTest, NobodyWhoMayOnlyReadTheTableHoldsUpASave) {
    if (!KeepsUserAttributes(folder.Path())) GTEST_SKIP() << "the scratch folder's file system keeps no user attributes";
    struct Case {
        const char* what;
        Person player;
        std::function<fs::path()> table;  // sets it up, with the old rows; empty when it cannot
    };
    const auto tableIn = [](const fs::path& where, uid_t owner, gid_t group, mode_t mode) {
        const fs::path table = where / "Scores.sys";
        WriteFile(table, FormatScores(OldRows()));
        return ::chown(table.c_str(), owner, group) == 0 && ::chmod(table.c_str(), mode) == 0 ? table : fs::path();
    };
    const Case cases[] = {
        {"a group's table in root's folder", kAlice,
         [&] { return tableIn(RootsFolder(folder.Path()), 0, kAlice.gid, 0664); }},
        {"a table shared by its ACL in root's folder", kBob,
         [&] {
             const fs::path table = tableIn(RootsFolder(folder.Path()), 0, 0, 0644);
             const std::string acl = AclWithWriter(kBob.uid);
             return ::setxattr(table.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0 ? table
                                                                                                       : fs::path();
         }},
        {"the player's own table in the player's folder", kAlice,
         [&] {
             const fs::path own = folder / "alice";
             fs::create_directory(own);
             return ::chown(own.c_str(), kAlice.uid, kAlice.gid) == 0 ? tableIn(own, kAlice.uid, kAlice.gid, 0644)
                                                                      : fs::path();
         }},
        {"a table whose lock file's name the reader took", kAlice,
         [&] {
             const fs::path shared = folder / "shared";
             fs::create_directory(shared);
             const fs::path table = tableIn(shared, kAlice.uid, kAlice.gid, 0644);
             const auto plant = [&] { return std::to_string(::close(::creat(SaveLockFile(table).c_str(), 0644))); };
             return ::chmod(shared.c_str(), 01777) == 0 && As(kCarol, plant) == "0" ? table : fs::path();
         }},
    };
    for (const Case& c : cases) {
        for (const ReadersLock kind : {ReadersLock::Posix, ReadersLock::OpenFile, ReadersLock::Flock}) {
            SCOPED_TRACE(std::string(c.what) + ", " + NameOf(kind));
            const fs::path table = c.table();
            ASSERT_FALSE(table.empty()) << "cannot set the table up: " << std::strerror(errno);
            const struct stat before = StatusOf(table);
            const LockingReader reader(kCarol, table, kind);
            ASSERT_TRUE(reader.Holds());

            EXPECT_EQ(As(c.player, [&] { return SaveTheEntry(table); }), "saved");
            EXPECT_EQ(Holds(table), "the new table");
            const struct stat after = StatusOf(table);
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_EQ(after.st_gid, before.st_gid);
            EXPECT_EQ(after.st_mode, before.st_mode);
            fs::remove_all(table.parent_path());
        }
    }
}

// Saves a large table again and again as who, until killed.
pid_t SaveForEver(const Person& who, const fs::path& table) {
    const pid_t saver = ::fork();
    if (saver == 0) {
        if (!Become(who)) ::_exit(1);
        ScoreRows rows;
        for (int r = 0; r < kPlaces; ++r)
            rows[static_cast<std::size_t>(r)] = {std::string(kMaxFieldLength, 'k'), std::to_string(900 - r)};
        for (;;) static_cast<void>(SaveScores(table, rows));
    }
    return saver;
}

// Whether a save has marked the table and not freed its mark.
bool Marked(const fs::path& table) {
    std::string names(4096, '\0');
    const ssize_t size = ::listxattr(table.c_str(), names.data(), names.size());
    names.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const std::string name = names.c_str() + at;
        if (!name.starts_with("user.vorlek.save-lock.")) continue;
        char value[8];
        if (::getxattr(table.c_str(), name.c_str(), value, sizeof value) != 4 || std::string(value, 4) != "free") return true;
    }
    return false;
}

// A player's save is killed while it has the group's table, and leaves its
// mark on it. A reader's lock over the whole table keeps nothing: the next
// save sees that the killed save's process is gone, clears the mark and saves.
TEST_F(SharedTableTest, TheMarkOfAKilledSaveIsClearedWhateverAReaderLocks) {
    if (!KeepsUserAttributes(folder.Path())) GTEST_SKIP() << "the scratch folder's file system keeps no user attributes";
    const fs::path table = RootsFolder(folder.Path()) / "Scores.sys";
    WriteFile(table, FormatScores(OldRows()));
    ASSERT_EQ(::chown(table.c_str(), 0, kAlice.gid), 0);
    ASSERT_EQ(::chmod(table.c_str(), 0664), 0);
    // Killed at once when it has the mark; again if it let go of the mark just before.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!Marked(table) && std::chrono::steady_clock::now() < end) {
        const pid_t saver = SaveForEver(kAlice, table);
        while (!Marked(table) && std::chrono::steady_clock::now() < end) {
        }
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
    }
    ASSERT_TRUE(Marked(table)) << "no save was killed while it had the table";
    const LockingReader reader(kCarol, table, ReadersLock::Posix);
    ASSERT_TRUE(reader.Holds());

    WriteFile(table, FormatScores(OldRows()));  // the killed saves' table, whole, back to the old rows
    EXPECT_EQ(As(kAlice, [&] { return SaveTheEntry(table); }), "saved");
    EXPECT_EQ(Holds(table), "the new table");
    EXPECT_FALSE(Marked(table)) << "the save frees its own mark";
}

// On a file system without user attributes (a ramfs) no save can mark the
// table, and no lock the system has is one that only the table's writers can
// take. A save that writes over the table in place still shuts other saves
// out, with a write lock, which a reader's read lock holds up: it waits the
// patience and fails saying what holds the table, and the table stays whole.
// Where the player may write the folder, the save's lock file keeps saves
// apart, and the reader holds nothing up.
TEST_F(SharedTableTest, WhereNoSaveCanMarkTheTableAReadersLockHoldsUpOnlyASaveInPlaceWhichSaysWhy) {
    const fs::path ram = folder / "ram";
    const SmallDisk disk(ram, "mode=0755", "ramfs");
    if (!disk.Mounted()) GTEST_SKIP() << disk.Failure();
    ASSERT_FALSE(KeepsUserAttributes(ram));
    struct Case {
        const char* what;
        uid_t owner;
        mode_t mode;
        bool held;  // the reader holds the save up
    };
    const Case cases[] = {
        {"a group's table in root's folder", 0, 0664, true},
        {"the player's own table in the player's folder", kAlice.uid, 0644, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chown(ram.c_str(), c.owner, kAlice.gid), 0);
        const fs::path table = ram / "Scores.sys";
        WriteFile(table, FormatScores(OldRows()));
        ASSERT_EQ(::chown(table.c_str(), c.owner, kAlice.gid), 0);
        ASSERT_EQ(::chmod(table.c_str(), c.mode), 0);
        {
            const LockingReader reader(kCarol, table, ReadersLock::Posix);
            ASSERT_TRUE(reader.Holds());
            const std::string said = As(kAlice, [&] { return SaveTheEntry(table); });
            if (c.held) {
                EXPECT_EQ(said, "failed: " + table.string() + ": a program that reads the table (process " +
                                    std::to_string(reader.Pid()) +
                                    ") has held a read lock on it for more than 2 s, and on this file system no save "
                                    "can shut out other saves but by a write lock, which a read lock holds up; "
                                    "nothing saved");
                EXPECT_EQ(Holds(table), "the old table");
            } else {
                EXPECT_EQ(said, "saved");
                EXPECT_EQ(Holds(table), "the new table");
            }
        }
        fs::remove(table);
    }
}

// Players of the group and root save one shared table all at once: each
// waits its turn, whichever way it holds the table, and no entry is lost:
// where saves mark the table, and on a ramfs, where they lock it instead.
// Where they mark it, players (whose saves all write over the one file, which
// root's would replace) save too while somebody who may only read the table
// holds a read lock on it all along.
TEST_F(SharedTableTest, PlayersAndRootSavingAGroupsTableAtOnceKeepEveryEntry) {
    constexpr int kCopies = 16;
    const fs::path ram = folder / "ram";
    const SmallDisk disk(ram, "mode=0755", "ramfs");
    struct Case {
        const char* what;
        fs::path where;
        bool root;    // root saves every other copy
        bool reader;  // a reader locks the table all along
    };
    std::vector<Case> cases;
    if (KeepsUserAttributes(folder.Path())) {
        cases.push_back({"marked, players and root", RootsFolder(folder.Path()), true, false});
        cases.push_back({"marked, players, a reader's lock on the table", RootsFolder(folder.Path()), false, true});
    }
    if (disk.Mounted()) cases.push_back({"locked on a ramfs, players and root", ram, true, false});
    if (cases.empty()) GTEST_SKIP() << "no user attributes in the scratch folder, and " << disk.Failure();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path table = c.where / "Scores.sys";
        ScoreRows fresh;
        fresh.fill({"Anonymous", "0"});
        WriteFile(table, FormatScores(fresh));
        ASSERT_EQ(::chown(table.c_str(), 0, 4500), 0);
        ASSERT_EQ(::chmod(table.c_str(), 0664), 0);
        std::optional<LockingReader> reader;
        if (c.reader) {
            reader.emplace(kCarol, table, ReadersLock::Posix);
            ASSERT_TRUE(reader->Holds());
        }
        // Root saves every other copy where it takes part; the others are players.
        SaveAtOnce(table, fresh, kCopies, [&c](int copy) {
            if (copy % 2 == 0 && c.root) return true;
            const uid_t player = static_cast<uid_t>(4600 + copy);
            return Become(Person{player, player, {4500}});
        });
        ExpectTenBest(table, fresh, kCopies);
        EXPECT_EQ(StatusOf(table).st_gid, 4500u);
    }
}

// In a shared folder with the sticky bit, another user puts something at the
// name of a save's lock before the table's owner saves: a file of theirs, a
// FIFO, a link, a folder. The owner's saves go on, and what was planted is
// left where it is.
TEST_F(SharedTableTest, WhatAnotherUserPlantsBesideTheTableHoldsUpNoSave) {
    struct Case {
        const char* what;
        std::function<int(const fs::path&)> plant;  // 0 when planted
    };
    const Case cases[] = {
        {"a file", [](const fs::path& at) { return ::close(::open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644)); }},
        {"a file anybody may write",
         [](const fs::path& at) {
             const int fd = ::open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
             return fd < 0 ? -1 : ::fchmod(fd, 0666) | ::close(fd);
         }},
        {"a FIFO", [](const fs::path& at) { return ::mkfifo(at.c_str(), 0666); }},
        {"a link", [](const fs::path& at) { return ::symlink("/tmp", at.c_str()); }},
        {"a folder", [](const fs::path& at) { return ::mkdir(at.c_str(), 0777); }},
    };
    const fs::path shared = folder / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const fs::path table = shared / "Scores.sys";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(table, FormatScores(OldRows()));
        ASSERT_EQ(::chown(table.c_str(), kAlice.uid, kAlice.gid), 0);
        const fs::path lock = SaveLockFile(table);
        ASSERT_EQ(As(kBob, [&] { return std::to_string(c.plant(lock)); }), "0");
        const struct stat planted = StatusOf(lock);

        EXPECT_EQ(As(kAlice, [&] { return SaveTheEntry(table); }), "saved");
        EXPECT_EQ(Holds(table), "the new table");
        EXPECT_EQ(StatusOf(lock).st_ino, planted.st_ino) << "another user's file is not the owner's to take away";
        fs::remove_all(lock);
        fs::remove(table);
    }
}

}  // namespace
}  // namespace vorlek::testing
