#include "vorlek/recording_files.h"

#include "vorlek/score_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>
#include <utility>

namespace vorlek {
namespace fs = std::filesystem;

FileHandle::~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    FileHandle old(std::exchange(fd_, other.Release()));
    return *this;
}

int FileHandle::Release() { return std::exchange(fd_, -1); }

namespace {

std::string Said(int error) { return std::strerror(error); }


bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

fs::path Canonical(const fs::path& path) {
    std::error_code ignored;
    const fs::path canonical = fs::weakly_canonical(fs::absolute(path, ignored), ignored);
    return canonical.empty() ? path : canonical;
}

// Whether the symbolic link link, in the folder holder, may be followed: it
// is the user's or root's, in a folder of the user's or root's that nobody
// else may change, or that has the sticky bit, so that nobody else can have
// put the link there, moved it or changed where it leads.
bool MayFollow(const struct stat& holder, const struct stat& link) {
    const uid_t user = ::geteuid();
    const auto trusted = [user](uid_t owner) { return owner == user || owner == 0; };
    return trusted(link.st_uid) && trusted(holder.st_uid) &&
           ((holder.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (holder.st_mode & S_ISVTX) != 0);
}

constexpr int kMostLinks = 40;  // as the system follows at most

// Opens the folder folder one name at a time from the root or the working
// folder, following a symbolic link on the way only when MayFollow allows:
// a link that another user controls leads nowhere.
Result<FileHandle> OpenFolderSafely(const fs::path& folder) {
    FileHandle at(::open(folder.is_absolute() ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!at.Valid()) return Failure{Said(errno)};
    std::deque<std::string> rest;
    for (const fs::path& part : folder.relative_path()) rest.push_back(part.string());
    fs::path walked = folder.is_absolute() ? fs::path("/") : fs::path();
    int links = 0;
    while (!rest.empty()) {
        const std::string name = std::move(rest.front());
        rest.pop_front();
        if (name.empty() || name == ".") continue;
        struct stat status {}, holder {};
        if (::fstatat(at.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || ::fstat(at.Get(), &holder) != 0)
            return Failure{Said(errno)};
        if (S_ISLNK(status.st_mode)) {
            if (!MayFollow(holder, status))
                return Failure{(walked / name).string() +
                               ": a symbolic link that another user may have put or changed; not followed"};
            if (++links > kMostLinks) return Failure{(walked / name).string() + ": " + Said(ELOOP)};
            // A link's own size may say nothing of its target (the system's
            // links in /proc give 0): room for the longest path there is.
            std::string target(std::max<std::size_t>(static_cast<std::size_t>(status.st_size), PATH_MAX) + 1, '\0');
            const ssize_t size = ::readlinkat(at.Get(), name.c_str(), target.data(), target.size());
            if (size < 0 || static_cast<std::size_t>(size) >= target.size())
                return Failure{(walked / name).string() + ": " + Said(size < 0 ? errno : ENAMETOOLONG)};
            target.resize(static_cast<std::size_t>(size));
            const fs::path leadsTo(target);
            std::vector<std::string> parts;
            for (const fs::path& part : leadsTo.relative_path()) parts.push_back(part.string());
            rest.insert(rest.begin(), parts.begin(), parts.end());
            if (leadsTo.is_absolute()) {
                at = FileHandle(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (!at.Valid()) return Failure{Said(errno)};
                walked = "/";
            }
            continue;
        }
        FileHandle next(::openat(at.Get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.Valid()) return Failure{Said(errno)};
        at = std::move(next);
        walked /= name;
    }
    return at;
}

constexpr std::string_view kRecordingMark = ".recording-";
constexpr std::size_t kMostNameBytes = NAME_MAX;

// The start of the temporary names of a recording of name: ".NAME.recording-",
// with NAME cut so that 16 hex digits more still make a name the system takes.
std::string TemporaryStart(const std::string& name) {
    const std::size_t room = kMostNameBytes - 1 - kRecordingMark.size() - 16;
    return "." + name.substr(0, room) + std::string(kRecordingMark);
}

bool IsHex(std::string_view text) { return text.find_first_not_of("0123456789abcdef") == std::string_view::npos; }

// Removes what recordings of name that were killed before their first event
// left: the user's own plain files of that temporary name that no live
// recording holds locked.
void RemoveRecordingLeftovers(int folder, const std::string& name) {
    const std::string start = TemporaryStart(name);
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return;
    DIR* entries = ::fdopendir(listed);
    if (entries == nullptr) {
        ::close(listed);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view found = entry->d_name;
        if (!found.starts_with(start) || found.size() != start.size() + 16 || !IsHex(found.substr(start.size())))
            continue;
        FileHandle fd(::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat status {};
        if (!fd.Valid() || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
            status.st_uid != ::geteuid() || status.st_nlink != 1 || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
}

}  // namespace

// --- the recording written -----------------------------------------------------------

Result<RecordingFile> RecordingFile::Create(const fs::path& file, const std::vector<std::filesystem::path>& keep) {
    const std::string name = file.filename().string();
    if (name.empty() || name == "." || name == "..") {
        return Failure{"names a folder, not a file"};
    }
    const fs::path folderPath = file.has_parent_path() ? file.parent_path() : fs::path(".");
    VORLEK_TRY_ASSIGN(FileHandle folder, OpenFolderSafely(folderPath));
    struct stat old {};
    const bool exists = ::fstatat(folder.Get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) {
        return Failure{Said(errno)};
    }
    // The same file by its name, for one not made yet, or by what it is.
    const fs::path canonical = Canonical(file);
    for (const fs::path& kept : keep) {
        struct stat keptStatus {};
        const bool same = (!kept.empty() && Canonical(kept) == canonical) ||
                          (exists && !kept.empty() && ::stat(kept.c_str(), &keptStatus) == 0 && SameFile(old, keptStatus));
        if (same) {
            return Failure{"the game reads that file; a recording would replace it"};
        }
    }
    if (!exists) {
        FileHandle fd(::openat(folder.Get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd.Valid()) {
            return Failure{Said(errno)};
        }
        RecordingFile made(std::move(folder), std::move(fd), name, "");
        made.made_ = true;
        return made;
    }
    if (S_ISLNK(old.st_mode)) {
        return Failure{"a symbolic link; not followed"};
    }
    if (!S_ISREG(old.st_mode)) {
        return Failure{"not a regular file"};
    }
    if (old.st_uid != ::geteuid()) {
        return Failure{"another user's file; not replaced"};
    }
    // The old recording stays until this one has its first event. Its new
    // file is locked while this recording lives, so that only those of
    // recordings that were killed are taken for leftovers.
    RemoveRecordingLeftovers(folder.Get(), name);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string temporary = TemporaryStart(name) + RandomHex();
        FileHandle fd(::openat(folder.Get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                               old.st_mode & 0666));
        if (fd.Valid()) {
            ::flock(fd.Get(), LOCK_EX | LOCK_NB);
            return RecordingFile(std::move(folder), std::move(fd), name, temporary);
        }
        if (errno != EEXIST) break;
    }
    return Failure{Said(errno)};
}

RecordingFile::RecordingFile(FileHandle folder, FileHandle file, std::string name, std::string temporary)
    : folder_(std::move(folder)), file_(std::move(file)), name_(std::move(name)), temporary_(std::move(temporary)) {}

RecordingFile::RecordingFile(RecordingFile&& other) noexcept
    : folder_(std::move(other.folder_)),
      file_(std::move(other.file_)),
      name_(std::move(other.name_)),
      temporary_(std::exchange(other.temporary_, {})),
      length_(other.length_),
      made_(std::exchange(other.made_, false)),
      written_(std::move(other.written_)) {}

RecordingFile::~RecordingFile() {
    if (!temporary_.empty() && folder_.Valid()) ::unlinkat(folder_.Get(), temporary_.c_str(), 0);
    // A file made at the name that never had a byte written whole (its first
    // write failed on a full disk) goes, so that a refused recording leaves
    // nothing; only while the name still leads to it.
    if (made_ && length_ == 0 && folder_.Valid() && file_.Valid()) {
        struct stat mine {}, named {};
        if (::fstat(file_.Get(), &mine) == 0 && ::fstatat(folder_.Get(), name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(mine, named))
            ::unlinkat(folder_.Get(), name_.c_str(), 0);
    }
}

Result<void> RecordingFile::Write(std::string_view bytes, bool publish) {
    if (!written_) return written_;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::pwrite(file_.Get(), bytes.data() + done, bytes.size() - done,
                                         static_cast<off_t>(length_ + done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            written_ = Failure{Said(written < 0 ? errno : ENOSPC)};
            // A line cut in the middle would make the whole file unreadable
            // as a script: the file ends at the last whole write instead.
            if (::ftruncate(file_.Get(), static_cast<off_t>(length_)) != 0) {
                // The part stays; a reader takes it for a cut last line.
            }
            return written_;
        }
        done += static_cast<std::size_t>(written);
    }
    length_ += bytes.size();
    if (publish && !temporary_.empty()) {
        if (::renameat(folder_.Get(), temporary_.c_str(), folder_.Get(), name_.c_str()) != 0) {
            written_ = Failure{Said(errno)};
            return written_;
        }
        temporary_.clear();
    }
    return {};
}

// --- the recording read ----------------------------------------------------------------

Result<RecordingSource> RecordingSource::Open(const fs::path& file) {
    // Without waiting: a FIFO with no writer would hold the program here.
    FileHandle fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        return Failure{Said(errno)};
    }
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0) {
        return Failure{Said(errno)};
    }
    if (!S_ISREG(status.st_mode)) {
        return Failure{S_ISDIR(status.st_mode) ? "a folder, not a recorded game"
                                               : "not a regular file: a recorded game is read from a file"};
    }
    if (static_cast<std::uintmax_t>(status.st_size) > kMostRecordingBytes) {
        return Failure{"larger than 256 MiB: too large to be a recorded game"};
    }
    return RecordingSource(std::move(fd));
}

Result<void> RecordingSource::Fill() {
    buffer_.erase(0, start_);
    start_ = 0;
    char piece[1 << 16];
    for (;;) {
        const ssize_t got = ::read(file_.Get(), piece, sizeof piece);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Failure{Said(errno)};
        if (got == 0) {
            ended_ = true;
            return {};
        }
        // A file that grows while it is read is held to the same bound.
        read_ += static_cast<std::size_t>(got);
        if (read_ > kMostRecordingBytes) return Failure{"larger than 256 MiB: too large to be a recorded game"};
        buffer_.append(piece, static_cast<std::size_t>(got));
        return {};
    }
}

Result<RecordingSource::Next> RecordingSource::Read(std::string& line) {
    for (std::size_t searched = start_;;) {
        const std::size_t end = buffer_.find('\n', searched);
        if (end != std::string::npos) {
            line.assign(buffer_, start_, end - start_);
            if (line.ends_with('\r')) line.pop_back();
            start_ = end + 1;
            ++lineNumber_;
            return Next::Line;
        }
        if (buffer_.size() - start_ > kMostRecordingLineBytes)
            return Failure{"line " + std::to_string(lineNumber_ + 1) + ": longer than any line of a recorded game"};
        if (ended_) {
            if (start_ == buffer_.size()) return Next::End;
            start_ = buffer_.size();
            ++lineNumber_;
            return Next::Cut;
        }
        searched = buffer_.size();
        const std::size_t before = start_;
        VORLEK_TRY(Fill());
        searched -= before;  // the unread part moved to the front
    }
}

Result<void> RecordingSource::Rewind() {
    if (::lseek(file_.Get(), 0, SEEK_SET) != 0) return Failure{Said(errno)};
    buffer_.clear();
    start_ = 0;
    read_ = 0;
    ended_ = false;
    lineNumber_ = 0;
    return {};
}

// --- scratch folders -------------------------------------------------------------------

namespace {

// The scratch folders alive, for the signal watcher to remove. A folder is
// made, and written into, only while the list is held, and once an ending
// signal has come none is: the watcher never removes a folder that is not on
// the list yet, or one that the program is writing into.
std::mutex scratchMutex;
std::vector<fs::path>& LiveScratch() {
    static std::vector<fs::path> folders;
    return folders;
}
bool ending = false;  // an ending signal has come; held with scratchMutex

bool UsableFolder(const fs::path& folder) {
    struct stat status {};
    return folder.is_absolute() && ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// The folders scratch folders are made in: TMPDIR where it names one, and
// /tmp, which stands in when no folder can be made in TMPDIR after all.
std::vector<fs::path> TemporaryFolders() {
    std::vector<fs::path> folders{TemporaryFolder()};
    if (folders.front() != "/tmp") folders.emplace_back("/tmp");
    return folders;
}

// The signals that end a program and that it can see.
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE};

int signalPipe[2] = {-1, -1};

// All a signal handler may do: tell the watcher which signal came.
extern "C" void TellWatcher(int signal) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    if (::write(signalPipe[1], &byte, 1) != 1) {
        // The pipe is full of signals already: the watcher is at work.
    }
    errno = saved;
}

}  // namespace

fs::path TemporaryFolder() {
    const char* named = std::getenv("TMPDIR");
    if (named != nullptr && UsableFolder(named)) return named;
    return "/tmp";
}

Result<ScratchFolder> ScratchFolder::Make(std::string_view prefix) {
    const std::lock_guard guard(scratchMutex);
    if (ending) return Failure{"the program is ending: no scratch folder is made"};
    std::string why;
    for (const fs::path& base : TemporaryFolders()) {
        std::string name = (base / (std::string(prefix) + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (::mkdtemp(name.data()) == nullptr) {
            if (why.empty()) why = base.string() + ": no scratch folder can be made there: " + Said(errno);
            continue;
        }
        // Locked for as long as this process lives: what tells a later start
        // that the folder is in use, whatever process number it sees.
        FileHandle lock(::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (lock.Valid()) ::flock(lock.Get(), LOCK_EX | LOCK_NB);
        LiveScratch().push_back(name);
        return ScratchFolder(name, std::move(lock));
    }
    return Failure{why};
}

ScratchFolder::ScratchFolder(fs::path path, FileHandle lock) : path_(std::move(path)), lock_(std::move(lock)) {}

ScratchFolder::ScratchFolder(ScratchFolder&& other) noexcept
    : path_(std::exchange(other.path_, {})), lock_(std::move(other.lock_)) {}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    const std::lock_guard guard(scratchMutex);
    std::erase(LiveScratch(), path_);
}

Result<fs::path> ScratchFolder::Table(std::string_view bytes) const {
    const fs::path table = path_ / "Scores.sys";
    if (bytes.empty()) return table;
    const std::lock_guard guard(scratchMutex);
    if (ending) return Failure{table.string() + ": the program is ending: the scratch score file is not written"};
    std::ofstream file(table, std::ios::binary);
    if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !file.flush())
        return Failure{table.string() + ": the scratch score file cannot be written"};
    return table;
}

void RemoveScratchLeftovers(std::string_view prefix) {
    const std::string start = std::string(prefix) + "-";
    for (const fs::path& base : TemporaryFolders()) {
        DIR* folder = ::opendir(base.c_str());
        if (folder == nullptr) continue;
        while (const dirent* entry = ::readdir(folder)) {
            const std::string_view name = entry->d_name;
            if (!name.starts_with(start)) continue;
            const std::string_view rest = name.substr(start.size());
            int pid = 0;
            const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
            if (ec != std::errc{} || pid <= 0 || end == rest.data() + rest.size() || *end != '-') continue;
            // Only the user's own folders of processes that have ended: its
            // number names no process here, and no process anywhere holds its
            // lock (one in another PID namespace may have the same number).
            const fs::path path = base / name;
            FileHandle lock(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            struct stat status {};
            if (!lock.Valid() || ::fstat(lock.Get(), &status) != 0 || status.st_uid != ::geteuid()) continue;
            if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
            if (::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) continue;
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
        ::closedir(folder);
    }
}

void RemoveScratchOnSignals(void (*onSignal)(int signal)) {
    // A handler that only tells a thread of its own, which may do what a
    // handler may not. No signal is blocked meanwhile, so the processes the
    // program starts begin with none blocked, and their own ways of ending.
    static std::once_flag once;
    std::call_once(once, [onSignal] {
        if (::pipe2(signalPipe, O_CLOEXEC) != 0) return;
        std::thread([onSignal] {
            unsigned char byte = 0;
            while (::read(signalPipe[0], &byte, 1) != 1) {
            }
            {
                const std::lock_guard guard(scratchMutex);
                ending = true;
                // A save of the program's into a scratch table may still put
                // a file in the folder as it goes: it is taken again.
                for (const fs::path& folder : LiveScratch()) {
                    for (int attempt = 0; attempt < 100; ++attempt) {
                        std::error_code error;
                        fs::remove_all(folder, error);
                        if (!error || !fs::exists(fs::symlink_status(folder, error))) break;
                    }
                }
            }
            const int signal = byte;
            if (onSignal != nullptr) {
                // A second signal ends the program at once, should the first
                // one's ending not come.
                for (const int ending : kEndingSignals) {
                    struct sigaction now {};
                    if (::sigaction(ending, nullptr, &now) == 0 && now.sa_handler == TellWatcher)
                        ::signal(ending, SIG_DFL);
                }
                return onSignal(signal);
            }
            // Ends as the signal would have ended it.
            ::signal(signal, SIG_DFL);
            ::raise(signal);
            std::_Exit(128 + signal);
        }).detach();
        for (const int signal : kEndingSignals) {
            struct sigaction before {};
            // A signal the program was started to ignore (nohup) stays ignored.
            if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
            struct sigaction action {};
            action.sa_handler = TellWatcher;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART;
            ::sigaction(signal, &action, nullptr);
        }
    });
}

}  // namespace vorlek
