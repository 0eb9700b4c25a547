// A folder of the fuzzer's own for the score file, made once per process and
// removed when it ends. It lies in memory where it can: on a disk every
// rewrite of the file costs milliseconds, a thousand fuzz inputs' worth.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace vorlek::fuzz {

class FuzzFolder {
  public:
    FuzzFolder()
        : path_(Base() / ("vorlek-fuzz-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~FuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    static std::filesystem::path Base() {
        std::error_code error;
        if (std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
        return std::filesystem::temp_directory_path();
    }

    std::filesystem::path path_;
};

}  // namespace vorlek::fuzz
