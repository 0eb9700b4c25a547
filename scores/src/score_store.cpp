#include "vorlek/score_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace vorlek {
namespace {

namespace fs = std::filesystem;
using Problem = std::optional<std::string>;  // inside the store: why a step failed, or nothing

// What a save makes beside the table TABLE: the lock ".TABLE.vorlek-lock"
// while it runs, and the new file ".TABLE.vorlek-save-<16 hex digits>" until
// it takes the table's place. Hidden names of this program's own, which no
// user's file has.
constexpr std::string_view kLockMark = ".vorlek-lock";
constexpr std::string_view kTemporaryMark = ".vorlek-save-";
constexpr int kMostLinks = 8;  // links followed one after another
// How long a save waits while the lock stays with one other save.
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
    Problem refusal;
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
Descriptor OpenForReading(const fs::path& file, Problem& failure) {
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
Result<ReadResult> ReadResolvedBytes(const fs::path& file, Feed feed) {
    Problem failure;
    Descriptor fd = OpenForReading(file, failure);
    if (failure) return Failure{*failure};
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

Result<ReadResult> ReadResolved(const fs::path& file, ScoreRows& rows) {
    // Rows change only once the whole file has been read, so that a read that
    // fails half way leaves them as they were.
    ScoreRows read = rows;
    ScoreReader reader(read);
    const Result<ReadResult> outcome = ReadResolvedBytes(file, [&reader](std::string_view bytes) { reader.Feed(bytes); });
    if (!outcome) return outcome;
    reader.Finish();
    rows = std::move(read);
    return outcome;
}

std::string LockName(const std::string& table) { return "." + table + std::string(kLockMark); }
std::string TemporaryPrefix(const std::string& table) { return "." + table + std::string(kTemporaryMark); }

// Read and write for each class of users that may write the table, nothing
// for the others: whoever cannot write the table cannot open its lock file,
// and so cannot hold up the saves of those who can.
mode_t WritersOnly(mode_t mode) {
    mode_t writers = 0;
    for (int shift : {6, 3, 0})
        if ((mode & (S_IWOTH << shift)) != 0) writers |= static_cast<mode_t>(6 << shift);
    return writers;
}

constexpr const char* kAccessAcl = "system.posix_acl_access";

// The table's access ACL turned the way WritersOnly turns its mode: each
// entry that may write may read and write the lock, the others nothing. The
// ACL's stored form is a 4-byte version, then entries of a 2-byte tag, a
// 2-byte permission set and a 4-byte id. Empty when the table has none.
std::string WritersOnlyAcl(const fs::path& table) {
    std::string acl(4096, '\0');
    const ssize_t size = ::lgetxattr(table.c_str(), kAccessAcl, acl.data(), acl.size());
    if (size < 4 || (size - 4) % 8 != 0) return {};
    acl.resize(static_cast<std::size_t>(size));
    for (std::size_t entry = 4; entry < acl.size(); entry += 8) {
        char& permissions = acl[entry + 2];  // the low byte, little-endian
        permissions = (permissions & 2) != 0 ? 6 : 0;
    }
    return acl;
}

// Whether the name in folder still is the file open as fd.
bool StillAtName(int folder, const std::string& name, int fd) {
    struct stat atName {}, open {};
    return ::fstatat(folder, name.c_str(), &atName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
           atName.st_ino == open.st_ino && atName.st_dev == open.st_dev;
}

// Holds the table's lock while a save reads and writes it, so that two
// programs' saves come one after the other, and so that nobody who may not
// write the table can hold up those who may. Every save takes it the same way:
// - First the lock file beside the table, which only those who may write the
//   table can open, so that readers cannot hold it. It is made by the save that
//   takes it and taken away by it when done; a save that finds the name taken
//   away or given to a new file tries again, as the lock has changed hands.
// - Then a lock on the table itself: a read lock for a save that holds the
//   lock file (one that readers' own locks do not stop), and a write lock,
//   which only a writer can take, for a save that cannot use the lock file:
//   the folder is not the player's to write (a group's table or one shared by
//   an ACL, in root's folder), or another user put something at its name. No
//   save of either kind shares the table with a save of the other.
// Waiting ends only when one other save keeps the lock past the patience: a
// queue of saves that each finish in time is waited for.
class TableLock {
  public:
    explicit TableLock(const fs::path& file)
        : file_(file),
          folder_(::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
          name_(LockName(file.filename().string())),
          table_(file.filename().string()) {
        if (!folder_.valid()) {
            failure_ = Reason(file, errno);
            return;
        }
        if (!TakeLockFile(file)) return;
        TakeTable(file);
    }
    ~TableLock() {
        // The file goes before the lock does, so that whoever locks it next
        // finds it gone and makes a new one.
        if (lock_.valid() && StillAtName(folder_.get(), name_, lock_.get())) ::unlinkat(folder_.get(), name_.c_str(), 0);
    }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;

    const Problem& failure() const { return failure_; }
    int folder() const { return folder_.get(); }

  private:
    static std::string HeldTooLong(const fs::path& file) {
        return Reason(file, "the table is locked by another program's save, which has held it for more than 2 s; "
                            "nothing saved");
    }

    // Holds the lock file, or finds that it cannot serve; false on failure.
    bool TakeLockFile(const fs::path& file) {
        auto giveUp = std::chrono::steady_clock::now() + kLockPatience;
        for (;;) {
            if (!lock_.valid()) {
                bool usable = true;
                lock_ = Open(usable);
                if (!usable) return true;
            }
            if (lock_.valid()) {
                if (::flock(lock_.get(), LOCK_EX | LOCK_NB) == 0) {
                    if (StillAtName(folder_.get(), name_, lock_.get())) return true;
                    lock_ = Descriptor();  // the save before let go of it and took its file away
                    giveUp = std::chrono::steady_clock::now() + kLockPatience;
                    continue;
                }
                if (errno != EWOULDBLOCK && errno != EINTR) {
                    lock_ = Descriptor();  // a file system without flock: the table's own lock serves
                    return true;
                }
                if (!StillAtName(folder_.get(), name_, lock_.get())) {
                    lock_ = Descriptor();  // handed on meanwhile: the queue moves
                    giveUp = std::chrono::steady_clock::now() + kLockPatience;
                    continue;
                }
            }
            if (std::chrono::steady_clock::now() >= giveUp) {
                failure_ = HeldTooLong(file);
                lock_ = Descriptor();
                return false;
            }
            std::this_thread::sleep_for(kLockRetry);
        }
    }

    // Holds the table's own lock; a table that is not there or that this save
    // cannot open is left to the save, which says why.
    void TakeTable(const fs::path& file) {
        const bool write = !lock_.valid();
        auto giveUp = std::chrono::steady_clock::now() + kLockPatience;
        for (;;) {
            Descriptor table(::openat(folder_.get(), table_.c_str(),
                                      (write ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            if (!table.valid()) return;
            struct flock range {};
            range.l_type = write ? F_WRLCK : F_RDLCK;
            range.l_whence = SEEK_SET;
            if (::fcntl(table.get(), F_OFD_SETLK, &range) == 0) {
                if (StillAtName(folder_.get(), table_, table.get())) {
                    table_lock_ = std::move(table);
                    return;
                }
                giveUp = std::chrono::steady_clock::now() + kLockPatience;  // replaced meanwhile: the new one
                continue;
            }
            if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
                // A file system without such locks: the lock file serves alone.
                if (!write) return;
                failure_ = Reason(file, std::string("cannot lock the table: ") + std::strerror(errno) + "; nothing saved");
                return;
            }
            if (std::chrono::steady_clock::now() >= giveUp) {
                failure_ = HeldTooLong(file);
                lock_ = Descriptor();
                return;
            }
            std::this_thread::sleep_for(kLockRetry);
        }
    }

    // The lock file at the name, made if there is none; an invalid descriptor
    // when it is worth trying again, and usable false when what is at the name
    // cannot be this program's lock.
    Descriptor Open(bool& usable) {
        const int folder = folder_.get();
        Descriptor fd(::openat(folder, name_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!fd.valid() && errno == ENOENT) return Make(usable);
        struct stat lock {}, table {};
        const bool tableThere = ::fstatat(folder, table_.c_str(), &table, AT_SYMLINK_NOFOLLOW) == 0;
        // Left by a save that was killed, or made by another's save now: it
        // must be a plain file of this user's or of the table's owner.
        const auto ours = [&] {
            return S_ISREG(lock.st_mode) && lock.st_nlink <= 1 &&
                   (lock.st_uid == ::geteuid() || (tableThere && lock.st_uid == table.st_uid));
        };
        if (!fd.valid()) {
            // The save that makes it may not have given it its permissions yet.
            usable = errno == EACCES && ::fstatat(folder, name_.c_str(), &lock, AT_SYMLINK_NOFOLLOW) == 0 && ours();
            return fd;
        }
        if (::fstat(fd.get(), &lock) != 0 || !ours()) {
            usable = false;
            return Descriptor();
        }
        if (lock.st_nlink == 0) return Descriptor();  // its save has just taken it away
        return fd;
    }

    Descriptor Make(bool& usable) {
        const int folder = folder_.get();
        struct stat table {};
        const bool tableThere = ::fstatat(folder, table_.c_str(), &table, AT_SYMLINK_NOFOLLOW) == 0 &&
                                S_ISREG(table.st_mode);
        // Before the first save only the user may write the table.
        const mode_t mode = tableThere ? WritersOnly(table.st_mode) : S_IRUSR | S_IWUSR;
        Descriptor fd(::openat(folder, name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!fd.valid()) {
            // EEXIST: made by another save just now, which is opened next.
            // Otherwise the folder is not the user's to write.
            usable = errno == EEXIST;
            return fd;
        }
        if (tableThere) {
            if (::fchown(fd.get(), static_cast<uid_t>(-1), table.st_gid) != 0) {
                // Not one of the user's groups: the group then has no say in the table either way.
            }
            ::fchmod(fd.get(), mode);  // the user's umask may have taken some of it away
            const std::string acl = WritersOnlyAcl(file_);
            if (!acl.empty()) ::fsetxattr(fd.get(), kAccessAcl, acl.data(), acl.size(), 0);
        }
        return fd;
    }

    fs::path file_;
    Descriptor folder_;
    std::string name_;
    std::string table_;       // its name in the folder
    Descriptor lock_;         // held while valid; closing it lets the lock go
    Descriptor table_lock_;   // the table, locked while valid
    Problem failure_;
};

bool AllOf(std::string_view text, std::string_view characters) {
    return !text.empty() && text.find_first_not_of(characters) == std::string_view::npos;
}

// Whether name is the new file of a save of table: .TABLE.vorlek-save-<16 hex digits>.
bool IsTemporaryOf(std::string_view name, const std::string& table) {
    const std::string prefix = TemporaryPrefix(table);
    if (!name.starts_with(prefix)) return false;
    name.remove_prefix(prefix.size());
    return name.size() == 16 && AllOf(name, "0123456789abcdef");
}

// Removes what saves that were killed left behind: files of this program's own
// name for them that the user made, plain files with no other name. Only
// called under the lock, when no other save can be writing one. Whatever else
// lies in the folder is the user's and stays.
void RemoveLeftovers(int folderFd, const std::string& table) {
    const int fd = ::dup(folderFd);
    if (fd < 0) return;
    DIR* folder = ::fdopendir(fd);
    if (folder == nullptr) {
        ::close(fd);
        return;
    }
    while (const dirent* entry = ::readdir(folder)) {
        if (!IsTemporaryOf(entry->d_name, table)) continue;
        struct stat status {};
        if (::fstatat(folderFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::geteuid() && status.st_nlink == 1)
            ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(folder);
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
        name = TemporaryPrefix(table) + RandomHex();
        Descriptor fd(::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.valid() || errno != EEXIST) return fd;
    }
    return Descriptor();
}

// The names of the extended attributes of fd; false when they cannot be listed.
bool AttributeNames(int fd, std::vector<std::string>& names) {
    names.clear();
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) return errno == ENOTSUP;  // a file system without them
    std::string list(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::flistxattr(fd, list.data(), list.size());
    if (got < 0) return false;
    list.resize(static_cast<std::size_t>(got));
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = list.find('\0', at);
        names.push_back(list.substr(at, end - at));
        at = end == std::string::npos ? list.size() : end + 1;
    }
    return true;
}

// Attributes that the system's security module sets on every new file itself.
bool SetBySystem(const std::string& name) { return name.starts_with("security."); }

// Gives the new file the old one's extended attributes, its ACL among them,
// and no others; false when that cannot be done.
bool CopyAttributes(int from, int to) {
    std::vector<std::string> names, present;
    if (!AttributeNames(from, names) || !AttributeNames(to, present)) return false;
    for (const std::string& name : present)
        if (!SetBySystem(name) && std::find(names.begin(), names.end(), name) == names.end() &&
            ::fremovexattr(to, name.c_str()) != 0)
            return false;
    for (const std::string& name : names) {
        if (SetBySystem(name)) continue;
        const ssize_t size = ::fgetxattr(from, name.c_str(), nullptr, 0);
        if (size < 0) return false;
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::fgetxattr(from, name.c_str(), value.data(), value.size());
        if (got < 0 || ::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(got), 0) != 0) return false;
    }
    return true;
}

// Gives the new file everything of the old one's that says who may do what
// with it: owner, group, permission bits, ACL and other extended attributes.
// False when the user may not set one of them.
bool KeepAttributes(int oldFd, const struct stat& old, int fd) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) return false;
    if (::fchmod(fd, old.st_mode & 07777) != 0) return false;
    return CopyAttributes(oldFd, fd);
}

bool WriteAllAt(int fd, std::string_view bytes) {
    for (off_t at = 0; !bytes.empty();) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        at += written;
    }
    return true;
}

// While it lives, a write past the file size limit fails with EFBIG instead
// of ending the program then and there, with a table half written; the signal
// comes as the program has it once the table is whole again.
class SizeSignalHeld {
  public:
    SizeSignalHeld() {
        sigset_t size;
        sigemptyset(&size);
        sigaddset(&size, SIGXFSZ);
        ::pthread_sigmask(SIG_BLOCK, &size, &before_);
    }
    ~SizeSignalHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SizeSignalHeld(const SizeSignalHeld&) = delete;
    SizeSignalHeld& operator=(const SizeSignalHeld&) = delete;

  private:
    sigset_t before_;
};

bool ReadAllAt(int fd, std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t got = ::pread(fd, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteWhole(int fd, std::string_view bytes) {
    return WriteAllAt(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

// Writes bytes over the table's own file: for a table that a new file could
// not stand in for without losing its owner or who else may use it, or in a
// folder the player may not write. The lock keeps other saves out while it is
// done. Whatever fails on the way, the table ends whole: a table the file
// size limit would cut is refused, the room the new bytes need is taken before
// any is written, and should a write still fail half way, the old bytes, kept
// for that, are written back.
Problem RewriteInPlace(int folder, const fs::path& file, const struct stat& old, std::string_view bytes) {
    Descriptor fd(::openat(folder, file.filename().c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) return Reason(file, errno);
    struct stat now {};
    if (::fstat(fd.get(), &now) != 0) return Reason(file, errno);
    if (now.st_ino != old.st_ino || now.st_dev != old.st_dev || !S_ISREG(now.st_mode))
        return Reason(file, "changed while it was saved; not replaced");
    if (static_cast<std::uintmax_t>(now.st_size) > kMaxFileBytes)
        return Reason(file, "the table is larger than 1 MiB and was read only in part; not replaced");
    std::string before(static_cast<std::size_t>(now.st_size), '\0');
    if (!ReadAllAt(fd.get(), before)) return Reason(file, errno == 0 ? EIO : errno);
    rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && bytes.size() > limit.rlim_cur)
        return Reason(file, "the new table is larger than the file size limit of " + std::to_string(limit.rlim_cur) +
                                " bytes; nothing saved");
    const SizeSignalHeld held;
    if (bytes.size() > before.size() &&
        ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        return Reason(file, std::string(std::strerror(errno)) + "; nothing saved");
    // The new bytes first and the end cut after, so that the file is never
    // empty or shorter than either table on the way.
    if (WriteWhole(fd.get(), bytes)) {
        if (::close(fd.release()) != 0) return Reason(file, errno);
        return std::nullopt;
    }
    const int error = errno;
    if (WriteWhole(fd.get(), before)) return Reason(file, std::string(std::strerror(error)) + "; the table is as it was");
    return Reason(file, std::string(std::strerror(error)) + "; the old table could not be written back whole either");
}

// Replaces the table's file in the locked folder with bytes. The old file,
// when there is one, is a regular file the user may write, read whole; the
// new one takes its owner, group, permissions and extended attributes, or,
// where the user may not give it those or make it in the folder, the old file
// is written over instead.
Problem ReplaceFile(const TableLock& lock, const fs::path& file, std::string_view bytes) {
    const int folder = lock.folder();
    const std::string table = file.filename().string();
    struct stat old {};
    const bool exists = ::fstatat(folder, table.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !S_ISREG(old.st_mode)) return Reason(file, "not a regular file; not replaced");
    if (exists && ::faccessat(folder, table.c_str(), W_OK, AT_EACCESS) != 0)
        return Reason(file, errno == EACCES ? std::string_view("read-only; not replaced") : std::strerror(errno));
    // What lies beyond the part that is read would be lost.
    if (exists && static_cast<std::uintmax_t>(old.st_size) > kMaxFileBytes)
        return Reason(file, "the table is larger than 1 MiB and was read only in part; not replaced");
    RemoveLeftovers(folder, table);

    Descriptor oldFd;
    if (exists) {
        oldFd = Descriptor(::openat(folder, table.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!oldFd.valid()) return Reason(file, errno);
    }
    // Held until the new file is in place or gone.
    const SizeSignalHeld held;
    std::string temporary;
    Descriptor fd = CreateTemporary(folder, table, temporary);
    if (!fd.valid()) {
        if (exists && (errno == EACCES || errno == EPERM)) return RewriteInPlace(folder, file, old, bytes);
        return Reason(file, errno);
    }
    if (exists && !KeepAttributes(oldFd.get(), old, fd.get())) {
        fd = Descriptor();
        ::unlinkat(folder, temporary.c_str(), 0);
        return RewriteInPlace(folder, file, old, bytes);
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

Result<ReadResult> LoadScores(const fs::path& file, ScoreRows& rows) {
    const Resolved resolved = Resolve(file);
    if (resolved.refusal) return Failure{*resolved.refusal};
    return ReadResolved(resolved.file, rows);
}

Result<ReadResult> ReadScoreBytes(const fs::path& file, std::string& bytes) {
    const Resolved resolved = Resolve(file);
    if (resolved.refusal) return Failure{*resolved.refusal};
    std::string read;
    const Result<ReadResult> outcome =
        ReadResolvedBytes(resolved.file, [&read](std::string_view piece) { read.append(piece); });
    if (outcome && *outcome == ReadResult::Read) bytes = std::move(read);
    return outcome;
}

std::string StartingBytes(const ScoreFiles& files) {
    std::string bytes;
    const Result<ReadResult> read = ReadScoreBytes(files.table, bytes);
    if (read && *read == ReadResult::NoFile && !files.startingTable.empty()) {
        // A starting table that cannot be read starts nothing.
        if (!ReadScoreBytes(files.startingTable, bytes)) bytes.clear();
    }
    return bytes;
}

namespace {

Result<void> Done(const Problem& problem) {
    if (problem) return Failure{*problem};
    return {};
}

}  // namespace

Result<void> SaveScores(const fs::path& file, const ScoreRows& rows) {
    const Resolved resolved = Resolve(file);
    if (resolved.refusal) return Failure{*resolved.refusal};
    const TableLock lock(resolved.file);
    if (lock.failure()) return Failure{*lock.failure()};
    return Done(ReplaceFile(lock, resolved.file, FormatScores(rows)));
}

Result<ScoreRows> SaveEntry(const fs::path& file, ScoreRows base, const ScoreRow& entry, std::int16_t score) {
    const Resolved resolved = Resolve(file);
    if (resolved.refusal) return Failure{*resolved.refusal};
    const TableLock lock(resolved.file);
    if (lock.failure()) return Failure{*lock.failure()};
    // Another program may have saved since the table was read: the entry goes
    // into the table as it is now, below every row with the same score.
    const Result<ReadResult> read = ReadResolved(resolved.file, base);
    if (!read) return Failure{read.Reason() + "; the table cannot be read, so it is not replaced"};
    const int place = FindPlace(base, score);
    if (place > kPlaces)
        return Failure{Reason(file, "the score " + std::to_string(score) +
                                        " no longer makes the ten best, which another game has raised meanwhile; "
                                        "nothing saved")};
    for (int r = kPlaces; r > place; --r) base[static_cast<std::size_t>(r - 1)] = base[static_cast<std::size_t>(r - 2)];
    base[static_cast<std::size_t>(place - 1)] = entry;
    if (const Problem problem = ReplaceFile(lock, resolved.file, FormatScores(base))) return Failure{*problem};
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
    if (Result<void> made = MakeTableFolder(files); !made) return Failure{made.Reason()};
    return SaveEntry(files.table, std::move(base), entry, score);
}

fs::path SaveLockFile(const fs::path& table) { return FolderOf(table) / LockName(table.filename().string()); }

fs::path ProgramFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path(".") : program.parent_path();
}

std::string RandomHex() {
    std::random_device device;
    const std::uint64_t bits = (std::uint64_t{device()} << 32) | device();
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (int shift = 60; shift >= 0; shift -= 4) hex += kHex[(bits >> shift) & 15];
    return hex;
}

}  // namespace vorlek
