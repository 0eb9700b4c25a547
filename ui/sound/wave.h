// The game's cues are plain wave files: PCM of 8 or 16 bits, one or two
// channels, at a rate a sound card plays, a few seconds long at most. They
// are read here, without a sound library, checked, and brought to the format
// the sound output plays.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "vorlek/result.h"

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

// What a wave file may be: rates outside these no sound card plays, and a cue
// is short. Anything else is refused when the file is read, before a byte of
// it is converted.
inline constexpr int kLowestWaveRate = 8000;
inline constexpr int kHighestWaveRate = 192000;
inline constexpr std::chrono::seconds kLongestWave{5};

// A wave file's samples as they are in it, as 16 bits.
struct Wave {
    PcmFormat format;
    Samples samples;

    std::chrono::microseconds Length() const { return format.Length(samples.size() * sizeof(std::int16_t)); }
};

// The wave in the bytes of a file; the reason, in words, when they are not
// one that this reader takes.
Result<Wave> ParseWave(std::span<const std::uint8_t> file);

// The same for the file at path.
Result<Wave> ReadWave(const std::string& path);

// The wave in format. Linear interpolation between the wave's frames: cues
// are short tones and ticks, for which it is as good as the ear can tell.
Samples Convert(const Wave& wave, PcmFormat format);

// ParseWave and Convert in one.
Result<Samples> DecodeWave(std::span<const std::uint8_t> file, PcmFormat format);

}  // namespace vorlek
