// What the score store's files share: the names a save makes beside the
// table, a descriptor that closes itself, and the form of a failure's reason.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "vorlek/result.h"

namespace vorlek::store {

// What a save makes beside the table TABLE: the lock ".TABLE.vorlek-lock"
// while it runs, and the new file ".TABLE.vorlek-save-<16 hex digits>" until
// it takes the table's place. Hidden names of this program's own, which no
// user's file has.
inline constexpr std::string_view kLockMark = ".vorlek-lock";
inline constexpr std::string_view kTemporaryMark = ".vorlek-save-";

// The user attribute a save marks the table with, followed by its number
// (table_lock.cpp); a new file never takes it over from the old one.
inline constexpr std::string_view kSaveMark = "user.vorlek.save-lock.";

inline std::string LockName(const std::string& table) { return "." + table + std::string(kLockMark); }
inline std::string TemporaryPrefix(const std::string& table) { return "." + table + std::string(kTemporaryMark); }

inline std::string Reason(const std::filesystem::path& file, std::string_view why) {
    return file.string() + ": " + std::string(why);
}
inline std::string Reason(const std::filesystem::path& file, int error) { return Reason(file, std::strerror(error)); }

// The failure of a step on an open file, in the system's words; the caller,
// which knows the file, names it.
inline Failure SystemFailure(int error) { return Failure{std::strerror(error)}; }

inline std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

inline std::uint64_t RandomBits() {
    std::random_device device;
    return (std::uint64_t{device()} << 32) | device();
}

// 16 hex digits.
inline std::string Hex(std::uint64_t bits) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (int shift = 60; shift >= 0; shift -= 4) hex += kHex[(bits >> shift) & 15];
    return hex;
}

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

}  // namespace vorlek::store
