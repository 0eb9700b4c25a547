#include "vorlek/score_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

namespace vorlek {
namespace {

namespace fs = std::filesystem;
using Failure = std::optional<std::string>;

// A temporary file is the table's name, this and 16 hex digits.
constexpr std::string_view kTemporaryMark = ".new-";
constexpr int kMostLinks = 8;  // links followed one after another
constexpr auto kLockPatience = std::chrono::seconds(2);
constexpr auto kLockRetry = std::chrono::milliseconds(10);

std::string Reason(const fs::path& file, std::string_view why) { return file.string() + ": " + std::string(why); }
std::string Reason(const fs::path& file, int error) { return Reason(file, std::strerror(error)); }

// A file descriptor that closes itself.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        Descriptor old(std::exchange(fd_, other.release()));
        return *this;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// Whether a symbolic link may be followed: the link and the folder holding it
// are the user's own, and nobody else may write to that folder, so nobody else
// can have put the link there or changed where it leads.
bool TrustedLink(const fs::path& link, const struct stat& linkStatus) {
    struct stat folder {};
    if (::stat(FolderOf(link).c_str(), &folder) != 0) return false;
    const uid_t user = ::geteuid();
    return linkStatus.st_uid == user && folder.st_uid == user && (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

struct Resolved {
    fs::path file;  // the name the table's bytes are read from and saved to
    Failure refusal;
};

// The file itself, or what a chain of trusted symbolic links leads to.
Resolved Resolve(const fs::path& file) {
    fs::path path = file;
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return {path, std::nullopt};
        if (!TrustedLink(path, status))
            return {path, Reason(path, "a symbolic link that is not the user's own, or in a folder others may write; "
                                       "not followed")};
        std::error_code error;
        const fs::path target = fs::read_symlink(path, error);
        if (error) return {path, Reason(path, error.value())};
        path = target.is_absolute() ? target : FolderOf(path) / target;
    }
    return {file, Reason(file, ELOOP)};
}

// Opens the resolved file for reading without waiting on it and without
// following a link; a missing file gives an invalid descriptor and no failure.
Descriptor OpenForReading(const fs::path& file, Failure& failure) {
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno != ENOENT) failure = Reason(file, errno);
        return fd;
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        failure = Reason(file, errno);
    } else if (!S_ISREG(status.st_mode)) {
        failure = Reason(file, "not a regular file");
    }
    return failure ? Descriptor() : std::move(fd);
}

// Reads the resolved file, at most kMaxFileBytes of it, handing each piece to feed.
template <typename Feed>
ReadOutcome ReadResolvedBytes(const fs::path& file, Feed feed) {
    Failure failure;
    Descriptor fd = OpenForReading(file, failure);
    if (failure) return {ReadResult::Refused, *failure};
    if (!fd.valid()) return {ReadResult::NoFile, ""};
    char buffer[1 << 16];
    for (std::size_t total = 0; total < kMaxFileBytes;) {
        const ssize_t got = ::read(fd.get(), buffer, std::min(sizeof buffer, kMaxFileBytes - total));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return {ReadResult::Refused, Reason(file, errno)};
        if (got == 0) break;
        feed(std::string_view(buffer, static_cast<std::size_t>(got)));
        total += static_cast<std::size_t>(got);
    }
    return {ReadResult::Read, ""};
}

ReadOutcome ReadResolved(const fs::path& file, ScoreRows& rows) {
    // Rows change only once the whole file has been read, so that a read that
    // fails half way leaves them as they were.
    ScoreRows read = rows;
    ScoreReader reader(read);
    const ReadOutcome outcome = ReadResolvedBytes(file, [&reader](std::string_view bytes) { reader.Feed(bytes); });
    if (!outcome) return outcome;
    reader.Finish();
    rows = std::move(read);
    return outcome;
}

// Holds an exclusive lock on the folder of the table while a save reads and
// writes it, so that two programs' saves come one after the other. The folder
// itself is locked rather than a file beside the table: no file is left over,
// and any user who may read the table may take it.
class FolderLock {
  public:
    explicit FolderLock(const fs::path& file)
        : fd_(::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (!fd_.valid()) {
            failure_ = Reason(file, errno);
            return;
        }
        const auto giveUp = std::chrono::steady_clock::now() + kLockPatience;
        while (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                failure_ = Reason(file, std::string("cannot lock the table: ") + std::strerror(errno));
                return;
            }
            if (std::chrono::steady_clock::now() >= giveUp) {
                failure_ = Reason(file, "another program is saving the table and does not finish; nothing saved");
                return;
            }
            std::this_thread::sleep_for(kLockRetry);
        }
    }
    const Failure& failure() const { return failure_; }
    int folder() const { return fd_.get(); }

  private:
    Descriptor fd_;  // closing it lets the lock go
    Failure failure_;
};

bool AllOf(std::string_view text, std::string_view characters) {
    return !text.empty() && text.find_first_not_of(characters) == std::string_view::npos;
}

// Whether name is a temporary file of a save of table: this program's
// TABLE.new-<16 hex digits>, or TABLE.new<process number> of its former versions.
bool IsTemporaryOf(std::string_view name, std::string_view table) {
    if (!name.starts_with(table)) return false;
    name.remove_prefix(table.size());
    if (name.starts_with(kTemporaryMark)) {
        name.remove_prefix(kTemporaryMark.size());
        return name.size() == 16 && AllOf(name, "0123456789abcdef");
    }
    return name.starts_with(".new") && AllOf(name.substr(4), "0123456789");
}

// Removes what saves that were killed left behind. Only called under the
// lock, when no other save can be writing one.
void RemoveLeftovers(int folderFd, const std::string& table) {
    const int fd = ::dup(folderFd);
    if (fd < 0) return;
    DIR* folder = ::fdopendir(fd);
    if (folder == nullptr) {
        ::close(fd);
        return;
    }
    while (const dirent* entry = ::readdir(folder))
        if (IsTemporaryOf(entry->d_name, table)) ::unlinkat(folderFd, entry->d_name, 0);
    ::closedir(folder);
}

std::string RandomSuffix() {
    std::random_device device;
    const std::uint64_t bits = (std::uint64_t{device()} << 32) | device();
    static constexpr char kHex[] = "0123456789abcdef";
    std::string suffix;
    for (int shift = 60; shift >= 0; shift -= 4) suffix += kHex[(bits >> shift) & 15];
    return suffix;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A new file of its own in the table's folder: a fresh random name, created
// here and now, never an existing file or a link someone put there.
Descriptor CreateTemporary(int folderFd, const std::string& table, std::string& name) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = table + std::string(kTemporaryMark) + RandomSuffix();
        Descriptor fd(::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.valid() || errno != EEXIST) return fd;
    }
    return Descriptor();
}

// Replaces the table's file in the locked folder with bytes. The old file,
// when there is one, is a regular file the user may write; the new one takes
// its permission bits and, where the user may set it, its group.
Failure ReplaceFile(const FolderLock& lock, const fs::path& file, std::string_view bytes) {
    const int folder = lock.folder();
    const std::string table = file.filename().string();
    struct stat old {};
    const bool exists = ::fstatat(folder, table.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !S_ISREG(old.st_mode)) return Reason(file, "not a regular file; not replaced");
    if (exists && ::faccessat(folder, table.c_str(), W_OK, AT_EACCESS) != 0)
        return Reason(file, errno == EACCES ? std::string_view("read-only; not replaced") : std::strerror(errno));
    RemoveLeftovers(folder, table);

    std::string temporary;
    Descriptor fd = CreateTemporary(folder, table, temporary);
    if (!fd.valid()) return Reason(file, errno);
    if (exists) {
        ::fchmod(fd.get(), old.st_mode & 07777);
        if (::fchown(fd.get(), static_cast<uid_t>(-1), old.st_gid) != 0) {
            // Not one of the user's groups: the file keeps the user's own.
        }
    }
    // The new file must be on disk before it replaces the old one, or a crash
    // could leave an empty file where the old table was.
    bool done = WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    int error = errno;
    if (::close(fd.release()) != 0 && done) done = false, error = errno;
    if (done && ::renameat(folder, temporary.c_str(), folder, table.c_str()) != 0) done = false, error = errno;
    if (!done) {
        ::unlinkat(folder, temporary.c_str(), 0);
        return Reason(file, error);
    }
    // The rename itself is on disk once the folder is.
    ::fsync(folder);
    return std::nullopt;
}

}  // namespace

ReadOutcome LoadScores(const fs::path& file, ScoreRows& rows) {
    const Resolved resolved = Resolve(file);
    if (resolved.refusal) return {ReadResult::Refused, *resolved.refusal};
    return ReadResolved(resolved.file, rows);
}

ReadOutcome ReadScoreBytes(const fs::path& file, std::string& bytes) {
    const Resolved resolved = Resolve(file);
    if (resolved.refusal) return {ReadResult::Refused, *resolved.refusal};
    std::string read;
    const ReadOutcome outcome =
        ReadResolvedBytes(resolved.file, [&read](std::string_view piece) { read.append(piece); });
    if (outcome) bytes = std::move(read);
    return outcome;
}

std::string StartingBytes(const ScoreFiles& files) {
    std::string bytes;
    if (ReadScoreBytes(files.table, bytes).result == ReadResult::NoFile && !files.startingTable.empty())
        ReadScoreBytes(files.startingTable, bytes);
    return bytes;
}

std::optional<std::string> SaveScores(const fs::path& file, const ScoreRows& rows) {
    const Resolved resolved = Resolve(file);
    if (resolved.refusal) return resolved.refusal;
    const FolderLock lock(resolved.file);
    if (lock.failure()) return lock.failure();
    return ReplaceFile(lock, resolved.file, FormatScores(rows));
}

EntryOutcome SaveEntry(const fs::path& file, ScoreRows base, const ScoreRow& entry, std::int16_t score) {
    const Resolved resolved = Resolve(file);
    if (resolved.refusal) return {base, resolved.refusal};
    const FolderLock lock(resolved.file);
    if (lock.failure()) return {base, lock.failure()};
    // Another program may have saved since the table was read: the entry goes
    // into the table as it is now, below every row with the same score.
    const ReadOutcome read = ReadResolved(resolved.file, base);
    if (read.result == ReadResult::Refused) return {base, read.reason + "; the table cannot be read, so it is not replaced"};
    const int place = FindPlace(base, score);
    if (place > kPlaces)
        return {base, Reason(file, "the score " + std::to_string(score) +
                                       " no longer makes the ten best, which another game has raised meanwhile; "
                                       "nothing saved")};
    for (int r = kPlaces; r > place; --r) base[static_cast<std::size_t>(r - 1)] = base[static_cast<std::size_t>(r - 2)];
    base[static_cast<std::size_t>(place - 1)] = entry;
    return {base, ReplaceFile(lock, resolved.file, FormatScores(base))};
}

ScoreFiles ChooseScoreFiles(const fs::path& programFolder, const fs::path& userData) {
    const fs::path beside = programFolder / "Scores.sys";
    std::error_code error;
    const bool there = fs::exists(beside, error);
    const bool holds = there ? ::faccessat(AT_FDCWD, beside.c_str(), W_OK, AT_EACCESS) == 0
                             : ::faccessat(AT_FDCWD, programFolder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
    if (holds) return {beside, {}, false};
    return {userData / "Scores.sys", there ? beside : fs::path(), true};
}

fs::path UserDataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && fs::path(dataHome).is_absolute()) return fs::path(dataHome) / "vorlek";
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        const passwd* user = ::getpwuid(::geteuid());
        home = user != nullptr ? user->pw_dir : "/";
    }
    return fs::path(home) / ".local" / "share" / "vorlek";
}

fs::path ProgramFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path(".") : program.parent_path();
}

}  // namespace vorlek
