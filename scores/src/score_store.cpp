#include "vorlek/score_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "replace_file.h"
#include "store_parts.h"
#include "table_lock.h"

namespace vorlek {
namespace {

namespace fs = std::filesystem;
using store::Descriptor;
using store::FolderOf;
using store::Reason;
using store::ReplaceFile;
using store::TableLock;

constexpr int kMostLinks = 8;  // links followed one after another

// Whether a symbolic link may be followed: the link and the folder holding it
// are the user's own, and nobody else may write to that folder, so nobody else
// can have put the link there or changed where it leads.
bool IsTrustedLink(const fs::path& link, const struct stat& linkStatus) {
    struct stat folder {};
    if (::stat(FolderOf(link).c_str(), &folder) != 0) return false;
    const uid_t user = ::geteuid();
    return linkStatus.st_uid == user && folder.st_uid == user && (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The file itself, or what a chain of trusted symbolic links leads to: the
// name the table's bytes are read from and saved to.
Result<fs::path> Resolve(const fs::path& file) {
    fs::path path = file;
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
        if (!IsTrustedLink(path, status))
            return Failure{Reason(path, "a symbolic link that is not the user's own, or in a folder others may write; "
                                        "not followed")};
        std::error_code error;
        const fs::path target = fs::read_symlink(path, error);
        if (error) return Failure{Reason(path, error.value())};
        path = target.is_absolute() ? target : FolderOf(path) / target;
    }
    return Failure{Reason(file, ELOOP)};
}

// Opens the resolved file for reading without waiting on it and without
// following a link; a missing file gives an invalid descriptor and no failure.
Result<Descriptor> OpenForReading(const fs::path& file) {
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno != ENOENT) return Failure{Reason(file, errno)};
        return fd;
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) return Failure{Reason(file, errno)};
    if (!S_ISREG(status.st_mode)) return Failure{Reason(file, "not a regular file")};
    return fd;
}

// Reads the resolved file, at most kMaxFileBytes of it, handing each piece to feed.
template <typename Feed>
Result<ReadResult> ReadResolvedBytes(const fs::path& file, Feed feed) {
    VORLEK_TRY_ASSIGN(const Descriptor fd, OpenForReading(file));
    if (!fd.valid()) return ReadResult::NoFile;
    char buffer[1 << 16];
    for (std::size_t total = 0; total < kMaxFileBytes;) {
        const ssize_t got = ::read(fd.get(), buffer, std::min(sizeof buffer, kMaxFileBytes - total));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Failure{Reason(file, errno)};
        if (got == 0) break;
        feed(std::string_view(buffer, static_cast<std::size_t>(got)));
        total += static_cast<std::size_t>(got);
    }
    return ReadResult::Read;
}

Result<Loaded> ReadResolved(const fs::path& file, ScoreRows base) {
    Loaded loaded{std::move(base)};
    ScoreReader reader(loaded.rows);
    VORLEK_TRY_ASSIGN(loaded.read,
                      ReadResolvedBytes(file, [&reader](std::string_view bytes) { reader.Feed(bytes); }));
    reader.Finish();
    return loaded;
}

}  // namespace

Result<Loaded> LoadScores(const fs::path& file, ScoreRows base) {
    VORLEK_TRY_ASSIGN(const fs::path resolved, Resolve(file));
    return ReadResolved(resolved, std::move(base));
}

Result<LoadedBytes> ReadScoreBytes(const fs::path& file) {
    VORLEK_TRY_ASSIGN(const fs::path resolved, Resolve(file));
    LoadedBytes loaded;
    VORLEK_TRY_ASSIGN(loaded.read,
                      ReadResolvedBytes(resolved, [&loaded](std::string_view piece) { loaded.bytes.append(piece); }));
    return loaded;
}

std::string StartingBytes(const ScoreFiles& files) {
    const Result<LoadedBytes> read = ReadScoreBytes(files.table);
    if (!read) return {};
    if (read->read == ReadResult::NoFile && !files.startingTable.empty()) {
        // A starting table that cannot be read starts nothing.
        const Result<LoadedBytes> starting = ReadScoreBytes(files.startingTable);
        return starting ? starting->bytes : std::string();
    }
    return read->bytes;
}

Result<void> SaveScores(const fs::path& file, const ScoreRows& rows) {
    VORLEK_TRY_ASSIGN(const fs::path resolved, Resolve(file));
    const TableLock lock(resolved);
    VORLEK_TRY(lock.Taken());
    return ReplaceFile(lock, resolved, FormatScores(rows));
}

Result<ScoreRows> SaveEntry(const fs::path& file, ScoreRows base, const ScoreRow& entry, std::int16_t score) {
    VORLEK_TRY_ASSIGN(const fs::path resolved, Resolve(file));
    const TableLock lock(resolved);
    VORLEK_TRY(lock.Taken());
    // Another program may have saved since the table was read: the entry goes
    // into the table as it is now, below every row with the same score.
    Result<Loaded> read = ReadResolved(resolved, std::move(base));
    if (!read) return Failure{read.Reason() + "; the table cannot be read, so it is not replaced"};
    base = std::move(read->rows);
    const int place = FindPlace(base, score);
    if (place > kPlaces)
        return Failure{Reason(file, "the score " + std::to_string(score) +
                                        " no longer makes the ten best, which another game has raised meanwhile; "
                                        "nothing saved")};
    for (int r = kPlaces; r > place; --r) base[static_cast<std::size_t>(r - 1)] = base[static_cast<std::size_t>(r - 2)];
    base[static_cast<std::size_t>(place - 1)] = entry;
    VORLEK_TRY(ReplaceFile(lock, resolved, FormatScores(base)));
    return base;
}

ScoreFiles ChooseScoreFiles(const fs::path& programFolder, const fs::path& userData, bool buildFolder) {
    const fs::path beside = programFolder / "Scores.sys";
    std::error_code error;
    const bool there = fs::exists(beside, error);
    if (buildFolder) {
        const bool holds = there ? ::faccessat(AT_FDCWD, beside.c_str(), W_OK, AT_EACCESS) == 0
                                 : ::faccessat(AT_FDCWD, programFolder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
        if (holds) return {beside, {}, false};
    }
    return {userData / "Scores.sys", there ? beside : fs::path(), true};
}

bool IsBuildFolder(const fs::path& programFolder) {
    std::error_code error;
    return fs::equivalent(programFolder, fs::path(VORLEK_BUILD_FOLDER), error) && !error;
}

fs::path UserHome() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && fs::path(home).is_absolute()) return home;
    const passwd* user = ::getpwuid(::geteuid());
    return user != nullptr && fs::path(user->pw_dir).is_absolute() ? fs::path(user->pw_dir) : fs::path("/");
}

fs::path UserDataFolder() {
    // Relative paths in either variable are not to be used, as the XDG
    // base-directory rules say: they would name a folder that moves with the
    // working folder.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && fs::path(dataHome).is_absolute()) return fs::path(dataHome) / "vorlek";
    return UserHome() / ".local" / "share" / "vorlek";
}

Result<void> MakeTableFolder(const ScoreFiles& files) {
    if (!files.makeFolder) return {};
    // The folders that are missing, innermost first, up to one that is there.
    std::vector<fs::path> missing;
    for (fs::path folder = FolderOf(files.table);; folder = folder.parent_path()) {
        struct stat status {};
        if (::stat(folder.c_str(), &status) == 0) {
            if (!S_ISDIR(status.st_mode)) return Failure{Reason(folder, "not a folder, so the table's folder cannot be made there")};
            break;
        }
        if (errno != ENOENT && errno != ENOTDIR)
            return Failure{Reason(folder, std::string("the table's folder cannot be made: ") + std::strerror(errno))};
        missing.push_back(folder);
        if (!folder.has_relative_path() || folder.parent_path() == folder) break;
    }
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
        // Only the user's own, as the XDG base-directory rules ask of the folders they make.
        if (::mkdir(folder->c_str(), 0700) != 0 && errno != EEXIST)
            return Failure{Reason(*folder, std::string("the table's folder cannot be made: ") + std::strerror(errno))};
    }
    return {};
}

Result<ScoreRows> SaveEntry(const ScoreFiles& files, ScoreRows base, const ScoreRow& entry, std::int16_t score) {
    VORLEK_TRY(MakeTableFolder(files));
    return SaveEntry(files.table, std::move(base), entry, score);
}

fs::path SaveLockFile(const fs::path& table) { return FolderOf(table) / store::LockName(table.filename().string()); }

fs::path ProgramFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path(".") : program.parent_path();
}

std::string RandomHex() { return store::Hex(store::RandomBits()); }

}  // namespace vorlek
