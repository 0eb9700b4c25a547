/*
 * Reads a wave file into memory, walks its RIFF chunks, checks the format chunk against the sizes,
 * rates and lengths a cue may have, and widens the data chunk's samples to 16 bits. ReadWave hands
 * the bytes to ParseWave, which calls CheckFormat and then Samples16; DecodeWave chains ParseWave
 * and Convert, which resamples by linear interpolation and maps channels. Each refusal comes back
 * as a Failure whose text gives the reason.
 */
#include "wave.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace vorlek {
namespace {

// The largest file that can hold a wave that is taken, with room for other
// chunks; a larger one is refused unread.
constexpr std::size_t kLargestFile =
    static_cast<std::size_t>(kHighestWaveRate) * 2 * 2 * kLongestWave.count() + (64 << 10);

// Reads count bytes from at as a little-endian number, the last byte highest: bytes 0x44 0xAC give
// 0xAC44, 44100. The caller keeps at + count within bytes.
std::uint32_t Little(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

Failure Refused(const std::string& why) { return Failure{why}; }

struct Layout {
    int rate = 0;
    int channels = 0;
    int bits = 0;
};

// The "fmt " chunk; nothing is taken but what a sound card plays.
std::optional<Failure> CheckFormat(std::span<const std::uint8_t> body, Layout& layout) {
    // The 16 bytes hold the encoding, channels, rate and bits fields read below; a longer body is
    // taken, its extra bytes unread.
    if (body.size() < 16) return Refused("its format chunk is cut short");
    if (const std::uint32_t encoding = Little(body, 0, 2); encoding != 1)
        return Refused("its samples are not plain PCM (encoding " + std::to_string(encoding) + ")");
    layout.channels = static_cast<int>(Little(body, 2, 2));
    layout.rate = static_cast<int>(Little(body, 4, 4));
    layout.bits = static_cast<int>(Little(body, 14, 2));
    if (layout.channels < 1 || layout.channels > 2)
        return Refused("it has " + std::to_string(layout.channels) + " channels, where 1 or 2 are taken");
    if (layout.bits != 8 && layout.bits != 16)
        return Refused("its samples have " + std::to_string(layout.bits) + " bits, where 8 or 16 are taken");
    // The message shows the rate unsigned, as the file holds it, since the int cast above can turn
    // a rate of 2^31 Hz or more negative.
    if (layout.rate < kLowestWaveRate || layout.rate > kHighestWaveRate)
        return Refused("its rate of " + std::to_string(Little(body, 4, 4)) + " Hz is outside " +
                       std::to_string(kLowestWaveRate) + " to " + std::to_string(kHighestWaveRate) + " Hz");
    return std::nullopt;
}

Result<Wave> Samples16(const Layout& layout, std::span<const std::uint8_t> data) {
    // Bytes per frame: two channels of 16 bits give 4; a trailing partial frame is dropped by the
    // division below.
    const auto frameBytes = static_cast<std::size_t>(layout.channels * layout.bits / 8);
    const std::size_t frames = data.size() / frameBytes;
    if (frames == 0) return Refused("it holds no sample");
    const std::size_t longest = static_cast<std::size_t>(layout.rate) * static_cast<std::size_t>(kLongestWave.count());
    if (frames > longest) {
        // Its length in milliseconds rounded up, so that a wave a little too
        // long never reads as one of the longest taken.
        const auto rate = static_cast<std::size_t>(layout.rate);
        // E.g. 240001 frames at 48000 Hz give 5001 ms; 1000 + 1 reads "1001", whose last three
        // digits "001" form the fraction, giving "5.001 s".
        const std::size_t ms = (frames * 1000 + rate - 1) / rate;
        std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
        while (fraction.size() > 1 && fraction.back() == '0') fraction.pop_back();
        return Refused("it lasts " + std::to_string(ms / 1000) + "." + fraction + " s, where " +
                       std::to_string(kLongestWave.count()) + " s at most are taken");
    }
    Wave wave{{layout.rate, layout.channels}, {}};
    wave.samples.reserve(frames * static_cast<std::size_t>(layout.channels));
    // Steps one sample at a time over whole frames only; an 8-bit sample maps 0..255 to
    // -32768..32512.
    for (std::size_t at = 0; at < frames * frameBytes; at += static_cast<std::size_t>(layout.bits / 8)) {
        // 8-bit samples are unsigned.
        wave.samples.push_back(layout.bits == 8 ? static_cast<std::int16_t>((data[at] - 128) * 256)
                                                : static_cast<std::int16_t>(Little(data, at, 2)));
    }
    return wave;
}

}  // namespace

// The chunks of a RIFF WAVE file: "fmt " must come before "data"; others are skipped.
Result<Wave> ParseWave(std::span<const std::uint8_t> file) {
    if (file.size() < 12 || !std::equal(file.begin(), file.begin() + 4, "RIFF") ||
        !std::equal(file.begin() + 8, file.begin() + 12, "WAVE"))
        return Refused("it is not a RIFF WAVE file");
    Layout layout;
    // at never passes file.size(), so the subtraction cannot wrap; fewer than 8 bytes left cannot
    // hold a chunk header.
    for (std::size_t at = 12; file.size() - at >= 8;) {
        const auto id = file.subspan(at, 4);
        const std::size_t size = Little(file, at + 4, 4);
        at += 8;
        if (size > file.size() - at)
            return Refused("it is cut short: its chunk \"" + std::string(id.begin(), id.end()) + "\" should have " +
                           std::to_string(size) + " bytes, and " + std::to_string(file.size() - at) + " are there");
        const auto body = file.subspan(at, size);
        if (std::equal(id.begin(), id.end(), "fmt ")) {
            if (const std::optional<Failure> refused = CheckFormat(body, layout)) return *refused;
        } else if (std::equal(id.begin(), id.end(), "data")) {
            // channels stays 0 until a format chunk has passed CheckFormat, which takes only 1 or
            // 2.
            if (layout.channels == 0) return Refused("its samples come before their format");
            return Samples16(layout, body);
        }
        at += size + (size & 1);  // chunks are padded to an even length
        // The padding byte of an odd chunk at the very end can step one past the file; the loop
        // stops there instead of wrapping its test.
        if (at > file.size()) break;
    }
    return Refused(layout.channels == 0 ? "it has no format chunk" : "it has no samples (no data chunk)");
}

Samples Convert(const Wave& wave, PcmFormat format) {
    const std::size_t channels = static_cast<std::size_t>(wave.format.channels);
    const std::size_t frames = wave.samples.size() / channels;
    const auto at = [&](std::size_t frame, int channel) {
        return static_cast<double>(wave.samples[frame * channels + static_cast<std::size_t>(channel)]);
    };
    // Input frames per output frame: 44100 Hz to 48000 gives 0.91875, so 44100 frames become
    // floor(44100 / 0.91875) = 48000.
    const double step = static_cast<double>(wave.format.rate) / format.rate;
    const auto outFrames = static_cast<std::size_t>(std::floor(static_cast<double>(frames) / step));
    Samples out;
    out.reserve(outFrames * static_cast<std::size_t>(format.channels));
    for (std::size_t frame = 0; frame < outFrames; ++frame) {
        const double position = static_cast<double>(frame) * step;
        const auto before = static_cast<std::size_t>(position);
        // after is held to the last frame, so the final output frames interpolate toward it
        // instead of reading past the samples.
        const std::size_t after = std::min(before + 1, frames - 1);
        const double weight = position - static_cast<double>(before);
        for (int channel = 0; channel < format.channels; ++channel) {
            // One channel is heard on every channel; two are mixed down to one.
            double value = 0;
            // A mono source feeds every output channel from channel 0; a stereo one feeds output
            // channel 0 from 0, the rest from 1, and averages both into a mono output.
            const int from = wave.format.channels == 1 ? 0 : std::min(channel, 1);
            const bool mix = format.channels == 1 && wave.format.channels == 2;
            for (int c = from; c <= (mix ? 1 : from); ++c) value += at(before, c) * (1 - weight) + at(after, c) * weight;
            if (mix) value /= 2;
            out.push_back(static_cast<std::int16_t>(std::clamp(std::lround(value), -32768L, 32767L)));
        }
    }
    return out;
}

Result<Samples> DecodeWave(std::span<const std::uint8_t> file, PcmFormat format) {
    VORLEK_TRY_ASSIGN(const Wave wave, ParseWave(file));
    // Checked before Convert, which divides by the rate and sizes its output by the channels.
    if (format.rate < 1 || format.channels < 1) return Failure{"the output's format is not one to convert to"};
    Samples samples = Convert(wave, format);
    // E.g. one frame at 192000 Hz into 8000 Hz: step 24, floor(1 / 24) = 0 frames.
    if (samples.empty()) return Failure{"it is shorter than one sample of the output"};
    return samples;
}

Result<Wave> ReadWave(const std::string& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rbe"), &std::fclose);
    if (!file) return Refused(std::strerror(errno));
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[1 << 16];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file.get())) > 0;) {
        // Checked before each append, so at most kLargestFile bytes are ever held; a file of
        // exactly that size is taken.
        if (bytes.size() + got > kLargestFile)
            return Refused("it is larger than " + std::to_string(kLargestFile >> 10) + " KiB, more than any cue");
        bytes.insert(bytes.end(), block, block + got);
    }
    // fread returns 0 at both end of file and error; ferror tells them apart.
    if (std::ferror(file.get())) return Refused("it cannot be read");
    return ParseWave(bytes);
}

}  // namespace vorlek
