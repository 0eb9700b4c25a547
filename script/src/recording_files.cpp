#include "vorlek/recording_files.h"

#include "vorlek/score_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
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

}  // namespace

// --- the recording written -----------------------------------------------------------

Result<RecordingFile> RecordingFile::Create(const fs::path& file, const std::vector<std::filesystem::path>& keep) {
    const std::string name = file.filename().string();
    if (name.empty() || name == "." || name == "..") {
        return Failure{"names a folder, not a file"};
    }
    const fs::path folderPath = file.has_parent_path() ? file.parent_path() : fs::path(".");
    FileHandle folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid()) {
        return Failure{Said(errno)};
    }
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
        return RecordingFile(std::move(folder), std::move(fd), name, "");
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
    // The old recording stays until this one has its first event.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string temporary = "." + name + ".recording-" + RandomHex();
        FileHandle fd(::openat(folder.Get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                               old.st_mode & 0666));
        if (fd.Valid()) return RecordingFile(std::move(folder), std::move(fd), name, temporary);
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
      failed_(other.failed_),
      failure_(std::move(other.failure_)) {}

RecordingFile::~RecordingFile() {
    if (!temporary_.empty() && folder_.Valid()) ::unlinkat(folder_.Get(), temporary_.c_str(), 0);
}

bool RecordingFile::Write(std::string_view bytes, bool publish) {
    if (failed_) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::pwrite(file_.Get(), bytes.data() + done, bytes.size() - done,
                                         static_cast<off_t>(length_ + done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            failure_ = Said(written < 0 ? errno : ENOSPC);
            failed_ = true;
            // A line cut in the middle would make the whole file unreadable
            // as a script: the file ends at the last whole write instead.
            if (::ftruncate(file_.Get(), static_cast<off_t>(length_)) != 0) {
                // The part stays; a reader takes it for a cut last line.
            }
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    length_ += bytes.size();
    if (publish && !temporary_.empty()) {
        if (::renameat(folder_.Get(), temporary_.c_str(), folder_.Get(), name_.c_str()) != 0) {
            failure_ = Said(errno);
            failed_ = true;
            return false;
        }
        temporary_.clear();
    }
    return true;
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
        return Failure{S_ISDIR(status.st_mode) ? "a folder, not a recorded game" : "not a regular file"};
    }
    if (static_cast<std::uintmax_t>(status.st_size) > kMostRecordingBytes) {
        return Failure{"larger than 256 MiB: too large to be a recorded game"};
    }
    return RecordingSource(std::move(fd));
}

bool RecordingSource::Fill() {
    buffer_.erase(0, start_);
    start_ = 0;
    char piece[1 << 16];
    for (;;) {
        const ssize_t got = ::read(file_.Get(), piece, sizeof piece);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error_ = Said(errno);
            return false;
        }
        if (got == 0) {
            ended_ = true;
            return true;
        }
        // A file that grows while it is read is held to the same bound.
        read_ += static_cast<std::size_t>(got);
        if (read_ > kMostRecordingBytes) {
            error_ = "larger than 256 MiB: too large to be a recorded game";
            return false;
        }
        buffer_.append(piece, static_cast<std::size_t>(got));
        return true;
    }
}

RecordingSource::Next RecordingSource::Read(std::string& line) {
    for (std::size_t searched = start_;;) {
        const std::size_t end = buffer_.find('\n', searched);
        if (end != std::string::npos) {
            line.assign(buffer_, start_, end - start_);
            if (line.ends_with('\r')) line.pop_back();
            start_ = end + 1;
            ++lineNumber_;
            return Next::Line;
        }
        if (buffer_.size() - start_ > kMostRecordingLineBytes) {
            error_ = "line " + std::to_string(lineNumber_ + 1) + ": longer than any line of a recorded game";
            return Next::Error;
        }
        if (ended_) {
            if (start_ == buffer_.size()) return Next::End;
            start_ = buffer_.size();
            ++lineNumber_;
            return Next::Cut;
        }
        searched = buffer_.size();
        const std::size_t before = start_;
        if (!Fill()) return Next::Error;
        searched -= before;  // the unread part moved to the front
    }
}

bool RecordingSource::Rewind() {
    if (::lseek(file_.Get(), 0, SEEK_SET) != 0) {
        error_ = Said(errno);
        return false;
    }
    buffer_.clear();
    start_ = 0;
    read_ = 0;
    ended_ = false;
    lineNumber_ = 0;
    return true;
}

// --- scratch folders -------------------------------------------------------------------

namespace {

// The scratch folders alive, for the signal watcher to remove.
std::mutex scratchMutex;
std::vector<fs::path>& LiveScratch() {
    static std::vector<fs::path> folders;
    return folders;
}

bool UsableFolder(const fs::path& folder) {
    struct stat status {};
    return folder.is_absolute() && ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

fs::path TemporaryFolder() {
    const char* named = std::getenv("TMPDIR");
    if (named != nullptr && UsableFolder(named)) return named;
    return "/tmp";
}

Result<ScratchFolder> ScratchFolder::Make(std::string_view prefix) {
    const fs::path base = TemporaryFolder();
    std::string name = (base / (std::string(prefix) + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (::mkdtemp(name.data()) == nullptr) {
        return Failure{base.string() + ": no scratch folder can be made there: " + Said(errno)};
    }
    return ScratchFolder(name);
}

ScratchFolder::ScratchFolder(fs::path path) : path_(std::move(path)) {
    const std::lock_guard lock(scratchMutex);
    LiveScratch().push_back(path_);
}

ScratchFolder::ScratchFolder(ScratchFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {
    const std::lock_guard lock(scratchMutex);
    std::replace(LiveScratch().begin(), LiveScratch().end(), other.path_, path_);
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    const std::lock_guard lock(scratchMutex);
    std::erase(LiveScratch(), path_);
}

Result<fs::path> ScratchFolder::Table(std::string_view bytes) const {
    const fs::path table = path_ / "Scores.sys";
    if (bytes.empty()) return table;
    std::ofstream file(table, std::ios::binary);
    if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !file.flush())
        return Failure{table.string() + ": the scratch score file cannot be written"};
    return table;
}

void RemoveScratchLeftovers(std::string_view prefix) {
    const fs::path base = TemporaryFolder();
    DIR* folder = ::opendir(base.c_str());
    if (folder == nullptr) return;
    const std::string start = std::string(prefix) + "-";
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(start)) continue;
        const std::string_view rest = name.substr(start.size());
        int pid = 0;
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        if (ec != std::errc{} || pid <= 0 || end == rest.data() + rest.size() || *end != '-') continue;
        // Only the user's own folders of processes that have ended.
        struct stat status {};
        const fs::path path = base / name;
        if (::lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    ::closedir(folder);
}

void RemoveScratchOnSignals(void (*onSignal)()) {
    // The signals wait, in every thread started from here on, for one thread
    // that may do what a signal handler may not.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    if (::pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0) return;
    std::thread([signals, onSignal] {
        int signal = 0;
        while (::sigwait(&signals, &signal) != 0) {
        }
        {
            const std::lock_guard lock(scratchMutex);
            for (const fs::path& folder : LiveScratch()) {
                std::error_code ignored;
                fs::remove_all(folder, ignored);
            }
        }
        if (onSignal != nullptr) return onSignal();
        // Ends as the signal would have ended it.
        ::signal(signal, SIG_DFL);
        ::pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
        ::raise(signal);
        std::_Exit(128 + signal);
    }).detach();
}

}  // namespace vorlek
