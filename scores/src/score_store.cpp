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
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace vorlek {
namespace {

namespace fs = std::filesystem;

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

// The file itself, or what a chain of trusted symbolic links leads to: the
// name the table's bytes are read from and saved to.
Result<fs::path> Resolve(const fs::path& file) {
    fs::path path = file;
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
        if (!TrustedLink(path, status))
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

// --- the mark of a save ----------------------------------------------------------------

// A save marks the table it writes with a user attribute, which only those
// who may write a file can set: whoever may only read the table can neither
// set a mark nor take one away, whatever locks they hold. The marks are
// numbered, kSaveMark followed by 0, 1, 2...; the mark of the highest number
// is the one that counts. A save takes the table by setting the mark after it,
// which the system sets only where there is none (XATTR_CREATE), so that of
// saves that try at once one alone has it; it may do so once the mark before
// is free (its save has done) or its save no longer runs (it was killed). It
// then takes the lower marks away, and when it is done writes "free" into its
// own, which stays as the one that counts: one that counts is never taken
// away, so that a save that read the marks long ago cannot take a number
// whose mark has gone and seem to have the table beside another save.
//
// Whether a mark's save still runs: the mark names its process, with the
// time it started, the system's boot and its process numbers' namespace.
// Where a save sees the same boot and namespace, the process answers, and no
// lock of a reader's can make an ended save seem alive. Elsewhere (another
// machine sharing the folder, another namespace, a process hidden from
// others) the read lock that a save holds on one byte past the table's end,
// chosen by its token, answers, and a reader's lock over that byte could make
// a killed save's mark seem alive while the lock is held.
constexpr std::string_view kSaveMark = "user.vorlek.save-lock.";
constexpr std::string_view kFree = "free";
constexpr off_t kAliveFrom = off_t{1} << 61;
constexpr std::uint64_t kAliveBytes = std::uint64_t{1} << 40;

off_t AliveByte(std::uint64_t token) { return kAliveFrom + static_cast<off_t>(token % kAliveBytes); }

std::string MarkName(std::uint64_t number) { return std::string(kSaveMark) + std::to_string(number); }

std::uint64_t RandomBits() {
    std::random_device device;
    return (std::uint64_t{device()} << 32) | device();
}

// 16 hex digits.
std::string Hex(std::uint64_t bits) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (int shift = 60; shift >= 0; shift -= 4) hex += kHex[(bits >> shift) & 15];
    return hex;
}

// Locks (F_RDLCK, F_WRLCK) or lets go of (F_UNLCK) length bytes from start,
// for the open file; a length of 0 reaches past the file's end, however far.
bool LockRange(int fd, short type, off_t start, off_t length) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = length;
    return ::fcntl(fd, F_OFD_SETLK, &range) == 0;
}

// A lock of another open file that a write lock would meet: its kind and, for
// a process's own lock (not an open file's, as a save's are), the process.
struct LockMet {
    short type = F_WRLCK;
    pid_t pid = 0;
};

// None when nothing in the range would stop a write lock. A lock that cannot
// be looked for counts as one met.
std::optional<LockMet> LockIn(int fd, off_t start, off_t length) {
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = length;
    if (::fcntl(fd, F_OFD_GETLK, &range) != 0) return LockMet{};
    if (range.l_type == F_UNLCK) return std::nullopt;
    return LockMet{range.l_type, range.l_pid};
}

std::string ProcessText(long pid) { return pid > 0 ? "process " + std::to_string(pid) : std::string("a process"); }

std::string FirstLine(const char* file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// When the process started, in clock ticks since the boot; none when it
// cannot be seen.
std::optional<unsigned long long> StartOf(long pid) {
    const std::string stat = FirstLine(("/proc/" + std::to_string(pid) + "/stat").c_str());
    // The name in parentheses may hold blanks; the start is the 20th field after it.
    std::istringstream fields(stat.substr(std::min(stat.size(), stat.rfind(')') + 1)));
    std::string field;
    for (int i = 0; i < 19 && fields >> field; ++i) {
    }
    unsigned long long start = 0;
    if (!(fields >> start)) return std::nullopt;
    return start;
}

// This system's boot and this process's namespace of process numbers; empty
// where /proc does not tell them.
const std::string& Here() {
    static const std::string here = [] {
        std::error_code error;
        const std::string names = fs::read_symlink("/proc/self/ns/pid", error).string();
        const std::string boot = FirstLine("/proc/sys/kernel/random/boot_id");
        return error || names.empty() || boot.empty() ? std::string() : names + '/' + boot;
    }();
    return here;
}

// The numbers of the table's marks, lowest first; none when the file
// system keeps no user attributes or they cannot be listed.
std::optional<std::vector<std::uint64_t>> MarkNumbers(int fd) {
    std::string list;
    for (;;) {
        const ssize_t most = ::flistxattr(fd, nullptr, 0);
        if (most < 0) return std::nullopt;
        list.resize(static_cast<std::size_t>(most));
        const ssize_t size = ::flistxattr(fd, list.data(), list.size());
        if (size >= 0) {
            list.resize(static_cast<std::size_t>(size));
            break;
        }
        if (errno != ERANGE) return std::nullopt;  // ERANGE: more have been set since
    }
    std::vector<std::uint64_t> numbers;
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = std::min(list.find('\0', at), list.size());
        const std::string_view name = std::string_view(list).substr(at, end - at);
        at = end + 1;
        if (!name.starts_with(kSaveMark)) continue;
        const std::string_view digits = name.substr(kSaveMark.size());
        std::uint64_t number = 0;
        const auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error == std::errc{} && last == digits.data() + digits.size()) numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// A mark as read: its number and bytes, and what they tell when they have
// this program's form, "TOKEN PID START HERE" with TOKEN of 16 hex digits.
struct Mark {
    std::uint64_t number = 0;
    std::string value;
    std::optional<std::uint64_t> token;
    long pid = 0;
    unsigned long long start = 0;
    std::string here;
};

std::string MarkValue(std::uint64_t token) {
    const long pid = ::getpid();
    return Hex(token) + ' ' + std::to_string(pid) + ' ' + std::to_string(StartOf(pid).value_or(0)) + ' ' + Here();
}

// The mark of that number; none when it is not there.
std::optional<Mark> ReadMark(int fd, std::uint64_t number) {
    char value[256];
    const ssize_t size = ::fgetxattr(fd, MarkName(number).c_str(), value, sizeof value);
    if (size < 0 && errno != ERANGE) return std::nullopt;
    Mark mark;
    mark.number = number;
    if (size < 0) return mark;  // longer than any of this program's
    mark.value.assign(value, static_cast<std::size_t>(size));
    std::istringstream words(mark.value);
    std::string token;
    long pid = 0;
    unsigned long long start = 0;
    if (!(words >> token >> pid >> start) || token.size() != 16 || pid <= 0) return mark;
    std::uint64_t bits = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), bits, 16);
    if (error != std::errc{} || end != token.data() + token.size()) return mark;
    mark.token = bits;
    mark.pid = pid;
    mark.start = start;
    words >> mark.here;
    return mark;
}

// What keeps a mark: its save, which still runs, or a lock on its byte, which
// may be a reader's that keeps the mark of a save that has ended. None for a
// mark that is free, that nothing keeps, or that is not of this program's form.
struct Keeper {
    bool save = false;  // the save's own process, or its lock
    pid_t lockPid = 0;  // the process of a lock that is not a save's
};

std::optional<Keeper> KeeperOf(int fd, const Mark& mark) {
    if (!mark.token) return std::nullopt;
    if (!Here().empty() && mark.here == Here()) {
        if (::kill(static_cast<pid_t>(mark.pid), 0) != 0 && errno == ESRCH) return std::nullopt;
        if (const std::optional<unsigned long long> start = StartOf(mark.pid)) {
            if (*start != mark.start) return std::nullopt;  // its number has gone to another process
            return Keeper{true, 0};
        }
    }
    const std::optional<LockMet> lock = LockIn(fd, AliveByte(*mark.token), 1);
    if (!lock) return std::nullopt;
    // A save's lock is an open file's, which names no process.
    return lock->pid > 0 ? Keeper{false, lock->pid} : Keeper{true, 0};
}

// Whether the name in folder still is the file open as fd.
bool StillAtName(int folder, const std::string& name, int fd) {
    struct stat atName {}, open {};
    return ::fstatat(folder, name.c_str(), &atName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
           atName.st_ino == open.st_ino && atName.st_dev == open.st_dev;
}

// Holds the table while a save reads and writes it, so that two programs'
// saves come one after the other, and so that nobody who may only read the
// table can hold up those who may write it. Every save takes it the same way:
// - First the lock file beside the table, where the save may make one: only
//   those who may write the table can open it, so readers cannot hold it. It
//   is made by the save that takes it and taken away by it when done; a save
//   that finds the name taken away or given to a new file tries again, as the
//   lock has changed hands. It keeps the saves apart before there is a table.
// - Then the table's mark (above), which every save that may write the table
//   can set, whoever holds the folder: a group's table or one shared by an
//   ACL in root's folder, or one whose lock file's name another user has taken.
// - On a file system that keeps no user attributes (ramfs), a lock on the
//   table itself instead: a read lock for a save that holds the lock file,
//   and a write lock for one that cannot use it, or that cannot set the mark
//   for another reason. No save of one kind shares the table with one of
//   another: a write lock meets a marked save's lock on its byte. A program
//   that may only read the table can hold such a write lock up with a read
//   lock of its own, and no lock the system has is one that only writers can
//   take; two saves writing one file at once could leave it in pieces, so the
//   save waits all the same and, past the patience, fails saying what holds it.
// Waiting ends only when one other save keeps the table past the patience: a
// queue of saves that each finish in time is waited for.
class TableLock {
  public:
    explicit TableLock(const fs::path& file)
        : file_(file),
          folder_(::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
          name_(LockName(file.filename().string())),
          table_(file.filename().string()) {
        if (!folder_.valid()) {
            taken_ = Failure{Reason(file, errno)};
            return;
        }
        if (!TakeLockFile(file)) return;
        TakeTable(file);
    }
    ~TableLock() {
        if (table_lock_.valid()) FreeMark(table_lock_.get());
        // The file goes before the lock does, so that whoever locks it next
        // finds it gone and makes a new one.
        if (lock_.valid() && StillAtName(folder_.get(), name_, lock_.get())) ::unlinkat(folder_.get(), name_.c_str(), 0);
    }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;

    // Whether the lock is held; why not when it is not.
    const Result<void>& Taken() const { return taken_; }
    int folder() const { return folder_.get(); }

  private:
    using Clock = std::chrono::steady_clock;

    static std::string HeldTooLong(const fs::path& file) {
        return Reason(file, "another save of the table holds its lock file " + LockName(file.filename().string()) +
                                ", and has held it for more than 2 s; nothing saved");
    }

    // Holds the lock file, or finds that it cannot serve; false on failure.
    bool TakeLockFile(const fs::path& file) {
        auto giveUp = Clock::now() + kLockPatience;
        for (;;) {
            if (!lock_.valid()) {
                bool usable = true;
                lock_ = Open(usable);
                if (!taken_) return false;
                if (!usable) return true;
            }
            if (lock_.valid()) {
                if (::flock(lock_.get(), LOCK_EX | LOCK_NB) == 0) {
                    if (StillAtName(folder_.get(), name_, lock_.get())) return true;
                    lock_ = Descriptor();  // the save before let go of it and took its file away
                    giveUp = Clock::now() + kLockPatience;
                    continue;
                }
                if (errno != EWOULDBLOCK && errno != EINTR) {
                    lock_ = Descriptor();  // a file system without flock: the table's own lock serves
                    return true;
                }
                if (!StillAtName(folder_.get(), name_, lock_.get())) {
                    lock_ = Descriptor();  // handed on meanwhile: the queue moves
                    giveUp = Clock::now() + kLockPatience;
                    continue;
                }
            }
            if (Clock::now() >= giveUp) {
                taken_ = Failure{HeldTooLong(file)};
                lock_ = Descriptor();
                return false;
            }
            std::this_thread::sleep_for(kLockRetry);
        }
    }

    // Holds the table by its mark, or by a lock where it takes no mark; a
    // table that is not there or that this save cannot open for writing is
    // left to the save, which says why.
    void TakeTable(const fs::path& file) {
        auto giveUp = Clock::now() + kLockPatience;
        for (;;) {
            Descriptor table(::openat(folder_.get(), table_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            struct stat status {};
            if (!table.valid() || ::fstat(table.get(), &status) != 0 || !S_ISREG(status.st_mode)) return;
            switch (SetMark(table.get(), file, giveUp)) {
                case Marking::Marked: break;
                case Marking::Refused: return;
                case Marking::NoMarks:
                    if (!LockTable(table.get(), !lock_.valid(), file, giveUp)) return;
                    break;
                case Marking::Failed:
                    if (!LockTable(table.get(), true, file, giveUp)) return;
                    break;
            }
            if (StillAtName(folder_.get(), table_, table.get())) {
                table_lock_ = std::move(table);
                return;
            }
            FreeMark(table.get());
            giveUp = Clock::now() + kLockPatience;  // replaced meanwhile: the new one
        }
    }

    enum class Marking {
        Marked,   // this save has the mark
        NoMarks,  // the file system keeps no user attributes
        Failed,   // the mark cannot be set for another reason
        Refused,  // another's mark stayed past the patience: taken_ says why
    };

    Marking SetMark(int fd, const fs::path& file, Clock::time_point& giveUp) {
        const std::uint64_t token = RandomBits();
        // The lock first, so that the mark is never without it.
        while (!LockRange(fd, F_RDLCK, AliveByte(token), 1)) {
            // Only a write lock on the whole table stops it: a save that takes no mark.
            if (errno != EAGAIN && errno != EACCES && errno != EINTR) return Marking::NoMarks;
            if (Clock::now() >= giveUp) {
                taken_ = Failure{LockHeld(file, fd, true)};
                return Marking::Refused;
            }
            std::this_thread::sleep_for(kLockRetry);
        }
        const auto letGo = [&](Marking marking) {
            LockRange(fd, F_UNLCK, AliveByte(token), 1);
            return marking;
        };
        const std::string value = MarkValue(token);
        std::optional<std::uint64_t> waitingFor;
        for (;;) {
            // Marks that change under this save at every look, past the patience.
            if (Clock::now() >= giveUp + kLockPatience) {
                taken_ = Failure{Reason(file, "other saves kept changing the table's marks; nothing saved")};
                return letGo(Marking::Refused);
            }
            const std::optional<std::vector<std::uint64_t>> numbers = MarkNumbers(fd);
            if (!numbers) return letGo(errno == ENOTSUP || errno == EOPNOTSUPP ? Marking::NoMarks : Marking::Failed);
            std::uint64_t next = 0;
            if (!numbers->empty()) {
                const std::optional<Mark> last = ReadMark(fd, numbers->back());
                if (!last) continue;  // changed since it was listed
                std::optional<Keeper> keeper;
                if (last->value != kFree) keeper = KeeperOf(fd, *last);
                if (keeper) {
                    if (waitingFor != last->number) {
                        waitingFor = last->number;  // another save has it now: the queue moves
                        giveUp = Clock::now() + kLockPatience;
                    }
                    if (Clock::now() >= giveUp) {
                        taken_ = Failure{MarkHeld(file, *last, *keeper)};
                        return letGo(Marking::Refused);
                    }
                    std::this_thread::sleep_for(kLockRetry);
                    continue;
                }
                next = last->number + 1;
            }
            const std::string name = MarkName(next);
            if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), XATTR_CREATE) != 0) {
                if (errno == EEXIST) continue;  // another save has taken that number
                return letGo(errno == ENOTSUP || errno == EOPNOTSUPP ? Marking::NoMarks : Marking::Failed);
            }
            // A save that read the marks before a higher one was set may set
            // a lower one that has been taken away: that one does not count.
            const std::optional<std::vector<std::uint64_t>> now = MarkNumbers(fd);
            if (!now || now->back() != next) {
                ::fremovexattr(fd, name.c_str());
                if (!now) return letGo(Marking::Failed);
                continue;
            }
            for (const std::uint64_t lower : *now)
                if (lower < next) ::fremovexattr(fd, MarkName(lower).c_str());
            mark_ = {next, value};
            return Marking::Marked;
        }
    }

    // Frees this save's mark on the file open as fd, where it has one.
    void FreeMark(int fd) {
        if (!mark_) return;
        const std::optional<Mark> now = ReadMark(fd, mark_->first);
        if (now && now->value == mark_->second)
            ::fsetxattr(fd, MarkName(mark_->first).c_str(), kFree.data(), kFree.size(), XATTR_REPLACE);
        mark_.reset();
    }

    static std::string MarkHeld(const fs::path& file, const Mark& mark, const Keeper& keeper) {
        const std::string marker = ProcessText(mark.pid);
        if (keeper.save)
            return Reason(file, "the table is being saved by another game (" + marker +
                                    "), which has held it for more than 2 s; nothing saved");
        return Reason(file, "the table bears the mark of a save (" + marker + ") that a lock of " +
                                ProcessText(keeper.lockPid) + " on the table has kept for more than 2 s; nothing saved");
    }

    // Locks the whole table, for writing or for reading, waiting within the
    // patience; false, with taken_ saying why, when it cannot.
    bool LockTable(int fd, bool write, const fs::path& file, Clock::time_point& giveUp) {
        for (;;) {
            if (LockRange(fd, write ? F_WRLCK : F_RDLCK, 0, 0)) return true;
            if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
                // A file system without such locks: the lock file serves alone.
                if (!write) return true;
                taken_ = Failure{
                    Reason(file, std::string("cannot lock the table: ") + std::strerror(errno) + "; nothing saved")};
                return false;
            }
            if (Clock::now() >= giveUp) {
                taken_ = Failure{LockHeld(file, fd, write)};
                return false;
            }
            std::this_thread::sleep_for(kLockRetry);
        }
    }

    // What keeps a lock on the whole table from this save.
    static std::string LockHeld(const fs::path& file, int fd, bool write) {
        const std::optional<LockMet> met = LockIn(fd, 0, 0);
        const std::string holder = met && met->pid > 0 ? " (" + ProcessText(met->pid) + ")" : std::string();
        if (write && met && met->type == F_RDLCK)
            return Reason(file, "a program that reads the table" + holder +
                                    " has held a read lock on it for more than 2 s, and on this file system no "
                                    "save can shut out other saves but by a write lock, which a read lock holds "
                                    "up; nothing saved");
        return Reason(file, "another program" + holder +
                                " has held a write lock on the table for more than 2 s; nothing saved");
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
            // The user's umask may have taken some of the mode away. A lock
            // file that the table's other writers cannot open would keep
            // their saves waiting in vain: it goes, and the save says why.
            const std::string acl = WritersOnlyAcl(file_);
            const char* failed = ::fchmod(fd.get(), mode) != 0 ? "mode"
                                 : !acl.empty() && ::fsetxattr(fd.get(), kAccessAcl, acl.data(), acl.size(), 0) != 0
                                     ? "ACL"
                                     : nullptr;
            if (failed != nullptr) {
                const int error = errno;
                ::unlinkat(folder, name_.c_str(), 0);
                taken_ = Failure{Reason(file_, "the save's lock file " + name_ + " cannot be given the table's " +
                                                   failed + ": " + std::strerror(error) + "; nothing saved")};
                usable = false;
                return Descriptor();
            }
        }
        return fd;
    }

    fs::path file_;
    Descriptor folder_;
    std::string name_;
    std::string table_;       // its name in the folder
    Descriptor lock_;         // held while valid; closing it lets the lock go
    Descriptor table_lock_;   // the table, marked or locked while valid
    std::optional<std::pair<std::uint64_t, std::string>> mark_;  // this save's mark's number and value, while it has one
    Result<void> taken_;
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

// Attributes that the system's security module sets on every new file
// itself, and the mark of the save that writes it, which is the old file's.
bool NotCopied(const std::string& name) { return name.starts_with("security.") || name.starts_with(kSaveMark); }

// Gives the new file the old one's extended attributes, its ACL among them,
// and no others; false when that cannot be done.
bool CopyAttributes(int from, int to) {
    std::vector<std::string> names, present;
    if (!AttributeNames(from, names) || !AttributeNames(to, present)) return false;
    for (const std::string& name : present)
        if (!NotCopied(name) && std::find(names.begin(), names.end(), name) == names.end() &&
            ::fremovexattr(to, name.c_str()) != 0)
            return false;
    for (const std::string& name : names) {
        if (NotCopied(name)) continue;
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
    std::string before(static_cast<std::size_t>(now.st_size), '\0');
    if (!ReadAllAt(fd.get(), before)) return Failure{Reason(file, errno == 0 ? EIO : errno)};
    const SizeSignalHeld held;
    if (bytes.size() > before.size() &&
        ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        return Failure{Reason(file, std::string(std::strerror(errno)) + "; nothing saved")};
    // The new bytes first and the end cut after, so that the file is never
    // empty or shorter than either table on the way.
    if (WriteWhole(fd.get(), bytes)) {
        if (::close(fd.release()) != 0) return Failure{Reason(file, errno)};
        return {};
    }
    const int error = errno;
    if (WriteWhole(fd.get(), before))
        return Failure{Reason(file, std::string(std::strerror(error)) + "; the table is as it was")};
    return Failure{
        Reason(file, std::string(std::strerror(error)) + "; the old table could not be written back whole either")};
}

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
    std::string temporary;
    Descriptor fd = CreateTemporary(folder, table, temporary);
    if (!fd.valid()) {
        if (exists && (errno == EACCES || errno == EPERM)) return RewriteInPlace(folder, file, old, bytes);
        return Failure{Reason(file, errno)};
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
        return Failure{Reason(file, error)};
    }
    // The rename itself is on disk once the folder is.
    ::fsync(folder);
    return {};
}

}  // namespace

Result<ReadResult> LoadScores(const fs::path& file, ScoreRows& rows) {
    VORLEK_TRY_ASSIGN(const fs::path resolved, Resolve(file));
    return ReadResolved(resolved, rows);
}

Result<ReadResult> ReadScoreBytes(const fs::path& file, std::string& bytes) {
    VORLEK_TRY_ASSIGN(const fs::path resolved, Resolve(file));
    std::string read;
    const Result<ReadResult> outcome =
        ReadResolvedBytes(resolved, [&read](std::string_view piece) { read.append(piece); });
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
    const Result<ReadResult> read = ReadResolved(resolved, base);
    if (!read) return Failure{read.Reason() + "; the table cannot be read, so it is not replaced"};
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

fs::path SaveLockFile(const fs::path& table) { return FolderOf(table) / LockName(table.filename().string()); }

fs::path ProgramFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path(".") : program.parent_path();
}

std::string RandomHex() { return Hex(RandomBits()); }

}  // namespace vorlek
