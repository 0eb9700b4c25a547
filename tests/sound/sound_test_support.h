// What the sound tests share: tones written as wave files, standard error
// caught in a file, and waiting for a condition that the sound system brings
// about on threads of its own.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <numbers>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace vorlek::sound_test {

inline void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 440 Hz tone of the given length, 16-bit mono PCM at rate. Of amplitude 0 it is silence.
inline void WriteTone(const std::filesystem::path& path, int milliseconds, std::uint32_t rate,
                      double amplitude = 12000) {
    const std::uint32_t frames = rate * static_cast<std::uint32_t>(milliseconds) / 1000;
    const std::uint32_t dataBytes = frames * 2;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    PutLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLittleEndian(out, 16, 4);        // format chunk size
    PutLittleEndian(out, 1, 2);         // PCM
    PutLittleEndian(out, 1, 2);         // channels
    PutLittleEndian(out, rate, 4);      // frames per second
    PutLittleEndian(out, rate * 2, 4);  // bytes per second
    PutLittleEndian(out, 2, 2);         // bytes per frame
    PutLittleEndian(out, 16, 2);        // bits per sample
    out.write("data", 4);
    PutLittleEndian(out, dataBytes, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double phase = 2 * std::numbers::pi * 440 * i / rate;
        PutLittleEndian(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(amplitude * std::sin(phase))), 2);
    }
}

// Standard error written into a file while it lives, as the player's own
// thread writes it.
class StderrToFile {
  public:
    explicit StderrToFile(const std::filesystem::path& file) : file_(file) {
        std::fflush(stderr);
        saved_ = dup(2);
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(fd, 2);
        close(fd);
    }
    ~StderrToFile() {
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
    }
    StderrToFile(const StderrToFile&) = delete;
    StderrToFile& operator=(const StderrToFile&) = delete;
    std::string Text() const {
        std::fflush(stderr);
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    std::filesystem::path file_;
    int saved_ = -1;
};

// Whether the condition came true within a generous ceiling, looked at every
// few milliseconds: the sound system's threads, a server or a pipe bring it
// about, with nothing to be woken by.
inline bool WaitUntil(const std::function<bool()>& condition) {
    using namespace std::chrono_literals;
    for (const auto giveUp = std::chrono::steady_clock::now() + 10s; !condition();) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

}  // namespace vorlek::sound_test
