// The files around a recorded game: the recording being written, the one
// being read back, and the scratch folder a replay keeps its table in. Each is
// handled as the score file is: no link followed into somebody else's file,
// no file of the user's truncated, nothing read without bound, nothing left
// behind.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlek/result.h"

namespace vorlek {

// Far more than hours of play take; a bigger file is not a recording.
inline constexpr std::size_t kMostRecordingBytes = std::size_t{256} << 20;
// The longest line of a recording: the score file's bytes as hex, which the
// score file's own bound keeps within this, and a little more.
inline constexpr std::size_t kMostRecordingLineBytes = (std::size_t{2} << 20) + 4096;

// A file descriptor that closes itself.
class FileHandle {
  public:
    explicit FileHandle(int fd = -1) : fd_(fd) {}
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept : fd_(other.Release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release();

  private:
    int fd_;
};

// A new recording. An existing file of the user's at its name is replaced
// only once the first event is written, by a rename, never truncated.
class RecordingFile {
  public:
    // Refuses, with the reason, a symbolic link, anything but a regular file
    // of the user's own, and the files in keep (the table in use, the game
    // being replayed).
    static Result<RecordingFile> Create(const std::filesystem::path& file, const std::vector<std::filesystem::path>& keep);
    RecordingFile(RecordingFile&& other) noexcept;
    RecordingFile& operator=(RecordingFile&&) = delete;
    // A recording that never had an event leaves the old file as it was; one
    // of a new name that never had a byte written leaves no file.
    ~RecordingFile();

    // Writes bytes whole, or leaves the file as it was before them and fails;
    // after a failure nothing more is written, and every write fails as the
    // first did. publish puts the recording in place of an old file at the
    // first write that asks it.
    Result<void> Write(std::string_view bytes, bool publish);

  private:
    RecordingFile(FileHandle folder, FileHandle file, std::string name, std::string temporary);

    FileHandle folder_;
    FileHandle file_;
    std::string name_;       // in the folder
    std::string temporary_;  // the name written to until the rename; empty once in place
    std::size_t length_ = 0; // bytes written whole
    bool made_ = false;      // the file was made at the name itself, no old one there
    Result<void> written_;   // the failure that ended the writing, once there is one
};

// A recorded game read one line at a time, so that memory does not grow with
// the file. Only a regular file is read, and only kMostRecordingBytes of it.
class RecordingSource {
  public:
    // Opens without waiting on a FIFO or device; the reason when it is refused.
    static Result<RecordingSource> Open(const std::filesystem::path& file);

    enum class Next {
        Line,   // line holds the next line, without its end
        End,    // the file has ended
        Cut,    // the last line has no end: it was cut short, and is not given
    };
    // The next line; fails when the file cannot be read on or is no recording.
    Result<Next> Read(std::string& line);
    // Back to the first line.
    Result<void> Rewind();
    long LineNumber() const { return lineNumber_; }  // of the line read last

  private:
    explicit RecordingSource(FileHandle file) : file_(std::move(file)) {}
    Result<void> Fill();

    FileHandle file_;
    std::string buffer_;
    std::size_t start_ = 0;  // of the unread part of buffer_
    std::size_t read_ = 0;   // bytes read from the file
    bool ended_ = false;
    long lineNumber_ = 0;
};

// A folder of its own under the system's temporary folder, removed with this
// object, on a signal that ends a process that watches for them
// (RemoveScratchOnSignals), and at a later start if its process was killed.
// It is locked while its process lives.
class ScratchFolder {
  public:
    // The folder's name begins with prefix and holds the process number.
    static Result<ScratchFolder> Make(std::string_view prefix);
    ScratchFolder(ScratchFolder&& other) noexcept;
    ScratchFolder& operator=(ScratchFolder&&) = delete;
    ~ScratchFolder();
    const std::filesystem::path& Path() const { return path_; }
    // The table's file in the folder, made with bytes; not made for none.
    Result<std::filesystem::path> Table(std::string_view bytes) const;

  private:
    ScratchFolder(std::filesystem::path path, FileHandle lock);
    std::filesystem::path path_;
    FileHandle lock_;  // held on the folder while it lives
};

// The temporary folder: TMPDIR when it names a folder by an absolute path, else
// /tmp, which also stands in for a TMPDIR where no folder can be made.
std::filesystem::path TemporaryFolder();

// Removes the scratch folders with prefix of the user's processes that no
// longer run: none whose lock a live process holds.
void RemoveScratchLeftovers(std::string_view prefix);

// From now on SIGHUP, SIGINT, SIGQUIT, SIGTERM and SIGPIPE (those the program
// was not started to ignore) remove every scratch folder alive, then end the
// process as the signal would. When onSignal is given, it runs instead of the
// ending, on a thread of its own, with the signal, and a second such signal
// ends the process at once. Once one has come no scratch folder is made or
// written. No signal is blocked for it.
void RemoveScratchOnSignals(void (*onSignal)(int signal) = nullptr);

}  // namespace vorlek
