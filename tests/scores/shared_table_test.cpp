// A table shared between users, and saves that fail half way: players of a
// group or of an ACL save a table in a folder they cannot write, a file that
// another user plants beside it holds nobody up, and a full disk or the file
// size limit leaves the table whole on every path a save takes. Each case is
// real: other users are child processes that have become them, the full disk
// is a tmpfs of 64 KiB. They need root, as CI has.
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
#include <string>
#include <vector>

#include "other_users.h"
#include "temp_folder.h"
#include "vorlek/score_store.h"
#include "acl.h"

namespace vorlek::testing {
namespace {

namespace fs = std::filesystem;

const Person kAlice{4501, 4500, {4500}};
const Person kBob{4502, 4502, {}};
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

// Players of the group and root save one shared table all at once: each
// waits its turn, whichever way it locks the table, and no entry is lost.
TEST_F(SharedTableTest, PlayersAndRootSavingAGroupsTableAtOnceKeepEveryEntry) {
    constexpr int kCopies = 16;
    const fs::path games = folder / "games";
    fs::create_directory(games);
    ASSERT_EQ(::chmod(games.c_str(), 0755), 0);
    const fs::path table = games / "Scores.sys";
    ScoreRows fresh;
    fresh.fill({"Anonymous", "0"});
    WriteFile(table, FormatScores(fresh));
    ASSERT_EQ(::chown(table.c_str(), 0, 4500), 0);
    ASSERT_EQ(::chmod(table.c_str(), 0664), 0);
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> copies;
    for (int copy = 0; copy < kCopies; ++copy) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(start[1]);
            if (copy % 2 == 1) {
                const gid_t groups[] = {4500};
                const uid_t player = static_cast<uid_t>(4600 + copy);
                if (::setgroups(1, groups) != 0 || ::setresgid(player, player, player) != 0 ||
                    ::setresuid(player, player, player) != 0)
                    ::_exit(3);
            }
            char byte;
            if (::read(start[0], &byte, 1) != 0) ::_exit(3);  // all start when the pipe closes
            const auto score = static_cast<std::int16_t>(100 + copy);
            const Result<ScoreRows> saved = SaveEntry(table, fresh, {"C" + std::to_string(copy), std::to_string(score)}, score);
            if (saved) ::_exit(0);
            if (saved.Reason().find("no longer makes the ten best") != std::string::npos) ::_exit(1);
            std::fprintf(stderr, "copy %d: %s\n", copy, saved.Reason().c_str());
            ::_exit(2);
        }
        copies.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (const pid_t child : copies) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 2) << "a save failed for another reason than its score";
        EXPECT_NE(WEXITSTATUS(status), 3);
    }
    ScoreRows rows = fresh;
    ASSERT_TRUE(LoadScores(table, rows));
    for (int r = 0; r < kPlaces; ++r) {
        const int copy = kCopies - 1 - r;
        EXPECT_EQ(rows[static_cast<std::size_t>(r)], (ScoreRow{"C" + std::to_string(copy), std::to_string(100 + copy)}))
            << "place " << r + 1 << " of\n"
            << ReadFile(table);
    }
    EXPECT_EQ(StatusOf(table).st_gid, 4500u);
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
