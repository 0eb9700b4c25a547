#include "table_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

namespace vorlek::store {
namespace {

namespace fs = std::filesystem;

// How long a save waits while the lock stays with one other save.
constexpr auto kLockPatience = std::chrono::seconds(2);
constexpr auto kLockRetry = std::chrono::milliseconds(10);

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
constexpr std::string_view kFree = "free";
constexpr off_t kAliveFrom = off_t{1} << 61;
constexpr std::uint64_t kAliveBytes = std::uint64_t{1} << 40;

off_t AliveByte(std::uint64_t token) { return kAliveFrom + static_cast<off_t>(token % kAliveBytes); }

std::string MarkName(std::uint64_t number) { return std::string(kSaveMark) + std::to_string(number); }

// What a lock asked for found: the lock, or another's lock in the way.
enum class Locking { Locked, HeldByAnother };

// Locks (F_RDLCK, F_WRLCK) or lets go of (F_UNLCK) length bytes from start,
// for the open file, without waiting; a length of 0 reaches past the file's
// end, however far. Fails where the file system keeps no such locks, or with
// another error of the system's.
Result<Locking> LockRange(int fd, short type, off_t start, off_t length) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = length;
    if (::fcntl(fd, F_OFD_SETLK, &range) == 0) return Locking::Locked;
    if (errno == EAGAIN || errno == EACCES || errno == EINTR) return Locking::HeldByAnother;
    return SystemFailure(errno);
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

// The numbers of the table's marks, lowest first, or that the file system
// keeps no user attributes; the system's reason when they cannot be listed.
struct MarkList {
    bool kept = true;  // false where the file system keeps no user attributes
    std::vector<std::uint64_t> numbers;
};

Result<MarkList> MarkNumbers(int fd) {
    const auto failed = [] {
        if (errno == ENOTSUP || errno == EOPNOTSUPP) return Result<MarkList>(MarkList{false, {}});
        return Result<MarkList>(SystemFailure(errno));
    };
    std::string list;
    for (;;) {
        const ssize_t most = ::flistxattr(fd, nullptr, 0);
        if (most < 0) return failed();
        list.resize(static_cast<std::size_t>(most));
        const ssize_t size = ::flistxattr(fd, list.data(), list.size());
        if (size >= 0) {
            list.resize(static_cast<std::size_t>(size));
            break;
        }
        if (errno != ERANGE) return failed();  // ERANGE: more have been set since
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
    return MarkList{true, std::move(numbers)};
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
bool IsStillAtName(int folder, const std::string& name, int fd) {
    struct stat atName {}, open {};
    return ::fstatat(folder, name.c_str(), &atName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
           atName.st_ino == open.st_ino && atName.st_dev == open.st_dev;
}

std::string HeldTooLong(const fs::path& file) {
    return Reason(file, "another save of the table holds its lock file " + LockName(file.filename().string()) +
                            ", and has held it for more than 2 s; nothing saved");
}

std::string MarkHeld(const fs::path& file, const Mark& mark, const Keeper& keeper) {
    const std::string marker = ProcessText(mark.pid);
    if (keeper.save)
        return Reason(file, "the table is being saved by another game (" + marker +
                                "), which has held it for more than 2 s; nothing saved");
    return Reason(file, "the table bears the mark of a save (" + marker + ") that a lock of " +
                            ProcessText(keeper.lockPid) + " on the table has kept for more than 2 s; nothing saved");
}

// What keeps a lock on the whole table from this save.
std::string LockHeld(const fs::path& file, int fd, bool write) {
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

}  // namespace

TableLock::TableLock(const fs::path& file)
    : file_(file),
      folder_(::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      name_(LockName(file.filename().string())),
      table_(file.filename().string()) {
    if (!folder_.valid()) {
        taken_ = Failure{Reason(file, errno)};
        return;
    }
    if (Result<void> held = TakeLockFile(file); !held) {
        taken_ = std::move(held);
        return;
    }
    taken_ = TakeTable(file);
}

TableLock::~TableLock() {
    if (table_lock_.valid()) FreeMark(table_lock_.get());
    // The file goes before the lock does, so that whoever locks it next
    // finds it gone and makes a new one.
    if (lock_.valid() && IsStillAtName(folder_.get(), name_, lock_.get())) ::unlinkat(folder_.get(), name_.c_str(), 0);
}

// Holds the lock file, or finds that it cannot serve; the reason when the
// save cannot go on.
Result<void> TableLock::TakeLockFile(const fs::path& file) {
    auto giveUp = Clock::now() + kLockPatience;
    for (;;) {
        if (!lock_.valid()) {
            VORLEK_TRY_ASSIGN(LockFile opened, Open());
            lock_ = std::move(opened.fd);
            if (!opened.usable) return {};
        }
        if (lock_.valid()) {
            if (::flock(lock_.get(), LOCK_EX | LOCK_NB) == 0) {
                if (IsStillAtName(folder_.get(), name_, lock_.get())) return {};
                lock_ = Descriptor();  // the save before let go of it and took its file away
                giveUp = Clock::now() + kLockPatience;
                continue;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) {
                lock_ = Descriptor();  // a file system without flock: the table's own lock serves
                return {};
            }
            if (!IsStillAtName(folder_.get(), name_, lock_.get())) {
                lock_ = Descriptor();  // handed on meanwhile: the queue moves
                giveUp = Clock::now() + kLockPatience;
                continue;
            }
        }
        if (Clock::now() >= giveUp) {
            lock_ = Descriptor();
            return Failure{HeldTooLong(file)};
        }
        std::this_thread::sleep_for(kLockRetry);
    }
}

// Holds the table by its mark, or by a lock where it takes no mark; a
// table that is not there or that this save cannot open for writing is
// left to the save, which says why. The reason when another save or a
// lock keeps the table past the patience.
Result<void> TableLock::TakeTable(const fs::path& file) {
    auto giveUp = Clock::now() + kLockPatience;
    for (;;) {
        Descriptor table(::openat(folder_.get(), table_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat status {};
        if (!table.valid() || ::fstat(table.get(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
        VORLEK_TRY_ASSIGN(const Marking marking, SetMark(table.get(), file, giveUp));
        switch (marking) {
            case Marking::Marked: break;
            case Marking::NoMarks: VORLEK_TRY(LockTable(table.get(), !lock_.valid(), file, giveUp)); break;
            case Marking::Failed: VORLEK_TRY(LockTable(table.get(), true, file, giveUp)); break;
        }
        if (IsStillAtName(folder_.get(), table_, table.get())) {
            table_lock_ = std::move(table);
            return {};
        }
        FreeMark(table.get());
        giveUp = Clock::now() + kLockPatience;  // replaced meanwhile: the new one
    }
}

Result<TableLock::Marking> TableLock::SetMark(int fd, const fs::path& file, Clock::time_point& giveUp) {
    const std::uint64_t token = RandomBits();
    // The lock first, so that the mark is never without it.
    for (;;) {
        const Result<Locking> alive = LockRange(fd, F_RDLCK, AliveByte(token), 1);
        if (!alive) return Marking::NoMarks;
        if (*alive == Locking::Locked) break;
        // Only a write lock on the whole table stops it: a save that takes no mark.
        if (Clock::now() >= giveUp) {
            return Failure{LockHeld(file, fd, true)};
        }
        std::this_thread::sleep_for(kLockRetry);
    }
    const auto letGo = [&](Result<Marking> marking) {
        // Letting go of a lock this open file holds fails on no file system
        // that gave it; and the lock goes with the table's descriptor anyway.
        static_cast<void>(LockRange(fd, F_UNLCK, AliveByte(token), 1));
        return marking;
    };
    const std::string value = MarkValue(token);
    std::optional<std::uint64_t> waitingFor;
    for (;;) {
        // Marks that change under this save at every look, past the patience.
        if (Clock::now() >= giveUp + kLockPatience) {
            return letGo(Failure{Reason(file, "other saves kept changing the table's marks; nothing saved")});
        }
        // Why the marks cannot be listed is not said: the save then locks the table instead.
        const Result<MarkList> marks = MarkNumbers(fd);
        if (!marks) return letGo(Marking::Failed);
        if (!marks->kept) return letGo(Marking::NoMarks);
        const std::vector<std::uint64_t>& numbers = marks->numbers;
        std::uint64_t next = 0;
        if (!numbers.empty()) {
            const std::optional<Mark> last = ReadMark(fd, numbers.back());
            if (!last) continue;  // changed since it was listed
            std::optional<Keeper> keeper;
            if (last->value != kFree) keeper = KeeperOf(fd, *last);
            if (keeper) {
                if (waitingFor != last->number) {
                    waitingFor = last->number;  // another save has it now: the queue moves
                    giveUp = Clock::now() + kLockPatience;
                }
                if (Clock::now() >= giveUp) {
                    return letGo(Failure{MarkHeld(file, *last, *keeper)});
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
        const Result<MarkList> now = MarkNumbers(fd);
        if (!now || !now->kept || now->numbers.empty() || now->numbers.back() != next) {
            ::fremovexattr(fd, name.c_str());
            if (!now || !now->kept) return letGo(Marking::Failed);
            continue;
        }
        for (const std::uint64_t lower : now->numbers)
            if (lower < next) ::fremovexattr(fd, MarkName(lower).c_str());
        mark_ = {next, value};
        return Marking::Marked;
    }
}

// Frees this save's mark on the file open as fd, where it has one.
void TableLock::FreeMark(int fd) {
    if (!mark_) return;
    const std::optional<Mark> now = ReadMark(fd, mark_->first);
    // Not reported: by now the table is saved, or the save has failed for a
    // reason of its own, and there is nothing left to undo. A table replaced
    // by a new file took none of the marks with it. Writing "free" over the
    // mark this save set on a table written over in place fails only where
    // the user has lost the right to write the table meanwhile; the mark then
    // names this program, a save that meets it while this program runs fails
    // after its patience naming the process, and once it ends nothing keeps it.
    if (now && now->value == mark_->second)
        ::fsetxattr(fd, MarkName(mark_->first).c_str(), kFree.data(), kFree.size(), XATTR_REPLACE);
    mark_.reset();
}

// Locks the whole table, for writing or for reading, waiting within the
// patience; the reason when it cannot.
Result<void> TableLock::LockTable(int fd, bool write, const fs::path& file, Clock::time_point& giveUp) {
    for (;;) {
        const Result<Locking> locked = LockRange(fd, write ? F_WRLCK : F_RDLCK, 0, 0);
        if (!locked) {
            // A file system without such locks: the lock file serves alone.
            if (!write) return {};
            return Failure{Reason(file, "cannot lock the table: " + locked.Reason() + "; nothing saved")};
        }
        if (*locked == Locking::Locked) return {};
        if (Clock::now() >= giveUp) return Failure{LockHeld(file, fd, write)};
        std::this_thread::sleep_for(kLockRetry);
    }
}

// The lock file at the name, made if there is none; the reason when one made
// here cannot be given what the table's other writers need.
Result<TableLock::LockFile> TableLock::Open() {
    const int folder = folder_.get();
    Descriptor fd(::openat(folder, name_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid() && errno == ENOENT) return Make();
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
        const bool usable =
            errno == EACCES && ::fstatat(folder, name_.c_str(), &lock, AT_SYMLINK_NOFOLLOW) == 0 && ours();
        return LockFile{std::move(fd), usable};
    }
    if (::fstat(fd.get(), &lock) != 0 || !ours()) return LockFile{Descriptor(), false};
    if (lock.st_nlink == 0) return LockFile{Descriptor(), true};  // its save has just taken it away
    return LockFile{std::move(fd), true};
}

Result<TableLock::LockFile> TableLock::Make() {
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
        const bool usable = errno == EEXIST;
        return LockFile{std::move(fd), usable};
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
            return Failure{Reason(file_, "the save's lock file " + name_ + " cannot be given the table's " + failed +
                                             ": " + std::strerror(error) + "; nothing saved")};
        }
    }
    return LockFile{std::move(fd), true};
}

}  // namespace vorlek::store
