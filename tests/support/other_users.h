// What other users and a full disk do, for real: a child process that is
// another user (its user, group and groups all changed, as setpriv starts
// one), and a small tmpfs mounted for one test. Both need root; a test that
// uses them says so and is skipped without it.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vorlek::testing {

inline bool CanActAsOthers() { return ::geteuid() == 0; }
inline constexpr const char* kNeedsRoot = "needs root to act as other users (CI runs as root)";

struct Person {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;  // the supplementary ones
};

// Makes this process who; false, with errno, when it cannot.
inline bool Become(const Person& who) {
    return ::setgroups(who.groups.size(), who.groups.data()) == 0 && ::setresgid(who.gid, who.gid, who.gid) == 0 &&
           ::setresuid(who.uid, who.uid, who.uid) == 0;
}

// Runs what in a child process that has become who, and gives what it
// returned, or how the child ended when it did not return.
inline std::string As(const Person& who, const std::function<std::string()>& what) {
    int pipe[2];
    if (::pipe(pipe) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        std::string said;
        if (!Become(who)) {
            said = std::string("cannot become the user: ") + std::strerror(errno);
        } else {
            said = what();
        }
        for (std::size_t at = 0; at < said.size();) {
            const ssize_t written = ::write(pipe[1], said.data() + at, said.size() - at);
            if (written <= 0) break;
            at += static_cast<std::size_t>(written);
        }
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        said.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) said += "killed by signal " + std::to_string(WTERMSIG(status));
    return said;
}

// A tmpfs of a few pages on a folder, or another file system kept in memory
// (a ramfs, which keeps no user attributes), for as long as the object lives.
class SmallDisk {
  public:
    SmallDisk(const std::filesystem::path& folder, const std::string& options, const char* type = "tmpfs")
        : folder_(folder) {
        std::filesystem::create_directories(folder);
        if (::mount(type, folder.c_str(), type, MS_NOSUID | MS_NODEV, options.c_str()) != 0)
            failure_ = std::string("cannot mount a ") + type + ": " + std::strerror(errno);
    }
    ~SmallDisk() {
        if (failure_.empty()) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return failure_.empty(); }
    const std::string& Failure() const { return failure_; }

  private:
    std::filesystem::path folder_;
    std::string failure_;
};

// Writes a file of bytes until the disk holding it is full.
inline void FillDisk(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // The last page may have taken part of a block.
    while (::write(fd, "f", 1) > 0) {
    }
    ::close(fd);
}

}  // namespace vorlek::testing
