// vorlek-bench-sound-floor WAY WAVE [INTERVAL_MS] [SECONDS]: the least a
// program can spend to sound the game's cues, the yardstick of
// bench/sound_cost.sh. It plays WAVE every INTERVAL_MS (500, the game's
// first level: one step cue a gravity step, which in a landing step replaces
// the landing cue at once, so 20 cues in 10 s) on the session's
// PulseAudio-compatible server, from one thread, libpulse's own loop, which
// sleeps between cues. The samples are brought to the server's own rate and
// channels once at the start, as the game does, so that the server resamples
// nothing. WAY is how a cue reaches the server:
//   stream  one playback stream, corked between cues: each cue is written,
//           the stream uncorked and drained, then corked again;
//   cache   the wave uploaded once into the server's sample cache, each cue
//           one request to play it;
//   open    one playback stream kept playing, each cue written into it, the
//           stream running dry between cues.
// Ends after SECONDS (for ever by default), or at SIGINT or SIGTERM; says on
// standard error how many cues it started.
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop-signal.h>
#include <pulse/mainloop.h>
#include <pulse/rtclock.h>
#include <pulse/scache.h>
#include <pulse/stream.h>

#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <string>
#include <string_view>
#include <utility>

#include "wave.h"

namespace {

constexpr const char* kSampleName = "vorlek-floor-cue";
// As the game's stream asks: the sink may sleep between cues.
constexpr int kBufferMilliseconds = 2000;

enum class Way { Stream, Cache, Open };

struct Floor {
    Way way = Way::Stream;
    std::string wave;
    pa_usec_t interval = 500000;
    pa_usec_t end = 0;  // 0: never
    pa_mainloop* loop = nullptr;
    pa_mainloop_api* api = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    vorlek::PcmFormat format;
    vorlek::Samples samples;
    bool corked = true;
    unsigned long cues = 0;
    int status = 0;

    void Fail(const std::string& what) {
        std::fprintf(stderr, "sound floor: %s: %s\n", what.c_str(), pa_strerror(pa_context_errno(context)));
        status = 1;
        api->quit(api, 1);
    }
    std::size_t Bytes() const { return samples.size() * sizeof(std::int16_t); }
};

void Cue(pa_mainloop_api* api, pa_time_event* event, const struct timeval*, void* self);

void StartCues(Floor& floor) {
    const pa_usec_t now = pa_rtclock_now();
    if (floor.end != 0) floor.end += now;
    pa_context_rttime_new(floor.context, now + floor.interval, &Cue, &floor);
}

void Drained(pa_stream* stream, int, void* self) {
    auto& floor = *static_cast<Floor*>(self);
    if (pa_operation* cork = pa_stream_cork(stream, 1, nullptr, nullptr)) pa_operation_unref(cork);
    floor.corked = true;
}

void Cue(pa_mainloop_api* api, pa_time_event* event, const struct timeval*, void* self) {
    auto& floor = *static_cast<Floor*>(self);
    const pa_usec_t now = pa_rtclock_now();
    if (floor.end != 0 && now >= floor.end) {
        api->quit(api, 0);
        return;
    }
    ++floor.cues;
    switch (floor.way) {
        case Way::Stream:
            if (!floor.corked) {
                if (pa_operation* flush = pa_stream_flush(floor.stream, nullptr, nullptr)) pa_operation_unref(flush);
            }
            pa_stream_write(floor.stream, floor.samples.data(), floor.Bytes(), nullptr, 0, PA_SEEK_RELATIVE);
            if (floor.corked) {
                if (pa_operation* uncork = pa_stream_cork(floor.stream, 0, nullptr, nullptr)) pa_operation_unref(uncork);
                floor.corked = false;
            }
            if (pa_operation* drain = pa_stream_drain(floor.stream, &Drained, &floor)) pa_operation_unref(drain);
            break;
        case Way::Cache:
            if (pa_operation* play = pa_context_play_sample(floor.context, kSampleName, nullptr, PA_VOLUME_NORM, nullptr,
                                                            nullptr))
                pa_operation_unref(play);
            break;
        case Way::Open:
            // Written where the server will read next: the cue before, if it
            // still sounds, is cut.
            pa_stream_write(floor.stream, floor.samples.data(), floor.Bytes(), nullptr, 0, PA_SEEK_RELATIVE_ON_READ);
            break;
    }
    pa_context_rttime_restart(floor.context, event, now + floor.interval);
}

void StreamReady(pa_stream* stream, void* self) {
    auto& floor = *static_cast<Floor*>(self);
    switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            if (floor.way == Way::Cache) {
                pa_stream_write(stream, floor.samples.data(), floor.Bytes(), nullptr, 0, PA_SEEK_RELATIVE);
                pa_stream_finish_upload(stream);
            } else {
                StartCues(floor);
            }
            break;
        case PA_STREAM_TERMINATED:  // an upload ends so once the server has the sample
            if (floor.way == Way::Cache) {
                pa_stream_unref(std::exchange(floor.stream, nullptr));
                StartCues(floor);
            }
            break;
        case PA_STREAM_FAILED: floor.Fail("the stream failed"); break;
        default: break;
    }
}

void OpenStream(Floor& floor) {
    const pa_sample_spec sampleFormat{PA_SAMPLE_S16NE, static_cast<std::uint32_t>(floor.format.rate),
                              static_cast<std::uint8_t>(floor.format.channels)};
    floor.stream = pa_stream_new(floor.context, floor.way == Way::Cache ? kSampleName : "Cues", &sampleFormat, nullptr);
    if (floor.stream == nullptr) return floor.Fail("no stream");
    pa_stream_set_state_callback(floor.stream, &StreamReady, &floor);
    if (floor.way == Way::Cache) {
        if (pa_stream_connect_upload(floor.stream, floor.Bytes()) < 0) floor.Fail("no upload");
        return;
    }
    const auto buffer = static_cast<std::uint32_t>(floor.format.BytesPerSecond() * kBufferMilliseconds / 1000);
    const pa_buffer_attr attributes{static_cast<std::uint32_t>(-1), buffer, 0, static_cast<std::uint32_t>(-1),
                                    static_cast<std::uint32_t>(-1)};
    const auto flags = floor.way == Way::Stream ? PA_STREAM_START_CORKED : PA_STREAM_NOFLAGS;
    floor.corked = floor.way == Way::Stream;
    if (pa_stream_connect_playback(floor.stream, nullptr, &attributes, flags, nullptr, nullptr) < 0)
        floor.Fail("no playback");
}

void ServerInfo(pa_context*, const pa_server_info* info, void* self) {
    auto& floor = *static_cast<Floor*>(self);
    if (info == nullptr) return floor.Fail("no server information");
    floor.format.rate = static_cast<int>(info->sample_spec.rate);
    floor.format.channels = info->sample_spec.channels == 1 ? 1 : 2;
    vorlek::Result<vorlek::Wave> wave = vorlek::ReadWave(floor.wave);
    if (!wave) {
        std::fprintf(stderr, "sound floor: %s: %s\n", floor.wave.c_str(), wave.Reason().c_str());
        floor.status = 1;
        floor.api->quit(floor.api, 1);
        return;
    }
    floor.samples = vorlek::Convert(*wave, floor.format);
    OpenStream(floor);
}

void ContextChanged(pa_context* context, void* self) {
    auto& floor = *static_cast<Floor*>(self);
    switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            if (pa_operation* info = pa_context_get_server_info(context, &ServerInfo, &floor)) pa_operation_unref(info);
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED: floor.Fail("no sound server"); break;
        default: break;
    }
}

void Quit(pa_mainloop_api* api, pa_signal_event*, int, void*) { api->quit(api, 0); }

bool Number(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && value > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Floor floor;
    const std::string_view way = argc > 1 ? argv[1] : "";
    double interval = 500;
    double seconds = 0;
    const bool known = way == "stream" || way == "cache" || way == "open";
    if (argc < 3 || argc > 5 || !known || (argc > 3 && !Number(argv[3], interval)) ||
        (argc > 4 && !Number(argv[4], seconds))) {
        std::fprintf(stderr, "usage: %s stream|cache|open WAVE [INTERVAL_MS] [SECONDS]\n", argv[0]);
        return 2;
    }
    floor.way = way == "stream" ? Way::Stream : way == "cache" ? Way::Cache : Way::Open;
    floor.wave = argv[2];
    floor.interval = static_cast<pa_usec_t>(interval * 1000);
    floor.end = static_cast<pa_usec_t>(seconds * 1e6);

    floor.loop = pa_mainloop_new();
    floor.api = pa_mainloop_get_api(floor.loop);
    pa_signal_init(floor.api);
    pa_signal_new(SIGINT, &Quit, nullptr);
    pa_signal_new(SIGTERM, &Quit, nullptr);
    floor.context = pa_context_new(floor.api, "vorlek-bench-sound-floor");
    pa_context_set_state_callback(floor.context, &ContextChanged, &floor);
    if (pa_context_connect(floor.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) floor.Fail("no sound server");
    int result = 0;
    if (floor.status == 0) pa_mainloop_run(floor.loop, &result);
    std::fprintf(stderr, "sound floor: %.*s, %lu cues of %s at %d Hz, %d channels\n", static_cast<int>(way.size()),
                 way.data(), floor.cues, floor.wave.c_str(), floor.format.rate, floor.format.channels);
    pa_context_set_state_callback(floor.context, nullptr, nullptr);
    if (floor.stream != nullptr) {
        pa_stream_set_state_callback(floor.stream, nullptr, nullptr);
        pa_stream_disconnect(floor.stream);
        pa_stream_unref(floor.stream);
    }
    pa_context_disconnect(floor.context);
    pa_context_unref(floor.context);
    pa_signal_done();
    pa_mainloop_free(floor.loop);
    return floor.status;
}
