// Cues through a device of SDL's, for machines with no sound server (ALSA
// alone) and for the tests' dummy and disk drivers. While no cue sounds the
// device's thread sleeps in the callback: a device fed from a queue, even
// paused, wakes its thread every buffer. SDL's audio is started for the
// device and stopped with it, since its ALSA driver keeps a thread that looks
// for new cards ten times a second as long as SDL's audio is up.
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include <dlfcn.h>

#include "output.h"
#include "sdl_audio.h"

namespace vorlek {
namespace {

// Asked of the device; SDL converts to what the device takes.
constexpr PcmFormat kFormat{48000, 2};
// A cue that comes while the device is idle starts at once whatever this is;
// one that replaces a sounding cue waits for the next buffer, 21 ms at most.
// Each buffer of a cue wakes the device's thread once, so a step cue of 30 ms
// costs two wakings and the one in which the thread goes back to sleep.
constexpr Uint16 kFrames = 2048;

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card ALSA explains so on standard error in
// several lines of its own; one line of ours says enough. Only done where SDL
// has loaded ALSA, which it does at run time.
void QuietenAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaError);
    dlclose(alsa);  // gives back only the reference taken here
}

// What the caller and the device's thread share, for one opening of the device.
struct Channel {
    std::mutex mutex;
    std::condition_variable changed;  // a cue was handed over, or the device closes
    const Samples* sounding = nullptr;  // null: nothing left to deliver
    std::size_t delivered = 0;          // bytes of it handed to the device
    SoundClock::time_point endsAt{};    // when the cue sounding should have been heard whole
    const Samples* next = nullptr;      // to follow the cue sounding, whose time is up
    bool closing = false;

    static void Fill(void* channel, Uint8* stream, int length);
};

// Closing a device waits for SDL's thread, which plays on for up to three of
// its buffers (some 130 ms) before it ends: a program that ends would wait
// for it. So devices are closed, and SDL's audio stopped, on threads of their
// own, which an opening waits for (SDL does not open and close at once) and
// the end of the program does not.
struct Closings {
    std::mutex mutex;
    std::condition_variable done;
    int pending = 0;

    static Closings& Instance() {
        static auto* closings = new Closings;  // never destroyed: a closing may outlast the program's end
        return *closings;
    }
    void WaitForAll() {
        std::unique_lock lock(mutex);
        done.wait(lock, [this] { return pending == 0; });
    }
};

// The device's thread asks for samples: the rest of the sounding cue, then
// silence. With nothing to sound it waits here, asleep, for the next cue.
void Channel::Fill(void* channel, Uint8* stream, int length) {
    Channel& shared = *static_cast<Channel*>(channel);
    const auto bytes = static_cast<std::size_t>(length);
    std::unique_lock lock(shared.mutex);
    shared.changed.wait(lock, [&] { return shared.sounding != nullptr || shared.closing; });
    std::size_t taken = 0;
    while (shared.sounding != nullptr && taken < bytes) {
        const auto* samples = reinterpret_cast<const Uint8*>(shared.sounding->data());
        const std::size_t size = shared.sounding->size() * sizeof(std::int16_t);
        const std::size_t part = std::min(bytes - taken, size - shared.delivered);
        std::memcpy(stream + taken, samples + shared.delivered, part);
        shared.delivered += part;
        taken += part;
        if (shared.delivered == size) {
            shared.sounding = std::exchange(shared.next, nullptr);
            shared.delivered = 0;
        }
    }
    std::memset(stream + taken, 0, bytes - taken);
}

class SdlOutput final : public SoundOutput {
  public:
    explicit SdlOutput(const SdlAudio& sdl) : sdl_(sdl) {}
    ~SdlOutput() override { Close(); }
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;

    bool Open(std::string& failure);

    PcmFormat Format() const override { return kFormat; }
    bool Start(const Samples& samples) override;
    // Start only hands the samples to the device's thread.
    bool Post(const Samples& samples) override { return Works() && Start(samples); }
    // A device that was lost after opening reports itself stopped.
    bool Works() const override { return sdl_.GetAudioDeviceStatus(device_) != SDL_AUDIO_STOPPED; }

  private:
    void Close();

    const SdlAudio& sdl_;
    SDL_AudioDeviceID device_ = 0;
    std::shared_ptr<Channel> channel_;  // of the open device
};

bool SdlOutput::Open(std::string& failure) {
    Closings::Instance().WaitForAll();
    // Without this SDL takes over SIGINT and SIGTERM, and the program would no longer end on them.
    sdl_.SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    if (sdl_.InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = sdl_.GetError();
        return false;
    }
    QuietenAlsa();
    auto opened = std::make_shared<Channel>();
    SDL_AudioSpec wanted{};
    wanted.freq = kFormat.rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(kFormat.channels);
    wanted.samples = kFrames;
    wanted.callback = &Channel::Fill;
    wanted.userdata = opened.get();
    device_ = sdl_.OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
        failure = sdl_.GetError();
        sdl_.QuitSubSystem(SDL_INIT_AUDIO);  // and with it any thread its driver started
        return false;
    }
    channel_ = std::move(opened);
    sdl_.PauseAudioDevice(device_, 0);  // from here on the device's thread sleeps in Fill until a cue comes
    return true;
}

// A cue cuts the one sounding. One whose time is up is only late, by a
// buffer of the device's on a busy machine: its last samples are let sound
// first, so that a cue the game waited for is heard whole.
bool SdlOutput::Start(const Samples& samples) {
    {
        const std::lock_guard lock(channel_->mutex);
        const SoundClock::time_point now = SoundClock::now();
        if (channel_->sounding != nullptr && now >= channel_->endsAt) {
            channel_->next = &samples;
        } else {
            channel_->sounding = &samples;
            channel_->delivered = 0;
            channel_->next = nullptr;
        }
        channel_->endsAt = now + kFormat.Length(samples.size() * sizeof(std::int16_t));
    }
    channel_->changed.notify_all();
    return true;
}

void SdlOutput::Close() {
    if (device_ == 0) return;
    {
        // Wakes the device's thread from Fill.
        const std::lock_guard lock(channel_->mutex);
        channel_->closing = true;
        channel_->sounding = nullptr;
        channel_->next = nullptr;
    }
    channel_->changed.notify_all();
    Closings& closings = Closings::Instance();
    {
        const std::lock_guard lock(closings.mutex);
        ++closings.pending;
    }
    // The thread keeps the channel, which SDL's thread reads until it ends.
    std::thread([audio = &sdl_, closed = device_, kept = std::move(channel_)] {
        audio->CloseAudioDevice(closed);
        audio->QuitSubSystem(SDL_INIT_AUDIO);
        Closings& all = Closings::Instance();
        {
            const std::lock_guard lock(all.mutex);
            --all.pending;
        }
        all.done.notify_all();
    }).detach();
    device_ = 0;
}

}  // namespace

OpenedOutput OpenSdlOutput() {
    OpenedOutput opened;
    const SdlAudio* sdl = LoadSdlAudio(opened.failure);
    if (sdl == nullptr) return opened;
    auto output = std::make_unique<SdlOutput>(*sdl);
    if (output->Open(opened.failure)) opened.output = std::move(output);
    return opened;
}

}  // namespace vorlek
