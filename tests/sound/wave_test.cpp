// The wave reader: the files it takes, how it brings them to the output's
// format, and the files it refuses, with the reason, without reading past
// their end or converting a sample.
#include "wave.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vorlek {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low bytes of value, least significant first; for example, Put(out, 8000, 4) appends
// 40 1F 00 00.
void Put(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
// Appends only the characters, with no length and no terminator, so a four-letter id takes exactly
// four bytes.
void Put(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

// The declared size is written as given, so a test can claim more than the body holds;
// DataCutShort declares 4000 over a 4-byte body. The pad byte after an odd body is not counted in
// the declared size, as RIFF pads chunks to even lengths.
Bytes Chunk(const std::string& id, const Bytes& body, std::uint32_t declared) {
    Bytes out;
    Put(out, id);
    Put(out, declared, 4);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 == 1) out.push_back(0);
    return out;
}
// The size declared is the body's true size.
Bytes Chunk(const std::string& id, const Bytes& body) { return Chunk(id, body, static_cast<std::uint32_t>(body.size())); }

// Builds the 16-byte fmt body, with the byte rate and the bytes per frame derived from the other
// fields in integer arithmetic. Format(2, 44100, 16) gives 176400 bytes a second and 4 bytes a
// frame; encoding 3 marks float samples.
Bytes Format(int channels, int rate, int bits, int encoding = 1) {
    Bytes out;
    Put(out, static_cast<std::uint32_t>(encoding), 2);
    Put(out, static_cast<std::uint32_t>(channels), 2);
    Put(out, static_cast<std::uint32_t>(rate), 4);
    Put(out, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    Put(out, static_cast<std::uint32_t>(channels * bits / 8), 2);
    Put(out, static_cast<std::uint32_t>(bits), 2);
    return out;
}

// Each sample is written in two's complement, low byte first, so -200 becomes 0xFF38, written as
// 38 FF.
Bytes Samples16(const std::vector<std::int16_t>& samples) {
    Bytes out;
    for (std::int16_t sample : samples) Put(out, static_cast<std::uint16_t>(sample), 2);
    return out;
}

// The RIFF size counts everything after itself: the four bytes of "WAVE" and every chunk, padding
// included.
Bytes Riff(const std::vector<Bytes>& chunks) {
    Bytes body;
    Put(body, "WAVE");
    for (const Bytes& chunk : chunks) body.insert(body.end(), chunk.begin(), chunk.end());
    Bytes out;
    Put(out, "RIFF");
    Put(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// One accepted file: the test's name, its bytes, the output format it is converted to, and every
// sample expected.
struct Taken {
    const char* name;
    Bytes file;
    PcmFormat to;
    Samples expected;
};

// Lets gtest name the case in a failure message rather than dump its bytes.
void PrintTo(const Taken& taken, std::ostream* out) { *out << taken.name; }

class WaveTaken : public testing::TestWithParam<Taken> {};

TEST_P(WaveTaken, GivesTheSamplesInTheOutputsFormat) {
    // The Result is true on success; otherwise its reason is printed with the failure.
    const Result<Samples> samples = DecodeWave(GetParam().file, GetParam().to);
    ASSERT_TRUE(samples) << samples.Reason();
    EXPECT_EQ(*samples, GetParam().expected);
}

// By the expected values, 8-bit bytes are centred on 128 and scaled by 256 (255 gives 32512),
// stereo pairs are averaged ((100 + 300) / 2 = 200), and doubling the rate puts midpoints between
// samples and repeats the last one. 192000 Hz to 48000 Hz keeps one sample of six.
// FiveSecondsTaken is 40000 bytes at 8000 Hz, exactly 5 s.
INSTANTIATE_TEST_SUITE_P(
    Files, WaveTaken,
    testing::Values(
        Taken{"MonoOnBothChannels",
              Riff({Chunk("fmt ", Format(1, 8000, 16)), Chunk("data", Samples16({100, -200, 32767}))}), {8000, 2},
              {100, 100, -200, -200, 32767, 32767}},
        Taken{"EightBitsAreUnsigned",
              Riff({Chunk("fmt ", Format(1, 8000, 8)), Chunk("data", Bytes{128, 255, 0})}), {8000, 1},
              {0, 32512, -32768}},
        Taken{"StereoMixedToMono",
              Riff({Chunk("fmt ", Format(2, 8000, 16)), Chunk("data", Samples16({100, 300, -50, -150}))}), {8000, 1},
              {200, -100}},
        Taken{"DoubleRateInterpolates",
              Riff({Chunk("fmt ", Format(1, 8000, 16)), Chunk("data", Samples16({0, 1000, 2000}))}), {16000, 1},
              {0, 500, 1000, 1500, 2000, 2000}},
        Taken{"OtherChunksAndTheirPaddingSkipped",
              Riff({Chunk("LIST", Bytes{1, 2, 3}), Chunk("fmt ", Format(1, 8000, 16)), Chunk("fact", Bytes{0, 0, 0, 0}),
                    Chunk("data", Samples16({7, 8}))}),
              {8000, 1}, {7, 8}},
        Taken{"HighestRateTaken",
              Riff({Chunk("fmt ", Format(1, 192000, 16)), Chunk("data", Samples16({0, 960, 1920, 2880, 3840, 4800}))}),
              {48000, 1}, {0}},
        Taken{"FiveSecondsTaken", Riff({Chunk("fmt ", Format(1, 8000, 8)), Chunk("data", Bytes(40000, 128))}),
              {8000, 1}, Samples(40000, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

// One refused file, with the text its reason must contain.
struct Refused {
    const char* name;
    Bytes file;
    const char* reason;  // what the reason given says, in part
};

void PrintTo(const Refused& refused, std::ostream* out) { *out << refused.name; }

class WaveRefused : public testing::TestWithParam<Refused> {};

TEST_P(WaveRefused, GivesTheReason) {
    // Every refused file is decoded to 48000 Hz stereo, and only part of the reason is checked.
    const Result<Samples> samples = DecodeWave(GetParam().file, {48000, 2});
    ASSERT_FALSE(samples);
    EXPECT_NE(samples.Reason().find(GetParam().reason), std::string::npos) << samples.Reason();
}

// A valid file except for its first byte, so the RIFF tag alone is wrong.
Bytes NotRiff() {
    Bytes file = Riff({Chunk("fmt ", Format(1, 8000, 16)), Chunk("data", Samples16({1}))});
    file[0] = 'X';
    return file;
}

INSTANTIATE_TEST_SUITE_P(
    Files, WaveRefused,
    testing::Values(
        Refused{"Empty", {}, "not a RIFF WAVE"}, Refused{"NotRiff", NotRiff(), "not a RIFF WAVE"},
        Refused{"FloatSamples", Riff({Chunk("fmt ", Format(1, 8000, 32, 3)), Chunk("data", Bytes(8))}), "not plain PCM"},
        Refused{"TwentyFourBits", Riff({Chunk("fmt ", Format(1, 8000, 24)), Chunk("data", Bytes(6))}), "24 bits"},
        Refused{"ThreeChannels", Riff({Chunk("fmt ", Format(3, 8000, 16)), Chunk("data", Bytes(12))}), "3 channels"},
        Refused{"NoChannels", Riff({Chunk("fmt ", Format(0, 8000, 16)), Chunk("data", Bytes(4))}), "0 channels"},
        Refused{"NoRate", Riff({Chunk("fmt ", Format(1, 0, 16)), Chunk("data", Bytes(4))}), "rate of 0 Hz"},
        // The rate that once took 241 MB to convert 600 bytes, or more than
        // there is for 2 MiB; and one far above what a card plays.
        Refused{"OneHertz", Riff({Chunk("fmt ", Format(1, 1, 8)), Chunk("data", Bytes(600, 128))}), "rate of 1 Hz"},
        Refused{"OneMegahertz", Riff({Chunk("fmt ", Format(2, 1000000, 16)), Chunk("data", Bytes(4000))}),
                "rate of 1000000 Hz"},
        Refused{"BelowLowestRate", Riff({Chunk("fmt ", Format(1, 7999, 16)), Chunk("data", Bytes(4))}), "7999 Hz"},
        Refused{"AboveHighestRate", Riff({Chunk("fmt ", Format(1, 192001, 16)), Chunk("data", Bytes(4))}),
                "192001 Hz"},
        Refused{"TenMinutes", Riff({Chunk("fmt ", Format(1, 8000, 8)), Chunk("data", Bytes(8000 * 600, 128))}),
                "lasts 600.0 s"},
        // A wave a little too long never reads as one of the longest taken.
        Refused{"OneSampleOverFiveSeconds", Riff({Chunk("fmt ", Format(1, 8000, 8)), Chunk("data", Bytes(40001, 128))}),
                "lasts 5.001 s, where 5 s at most"},
        Refused{"FiveSecondsAndAHundredth",
                Riff({Chunk("fmt ", Format(1, 8000, 8)), Chunk("data", Bytes(40080, 128))}), "lasts 5.01 s, where"},
        Refused{"ElevenSecondsStereo",
                Riff({Chunk("fmt ", Format(2, 44100, 16)), Chunk("data", Bytes(44100 * 4 * 11, 0))}), "lasts 11.0 s"},
        Refused{"DataCutShort", Riff({Chunk("fmt ", Format(1, 8000, 16)), Chunk("data", Samples16({5, 6}), 4000)}),
                "cut short"},
        Refused{"DataBeforeFormat", Riff({Chunk("data", Bytes(4)), Chunk("fmt ", Format(1, 8000, 16))}),
                "before their format"},
        Refused{"NoSample", Riff({Chunk("fmt ", Format(1, 8000, 16)), Chunk("data", Bytes{})}), "no sample"},
        Refused{"HalfASample", Riff({Chunk("fmt ", Format(1, 8000, 16)), Chunk("data", Bytes{1})}), "no sample"},
        Refused{"FormatCutShort", Riff({Chunk("fmt ", Bytes{1, 0, 1, 0})}), "format chunk is cut short"},
        Refused{"NoDataChunk", Riff({Chunk("fmt ", Format(1, 8000, 16))}), "no data chunk"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorlek
