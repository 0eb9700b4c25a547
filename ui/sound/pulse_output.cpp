// Cues through one playback stream on the session's sound server, corked while
// no cue sounds: a corked stream costs the server little, where one left
// playing silence keeps it mixing and waking. The player closes the
// connection when the cues pause.
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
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

    bool Connect(std::string& failure);

    PcmFormat Format() const override { return format_; }
    std::uint64_t Start(const Samples& samples) override;
    void Await(std::uint64_t number, SoundClock::time_point giveUp) override;
    bool Works() const override;

  private:
    // Guards taken on the caller's thread around every call into the library.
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
    static void ServerInfo(pa_context* context, const pa_server_info* info, void* self);

    bool TakeStream();  // with the loop locked
    void DropStream();  // with the loop locked
    void CancelDrain();  // with the loop locked
    void Forget(pa_operation* operation) const { if (operation != nullptr) pa_.pa_operation_unref(operation); }
    void MarkBroken();
    void MarkFinished();

    const PulseLibrary& pa_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;    // taken at the first cue
    pa_operation* drain_ = nullptr;  // tells when the cue sounding has played
    bool corked_ = true;
    PcmFormat format_;
    bool infoReceived_ = false;

    // What Await waits on, set from the loop's thread.
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t started_ = 0;
    std::uint64_t finished_ = 0;
    SoundClock::time_point endsAt_{};  // when the last cue started will have been heard whole
    bool broken_ = false;
};

PulseOutput::~PulseOutput() {
    if (loop_ == nullptr) return;
    {
        const Locked locked(*this);
        DropStream();
        if (context_ != nullptr) {
            pa_.pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_.pa_context_disconnect(context_);
            pa_.pa_context_unref(context_);
        }
    }
    pa_.pa_threaded_mainloop_stop(loop_);
    pa_.pa_threaded_mainloop_free(loop_);
}

bool PulseOutput::Connect(std::string& failure) {
    loop_ = pa_.pa_threaded_mainloop_new();
    if (loop_ == nullptr) {
        failure = "libpulse could not make its loop";
        return false;
    }
    pa_.pa_threaded_mainloop_set_name(loop_, kLoopThreadName);
    context_ = pa_.pa_context_new(pa_.pa_threaded_mainloop_get_api(loop_), kClientName);
    if (context_ == nullptr) {
        failure = "libpulse could not make a context";
        return false;
    }
    pa_.pa_context_set_state_callback(context_, &ContextChanged, this);
    // A server that is not running is not started for the game.
    if (pa_.pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_.pa_threaded_mainloop_start(loop_) < 0) {
        failure = std::string("no sound server: ") + pa_.pa_strerror(pa_.pa_context_errno(context_));
        return false;
    }
    const Locked locked(*this);
    pa_context_state_t state;
    while ((state = pa_.pa_context_get_state(context_)) != PA_CONTEXT_READY) {
        if (!PA_CONTEXT_IS_GOOD(state)) {
            failure = std::string("no sound server: ") + pa_.pa_strerror(pa_.pa_context_errno(context_));
            return false;
        }
        pa_.pa_threaded_mainloop_wait(loop_);
    }
    // The cues are played at the server's own rate, which its sinks are most
    // likely to run at, so that it resamples nothing.
    pa_operation* info = pa_.pa_context_get_server_info(context_, &ServerInfo, this);
    while (info != nullptr && pa_.pa_operation_get_state(info) == PA_OPERATION_RUNNING)
        pa_.pa_threaded_mainloop_wait(loop_);
    Forget(info);
    if (!infoReceived_) {
        failure = std::string("the sound server does not answer: ") + pa_.pa_strerror(pa_.pa_context_errno(context_));
        return false;
    }
    return true;
}

void PulseOutput::ContextChanged(pa_context*, void* self) {
    auto& output = *static_cast<PulseOutput*>(self);
    if (!PA_CONTEXT_IS_GOOD(output.pa_.pa_context_get_state(output.context_))) output.MarkBroken();
    output.pa_.pa_threaded_mainloop_signal(output.loop_, 0);
}

void PulseOutput::StreamChanged(pa_stream* stream, void* self) {
    auto& output = *static_cast<PulseOutput*>(self);
    if (!PA_STREAM_IS_GOOD(output.pa_.pa_stream_get_state(stream))) output.MarkBroken();
    output.pa_.pa_threaded_mainloop_signal(output.loop_, 0);
}

void PulseOutput::ServerInfo(pa_context*, const pa_server_info* info, void* self) {
    auto& output = *static_cast<PulseOutput*>(self);
    if (info != nullptr && info->sample_spec.rate >= 8000 && info->sample_spec.rate <= PA_RATE_MAX) {
        output.format_.rate = static_cast<int>(info->sample_spec.rate);
        output.format_.channels = info->sample_spec.channels == 1 ? 1 : 2;
        output.infoReceived_ = true;
    }
    output.pa_.pa_threaded_mainloop_signal(output.loop_, 0);
}

// The cue has played: the stream is corked until the next one.
void PulseOutput::Drained(pa_stream* stream, int, void* self) {
    auto& output = *static_cast<PulseOutput*>(self);
    output.Forget(std::exchange(output.drain_, nullptr));
    output.Forget(output.pa_.pa_stream_cork(stream, 1, nullptr, nullptr));
    output.corked_ = true;
    output.MarkFinished();
}

void PulseOutput::MarkBroken() {
    {
        const std::lock_guard lock(mutex_);
        broken_ = true;
    }
    changed_.notify_all();
}

void PulseOutput::MarkFinished() {
    {
        const std::lock_guard lock(mutex_);
        finished_ = started_;
    }
    changed_.notify_all();
}

bool PulseOutput::TakeStream() {
    if (stream_ != nullptr) return true;
    const pa_sample_spec samples{PA_SAMPLE_S16NE, static_cast<std::uint32_t>(format_.rate),
                              static_cast<std::uint8_t>(format_.channels)};
    stream_ = pa_.pa_stream_new(context_, "Cues", &samples, nullptr);
    if (stream_ == nullptr) return false;
    pa_.pa_stream_set_state_callback(stream_, &StreamChanged, this);
    const auto buffer = static_cast<std::uint32_t>(format_.BytesPerSecond() * kBufferMilliseconds / 1000);
    // No prebuffering: a cue starts with its first bytes, and the stream
    // plays on through the end of one instead of waiting to refill.
    const pa_buffer_attr attributes{static_cast<std::uint32_t>(-1), buffer, 0, static_cast<std::uint32_t>(-1),
                                    static_cast<std::uint32_t>(-1)};
    if (pa_.pa_stream_connect_playback(stream_, nullptr, &attributes, PA_STREAM_START_CORKED, nullptr, nullptr) < 0) {
        DropStream();
        return false;
    }
    corked_ = true;
    pa_stream_state_t state;
    while ((state = pa_.pa_stream_get_state(stream_)) != PA_STREAM_READY) {
        if (!PA_STREAM_IS_GOOD(state)) {
            DropStream();
            return false;
        }
        pa_.pa_threaded_mainloop_wait(loop_);
    }
    return true;
}

// The cue cut short is never told it has played; no one waits on it.
void PulseOutput::CancelDrain() {
    if (drain_ == nullptr) return;
    pa_.pa_operation_cancel(drain_);
    Forget(std::exchange(drain_, nullptr));
}

void PulseOutput::DropStream() {
    CancelDrain();
    if (stream_ == nullptr) return;
    pa_.pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_.pa_stream_disconnect(stream_);
    pa_.pa_stream_unref(std::exchange(stream_, nullptr));
    corked_ = true;
}

std::uint64_t PulseOutput::Start(const Samples& samples) {
    const Locked locked(*this);
    if (!Works() || !TakeStream()) return 0;
    CancelDrain();
    if (!corked_) Forget(pa_.pa_stream_flush(stream_, nullptr, nullptr));
    if (pa_.pa_stream_write(stream_, samples.data(), samples.size() * sizeof(std::int16_t), nullptr, 0,
                            PA_SEEK_RELATIVE) < 0) {
        MarkBroken();
        return 0;
    }
    if (corked_) {
        Forget(pa_.pa_stream_cork(stream_, 0, nullptr, nullptr));
        corked_ = false;
    }
    drain_ = pa_.pa_stream_drain(stream_, &Drained, this);
    const std::lock_guard lock(mutex_);
    endsAt_ = SoundClock::now() + format_.Length(samples.size() * sizeof(std::int16_t));
    return ++started_;
}

// The server tells when the sink has taken the cue's last sample, which a
// sink with a long buffer does well before it is heard: the cue's own length
// from its start is waited for too.
void PulseOutput::Await(std::uint64_t number, SoundClock::time_point giveUp) {
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, giveUp, [&] { return finished_ >= number || broken_; });
    const SoundClock::time_point heard = std::min(endsAt_, giveUp);
    const bool taken = finished_ >= number && !broken_;
    lock.unlock();
    if (taken) std::this_thread::sleep_until(heard);
}

bool PulseOutput::Works() const {
    const std::lock_guard lock(mutex_);
    return !broken_;
}

}  // namespace

std::unique_ptr<SoundOutput> OpenPulseOutput(std::string& failure) {
    const PulseLibrary* pulse = LoadPulseLibrary(failure);
    if (pulse == nullptr) return nullptr;
    auto output = std::make_unique<PulseOutput>(*pulse);
    if (!output->Connect(failure)) return nullptr;
    return output;
}

}  // namespace vorlek
