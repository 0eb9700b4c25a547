#include "sound_player.h"

#include <dlfcn.h>

#include "sdl_audio.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace vorlek {
namespace {

// Asked of the device; any other format it offers is taken, and the waves are
// converted to it.
constexpr int kWantedRate = 48000;
constexpr Uint8 kWantedChannels = 2;
// A cue that comes while the device is idle starts at once whatever this is;
// one that replaces a sounding cue waits for the next buffer, 21 ms at most.
// Each buffer of a cue wakes the device's thread once, so a step cue of 30 ms
// costs two wakings and the one in which the thread goes back to sleep.
constexpr Uint16 kWantedFrames = 2048;

// A synchronous cue waits this much longer than its own length at most, so
// that a device which stops taking samples cannot hold the game for good.
constexpr std::chrono::milliseconds kStallAllowance{1000};
// How often a synchronous cue looks whether the device still works.
constexpr std::chrono::milliseconds kDeviceCheck{20};

// A device that would not open is tried again only after the cues have paused
// this long: while a game plays, it would otherwise be tried at every step.
constexpr std::chrono::seconds kRetryPause{2};

using Clock = std::chrono::steady_clock;

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card ALSA explains so on standard error in
// several lines of its own, at every start; one line of ours says enough. Only
// done where SDL has loaded ALSA, which it does at run time.
void QuietenAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaError);
    dlclose(alsa);  // gives back only the reference taken here
}

// What a failed load is remembered by: it is tried again only once this has changed.
struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};

    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path) {
    std::error_code error;
    FileStamp stamp;
    stamp.exists = std::filesystem::is_regular_file(path, error);
    if (!stamp.exists) return stamp;
    stamp.size = std::filesystem::file_size(path, error);
    stamp.written = std::filesystem::last_write_time(path, error);
    return stamp;
}

// One wave, in the device's format; empty when it could not be loaded.
struct Cue {
    bool loaded = false;
    std::vector<Uint8> samples;
    FileStamp stamp;  // of the file at the last load that failed
};

// The wave's samples converted to format; false when the file is missing or cannot be read.
// SDL_AudioCVT rather than SDL_AudioStream: the stream, even flushed, keeps back
// some 10 ms of the end, which is much of a short cue.
bool LoadConverted(const SdlAudio& sdl, const std::string& path, const SDL_AudioSpec& format, std::vector<Uint8>& out) {
    SDL_AudioSpec wave{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (sdl.LoadWAV_RW(sdl.RWFromFile(path.c_str(), "rb"), 1, &wave, &data, &length) == nullptr) return false;
    SDL_AudioCVT cvt{};
    bool converted =
        sdl.BuildAudioCVT(&cvt, wave.format, wave.channels, wave.freq, format.format, format.channels, format.freq) >= 0;
    if (converted) {
        out.assign(data, data + length);
        out.resize(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
        cvt.buf = out.data();
        cvt.len = static_cast<int>(length);
        converted = cvt.needed == 0 || sdl.ConvertAudio(&cvt) == 0;
        out.resize(cvt.needed == 0 ? length : static_cast<std::size_t>(cvt.len_cvt));
    }
    sdl.FreeWAV(data);
    if (!converted) out.clear();
    return converted;
}

// What the callers and the device's thread share, for one opening of the device.
struct Channel {
    std::mutex mutex;
    std::condition_variable changed;  // a cue was handed over or delivered, or the device closes
    const Cue* sounding = nullptr;    // null: nothing left to deliver
    std::size_t delivered = 0;        // bytes of it handed to the device
    std::uint64_t started = 0;        // cues handed over so far
    std::uint64_t finished = 0;       // the last cue whose every sample was handed to the device
    Clock::time_point silentAt{};     // when the device will have played what it was handed
    bool closing = false;
    Uint8 silence = 0;
    std::size_t bytesPerSecond = 0;

    std::chrono::microseconds Length(std::size_t bytes) const {
        return std::chrono::microseconds(bytesPerSecond == 0 ? 0 : bytes * 1000000 / bytesPerSecond);
    }
};

// Closing a device waits for SDL's thread, which plays on for up to three of
// its buffers (some 130 ms) before it ends: a program that ends would wait
// for it. So devices are closed on threads of their own, which an opening
// waits for (SDL does not open and close devices at once) and the end of the
// program does not.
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

}  // namespace

// The device is opened at the first cue (or when Prepare asks) and stays
// open, and the sound system is started once. The device's thread sleeps in
// the callback whenever no cue sounds: an SDL device fed from a queue, even
// paused, wakes its thread every buffer, about a hundred times a second.
struct SoundPlayer::Impl {
    std::shared_ptr<Channel> channel;  // of the open device

    const SdlAudio* sdl = nullptr;  // loaded at the first cue
    bool audioStarted = false;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec format{};
    bool openFailed = false;
    Clock::time_point lastCue{};  // a failed open is tried again only after a pause in the cues
    bool failureSaid = false;
    std::unordered_map<std::string, Cue> cues;  // in the format of the device

    Impl() = default;
    ~Impl() { Close(); }  // the sound system stays up until the program ends
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    static void Fill(void* channel, Uint8* stream, int length);
    bool Open();
    void Close();
    void SayNoSound(const std::string& why);
    bool DeviceWorks() const;
    const Cue* Find(const std::string& path);
    std::uint64_t Start(const std::string& path);  // the cue's number; 0 when nothing was started
};

// The device's thread asks for samples: the rest of the sounding cue, then
// silence. With nothing to sound it waits here, asleep, for the next cue.
void SoundPlayer::Impl::Fill(void* channel, Uint8* stream, int length) {
    Channel& shared = *static_cast<Channel*>(channel);
    const auto bytes = static_cast<std::size_t>(length);
    std::unique_lock lock(shared.mutex);
    shared.changed.wait(lock, [&] { return shared.sounding != nullptr || shared.closing; });
    std::size_t taken = 0;
    if (shared.sounding != nullptr) {
        const std::vector<Uint8>& samples = shared.sounding->samples;
        taken = std::min(bytes, samples.size() - shared.delivered);
        std::memcpy(stream, samples.data() + shared.delivered, taken);
        shared.delivered += taken;
        if (shared.delivered == samples.size()) {
            shared.sounding = nullptr;
            shared.finished = shared.started;
            shared.silentAt = Clock::now() + shared.Length(taken);
            shared.changed.notify_all();
        }
    }
    std::memset(stream + taken, shared.silence, bytes - taken);
}

bool SoundPlayer::Impl::Open() {
    const auto now = Clock::now();
    const bool pauseInCues = now - lastCue > kRetryPause;
    lastCue = now;
    if (device != 0 && !DeviceWorks()) Close();  // lost: it may open again
    if (device != 0) return true;
    if (openFailed && !pauseInCues) return false;
    if (sdl == nullptr) {
        std::string failure;
        sdl = LoadSdlAudio(failure);
        if (sdl == nullptr) {
            openFailed = true;
            SayNoSound(failure);
            return false;
        }
    }
    if (!audioStarted) {
        // Without this SDL takes over SIGINT and SIGTERM, and the program would no longer end on them.
        sdl->SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
        if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
            openFailed = true;
            SayNoSound(sdl->GetError());
            return false;
        }
        audioStarted = true;
        QuietenAlsa();
    }
    Closings::Instance().WaitForAll();
    auto opened = std::make_shared<Channel>();
    SDL_AudioSpec wanted{};
    wanted.freq = kWantedRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kWantedChannels;
    wanted.samples = kWantedFrames;
    wanted.callback = &Impl::Fill;
    wanted.userdata = opened.get();
    SDL_AudioSpec obtained{};
    device = sdl->OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_ANY_CHANGE);
    openFailed = device == 0;
    if (openFailed) {
        SayNoSound(sdl->GetError());
        return false;
    }
    // The waves were converted for the device's format; another format needs them again.
    if (obtained.freq != format.freq || obtained.format != format.format || obtained.channels != format.channels)
        cues.clear();
    format = obtained;
    opened->silence = obtained.silence;
    opened->bytesPerSecond =
        static_cast<std::size_t>(obtained.freq) * obtained.channels * SDL_AUDIO_BITSIZE(obtained.format) / 8;
    channel = std::move(opened);
    sdl->PauseAudioDevice(device, 0);  // from here on the device's thread sleeps in Fill until a cue comes
    return true;
}

void SoundPlayer::Impl::Close() {
    if (device == 0) return;
    {
        // Wakes the device's thread from Fill, and no caller waits on it any more.
        const std::lock_guard lock(channel->mutex);
        channel->closing = true;
        channel->sounding = nullptr;
        channel->finished = channel->started;
    }
    channel->changed.notify_all();
    Closings& closings = Closings::Instance();
    {
        const std::lock_guard lock(closings.mutex);
        ++closings.pending;
    }
    // The thread keeps the channel, which SDL's thread reads until it ends.
    std::thread([audio = sdl, closed = device, kept = std::move(channel)] {
        audio->CloseAudioDevice(closed);
        Closings& all = Closings::Instance();
        {
            const std::lock_guard lock(all.mutex);
            --all.pending;
        }
        all.done.notify_all();
    }).detach();
    device = 0;
}

void SoundPlayer::Impl::SayNoSound(const std::string& why) {
    if (failureSaid) return;
    failureSaid = true;
    std::fprintf(stderr, "vorlek: no sound: %s\n", why.c_str());
}

bool SoundPlayer::Impl::DeviceWorks() const {
    // A device that was lost after opening reports itself stopped.
    return device != 0 && sdl->GetAudioDeviceStatus(device) != SDL_AUDIO_STOPPED;
}

// The cue for path, loaded on first use; null when it cannot be played. A file
// that failed is tried again only after it has changed on disk, so a missing or
// broken file costs one status look-up per cue, and one that appears later is
// still picked up.
const Cue* SoundPlayer::Impl::Find(const std::string& path) {
    auto [entry, firstTime] = cues.try_emplace(path);
    Cue& cue = entry->second;
    if (cue.loaded) return &cue;
    const FileStamp stamp = StampOf(path);
    if (!firstTime && stamp == cue.stamp) return nullptr;
    cue.stamp = stamp;
    cue.loaded = stamp.exists && LoadConverted(*sdl, path, format, cue.samples) && !cue.samples.empty();
    return cue.loaded ? &cue : nullptr;
}

std::uint64_t SoundPlayer::Impl::Start(const std::string& path) {
    // A file that could not be played and has not changed needs no device.
    if (const auto known = cues.find(path); known != cues.end() && !known->second.loaded &&
                                            StampOf(path) == known->second.stamp)
        return 0;
    if (!Open()) return 0;
    const Cue* cue = Find(path);
    if (cue == nullptr) return 0;
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(channel->mutex);
        channel->sounding = cue;
        channel->delivered = 0;
        number = ++channel->started;
    }
    channel->changed.notify_all();
    return number;
}

SoundPlayer::SoundPlayer() : impl_(std::make_unique<Impl>()) {}

SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::Prepare() { impl_->Open(); }

void SoundPlayer::PlayAsync(const std::string& path) { impl_->Start(path); }

// Returns once the device has played the cue's last sample, or early when the
// device stops taking samples or is closed.
void SoundPlayer::PlaySync(const std::string& path) {
    Impl& impl = *impl_;
    const std::uint64_t number = impl.Start(path);
    if (number == 0) return;
    Channel& shared = *impl.channel;
    const auto giveUp = Clock::now() + shared.Length(impl.cues.at(path).samples.size()) + kStallAllowance;
    std::unique_lock lock(shared.mutex);
    // Looked at now and then, so that a device failing meanwhile is noticed.
    while (shared.finished < number && Clock::now() < giveUp) {
        shared.changed.wait_for(lock, kDeviceCheck);
        if (shared.finished < number && !impl.DeviceWorks()) return;
    }
    const bool handedOver = shared.finished >= number;
    const Clock::time_point silentAt = shared.silentAt;
    lock.unlock();
    if (handedOver) std::this_thread::sleep_until(silentAt);
}

void SoundPlayer::Release() {
    impl_->Close();
    impl_->openFailed = false;  // the next cue tries the device again
}

}  // namespace vorlek
