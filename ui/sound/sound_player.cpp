#include "sound_player.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <unordered_map>
#include <vector>

namespace vorlek {
namespace {

// Asked of the device; any other format it offers is taken, and the waves are
// converted to it.
constexpr int kWantedRate = 48000;
constexpr Uint8 kWantedChannels = 2;
constexpr Uint16 kWantedFrames = 512;  // about 11 ms: short enough that a step cue starts on time

// A synchronous cue waits this much longer than its own length at most, so
// that a device which stops taking samples cannot hold the game for good.
constexpr std::chrono::milliseconds kStallAllowance{1000};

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
bool LoadConverted(const std::string& path, const SDL_AudioSpec& format, std::vector<Uint8>& out) {
    SDL_AudioSpec wave{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &wave, &data, &length) == nullptr) return false;
    SDL_AudioCVT cvt{};
    bool converted =
        SDL_BuildAudioCVT(&cvt, wave.format, wave.channels, wave.freq, format.format, format.channels, format.freq) >= 0;
    if (converted) {
        out.assign(data, data + length);
        out.resize(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
        cvt.buf = out.data();
        cvt.len = static_cast<int>(length);
        converted = cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0;
        out.resize(cvt.needed == 0 ? length : static_cast<std::size_t>(cvt.len_cvt));
    }
    SDL_FreeWAV(data);
    if (!converted) out.clear();
    return converted;
}

}  // namespace

struct SoundPlayer::Impl {
    bool audioStarted = false;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec format{};
    bool unpaused = false;
    bool openFailed = false;  // not tried again until the device is released
    bool failureSaid = false;
    std::unordered_map<std::string, Cue> cues;  // in the format of the open device

    Impl() = default;
    ~Impl() { Close(); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    bool Open();
    void Close();
    void SayNoSound();
    bool DeviceWorks() const;
    const Cue* Find(const std::string& path);
    const Cue* Start(const std::string& path);  // null when nothing was started
    std::chrono::milliseconds Length(std::size_t bytes) const;
    void WaitUntilPlayed(std::chrono::milliseconds length) const;
};

// Opens the device at the first cue rather than at start: an open device keeps
// SDL's audio thread waking the program about a hundred times a second.
bool SoundPlayer::Impl::Open() {
    if (device != 0 || openFailed) return device != 0;
    // Without this SDL takes over SIGINT and SIGTERM, and the program would no longer end on them.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    if (!audioStarted && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        openFailed = true;
        SayNoSound();
        return false;
    }
    audioStarted = true;
    QuietenAlsa();
    SDL_AudioSpec wanted{};
    wanted.freq = kWantedRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kWantedChannels;
    wanted.samples = kWantedFrames;
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &format, SDL_AUDIO_ALLOW_ANY_CHANGE);
    openFailed = device == 0;
    if (openFailed) SayNoSound();
    return !openFailed;
}

void SoundPlayer::Impl::Close() {
    if (device != 0) SDL_CloseAudioDevice(device);
    if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device = 0;
    audioStarted = false;
    unpaused = false;
    openFailed = false;
    cues.clear();  // the next device may take another format
}

void SoundPlayer::Impl::SayNoSound() {
    if (failureSaid) return;
    failureSaid = true;
    std::fprintf(stderr, "vorlek: no sound: %s\n", SDL_GetError());
}

bool SoundPlayer::Impl::DeviceWorks() const {
    // A device that was lost after opening reports itself stopped.
    return device != 0 && SDL_GetAudioDeviceStatus(device) != SDL_AUDIO_STOPPED;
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
    cue.loaded = stamp.exists && LoadConverted(path, format, cue.samples);
    return cue.loaded ? &cue : nullptr;
}

const Cue* SoundPlayer::Impl::Start(const std::string& path) {
    if (!Open() || !DeviceWorks()) return nullptr;
    const Cue* cue = Find(path);
    if (cue == nullptr) return nullptr;
    SDL_ClearQueuedAudio(device);
    if (!cue->samples.empty() &&
        SDL_QueueAudio(device, cue->samples.data(), static_cast<Uint32>(cue->samples.size())) != 0) {
        return nullptr;
    }
    if (!unpaused) {
        SDL_PauseAudioDevice(device, 0);
        unpaused = true;
    }
    return cue;
}

std::chrono::milliseconds SoundPlayer::Impl::Length(std::size_t bytes) const {
    const std::size_t bytesPerSecond =
        static_cast<std::size_t>(format.freq) * format.channels * SDL_AUDIO_BITSIZE(format.format) / 8;
    return std::chrono::milliseconds(bytesPerSecond == 0 ? 0 : (bytes * 1000 + bytesPerSecond - 1) / bytesPerSecond);
}

// Returns when the queue has run dry and the device has played its last buffer,
// or early when the device fails or stops taking samples.
void SoundPlayer::Impl::WaitUntilPlayed(std::chrono::milliseconds length) const {
    using Clock = std::chrono::steady_clock;
    const std::chrono::milliseconds buffer((format.samples * 1000 + format.freq - 1) / format.freq);
    const auto giveUp = Clock::now() + length + kStallAllowance;
    while (DeviceWorks() && Clock::now() < giveUp) {
        const Uint32 queued = SDL_GetQueuedAudioSize(device);
        if (queued == 0) break;
        // Looked at again at least once a buffer, so that a device failing meanwhile is noticed.
        std::this_thread::sleep_for(std::clamp(Length(queued), std::chrono::milliseconds(1), buffer));
    }
    // The queue is empty once the device has taken the last buffer, which it is still playing.
    if (DeviceWorks()) std::this_thread::sleep_for(buffer);
}

SoundPlayer::SoundPlayer() : impl_(std::make_unique<Impl>()) {}

SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::PlayAsync(const std::string& path) { impl_->Start(path); }

void SoundPlayer::Release() { impl_->Close(); }

void SoundPlayer::PlaySync(const std::string& path) {
    if (const Cue* cue = impl_->Start(path)) impl_->WaitUntilPlayed(impl_->Length(cue->samples.size()));
}

}  // namespace vorlek
