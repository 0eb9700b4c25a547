#include "replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "vorlek/score_store.h"

namespace vorlek::store {
namespace {

namespace fs = std::filesystem;

// Whether text is not empty and holds nothing but characters.
bool IsMadeOf(std::string_view text, std::string_view characters) {
    return !text.empty() && text.find_first_not_of(characters) == std::string_view::npos;
}

// Whether name is the new file of a save of table: .TABLE.vorlek-save-<16 hex digits>.
bool IsTemporaryOf(std::string_view name, const std::string& table) {
    const std::string prefix = TemporaryPrefix(table);
    if (!name.starts_with(prefix)) return false;
    name.remove_prefix(prefix.size());
    return name.size() == 16 && IsMadeOf(name, "0123456789abcdef");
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


Result<void> WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return SystemFailure(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

struct Temporary {
    Descriptor fd;     // invalid when it could not be made; errno then says why
    std::string name;  // in the table's folder
};

// A new file of its own in the table's folder: a fresh random name, created
// here and now, never an existing file or a link someone put there. Whoever
// cannot make it is told by errno rather than by a Result, since the save
// tells apart a folder the user may not write, where it writes over the old
// file instead.
Temporary CreateTemporary(int folderFd, const std::string& table) {
    Temporary temporary;
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary.name = TemporaryPrefix(table) + RandomHex();
        temporary.fd = Descriptor(
            ::openat(folderFd, temporary.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (temporary.fd.valid() || errno != EEXIST) return temporary;
    }
    return temporary;
}

// The names of the extended attributes of fd; none on a file system without them.
Result<std::vector<std::string>> AttributeNames(int fd) {
    std::vector<std::string> names;
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0 && errno == ENOTSUP) return names;
    if (size < 0) return Failure{std::string("cannot list the extended attributes: ") + std::strerror(errno)};
    std::string list(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::flistxattr(fd, list.data(), list.size());
    if (got < 0) return Failure{std::string("cannot list the extended attributes: ") + std::strerror(errno)};
    list.resize(static_cast<std::size_t>(got));
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = list.find('\0', at);
        names.push_back(list.substr(at, end - at));
        at = end == std::string::npos ? list.size() : end + 1;
    }
    return names;
}

// Attributes that the system's security module sets on every new file
// itself, and the mark of the save that writes it, which is the old file's.
bool IsNeverCopied(const std::string& name) {
    return name.starts_with("security.") || name.starts_with(kSaveMark);
}

Failure AttributeFailure(std::string_view what, const std::string& name) {
    return Failure{std::string(what) + " the extended attribute " + name + ": " + std::strerror(errno)};
}

// Gives the new file the old one's extended attributes, its ACL among them,
// and no others.
Result<void> CopyAttributes(int from, int to) {
    VORLEK_TRY_ASSIGN(const std::vector<std::string> names, AttributeNames(from));
    VORLEK_TRY_ASSIGN(const std::vector<std::string> present, AttributeNames(to));
    for (const std::string& name : present)
        if (!IsNeverCopied(name) && std::find(names.begin(), names.end(), name) == names.end() &&
            ::fremovexattr(to, name.c_str()) != 0)
            return AttributeFailure("cannot remove", name);
    for (const std::string& name : names) {
        if (IsNeverCopied(name)) continue;
        const ssize_t size = ::fgetxattr(from, name.c_str(), nullptr, 0);
        if (size < 0) return AttributeFailure("cannot read", name);
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::fgetxattr(from, name.c_str(), value.data(), value.size());
        if (got < 0) return AttributeFailure("cannot read", name);
        if (::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(got), 0) != 0)
            return AttributeFailure("cannot set", name);
    }
    return {};
}

// Gives the new file everything of the old one's that says who may do what
// with it: owner, group, permission bits, ACL and other extended attributes.
// Fails where the user may not set one of them.
Result<void> KeepAttributes(int oldFd, const struct stat& old, int fd) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        return Failure{std::string("cannot give the new file the table's owner: ") + std::strerror(errno)};
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return Failure{std::string("cannot give the new file the table's mode: ") + std::strerror(errno)};
    return CopyAttributes(oldFd, fd);
}

Result<void> WriteAllAt(int fd, std::string_view bytes) {
    for (off_t at = 0; !bytes.empty();) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (written < 0) {
            if (errno == EINTR) continue;
            return SystemFailure(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        at += written;
    }
    return {};
}

// While it lives, a write past the file size limit fails with EFBIG instead
// of ending the program then and there, with a table half written. The save
// that met the limit fails with that reason, and the signal that the write
// raised is then spent: let through, it would end the program all the same.
// (A limit lowered while the save runs, by prlimit, is met so; one lower than
// the new table from the start is refused before anything is written.)
class SizeSignalHeld {
  public:
    SizeSignalHeld() {
        sigemptyset(&size_);
        sigaddset(&size_, SIGXFSZ);
        ::pthread_sigmask(SIG_BLOCK, &size_, &before_);
        sigset_t pending;
        waitingBefore_ = ::sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1;
    }
    ~SizeSignalHeld() {
        sigset_t pending;
        if (!waitingBefore_ && ::sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1) {
            const timespec now{};
            ::sigtimedwait(&size_, nullptr, &now);
        }
        ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }
    SizeSignalHeld(const SizeSignalHeld&) = delete;
    SizeSignalHeld& operator=(const SizeSignalHeld&) = delete;

  private:
    sigset_t size_;
    sigset_t before_;
    bool waitingBefore_ = false;
};

// Refuses a table that the file size limit would cut, before a byte of it is written.
Result<void> FitsSizeLimit(const fs::path& file, std::string_view bytes) {
    rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && bytes.size() > limit.rlim_cur)
        return Failure{Reason(file, "the new table is larger than the file size limit of " +
                                        std::to_string(limit.rlim_cur) + " bytes; nothing saved")};
    return {};
}

// The first size bytes of the open file; a file that ends before them fails as
// an input/output error.
Result<std::string> ReadAllAt(int fd, std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t got = ::pread(fd, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return SystemFailure(errno);
        if (got == 0) return SystemFailure(EIO);
        at += static_cast<std::size_t>(got);
    }
    return bytes;
}

// Makes the open file hold bytes and nothing after them, on disk.
Result<void> WriteWhole(int fd, std::string_view bytes) {
    VORLEK_TRY(WriteAllAt(fd, bytes));
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0) return SystemFailure(errno);
    return {};
}

// Writes bytes over the table's own file: for a table that a new file could
// not stand in for without losing its owner or who else may use it, or in a
// folder the player may not write. The lock keeps other saves out while it is
// done. Whatever fails on the way, the table ends whole: the room the new
// bytes need is taken before any is written, and should a write still fail
// half way, the old bytes, kept for that, are written back.
Result<void> RewriteInPlace(int folder, const fs::path& file, const struct stat& old, std::string_view bytes) {
    Descriptor fd(::openat(folder, file.filename().c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) return Failure{Reason(file, errno)};
    struct stat now {};
    if (::fstat(fd.get(), &now) != 0) return Failure{Reason(file, errno)};
    if (now.st_ino != old.st_ino || now.st_dev != old.st_dev || !S_ISREG(now.st_mode))
        return Failure{Reason(file, "changed while it was saved; not replaced")};
    if (static_cast<std::uintmax_t>(now.st_size) > kMaxFileBytes)
        return Failure{Reason(file, "the table is larger than 1 MiB and was read only in part; not replaced")};
    const Result<std::string> read = ReadAllAt(fd.get(), static_cast<std::size_t>(now.st_size));
    if (!read) return Failure{Reason(file, read.Reason())};
    const std::string& before = *read;
    const SizeSignalHeld held;
    if (bytes.size() > before.size() &&
        ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        return Failure{Reason(file, std::string(std::strerror(errno)) + "; nothing saved")};
    // The new bytes first and the end cut after, so that the file is never
    // empty or shorter than either table on the way.
    const Result<void> written = WriteWhole(fd.get(), bytes);
    if (written) {
        if (::close(fd.release()) != 0) return Failure{Reason(file, errno)};
        return {};
    }
    if (WriteWhole(fd.get(), before)) return Failure{Reason(file, written.Reason() + "; the table is as it was")};
    return Failure{Reason(file, written.Reason() + "; the old table could not be written back whole either")};
}

}  // namespace

// Replaces the table's file in the locked folder with bytes. The old file,
// when there is one, is a regular file the user may write, read whole; the
// new one takes its owner, group, permissions and extended attributes, or,
// where the user may not give it those or make it in the folder, the old file
// is written over instead.
Result<void> ReplaceFile(const TableLock& lock, const fs::path& file, std::string_view bytes) {
    const int folder = lock.folder();
    const std::string table = file.filename().string();
    struct stat old {};
    const bool exists = ::fstatat(folder, table.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !S_ISREG(old.st_mode)) return Failure{Reason(file, "not a regular file; not replaced")};
    if (exists && ::faccessat(folder, table.c_str(), W_OK, AT_EACCESS) != 0)
        return Failure{Reason(file, errno == EACCES ? std::string_view("read-only; not replaced") : std::strerror(errno))};
    // What lies beyond the part that is read would be lost.
    if (exists && static_cast<std::uintmax_t>(old.st_size) > kMaxFileBytes)
        return Failure{Reason(file, "the table is larger than 1 MiB and was read only in part; not replaced")};
    VORLEK_TRY(FitsSizeLimit(file, bytes));
    RemoveLeftovers(folder, table);

    Descriptor oldFd;
    if (exists) {
        oldFd = Descriptor(::openat(folder, table.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!oldFd.valid()) return Failure{Reason(file, errno)};
    }
    // Held until the new file is in place or gone.
    const SizeSignalHeld held;
    Temporary temporary = CreateTemporary(folder, table);
    if (!temporary.fd.valid()) {
        if (exists && (errno == EACCES || errno == EPERM)) return RewriteInPlace(folder, file, old, bytes);
        return Failure{Reason(file, errno)};
    }
    // Where the new file cannot have what the old one has, the old one is
    // written over instead, which keeps all of it; why it could not is no
    // longer the save's failure.
    if (exists && !KeepAttributes(oldFd.get(), old, temporary.fd.get())) {
        temporary.fd = Descriptor();
        ::unlinkat(folder, temporary.name.c_str(), 0);
        return RewriteInPlace(folder, file, old, bytes);
    }
    // The new file must be on disk before it replaces the old one, or a crash
    // could leave an empty file where the old table was.
    Result<void> done = WriteAll(temporary.fd.get(), bytes);
    if (done && ::fsync(temporary.fd.get()) != 0) done = SystemFailure(errno);
    if (::close(temporary.fd.release()) != 0 && done) done = SystemFailure(errno);
    if (done && ::renameat(folder, temporary.name.c_str(), folder, table.c_str()) != 0) done = SystemFailure(errno);
    if (!done) {
        ::unlinkat(folder, temporary.name.c_str(), 0);
        return Failure{Reason(file, done.Reason())};
    }
    // The rename itself is on disk once the folder is.
    ::fsync(folder);
    return {};
}

}  // namespace vorlek::store
