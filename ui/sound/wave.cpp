#include "wave.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace vorlek {
namespace {

// Far beyond any cue (a minute of CD audio is about 10 MiB): a larger file is not one.
constexpr long kLargestFile = 16L << 20;
constexpr int kHighestRate = 384000;

std::uint32_t Little(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

struct Source {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::span<const std::uint8_t> data;

    std::size_t Frames() const { return data.size() / static_cast<std::size_t>(channels * bits / 8); }

    // Sample of channel in frame, as 16 bits; 8-bit samples are unsigned.
    double At(std::size_t frame, int channel) const {
        const std::size_t at = (frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)) *
                               static_cast<std::size_t>(bits / 8);
        if (bits == 8) return (static_cast<int>(data[at]) - 128) * 256.0;
        return static_cast<std::int16_t>(Little(data, at, 2));
    }
};

// The chunks of a RIFF WAVE file: "fmt " must come before "data"; others are skipped.
std::optional<Source> Parse(std::span<const std::uint8_t> file) {
    if (file.size() < 12 || !std::equal(file.begin(), file.begin() + 4, "RIFF") ||
        !std::equal(file.begin() + 8, file.begin() + 12, "WAVE"))
        return std::nullopt;
    Source source;
    for (std::size_t at = 12; file.size() - at >= 8;) {
        const auto id = file.subspan(at, 4);
        const std::size_t size = Little(file, at + 4, 4);
        at += 8;
        const std::size_t present = std::min(size, file.size() - at);  // a cut last chunk keeps what it has
        const auto body = file.subspan(at, present);
        if (std::equal(id.begin(), id.end(), "fmt ")) {
            if (body.size() < 16 || Little(body, 0, 2) != 1) return std::nullopt;  // PCM only
            source.channels = static_cast<int>(Little(body, 2, 2));
            source.rate = static_cast<int>(Little(body, 4, 4));
            source.bits = static_cast<int>(Little(body, 14, 2));
            if (source.channels < 1 || source.channels > 2 || (source.bits != 8 && source.bits != 16) ||
                source.rate < 1 || source.rate > kHighestRate)
                return std::nullopt;
        } else if (std::equal(id.begin(), id.end(), "data")) {
            if (source.channels == 0) return std::nullopt;
            source.data = body;
            return source.Frames() == 0 ? std::nullopt : std::optional(source);
        }
        at += present + (present & 1);  // chunks are padded to an even length
        if (at > file.size()) break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Samples> DecodeWave(std::span<const std::uint8_t> file, PcmFormat format) {
    const std::optional<Source> source = Parse(file);
    if (!source || format.rate < 1 || format.channels < 1) return std::nullopt;
    // Linear interpolation between the wave's frames: cues are short tones and
    // ticks, for which it is as good as the ear can tell.
    const std::size_t frames = source->Frames();
    const double step = static_cast<double>(source->rate) / format.rate;
    const auto outFrames = static_cast<std::size_t>(std::floor(static_cast<double>(frames) / step));
    Samples out;
    out.reserve(outFrames * static_cast<std::size_t>(format.channels));
    for (std::size_t frame = 0; frame < outFrames; ++frame) {
        const double position = static_cast<double>(frame) * step;
        const auto before = static_cast<std::size_t>(position);
        const std::size_t after = std::min(before + 1, frames - 1);
        const double weight = position - static_cast<double>(before);
        for (int channel = 0; channel < format.channels; ++channel) {
            // One channel is heard on every channel; two are mixed down to one.
            double value = 0;
            const int from = source->channels == 1 ? 0 : std::min(channel, 1);
            const bool mix = format.channels == 1 && source->channels == 2;
            for (int c = from; c <= (mix ? 1 : from); ++c)
                value += source->At(before, c) * (1 - weight) + source->At(after, c) * weight;
            if (mix) value /= 2;
            out.push_back(static_cast<std::int16_t>(std::clamp(std::lround(value), -32768L, 32767L)));
        }
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<Samples> ReadWave(const std::string& path, PcmFormat format) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rbe"), &std::fclose);
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[1 << 16];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file.get())) > 0;) {
        if (bytes.size() + got > static_cast<std::size_t>(kLargestFile)) return std::nullopt;
        bytes.insert(bytes.end(), block, block + got);
    }
    if (std::ferror(file.get())) return std::nullopt;
    return DecodeWave(bytes, format);
}

}  // namespace vorlek
