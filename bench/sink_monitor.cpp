// vorlek-bench-sink-monitor SOURCE RATE CHANNELS SECONDS [FRAGMENT_MS] [THRESHOLD]:
// when sounds reach a sound server's sink. It records SOURCE (the monitor of
// a null sink, say) through libpulse, in 32-bit floats at the source's own
// rate and channels so that the server neither resamples nor remixes on the
// way, in fragments of FRAGMENT_MS (3 by default), and prints one line
//     onset ARRIVED LATENCY_MS READ
// for every sound that begins: the first sample louder than THRESHOLD (of
// full scale, 0.001 by default) after at least 50 ms of samples that were
// not. Times are seconds on CLOCK_MONOTONIC, the clock that
// `perf record -k CLOCK_MONOTONIC` stamps its samples with. READ is when the
// read that brought the sample returned, which is never before the sample
// reached the monitor. ARRIVED is the estimate of that moment: READ less the
// stream's latency (what the source and the stream still held, LATENCY_MS)
// less the samples after it in the fragment; a server that renders its sink
// in blocks hands over a block's later samples early, so ARRIVED can come out
// a little before the sound was even started. A new record stream can start
// hundreds of milliseconds behind (PulseAudio's does) and catch up over a
// second or so: onsets are looked for only once the stream's latency has
// come under 20 ms, and a line
//     settled SECONDS
// says when that was. Ends after SECONDS, or at SIGINT or SIGTERM; a summary
// goes to standard error.
#include <pulse/error.h>
#include <pulse/simple.h>

#include <time.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

volatile std::sig_atomic_t stopping = 0;

// Below this the stream is taken to have caught up with the source.
constexpr double kSettledSeconds = 0.020;

void Stop(int) { stopping = 1; }

double Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool Number(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(value) && value > 0;
}

}  // namespace

int main(int argc, char** argv) {
    double rate = 0;
    double channels = 0;
    double seconds = 0;
    double fragmentMs = 3;
    double threshold = 0.001;
    if (argc < 5 || argc > 7 || !Number(argv[2], rate) || !Number(argv[3], channels) || !Number(argv[4], seconds) ||
        (argc > 5 && !Number(argv[5], fragmentMs)) || (argc > 6 && !Number(argv[6], threshold)) || channels > 32) {
        std::fprintf(stderr, "usage: %s SOURCE RATE CHANNELS SECONDS [FRAGMENT_MS] [THRESHOLD]\n", argv[0]);
        return 2;
    }
    // No SA_RESTART: a signal ends the blocking read at once.
    struct sigaction action{};
    action.sa_handler = &Stop;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    const pa_sample_spec format{PA_SAMPLE_FLOAT32LE, static_cast<std::uint32_t>(rate),
                              static_cast<std::uint8_t>(channels)};
    const std::size_t frameBytes = pa_frame_size(&format);
    const auto fragmentFrames = static_cast<std::size_t>(std::lround(rate * fragmentMs / 1000.0));
    // A small fragment is what makes the read return soon after the samples
    // arrive; pa_simple asks the server to adjust its latency to it.
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    attributes.tlength = static_cast<std::uint32_t>(-1);
    attributes.prebuf = static_cast<std::uint32_t>(-1);
    attributes.minreq = static_cast<std::uint32_t>(-1);
    attributes.fragsize = static_cast<std::uint32_t>(fragmentFrames * frameBytes);
    int error = 0;
    pa_simple* stream = pa_simple_new(nullptr, "vorlek-bench-sink-monitor", PA_STREAM_RECORD, argv[1], "onsets",
                                      &format, nullptr, &attributes, &error);
    if (stream == nullptr) {
        std::fprintf(stderr, "sink monitor: cannot record %s: %s\n", argv[1], pa_strerror(error));
        return 1;
    }

    const auto silenceFrames = static_cast<std::uint64_t>(std::lround(rate * 0.050));
    std::vector<float> samples(fragmentFrames * format.channels);
    std::uint64_t quietRun = 0;  // frames in a row below the threshold; none heard before the first read
    std::uint64_t frames = 0;
    std::uint64_t onsets = 0;
    double largestLatencyMs = 0;
    const double start = Now();
    const double end = start + seconds;
    bool settled = false;
    while (!stopping && Now() < end) {
        const bool read = pa_simple_read(stream, samples.data(), samples.size() * sizeof(float), &error) >= 0;
        const double readAt = Now();
        if (!read) {
            if (stopping) break;
            std::fprintf(stderr, "sink monitor: read failed: %s\n", pa_strerror(error));
            pa_simple_free(stream);
            return 1;
        }
        frames += fragmentFrames;
        if (!settled) {
            const pa_usec_t latency = pa_simple_get_latency(stream, &error);
            settled = latency != static_cast<pa_usec_t>(-1) && static_cast<double>(latency) * 1e-6 < kSettledSeconds;
            if (settled) {
                std::printf("settled %.6f\n", readAt);
                std::fflush(stdout);
            }
        }
        for (std::size_t frame = 0; frame < fragmentFrames; ++frame) {
            bool loud = false;
            for (std::size_t channel = 0; channel < format.channels; ++channel)
                loud = loud || std::fabs(samples[frame * format.channels + channel]) > threshold;
            if (!loud) {
                ++quietRun;
                continue;
            }
            if (settled && quietRun >= silenceFrames) {
                // Asked only now: the latency is interpolated from the last
                // timing update, so this costs the server nothing more.
                const pa_usec_t latency = pa_simple_get_latency(stream, &error);
                const double now = Now();
                if (latency == static_cast<pa_usec_t>(-1)) {
                    std::fprintf(stderr, "sink monitor: no latency: %s\n", pa_strerror(error));
                } else {
                    const double later = static_cast<double>(fragmentFrames - frame) / rate;
                    const double latencySeconds = static_cast<double>(latency) * 1e-6;
                    if (latencySeconds * 1000 > largestLatencyMs) largestLatencyMs = latencySeconds * 1000;
                    std::printf("onset %.6f %.3f %.6f\n", now - latencySeconds - later, latencySeconds * 1000, readAt);
                    std::fflush(stdout);
                    ++onsets;
                }
            }
            quietRun = 0;
        }
    }
    pa_simple_free(stream);
    std::fprintf(stderr,
                 "sink monitor: %s, %.0f Hz, %.0f channels, %zu-frame fragments: %.1f s read, %s, %llu onsets, "
                 "latency at those at most %.2f ms\n",
                 argv[1], rate, channels, fragmentFrames, static_cast<double>(frames) / rate,
                 settled ? "settled" : "never settled", static_cast<unsigned long long>(onsets), largestLatencyMs);
    return 0;
}
