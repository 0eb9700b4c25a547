// The game's cues are plain wave files: PCM of 8 or 16 bits, one or two
// channels, at any rate. They are read here, without a sound library, and
// brought to the format the sound output plays.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorlek {

// Signed 16-bit samples in the machine's order, channels interleaved.
struct PcmFormat {
    int rate = 48000;
    int channels = 2;

    std::size_t BytesPerSecond() const { return static_cast<std::size_t>(rate) * static_cast<std::size_t>(channels) * 2; }
    // How long bytes of samples in this format sound.
    std::chrono::microseconds Length(std::size_t bytes) const {
        return std::chrono::microseconds(bytes * 1000000 / BytesPerSecond());
    }
    bool operator==(const PcmFormat&) const = default;
};

using Samples = std::vector<std::int16_t>;

// The samples of a wave file held in memory, in format; nothing when the
// bytes are not such a wave or hold no sample.
std::optional<Samples> DecodeWave(std::span<const std::uint8_t> file, PcmFormat format);

// The same for the file at path; nothing too when it cannot be read or is
// larger than any cue would be.
std::optional<Samples> ReadWave(const std::string& path, PcmFormat format);

}  // namespace vorlek
