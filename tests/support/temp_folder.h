// A fresh folder for one test's files, removed with everything in it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlek::testing {

class TempFolder {
  public:
    TempFolder() {
        // mkdtemp replaces the XXXXXX in place and creates the folder with owner-only access, so
        // pattern must stay writable.
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlek-scores-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        // The error_code overload keeps the destructor from throwing, even if the folder is
        // already gone.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    const std::filesystem::path& Path() const { return path_; }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // Only file names, in the order the directory gives them, which is not sorted.
        for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
        return names;
    }

  private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement; a file that cannot be opened is
    // skipped silently.
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& file) {
    // A file that is missing or unreadable gives an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace vorlek::testing
