// Cues through one playback stream on the session's sound server, in the way
// that costs that server least (measured with bench/sound_floor.cpp):
// PulseAudio's stream is kept playing, each cue written into it, and it runs
// dry between cues, which takes one message a cue each way; PipeWire's layer
// spends many times more on such a stream than on one corked between cues,
// which is what it gets. The player closes the connection when the cues
// pause. Every wait for the server is bounded: one that does not answer in
// time is taken to have stalled, and the output stops working.
#include <sys/eventfd.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>

#include "output.h"
#include "pulse_library.h"

namespace vorlek {
namespace {

// What the server keeps of a cue ahead of the sink. A sink runs at the
// shortest latency its streams ask for, and between cues, until it is
// suspended, it wakes at that pace: a long buffer lets it sleep (measured on
// PulseAudio, 2 s instead of 200 ms halved what the server spent in play). A
// cue is still heard at once: the server rewinds the sink to start it.
constexpr int kBufferMilliseconds = 2000;
constexpr const char* kLoopThreadName = "VorlekSound";
constexpr const char* kClientName = "VORLEK Classic 2.0";

class PulseOutput final : public SoundOutput {
  public:
    explicit PulseOutput(const PulseLibrary& pulse) : pa_(pulse) {}
    ~PulseOutput() override;
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // Fails with why the server cannot be used.
    Result<void> Connect();
    // The last Connect gave up waiting for a server that was there.
    bool Stalled() const { return stalled_; }

    PcmFormat Format() const override { return format_; }
    bool Start(const Samples& samples) override;
    bool Works() const override;
    bool Post(const Samples& samples) override;

  private:
    // Taken around every call into the library. The loop's thread holds it
    // only while it handles what came from the server, never while it waits.
    struct Locked {
        const PulseOutput& output;
        explicit Locked(const PulseOutput& locked) : output(locked) {
            output.pa_.pa_threaded_mainloop_lock(output.loop_);
        }
        ~Locked() { output.pa_.pa_threaded_mainloop_unlock(output.loop_); }
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;
    };

    static void ContextChanged(pa_context* context, void* self);
    static void StreamChanged(pa_stream* stream, void* self);
    static void Drained(pa_stream* stream, int success, void* self);
    static void RanDry(pa_stream* stream, void* self);
    static void PostedCue(pa_mainloop_api* api, pa_io_event* event, int fd, pa_io_event_flags_t events, void* self);
    static void ServerInfo(pa_context* context, const pa_server_info* info, void* self);

    // With the loop locked: waits, unlocked meanwhile, until done() or the
    // server's time is up; false then.
    template <typename Done>
    bool AwaitServer(Done done);
    void Heard();  // from the loop's thread: something came from the server
    bool Write(const Samples& samples);  // with the loop locked and the stream taken
    bool TakeStream();  // with the loop locked
    void DropStream();  // with the loop locked
    void CancelDrain();  // with the loop locked
    void Forget(pa_operation* operation) const { if (operation != nullptr) pa_.pa_operation_unref(operation); }
    void MarkBroken();

    const PulseLibrary& pa_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;    // taken at the first cue
    // Corked between cues, or kept playing.
    bool corking_ = true;
    pa_operation* drain_ = nullptr;  // corking: tells when the cue sounding has played
    bool dryAwaited_ = false;        // kept playing: the server is to tell when the cue has run out
    SoundClock::time_point answerDue_{};  // by when the server should have told either
    SoundClock::time_point soundingUntil_{};  // kept playing: when the last cue will have run out
    bool corked_ = true;
    // A cue posted from another thread is left in posted_ and the loop's
    // thread woken through posting_, an eventfd the loop watches. The poster
    // takes no lock of libpulse's: a poster that held the loop's lock to
    // enable an event of the loop's own would wake the loop's thread while
    // holding it, and that thread would sleep again on the lock, a second
    // waking a cue (seen on about half the cues).
    int posting_ = -1;
    pa_io_event* postingWatch_ = nullptr;
    PcmFormat format_;
    bool infoReceived_ = false;
    bool stalled_ = false;

    // Taken for what follows, never while taking the loop's lock.
    mutable std::mutex mutex_;
    std::condition_variable heard_;
    std::uint64_t heardCount_ = 0;  // what came from the server so far
    bool broken_ = false;
    const Samples* posted_ = nullptr;  // to start on the loop's thread; null for none
    bool takesPosts_ = false;          // the stream is there, and posting_ watched
};

PulseOutput::~PulseOutput() {
    if (loop_ == nullptr) return;
    {
        // Nothing here waits for the server: disconnecting only closes the socket.
        const Locked locked(*this);
        DropStream();
        if (postingWatch_ != nullptr) pa_.pa_threaded_mainloop_get_api(loop_)->io_free(postingWatch_);
        if (context_ != nullptr) {
            pa_.pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_.pa_context_disconnect(context_);
            pa_.pa_context_unref(context_);
        }
    }
    pa_.pa_threaded_mainloop_stop(loop_);
    pa_.pa_threaded_mainloop_free(loop_);
    if (posting_ >= 0) close(posting_);
}

template <typename Done>
bool PulseOutput::AwaitServer(Done done) {
    const SoundClock::time_point giveUp = SoundClock::now() + kServerAnswersWithin;
    while (!done()) {
        std::unique_lock lock(mutex_);
        const std::uint64_t seen = heardCount_;
        // The loop's thread can only report once the lock is given back.
        pa_.pa_threaded_mainloop_unlock(loop_);
        const bool answered = heard_.wait_until(lock, giveUp, [&] { return heardCount_ != seen; });
        lock.unlock();
        pa_.pa_threaded_mainloop_lock(loop_);
        if (!answered && !done()) return false;
    }
    return true;
}

void PulseOutput::Heard() {
    {
        const std::lock_guard lock(mutex_);
        ++heardCount_;
    }
    heard_.notify_all();
}

Result<void> PulseOutput::Connect() {
    loop_ = pa_.pa_threaded_mainloop_new();
    if (loop_ == nullptr) return Failure{"libpulse could not make its loop"};
    pa_.pa_threaded_mainloop_set_name(loop_, kLoopThreadName);
    context_ = pa_.pa_context_new(pa_.pa_threaded_mainloop_get_api(loop_), kClientName);
    if (context_ == nullptr) return Failure{"libpulse could not make a context"};
    pa_.pa_context_set_state_callback(context_, &ContextChanged, this);
    // A server that is not running is not started for the game.
    if (pa_.pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_.pa_threaded_mainloop_start(loop_) < 0)
        return Failure{std::string("no sound server: ") + pa_.pa_strerror(pa_.pa_context_errno(context_))};
    const Locked locked(*this);
    const auto settled = [&] {
        const pa_context_state_t state = pa_.pa_context_get_state(context_);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    };
    const std::string slow = "the sound server does not answer within " +
                             std::to_string(kServerAnswersWithin.count()) + " ms";
    if (!AwaitServer(settled)) {
        stalled_ = true;
        return Failure{slow};
    }
    if (pa_.pa_context_get_state(context_) != PA_CONTEXT_READY)
        return Failure{std::string("no sound server: ") + pa_.pa_strerror(pa_.pa_context_errno(context_))};
    // The cues are played at the server's own rate, which its sinks are most
    // likely to run at, so that it resamples nothing.
    pa_operation* info = pa_.pa_context_get_server_info(context_, &ServerInfo, this);
    const bool answered =
        info != nullptr && AwaitServer([&] { return pa_.pa_operation_get_state(info) != PA_OPERATION_RUNNING; });
    if (info != nullptr && !answered) pa_.pa_operation_cancel(info);
    Forget(info);
    if (!answered && info != nullptr) {
        stalled_ = true;
        return Failure{slow};
    }
    if (!infoReceived_)
        return Failure{std::string("the sound server gives no format: ") + pa_.pa_strerror(pa_.pa_context_errno(context_))};
    return {};
}

void PulseOutput::ContextChanged(pa_context*, void* self) {
    auto& output = *static_cast<PulseOutput*>(self);
    if (!PA_CONTEXT_IS_GOOD(output.pa_.pa_context_get_state(output.context_))) output.MarkBroken();
    output.Heard();
}

void PulseOutput::StreamChanged(pa_stream* stream, void* self) {
    auto& output = *static_cast<PulseOutput*>(self);
    if (!PA_STREAM_IS_GOOD(output.pa_.pa_stream_get_state(stream))) output.MarkBroken();
    output.Heard();
}

void PulseOutput::ServerInfo(pa_context*, const pa_server_info* info, void* self) {
    auto& output = *static_cast<PulseOutput*>(self);
    if (info != nullptr && info->sample_spec.rate >= 8000 && info->sample_spec.rate <= PA_RATE_MAX) {
        output.format_.rate = static_cast<int>(info->sample_spec.rate);
        output.format_.channels = info->sample_spec.channels == 1 ? 1 : 2;
        output.infoReceived_ = true;
        // PipeWire's layer names itself "PulseAudio (on PipeWire ...)"; any
        // server but PulseAudio's own gets the corked stream.
        output.corking_ = info->server_name == nullptr || std::strcmp(info->server_name, "pulseaudio") != 0;
    }
    output.Heard();
}

// The cue has played: the stream is corked until the next one.
void PulseOutput::Drained(pa_stream* stream, int, void* self) {
    auto& output = *static_cast<PulseOutput*>(self);
    output.Forget(std::exchange(output.drain_, nullptr));
    output.Forget(output.pa_.pa_stream_cork(stream, 1, nullptr, nullptr));
    output.corked_ = true;
    output.Heard();
}

void PulseOutput::RanDry(pa_stream*, void* self) {
    auto& output = *static_cast<PulseOutput*>(self);
    output.dryAwaited_ = false;
    output.Heard();
}

void PulseOutput::MarkBroken() {
    const std::lock_guard lock(mutex_);
    broken_ = true;
}

bool PulseOutput::TakeStream() {
    if (stream_ != nullptr) return true;
    const pa_sample_spec samples{PA_SAMPLE_S16NE, static_cast<std::uint32_t>(format_.rate),
                              static_cast<std::uint8_t>(format_.channels)};
    stream_ = pa_.pa_stream_new(context_, "Cues", &samples, nullptr);
    if (stream_ == nullptr) return false;
    pa_.pa_stream_set_state_callback(stream_, &StreamChanged, this);
    if (!corking_) pa_.pa_stream_set_underflow_callback(stream_, &RanDry, this);
    const auto buffer = static_cast<std::uint32_t>(format_.BytesPerSecond() * kBufferMilliseconds / 1000);
    // No prebuffering: a cue starts with its first bytes, and the stream
    // plays on through the end of one instead of waiting to refill.
    const pa_buffer_attr attributes{static_cast<std::uint32_t>(-1), buffer, 0, static_cast<std::uint32_t>(-1),
                                    static_cast<std::uint32_t>(-1)};
    if (pa_.pa_stream_connect_playback(stream_, nullptr, &attributes,
                                       corking_ ? PA_STREAM_START_CORKED : PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
        DropStream();
        return false;
    }
    corked_ = corking_;
    dryAwaited_ = false;
    const bool settled = AwaitServer([&] {
        const pa_stream_state_t state = pa_.pa_stream_get_state(stream_);
        return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
    });
    if (settled && pa_.pa_stream_get_state(stream_) == PA_STREAM_READY) return true;
    if (!settled) MarkBroken();
    DropStream();
    return false;
}

// The cue cut short is never told it has played; no one waits on it.
void PulseOutput::CancelDrain() {
    if (drain_ == nullptr) return;
    pa_.pa_operation_cancel(drain_);
    Forget(std::exchange(drain_, nullptr));
}

void PulseOutput::DropStream() {
    CancelDrain();
    {
        const std::lock_guard lock(mutex_);
        takesPosts_ = false;
        posted_ = nullptr;
    }
    if (stream_ == nullptr) return;
    pa_.pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_.pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
    pa_.pa_stream_disconnect(stream_);
    pa_.pa_stream_unref(std::exchange(stream_, nullptr));
    corked_ = true;
}

bool PulseOutput::Start(const Samples& samples) {
    const Locked locked(*this);
    if (!Works() || !TakeStream()) return false;
    if (postingWatch_ == nullptr) {
        if (posting_ < 0) posting_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        pa_mainloop_api* api = pa_.pa_threaded_mainloop_get_api(loop_);
        if (posting_ >= 0) postingWatch_ = api->io_new(api, posting_, PA_IO_EVENT_INPUT, &PostedCue, this);
    }
    {
        const std::lock_guard lock(mutex_);
        posted_ = nullptr;  // this cue replaces one posted and not yet started
        takesPosts_ = postingWatch_ != nullptr;
    }
    return Write(samples);
}

// Once the stream is there, a cue takes no wait for the server: the loop's
// thread, which wakes to send it anyway, writes it, and no other thread need
// wake for it.
bool PulseOutput::Post(const Samples& samples) {
    {
        const std::lock_guard lock(mutex_);
        if (broken_ || !takesPosts_) return false;
        posted_ = &samples;
    }
    const std::uint64_t one = 1;
    return write(posting_, &one, sizeof one) == static_cast<ssize_t>(sizeof one);
}

void PulseOutput::PostedCue(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self) {
    auto& output = *static_cast<PulseOutput*>(self);
    // However many posts came, only the last cue is there to start.
    std::uint64_t posts = 0;
    if (read(fd, &posts, sizeof posts) != static_cast<ssize_t>(sizeof posts)) return;
    const Samples* samples = nullptr;
    {
        const std::lock_guard lock(output.mutex_);
        samples = std::exchange(output.posted_, nullptr);
    }
    if (samples != nullptr && output.stream_ != nullptr && output.Works()) output.Write(*samples);
}

bool PulseOutput::Write(const Samples& samples) {
    const SoundClock::time_point now = SoundClock::now();
    // A cue the server has not told played, well after it would have, tells
    // of a server that stopped answering: what is written now would only
    // pile up in the program.
    if ((drain_ != nullptr || dryAwaited_) && now > answerDue_) MarkBroken();
    if (!Works()) return false;
    const std::size_t bytes = samples.size() * sizeof(std::int16_t);
    if (!corking_) {
        // Written where the server reads next, so that it sounds at once
        // however long the stream has run dry; what is left of a cue still
        // sounding is thrown away first.
        if (now < soundingUntil_) Forget(pa_.pa_stream_flush(stream_, nullptr, nullptr));
        if (pa_.pa_stream_write(stream_, samples.data(), bytes, nullptr, 0, PA_SEEK_RELATIVE_ON_READ) < 0) {
            MarkBroken();
            return false;
        }
        dryAwaited_ = true;
        soundingUntil_ = now + format_.Length(bytes);
        answerDue_ = soundingUntil_ + kServerAnswersWithin;
        return true;
    }
    CancelDrain();
    if (!corked_) Forget(pa_.pa_stream_flush(stream_, nullptr, nullptr));
    if (pa_.pa_stream_write(stream_, samples.data(), bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
        MarkBroken();
        return false;
    }
    if (corked_) {
        Forget(pa_.pa_stream_cork(stream_, 0, nullptr, nullptr));
        corked_ = false;
    }
    drain_ = pa_.pa_stream_drain(stream_, &Drained, this);
    answerDue_ = now + format_.Length(bytes) + kServerAnswersWithin;
    return true;
}

bool PulseOutput::Works() const {
    const std::lock_guard lock(mutex_);
    return !broken_;
}

}  // namespace

OpenedOutput OpenPulseOutput() {
    VORLEK_TRY_ASSIGN(const PulseLibrary* const pulse, LoadPulseLibrary());
    auto output = std::make_unique<PulseOutput>(*pulse);
    if (Result<void> connected = output->Connect(); !connected) return {connected.TakeFailure(), output->Stalled()};
    return std::unique_ptr<SoundOutput>(std::move(output));
}

}  // namespace vorlek
